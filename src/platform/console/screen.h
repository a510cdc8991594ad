#pragma once

// The station's 80 x 25 text screen: cells of a CP437 character and a DOS attribute, written
// and read back by the programs, saved and restored as 4000 bytes. A driver shows it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace so::console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr std::size_t kSaveBufferSize = 2 * kRows * kColumns;

// A DOS attribute: foreground 0-15 in the low nibble, background 0-7 above it.
inline constexpr uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
}
inline constexpr int Foreground(uint8_t attribute) {
  return attribute & 0x0F;
}
inline constexpr int Background(uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}

inline constexpr uint8_t kBlank = ' ';
inline constexpr uint8_t kDefaultAttribute = MakeAttribute(7, 0);  // light grey on black

struct Cell {
  uint8_t ch = kBlank;
  uint8_t attribute = kDefaultAttribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Character-attribute pairs, row by row, as the programs keep a saved screen.
using SaveBuffer = std::array<uint8_t, kSaveBufferSize>;

enum class BoxLine { kSingle, kDouble };

// Rows 1-25 and columns 1-80, as the programs count them. Anything written outside the screen
// is clipped away; nothing wraps to the next row.
class Screen {
 public:
  Screen() = default;

  bool Contains(int row, int column) const {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }

  // A cell outside the screen reads as a blank in the default attribute.
  Cell At(int row, int column) const;
  uint8_t CharAt(int row, int column) const { return At(row, column).ch; }
  uint8_t AttributeAt(int row, int column) const { return At(row, column).attribute; }
  void Put(int row, int column, Cell cell);

  // Writes CP437 text from (row, column) in one attribute; returns the column after the text.
  int Print(int row, int column, std::string_view text, uint8_t attribute);
  // Sets the attribute of `width` cells from (row, column), keeping their characters.
  void Paint(int row, int column, int width, uint8_t attribute);
  // Writes `width` copies of one character.
  void Fill(int row, int column, int width, uint8_t ch, uint8_t attribute);
  void Clear(uint8_t attribute = kDefaultAttribute);

  // A framed box of `width` x `height` cells, borders included, with its inside blanked in
  // the same attribute. Nothing is drawn below 2 x 2.
  void DrawBox(int top, int left, int width, int height, BoxLine line, uint8_t attribute);
  // The shadow of the box at (top, left, width, height): the column left of the box from its
  // second row down and the row under the box from that column on, width cells long. The
  // characters stay; only their attribute changes.
  void PaintShadow(int top, int left, int width, int height, uint8_t attribute);

  // The row as 80 CP437 bytes, or rendered as UTF-8 through the twin table.
  std::string RowText(int row) const;
  std::string RowUtf8(int row) const;

  // The cursor: position, shape as start and stop scan lines (0-7 on the PC's 8-line cell;
  // a start above the stop hides it, as the start value 32 does), and visibility.
  void SetCursor(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
  }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void SetCursorShape(int start, int stop) {
    cursorStart_ = start;
    cursorStop_ = stop;
  }
  int CursorStart() const { return cursorStart_; }
  int CursorStop() const { return cursorStop_; }
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  // Visible, on the screen and of a shape that shows.
  bool CursorShown() const;

  // Saving copies the cells only; the cursor is not part of a saved screen.
  void Save(SaveBuffer& buffer) const;
  void Restore(const SaveBuffer& buffer);

 private:
  Cell& CellAt(int row, int column) { return cells_[(row - 1) * kColumns + (column - 1)]; }

  std::array<Cell, kRows * kColumns> cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int cursorStart_ = 6;
  int cursorStop_ = 7;
  bool cursorVisible_ = true;
};

// CP437 box-drawing characters.
inline constexpr uint8_t kSingleTopLeft = 218, kSingleTopRight = 191, kSingleBottomLeft = 192,
                         kSingleBottomRight = 217, kSingleHorizontal = 196, kSingleVertical = 179;
inline constexpr uint8_t kDoubleTopLeft = 201, kDoubleTopRight = 187, kDoubleBottomLeft = 200,
                         kDoubleBottomRight = 188, kDoubleHorizontal = 205, kDoubleVertical = 186;

}  // namespace so::console
