/*
 * Draws box frames and key legends on a station's screen and turns key strings into key codes.
 * DrawBox sends its lines through PrintRow, which moves the row counter on, so the counter itself
 * tells where the bottom border and the shadow belong. FrameLegend is given no box size: it finds
 * the frame by reading corner characters back from the screen, so the box has to be drawn first.
 * It changes the station's colour pair while printing and sets it back afterwards.
 */
#include "lib/windows.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/keys.h"
#include "platform/console/screen.h"

namespace so::lib {
namespace {

// Code page 437 box characters. They lie above 127 and are negative where char is signed, so
// FrameLegend reads screen cells into uint8_t before comparing them with such codes.
constexpr char kTopLeft = static_cast<char>(201), kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200), kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205), kVertical = static_cast<char>(186);
constexpr char kDividerLeft = static_cast<char>(204), kDividerRight = static_cast<char>(185);

std::string Line(char first, char fill, char last, int width) {
  std::string line(1, first);
  // A width below 2 gives no fill, but both end characters are still written, so the result is
  // never shorter than two.
  line.append(static_cast<size_t>(std::max(0, width - 2)), fill);
  line.push_back(last);
  return line;
}

// The legend with its item separators and arrow codes replaced.
std::string LegendText(std::string_view legend) {
  std::string text;
  for (size_t i = 0; i < legend.size(); ++i) {
    char c = legend[i];
    if (c == '|') {
      text += " ";
      text += static_cast<char>(179);
      text += " ";
      continue;
    }
    // A "~" at the end of the legend or before an unknown letter matches no arrow and is copied as
    // it stands.
    if (c == '~' && i + 1 < legend.size()) {
      char arrow = 0;
      switch (legend[i + 1]) {
        case 'U':
          arrow = 24;
          break;
        case 'D':
          arrow = 25;
          break;
        case 'L':
          arrow = 27;
          break;
        case 'R':
          arrow = 26;
          break;
        case 'H':
          arrow = 29;
          break;
        case 'V':
          arrow = 18;
          break;
        default:
          break;
      }
      if (arrow != 0) {
        text += arrow;
        // Skips the code letter; the loop's own increment skips the "~".
        ++i;
        continue;
      }
    }
    text += c;
  }
  return text;
}

}  // namespace

std::string StatusLineText(std::string_view text, int width) {
  // A negative width would turn into a huge size in the casts below.
  if (width <= 0) return {};
  std::string line(static_cast<size_t>(width), ' ');
  std::string_view shown = text.substr(0, static_cast<size_t>(width));
  // The text was cut to the width first, so the subtraction cannot wrap. An odd spare blank goes
  // to the right: 3 characters in 8 start at index 2.
  size_t start = (static_cast<size_t>(width) - shown.size()) / 2;
  line.replace(start, shown.size(), shown);
  return line;
}

void DrawBox(rt::Station& station, int row, int column, int rows, int width,
             std::string_view title) {
  // The signs of row and column choose the layout; their absolute values give the place.
  const int r0 = std::abs(row);
  const int k = std::abs(column);
  const int w = width;
  int line = r0;

  std::string top = Line(kTopLeft, kHorizontal, kTopRight, w);
  if (column > 0 && !title.empty() && w > 2) {
    std::string framed = " " + std::string(title) + " ";
    // Cut to the cells between the corners, so the right corner survives: at width 8, " ABCDEFGHIJ
    // " becomes " ABCDE".
    framed.resize(std::min(framed.size(), static_cast<size_t>(w - 2)));
    top.replace(1, framed.size(), framed);
  }
  PrintRow(station, line, k, top);

  if (column < 0 && !title.empty()) {
    std::string titleLine = StatusLineText(title, w);
    // The line is empty when the width is not positive, and front() and back() need at least one
    // character.
    if (!titleLine.empty()) {
      titleLine.front() = kVertical;
      titleLine.back() = kVertical;
    }
    PrintRow(station, line, k, titleLine);
    PrintRow(station, line, k, Line(kDividerLeft, kHorizontal, kDividerRight, w));
  }

  const std::string inside = Line(kVertical, ' ', kVertical, w);
  for (int i = 0; i < rows; ++i) PrintRow(station, line, k, inside);

  if (column > 0 && (!title.empty() || row < 0)) {
    PrintRow(station, line, k, Line(kDividerLeft, kHorizontal, kDividerRight, w));
    PrintRow(station, line, k, inside);
  }

  // The counter now stands on the row of the bottom border. It is kept because the next PrintRow
  // moves it on.
  const int bottom = line;
  PrintRow(station, line, k, Line(kBottomLeft, kHorizontal, kBottomRight, w));

  // The shadow: down the left side from the second row, and along the row under the box.
  const int s = k > 1 ? 1 : 0;
  station.ShadowBegin();
  station.ShadowColour();
  for (int r = r0 + 1; r <= bottom; ++r) {
    station.SetPrintPosition(r, k - s);
    station.PaintAttribute(s);
  }
  // Leaves the last screen row alone: a box ending on row 24 gets no shadow under it.
  if (bottom + 1 < console::kRows) {
    station.SetPrintPosition(bottom + 1, k - s);
    // The strip ends one column before the right corner: column 5 and width 10 give 10 cells,
    // columns 4 to 13.
    station.PaintAttribute(w + s - 1);
  }
  station.ShadowEnd();
}

LegendSpan FrameLegend(rt::Station& station, int row, int column, std::string_view legend) {
  const std::string text = LegendText(legend);
  const uint8_t saved = station.CurrentAttribute();
  const ScreenColour cell = GetScreenColour(station, row, column);
  // Three bits are kept because the two colours are swapped for the legend: 14 becomes 6.
  const int fore = cell.foreground & 7;
  const int back = cell.background & 7;
  LegendSpan span;

  if (row == console::kRows && column == 1) {
    station.SetColourPair(fore, back);
    station.PrintAtRowCol(row, 1, StatusLineText(text, console::kColumns));
    station.SetColourPair(console::Foreground(saved), console::Background(saved));
    span.row = row;
    span.first = 1;
    span.last = console::kColumns;
    return span;
  }

  console::Screen& screen = station.Screen();
  int bottom = 0;
  for (int r = row; r <= console::kRows; ++r) {
    uint8_t c = screen.CharAt(r, column);
    // Bottom left corner of a double-line or single-line box. The search runs downwards, so the
    // given row may also lie above the box.
    if (c == 200 || c == 192) {
      bottom = r;
      break;
    }
  }
  // The default span has first 0 and last -1, meaning nothing written. The colour pair is still
  // unchanged here, so there is nothing to set back.
  if (bottom == 0) return span;
  int right = 0;
  for (int c = column; c <= console::kColumns; ++c) {
    uint8_t ch = screen.CharAt(bottom, c);
    if (ch == 188 || ch == 217) {
      right = c;
      break;
    }
  }
  if (right == 0) return span;
  // The cells between the corners, less the two blanks around the legend and one cell of border.
  const int innerWidth = right - column - 4;
  if (innerWidth < 1) return span;

  std::string shown = text;
  if (static_cast<int>(shown.size()) > innerWidth) {
    // At inner width 15 this keeps 13 characters and the two marks. At width 1 only "><" is left,
    // which with its blanks just fills the 4 cells between the corners.
    shown = ">" + text.substr(0, static_cast<size_t>(std::max(0, innerWidth - 2))) + "<";
  }
  shown = " " + shown + " ";

  station.SetColourPair(fore, back);
  station.PrintAtRowCol(bottom, column + 1,
                        std::string(static_cast<size_t>(right - column - 1), ' '));
  const int room = right - column - 1;
  span.row = bottom;
  // With corners in columns 10 and 49 there are 38 cells; a legend of 32 leaves 6, so it runs from
  // 14 to 45.
  span.first = column + 1 + (room - static_cast<int>(shown.size())) / 2;
  span.last = span.first + static_cast<int>(shown.size()) - 1;
  station.SetColourPair(back, fore);
  station.PrintAtRowCol(bottom, span.first, shown);
  station.SetColourPair(console::Foreground(saved), console::Background(saved));
  return span;
}

void PrintRow(rt::Station& station, int& row, int column, std::string_view text) {
  station.SetPrintPosition(row, column);
  station.PrintAtPosition(text);
  ++row;
}

ScreenColour GetScreenColour(rt::Station& station, int row, int column) {
  const uint8_t attribute = station.Screen().AttributeAt(row, column);
  return ScreenColour{attribute % 16, attribute / 16};
}

void KeyWaitHook(rt::Station& station) {
  station.PrepareKeyInput();
}

int KeyCodeOf(std::string_view waitKey) {
  if (waitKey.empty()) return 0;
  // A leading zero marks an extended key, whose scan code follows. An empty string, or a zero with
  // nothing after it, gives 0.
  if (waitKey[0] == '\0') {
    if (waitKey.size() < 2) return 0;
    return console::KeyCode(console::Extended(static_cast<uint8_t>(waitKey[1])));
  }
  return console::KeyCode(console::Character(static_cast<uint8_t>(waitKey[0])));
}

}  // namespace so::lib
