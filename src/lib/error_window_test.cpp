/*
 * Drives the error window through a test station with scripted keys and compares the screen it
 * drew with the expected frame, text and colours. The window restores the screen before it
 * returns, so its cells are read from what the driver recorded at the last key wait, while screens
 * saved before and after the call show whether the restoring worked. The status texts are checked
 * apart from this and need no station.
 */
#include "lib/error_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/cp437.h"
#include "platform/recman/status.h"
#include "platform/runtime/system_areas.h"
#include "station_fixture.h"

namespace so::lib {
namespace {

using so::testing::TestStation;

// `count` cells of a row of the screen shown at the last key wait, as UTF-8.
std::string ShownCells(TestStation& t, int row, int column, int count) {
  // Rows and columns count from 1. The cells are cut out while the row is still one byte per cell;
  // after the conversion a frame character takes three bytes and the offsets would no longer match
  // columns.
  return console::Cp437ToUtf8(t.Driver().Shown().RowText(row).substr(
      static_cast<size_t>(column - 1), static_cast<size_t>(count)));
}

// The fill constructor of std::string repeats a single char only, and a frame character is several
// bytes long in UTF-8.
std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

TEST(ErrorWindow, ShowsTheLinesFramedWithTheLegendAndWaitsForEsc) {
  // The first two keys must not close the window, so it has to wait three times.
  TestStation t("x{Enter}{Esc}");
  rt::Station& s = t.Station();
  // An arbitrary state that the last check expects to find again after the window has closed.
  s.CommAreaWriteByte(rt::comm::kWindowState, 7);
  s.PrintAtRowCol(12, 1, std::string(80, '.'));
  console::SaveBuffer before;
  s.SaveScreen(before);

  ErrorWindow(s, "File missing~Check the path~");

  // Two lines, at least 30 wide: top row 14 - 7 / 2 = 11, left column 39 - 15 = 24, width 33.
  EXPECT_EQ(ShownCells(t, 11, 24, 33), "╔" + Repeat("═", 31) + "╗");
  // Reads one column more on each side of the frame (23 to 57): the dots printed beforehand must
  // still stand right beside it.
  EXPECT_EQ(ShownCells(t, 12, 23, 35), ".║ File missing                  ║.");
  EXPECT_EQ(ShownCells(t, 13, 24, 33), "║ Check the path                ║");
  EXPECT_EQ(ShownCells(t, 14, 24, 1), "╠");
  EXPECT_EQ(ShownCells(t, 15, 24, 33), "║" + std::string(31, ' ') + "║");
  EXPECT_EQ(ShownCells(t, 16, 24, 33),
            "╚" + std::string(8, ' ') + " Esc=Continue " + std::string(9, ' ') + "╝");
  EXPECT_EQ(t.Driver().Shown().AttributeAt(12, 30), console::MakeAttribute(15, 4));

  // The signal before every key; only Esc ends the window.
  EXPECT_EQ(t.Driver().BellCount(), 3);
  EXPECT_EQ(t.Driver().PendingKeys(), 0u);
  console::SaveBuffer after;
  s.SaveScreen(after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(s.CommAreaReadByte(rt::comm::kWindowState), 7);
}

TEST(ErrorWindow, PlaceAndWidth) {
  struct Case {
    const char* name;
    std::string message;
    int top, left, width, lines;
  };
  // The numbers follow from the text width, at least 30: the frame adds 3 columns and starts at 39
  // less half the text width. 40 characters give 19 and 43; the long line is cut to 76, which
  // gives 1 and 79. The top row is 14 - (lines + 5) / 2 in whole numbers, so three lines start at
  // 10.
  const Case cases[] = {
      {"ten characters still get 33 columns", "0123456789~", 11, 24, 33, 1},
      {"a 40-character line", std::string(40, 'w') + "~", 11, 19, 43, 1},
      {"three lines", "a~b~c~", 10, 24, 33, 3},
      {"without a tilde only the frame", "Nothing shown", 12, 24, 33, 0},
      {"a line too long for the screen is cut", std::string(100, 'w') + "~", 11, 1, 79, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestStation t("{Esc}");
    ErrorWindow(t.Station(), c.message);
    // Below the text come the divider, an empty row and the bottom border: one line from row 11
    // ends at row 15.
    const int bottom = c.top + c.lines + 3;
    EXPECT_EQ(ShownCells(t, c.top, c.left, 1), "╔");
    EXPECT_EQ(ShownCells(t, c.top, c.left + c.width - 1, 1), "╗");
    EXPECT_EQ(ShownCells(t, bottom, c.left, 1), "╚");
    EXPECT_EQ(ShownCells(t, bottom, c.left + c.width - 1, 1), "╝");
    EXPECT_EQ(ShownCells(t, bottom - 2, c.left, 1), "╠");
    EXPECT_FALSE(t.Showed("Nothing shown"));
  }
}

TEST(ErrorWindow, EmptyMessageDoesNothing) {
  TestStation t;  // no key: a key wait would end the test
  console::SaveBuffer before, after;
  t.Station().SaveScreen(before);
  ErrorWindow(t.Station(), "");
  t.Station().SaveScreen(after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(t.Driver().BellCount(), 0);
}

TEST(BtrieveErrorText, TextOfTheRecordManagerStatus) {
  // Only status 84 is pinned to a literal wording; the other two are compared with the record
  // manager's own text, so rewording that text does not break them.
  EXPECT_EQ(BtrieveErrorText(84), "Record in use by another station");
  EXPECT_EQ(BtrieveErrorText(12), recman::StatusText(12));
  EXPECT_EQ(BtrieveErrorText(999), recman::StatusText(999));
}

}  // namespace
}  // namespace so::lib
