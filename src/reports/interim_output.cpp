/*
 * Runs a framed list with a moving bar until an item is taken or given up, and uses it to ask
 * where a report goes and to open the channel for it. Place works out the box once per call, a
 * short binary state string carries bar and scroll offset between calls, and Keep brings both back
 * into range after each key. SelectOutput shows the list for the destination, again for the
 * printer when there are several, and starts over when a later question is abandoned.
 */
#include "reports/interim_output.h"

#include <algorithm>

#include "frame/codec.h"
#include "lib/windows.h"
#include "platform/console/keys.h"

namespace so::reports::interim {
namespace {

namespace keys = console;

constexpr char kFrame = '\xBA';  // 186
constexpr int kStateLength = 12;

struct Geometry {
  int row = 1, column = 1, width = 10, visible = 1, titleRows = 0, count = 0;
};

// A row or column of 0 centres the box on that axis. Three visible items under a 26-character
// title give a height of 3 + 2 + 2 = 7, hence row 13 - 3 = 10 and column 41 - 32 / 2 = 25.
Geometry Place(int row, int column, const PickListRequest& request) {
  Geometry g;
  g.count = static_cast<int>(request.items.size());
  g.width = std::max<int>(10, static_cast<int>(request.title.size()));
  for (const std::string& item : request.items) g.width = std::max<int>(g.width, item.size());
  g.visible = std::max(1, std::min(request.rows, g.count));
  g.titleRows = request.title.empty() ? 0 : 2;
  const int height = g.visible + 2 + g.titleRows;
  g.row = row != 0 ? row : std::max(1, 13 - height / 2);
  g.column = column != 0 ? column : std::max(1, 41 - (g.width + 6) / 2);
  return g;
}

void Draw(rt::Station& station, const Geometry& g, const PickListRequest& request, int bar,
          int top) {
  station.ColourSelectB();
  lib::DrawBox(station, g.row, -g.column, g.visible, g.width + 6, request.title);
  for (int i = 1; i <= g.visible; ++i) {
    const int item = top + i;
    std::string line(static_cast<std::size_t>(g.width + 6), ' ');
    line.front() = kFrame;
    line.back() = kFrame;
    if (item <= g.count) {
      const std::string& text = request.items[static_cast<std::size_t>(item - 1)];
      // The width is at least that of the longest item, so three or more characters remain on each
      // side and the text cannot overwrite the frame. With width 26, "DISK" starts at index (32 -
      // 4) / 2 = 14.
      line.replace(static_cast<std::size_t>((g.width + 6 - static_cast<int>(text.size())) / 2),
                   text.size(), text);
    }
    if (item == bar) {
      station.ColourSelectE();
    } else {
      station.ColourSelectB();
    }
    station.PrintAtRowCol(g.row + g.titleRows + i, g.column, line);
  }
  station.ColourSelectB();
}

std::string State(const Geometry& g, int bar, int top) {
  std::string state(kStateLength, ' ');
  // Six two-byte integers fill the 12 characters. FromState reads back only the first two, bar and
  // top.
  const int values[] = {bar, top, g.width, g.count, g.visible, g.count > g.visible ? -1 : 0};
  for (int i = 0; i < 6; ++i)
    frame::PutInt2(state, 1 + 2 * i, static_cast<std::int16_t>(values[i]));
  return state;
}

void FromState(const std::string& state, const Geometry& g, int& bar, int& top) {
  // A string of any other length, such as an empty one, leaves the caller's bar and top alone.
  // Otherwise both are clamped to the present list, since the state may come from a longer one.
  if (state.size() != kStateLength) return;
  bar = std::clamp<int>(frame::GetInt2(state, 1), 1, std::max(1, g.count));
  top = std::clamp<int>(frame::GetInt2(state, 3), 0, std::max(0, g.count - g.visible));
}

// Items top + 1 to top + visible are shown, and the window moves just far enough to hold the bar.
// With 4 visible and top 0, bar 5 gives top 1, so items 2 to 5 show.
void Keep(int& bar, int& top, const Geometry& g) {
  bar = std::clamp(bar, 1, std::max(1, g.count));
  if (bar <= top) top = bar - 1;
  if (bar > top + g.visible) top = bar - g.visible;
}

// The pitch text of the output selection's title, and the pitch.
std::pair<std::string, int> Pitch(const std::string& letter) {
  if (letter == "W") return {"(Wide):", 2};
  if (letter == "S") return {"(Special): ", 3};
  return {"(Narrow):", 1};
}

}  // namespace

int PickList(rt::Station& station, const PickListRequest& request, std::string& state) {
  const Geometry g = Place(request.row, request.column, request);
  if (g.count == 0) return 0;
  int bar = 1, top = 0;
  FromState(state, g, bar, top);
  // A default text found in the list wins over the bar taken from the state.
  if (!request.defaultText.empty()) {
    const auto found = std::find(request.items.begin(), request.items.end(), request.defaultText);
    if (found != request.items.end()) bar = static_cast<int>(found - request.items.begin()) + 1;
  }
  Keep(bar, top, g);
  console::SaveBuffer saved{};
  if (request.style >= 0) station.SaveScreen(saved);
  for (;;) {
    Draw(station, g, request, bar, top);
    const int key = station.GetKey().code;
    switch (key) {
      case keys::kKeyEsc:
        if (request.style >= 0) station.RestoreScreen(saved);
        return 0;
      case keys::kKeyEnter:
        if (request.style >= 0) station.RestoreScreen(saved);
        // Only Enter writes the state; Esc leaves the caller's string as it was.
        state = State(g, bar, top);
        return bar;
      case keys::kKeyUp:
        --bar;
        break;
      case keys::kKeyDown:
        ++bar;
        break;
      case keys::kKeyHome:
        bar = 1;
        break;
      case keys::kKeyEnd:
        bar = g.count;
        break;
      case keys::kKeyPgUp:
        // The bar may leave the list here: from bar 2 with 4 visible it becomes -2, and Keep after
        // the switch makes it 1.
        bar -= g.visible;
        break;
      case keys::kKeyPgDn:
        bar += g.visible;
        break;
      default:
        station.RejectKey();
        break;
    }
    Keep(bar, top, g);
  }
}

void PickListRedraw(rt::Station& station, int row, int column, const PickListRequest& request,
                    const std::string& state) {
  const Geometry g = Place(row, column, request);
  if (g.count == 0) return;
  int bar = 1, top = 0;
  FromState(state, g, bar, top);
  Keep(bar, top, g);
  Draw(station, g, request, bar, top);
}

std::optional<OutputChoice> SelectOutput(rt::Station& station, frame::SessionCommon& common,
                                         const std::string& title, const std::string& pitchLetter,
                                         int channel) {
  if (channel == 0) channel = 15;
  const auto [pitchText, pitch] = Pitch(pitchLetter);
  for (;;) {
    station.ScreenReset();
    station.ClearMessageWindow();
    station.MessageLine(3,
                        "<Home> <End> <\x18> <\x19>=Move Window,   <Enter>=Select,   <Esc>=Return "
                        "to Menu");
    PickListRequest destinations;
    destinations.style = 99;
    destinations.title = "OUTPUT SELECTION " + pitchText;
    destinations.items = {"PRINTER", "SCREEN", "DISK"};
    std::string state;
    OutputChoice choice;
    choice.pitch = pitch;
    choice.destination = PickList(station, destinations, state);
    if (choice.destination == 0) return std::nullopt;
    if (choice.destination == 1) {
      const int count = static_cast<int>(common.PrinterCount);
      choice.printer = 1;
      if (count > 1) {
        PickListRequest printers;
        printers.style = 99;
        printers.title = "   SELECT PRINTER   ";
        for (int p = 1; p <= count; ++p) printers.items.push_back(common.PrinterTable[1][p]);
        // PickList restored the screen on leaving, so the destination box is drawn again at row 8,
        // column 10, with its bar from the state, before the printer list opens.
        PickListRedraw(station, 8, 10, destinations, state);
        std::string none;
        choice.printer = PickList(station, printers, none);
        // Esc in the printer list goes back to the destination list, not out of the selection.
        if (choice.printer == 0) continue;
      }
      choice.pageLength = static_cast<int>(common.PrinterPageLen[choice.printer]);
      choice.usableLines = choice.pageLength - 5;
      station.CloseChannel(channel);
      station.OpenText(channel, common.PrinterTable[2][choice.printer], dos::TextMode::kOutput);
      dos::TextFile& printer = station.Text(channel);
      printer.Print(common.PrinterCodes[1][0][choice.printer]);
      printer.Print(common.PrinterCodes[1][pitch][choice.printer]);
      return choice;
    }
    std::string name = "SCRN.TMP";
    if (choice.destination == 3) {
      rt::MessageWindowRequest ask;
      ask.row = 25;
      ask.column = 1;
      ask.text = "Specify Disk Output File Name: ";
      ask.inputLength = 8;
      ask.title = title;
      station.AlertSignal();
      const rt::MessageWindowAnswer answer = station.MessageWindow(ask);
      if (answer.key != keys::kKeyEnter || answer.answer.empty()) continue;
      name = answer.answer + ".OUT";
    }
    const int page = static_cast<int>(common.PageLength[choice.destination == 2 ? 1 : 2]);
    choice.pageLength = page;
    // With a page of 66 lines a screen file gets 64 usable lines and a disk file 61.
    choice.usableLines = page - (choice.destination == 2 ? 2 : 5);
    const std::string path =
        common.FilePath[0] + common.SessionDir + common.SubDir[1] + "\\" + name;
    common.StatusText[0] = "UTVIEW " + path;
    station.CloseChannel(channel);
    station.OpenText(channel, path, dos::TextMode::kOutput);
    return choice;
  }
}

}  // namespace so::reports::interim
