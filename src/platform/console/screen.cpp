/*
 * Keeps the screen as one flat array of cells, row after row, addressed by 1-based rows and
 * columns. CellAt checks no bounds, so whatever writes through it must first test the position or
 * clip the run. Boxes and shadows are composed from Put, Fill and Paint and get their clipping
 * from them. Save and Restore walk the whole array and need no positions.
 */
#include "platform/console/screen.h"

#include <algorithm>

#include "platform/console/cp437.h"

namespace so::console {

Cell Screen::At(int row, int column) const {
  // Without this test a column of 81 would read the first cell of the next row. The last valid
  // position, (25, 80), is index 24 * 80 + 79 = 1999.
  if (!Contains(row, column)) return Cell{};
  return cells_[(row - 1) * kColumns + (column - 1)];
}

void Screen::Put(int row, int column, Cell cell) {
  if (Contains(row, column)) CellAt(row, column) = cell;
}

int Screen::Print(int row, int column, std::string_view text, uint8_t attribute) {
  for (char c : text) {
    Put(row, column, Cell{static_cast<uint8_t>(c), attribute});
    // The column advances for clipped characters too, so text starting left of the screen keeps
    // its alignment: "ABCDE" from column -1 shows "CDE" in columns 1-3 and returns 4.
    ++column;
  }
  return column;
}

namespace {

// The columns of a run of `width` cells from `column` that lie on the screen (first > last
// when none do). Computed wide so that no width or column can overflow.
struct Span {
  int first;
  int last;
};
// Column 78 with width 6 ends at 83 and is cut to 78-80. Width 0 at column 9 gives 9 to 8, which
// the callers' loops run zero times.
Span Clip(int column, int width) {
  const long long end = static_cast<long long>(column) + width - 1;
  return {std::max(column, 1), static_cast<int>(std::min<long long>(end, kColumns))};
}

}  // namespace

void Screen::Paint(int row, int column, int width, uint8_t attribute) {
  // Clip handles columns only, so the row has to be refused here before CellAt computes an index
  // from it.
  if (row < 1 || row > kRows) return;
  const Span span = Clip(column, width);
  for (int c = span.first; c <= span.last; ++c) CellAt(row, c).attribute = attribute;
}

void Screen::Fill(int row, int column, int width, uint8_t ch, uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  const Span span = Clip(column, width);
  for (int c = span.first; c <= span.last; ++c) CellAt(row, c) = Cell{ch, attribute};
}

void Screen::Clear(uint8_t attribute) {
  cells_.fill(Cell{kBlank, attribute});
}

void Screen::DrawBox(int top, int left, int width, int height, BoxLine line, uint8_t attribute) {
  if (width < 2 || height < 2) return;
  const bool dbl = line == BoxLine::kDouble;
  const uint8_t horizontal = dbl ? kDoubleHorizontal : kSingleHorizontal;
  const uint8_t vertical = dbl ? kDoubleVertical : kSingleVertical;
  const int right = left + width - 1;
  const int bottom = top + height - 1;

  Put(top, left, Cell{dbl ? kDoubleTopLeft : kSingleTopLeft, attribute});
  // The corners take two cells of the width; at width 2 nothing is left between them and Fill
  // writes nothing.
  Fill(top, left + 1, width - 2, horizontal, attribute);
  Put(top, right, Cell{dbl ? kDoubleTopRight : kSingleTopRight, attribute});
  for (int row = top + 1; row < bottom; ++row) {
    Put(row, left, Cell{vertical, attribute});
    Fill(row, left + 1, width - 2, kBlank, attribute);
    Put(row, right, Cell{vertical, attribute});
  }
  Put(bottom, left, Cell{dbl ? kDoubleBottomLeft : kSingleBottomLeft, attribute});
  Fill(bottom, left + 1, width - 2, horizontal, attribute);
  Put(bottom, right, Cell{dbl ? kDoubleBottomRight : kSingleBottomRight, attribute});
}

void Screen::PaintShadow(int top, int left, int width, int height, uint8_t attribute) {
  if (width < 1 || height < 1) return;
  const int column = left - 1;
  const int below = top + height;
  // The side starts one row below the top of the box and stops above the row under it, whose first
  // cell the last Paint covers.
  for (int row = top + 1; row < below; ++row) Paint(row, column, 1, attribute);
  Paint(below, column, width, attribute);
}

std::string Screen::RowText(int row) const {
  std::string text(kColumns, static_cast<char>(kBlank));
  // CharAt checks the position, so a row outside the screen comes back as 80 blanks.
  for (int c = 1; c <= kColumns; ++c) text[c - 1] = static_cast<char>(CharAt(row, c));
  return text;
}

std::string Screen::RowUtf8(int row) const {
  return Cp437ToUtf8(RowText(row));
}

bool Screen::CursorShown() const {
  // Start 6 with stop 7 shows, 7 with 6 does not, and a start of 32 hides the cursor whatever the
  // stop is.
  return cursorVisible_ && Contains(cursorRow_, cursorColumn_) && cursorStart_ >= 0 &&
         cursorStart_ < 32 && cursorStart_ <= cursorStop_;
}

void Screen::Save(SaveBuffer& buffer) const {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // The cell at index i fills bytes 2i and 2i + 1, so row 2, column 1 (index 80) begins at byte
    // 160.
    buffer[2 * i] = cells_[i].ch;
    buffer[2 * i + 1] = cells_[i].attribute;
  }
}

void Screen::Restore(const SaveBuffer& buffer) {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i] = Cell{buffer[2 * i], buffer[2 * i + 1]};
  }
}

}  // namespace so::console
