/*
 * Drives the look-up window from queued key strokes and checks what it returns, what it draws and
 * how often it rings the bell. The fixture creates a 12-record customer file and holds alias and
 * definition records, which a test may change before they are written to a zoom file. Keys must be
 * queued before the window is called, because the call returns only when a key ends the window;
 * the screen checks afterwards read the picture kept from the last key wait. Screen texts are
 * compared as UTF-8, while records, layouts and returned fields stay in CP437. The closing tests
 * need no station: they check the bytes of the built records and of an option text.
 */
#include "lib/zoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/codec.h"
#include "platform/console/cp437.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "platform/text/text.h"
#include "station_fixture.h"

namespace so::lib {
namespace {

using so::testing::TestStation;

// A CP437 byte, not UTF-8: it can be joined to layout texts and compared with a returned result as
// it is, but an expected screen text containing it must go through Utf8 first.
const std::string kBar(1, static_cast<char>(179));
constexpr char kZoomFile[] = "C:\\KESTROVA\\RESOURCE\\UTZOOM.ZDF";
constexpr char kCustomerFile[] = "C:\\KESTROVA\\CO1\\ARCUST";
constexpr int kFixtureSlot = 40;

// Customer records, 40 bytes: 1-6 code, 7-26 name, 27-34 balance (8-byte real), 35-40 spare.
constexpr int kCustomerLength = 40;
// Positions are 1-based, and the balance is stored as 8 binary bytes in 27-34, so a row shows it
// only through a real-number mask.
std::string Customer(const std::string& code, const std::string& name, double balance) {
  std::string record(kCustomerLength, ' ');
  frame::PutText(record, 1, 6, code);
  frame::PutText(record, 7, 20, name);
  frame::PutReal8(record, 27, balance);
  return record;
}

// A 12-customer file: A00001-A00005, B00001-B00005, C00001, C00002.
std::vector<std::string> Customers() {
  // The counter n runs on from group A into group B, so the balances differ: A00001 gets 100.5,
  // A00005 500.5 and B00001 600.5.
  std::vector<std::string> records;
  int n = 0;
  for (const char* group : {"A", "B"}) {
    for (int i = 1; i <= 5; ++i) {
      records.push_back(Customer(std::string(group) + "0000" + std::to_string(i),
                                 std::string("Name ") + group + std::to_string(i),
                                 100.0 * ++n + 0.5));
    }
  }
  records.push_back(Customer("C00001", "Name C1", 1234.5));
  records.push_back(Customer("C00002", "Name C2", -7));
  return records;
}

// The single key segment starts at position 1, so records list in the order of their leading code
// whatever the order of insertion.
recman::FileDefinition KeyedOnFirst(int recordLength, int keyLength) {
  recman::FileDefinition definition;
  definition.recordLength = recordLength;
  definition.keys.push_back({{{1, keyLength, recman::SegmentType::kText}}, false, false});
  return definition;
}

// Creates the file, opens it, inserts the records in the order given and closes it, all on one
// slot. The close at the end lets the window open the file and lets a later call create it again.
// A failed ASSERT_EQ returns from this helper only; the calling test goes on.
void CreateFile(rt::Station& s, const std::string& dosPath,
                const recman::FileDefinition& definition, const std::vector<std::string>& records) {
  std::string key = dosPath + '\0';
  std::string data = recman::EncodeStat(definition, 0);
  ASSERT_EQ(s.BtrieveRequest(recman::kCreate, key, 0, data, kFixtureSlot), 0) << dosPath;
  // The path with its ending NUL is built again, so the open request gets a clean key buffer
  // whatever the create request left in it.
  key = dosPath + '\0';
  std::string owner;
  ASSERT_EQ(s.BtrieveRequest(recman::kOpen, key, 0, owner, kFixtureSlot), 0) << dosPath;
  for (const std::string& record : records) {
    // Key and data buffers are made anew for each record: the caller's records are const, and
    // nothing from one insert can carry over into the next.
    std::string k(255, ' ');
    std::string d = record;
    ASSERT_EQ(s.BtrieveRequest(recman::kInsert, k, 0, d, kFixtureSlot), 0);
  }
  std::string none;
  s.BtrieveRequest(recman::kClose, none, 0, none, kFixtureSlot);
}

// Leaves the mask empty, so the field is laid out at its full length with its trailing blanks.
ZoomField Text(int position, int length, ZoomSeparator separator = ZoomSeparator::kBar) {
  ZoomField field;
  field.type = kZoomText;
  field.position = position;
  field.length = length;
  field.separator = separator;
  return field;
}

// Unlike Text, the separator defaults to a blank here; a test that wants a bar after a masked
// field must ask for it.
ZoomField Typed(int type, int position, int length, std::string mask,
                ZoomSeparator separator = ZoomSeparator::kBlank) {
  ZoomField field;
  field.type = type;
  field.position = position;
  field.length = length;
  field.mask = std::move(mask);
  field.separator = separator;
  return field;
}

std::string Utf8(const std::string& cp437) {
  return console::Cp437ToUtf8(cp437);
}

// Counts repetitions of a whole text, because a line-drawing character takes several bytes in
// UTF-8 and cannot be repeated as a single char.
std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A row of the customer look-up as the layout makes it (CP437).
std::string CustomerRow(const std::string& code, const std::string& name,
                        const std::string& balance) {
  // The row is 6 + 3 + 20 + 3 + 9 = 41 characters, so it fits the 46 text cells of the alias
  // window. The caller passes the balance already formatted to the nine characters of its mask.
  return code + " " + kBar + " " + text::Padded(name, 20) + " " + kBar + " " + balance;
}

// The customer look-up: code, name and balance; returns the code; keyed on the code.
ZoomDefinition CustomerDefinition() {
  // Tests copy this definition and change single parts. Its geometry differs from the alias's on
  // purpose of comparison: a drawn window shows which of the two records supplied its place and
  // size.
  ZoomDefinition d;
  d.id = "CUST";
  d.title = "Customers";
  d.geometry = {5, 2, 60, 6};
  d.dataFile = "ARCUST";
  // The heading has the same column widths as the row layout, 6, 20 and 9 with three-character
  // separators, so its bars stand exactly above those of the rows. Changing a width here or in the
  // row layout moves the junctions that the drawing test expects.
  d.heading =
      "Code  " + (" " + kBar + " ") + text::Padded("Name", 20) + (" " + kBar + " ") + "  Balance";
  d.rowLayout = {Text(1, 6), Text(7, 20), Typed(kZoomReal, 27, 8, "##,###.##")};
  d.resultLayout = {Text(1, 6, ZoomSeparator::kNone)};
  d.keyLayout = {Text(1, 6, ZoomSeparator::kNone)};
  return d;
}

// The alias the programs use, at top row 3, column 10, 50 wide, 4 list rows.
constexpr char kZoomId[] = "SOENTRY000001002";
ZoomAlias CustomerAlias(const std::string& title = "") {
  return ZoomAlias{kZoomId, "CUST", {3, 10, 50, 4}, title};
}

// The constructor creates the customer file but not the zoom file, so that a test can first
// replace or extend zoomRecords.
class ZoomTest : public ::testing::Test {
 protected:
  ZoomTest() {
    CreateFile(s, kCustomerFile, KeyedOnFirst(kCustomerLength, 6), Customers());
    zoomRecords = {BuildZoomAliasRecord(CustomerAlias()),
                   BuildZoomDefinitionRecord(CustomerDefinition())};
  }

  // Creates the file from zoomRecords as they stand at the call; later changes to the vector have
  // no effect until it is called again.
  void WriteZoomFile(const std::string& dosPath = kZoomFile) {
    CreateFile(s, dosPath, ZoomFileDefinition(), zoomRecords);
  }

  // Writes the zoom file, then runs the window with the keys.
  std::string Run(const std::string& keys, std::string_view id = kZoomId,
                  std::string_view start = {}, std::string_view options = {}) {
    // Use this after changing zoomRecords; RunOnly keeps the zoom file already on disk, which
    // suits loops over keys and tests that write files under other names.
    WriteZoomFile();
    return RunOnly(keys, id, start, options);
  }
  std::string RunOnly(const std::string& keys, std::string_view id = kZoomId,
                      std::string_view start = {}, std::string_view options = {}) {
    // The window must use up the queued keys exactly. A key left over means that it closed too
    // early, and would otherwise be taken by the next run in the same test.
    t.Driver().QueueKeys(keys);
    std::string result = ZoomWindow(s, id, start, options);
    EXPECT_EQ(t.Driver().PendingKeys(), 0u) << "keys left over";
    return result;
  }

  // Cells of the screen shown at the last key wait, as UTF-8.
  std::string Shown(int row, int column, int count) {
    // The cut is made on the CP437 text, where one byte is one screen cell, and only then
    // converted; cutting the UTF-8 text would split frame characters and shift columns.
    return console::Cp437ToUtf8(t.Driver().Shown().RowText(row).substr(
        static_cast<size_t>(column - 1), static_cast<size_t>(count)));
  }
  // List row i (0-based) of the alias window: marker, 46 text cells, marker.
  std::string ListRow(int i) { return Shown(6 + i, 11, 48); }

  // Must stay declared before s, which is bound to this object's station when the members are
  // initialised.
  TestStation t;
  rt::Station& s = t.Station();
  std::vector<std::string> zoomRecords;
};

TEST_F(ZoomTest, KeysMoveTheBarPageAndSearch) {
  struct Case {
    const char* keys;
    const char* result;
    int bells;
  };
  // With four list rows the 12 records make three pages: A00001-A00004, A00005-B00003 and
  // B00004-C00002. So two PgDn give B00004, a third only moves the bar to C00002, and a fourth
  // rings. Searching goes by byte order: "b" sorts after every capital and finds nothing, while
  // "BZ" sorts after B00005 and lands on C00001.
  const Case cases[] = {
      {"{Enter}", "A00001", 0},
      {"{Esc}", "", 0},
      {"{Down}{Down}{Enter}", "A00003", 0},
      {"{Down*4}{Enter}", "A00005", 0},        // the fourth scrolls one record
      {"{Down*4}{Up*4}{Enter}", "A00001", 0},  // and back
      {"{Up}{Enter}", "A00001", 1},
      {"{PgDn}{Enter}", "A00005", 0},
      {"{PgDn*2}{Enter}", "B00004", 0},
      {"{PgDn*3}{Enter}", "C00002", 0},  // nothing further: the bar goes to the last row
      {"{PgDn*4}{Enter}", "C00002", 1},
      {"{PgDn*2}{PgUp}{Enter}", "A00005", 0},
      {"{Down}{PgUp}{Enter}", "A00001", 0},
      {"{End}{Enter}", "A00004", 0},
      {"{End*2}{Enter}", "C00002", 0},
      {"{End*2}{Down}{Enter}", "C00002", 1},
      {"{End*2}{Home}{Enter}", "B00004", 0},
      {"{End*2}{Home*2}{Enter}", "A00001", 0},
      {"B{Enter}", "B00001", 0},
      {"B00004{Enter}", "B00004", 0},
      {"C{Enter}", "C00001", 0},  // near the end the list is filled before it
      {"C{Up}{Enter}", "B00005", 0},
      {"b{Enter}", "A00001", 1},  // no upper-casing in this definition: nothing at or after
      {"Z{Enter}", "A00001", 1},
      {"BZ{Enter}", "C00001", 0},  // "BZ" lies before C00001
      {"C{Backspace}{Enter}", "A00001", 0},
      {"B0{Backspace}{Down}{Enter}", "B00002", 0},
      {"{Backspace}{Enter}", "A00001", 1},
      {"{Alt+Z}{Enter}", "A00001", 1},
      {"{F1}!{Enter}", "A00001", 2},
  };
  WriteZoomFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The driver's bell count runs on through the loop, so each case is judged by the difference.
    const int bellsBefore = t.Driver().BellCount();
    EXPECT_EQ(RunOnly(c.keys), c.result);
    EXPECT_EQ(t.Driver().BellCount() - bellsBefore, c.bells);
  }
}

TEST_F(ZoomTest, DrawsFrameHeadingRowsAndJunctions) {
  // The screen examined below is the one at the wait for Esc, after Down has put the bar on the
  // second list row. The title with its blanks is 11 cells wide, centred in 50: it starts at
  // column 10 + (50 - 11) / 2 = 29.
  EXPECT_EQ(Run("{Down}{Esc}"), "");
  // Top row 3, columns 10-59, four list rows: heading row 4, line row 5, rows 6-9, bottom 10;
  // the text from column 12, 46 cells wide.
  EXPECT_EQ(Shown(3, 29, 11), " Customers ");
  EXPECT_EQ(Shown(4, 12, 46), Utf8(text::Padded(CustomerDefinition().heading, 46)));
  EXPECT_EQ(ListRow(0),
            " " + Utf8(text::Padded(CustomerRow("A00001", "Name A1", "   100.50"), 46)) + " ");
  EXPECT_EQ(ListRow(1),
            "►" + Utf8(text::Padded(CustomerRow("A00002", "Name A2", "   200.50"), 46)) + "◄");
  // Cutting seven bytes is right here because an unselected row starts with a blank; with the
  // marker of the bar row in front, which takes three bytes, the same text needs nine.
  EXPECT_EQ(ListRow(3).substr(0, 7), " A00004");
  // The bars of the heading and the rows (columns 19 and 42) meet the top border and cross
  // the line under the heading; on the bottom border the legend covers them.
  EXPECT_EQ(Shown(3, 10, 11), "╔════════╤═");
  EXPECT_EQ(Shown(3, 42, 1), "╤");
  // The bars are at offsets 7 and 30 of the text, which starts in column 12, hence columns 19 and
  // 42. Between the frame sides that leaves 8 + 1 + 22 + 1 + 16 = 48 cells.
  EXPECT_EQ(Shown(5, 10, 50),
            "║" + Repeat("─", 8) + "┼" + Repeat("─", 22) + "┼" + Repeat("─", 16) + "║");
  // The legend is 41 cells wide and starts at column 10 + (50 - 41) / 2 = 14, so it reaches to
  // column 54, over both bar columns.
  EXPECT_EQ(Shown(10, 10, 50),
            "╚   " + std::string(" Enter=Select │ Esc=Cancel │ ↑↓ │ Search ") + "    ╝");
  // The bar row in the window's colours reversed.
  const uint8_t plain = t.Driver().Shown().AttributeAt(6, 20);
  EXPECT_EQ(t.Driver().Shown().AttributeAt(7, 20),
            console::MakeAttribute(console::Background(plain), console::Foreground(plain)));
}

TEST_F(ZoomTest, ScreenAndWindowStateComeBack) {
  // Both a state value and a full row of text are set before the window opens. Row 6 is the
  // window's first list row, so a screen that was not put back would show up in the comparison of
  // the two buffers.
  s.CommAreaWriteByte(rt::comm::kWindowState, 5);
  s.PrintAtRowCol(6, 1, std::string(80, '#'));
  console::SaveBuffer before, after;
  s.SaveScreen(before);
  EXPECT_EQ(Run("{PgDn}{Enter}"), "A00005");
  s.SaveScreen(after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(s.CommAreaReadByte(rt::comm::kWindowState), 5);
  // The window's files are closed again: the zoom file can be re-created at once.
  EXPECT_EQ(Run("{Enter}"), "A00001");
}

TEST_F(ZoomTest, ColumnsScrollBetween0And500) {
  struct Case {
    const char* keys;
    int offset;
    int bells;
  };
  // A plain arrow moves one column, Ctrl with an arrow five. 99 steps of five and three of one
  // give 498; the next step of five stops at 500 without a bell, and only a step that cannot move
  // at all rings.
  const Case cases[] = {
      {"{Right*3}", 3, 0},
      {"{Left}", 0, 1},
      {"{Ctrl+Right}{Left}", 4, 0},
      {"{Ctrl+Right*2}{Ctrl+Left*3}", 0, 1},
      {"{Right*501}", 500, 1},
      {"{Ctrl+Right*99}{Right*3}{Ctrl+Right}", 500, 0},
      {"{Ctrl+Right*99}{Right*3}{Ctrl+Right*2}", 500, 1},
  };
  WriteZoomFile();
  const std::string heading = CustomerDefinition().heading;
  const std::string row = CustomerRow("A00001", "Name A1", "   100.50");
  // The offset is tested first because substr throws when it starts past the end, and offset 500
  // lies far beyond a 41-character text; the expected line is then all blanks.
  auto from = [](const std::string& text, int offset) {
    return Utf8(text::Padded(
        static_cast<size_t>(offset) < text.size() ? text.substr(static_cast<size_t>(offset)) : "",
        46));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const int bellsBefore = t.Driver().BellCount();
    EXPECT_EQ(RunOnly(std::string(c.keys) + "{Enter}"), "A00001");
    EXPECT_EQ(t.Driver().BellCount() - bellsBefore, c.bells);
    // Heading and rows must have moved by the same offset, while the markers of the bar row stay
    // in their columns.
    EXPECT_EQ(Shown(4, 12, 46), from(heading, c.offset));
    EXPECT_EQ(ListRow(0), "►" + from(row, c.offset) + "◄");
  }
}

TEST_F(ZoomTest, RestrictPrefixKeepsOtherRecordsOut) {
  ZoomDefinition noSearch = CustomerDefinition();
  noSearch.id = "CUSTNS";
  noSearch.noSearch = true;
  zoomRecords.push_back(BuildZoomDefinitionRecord(noSearch));
  zoomRecords.push_back(BuildZoomAliasRecord({"NOSEARCH", "CUSTNS", {3, 10, 50, 4}, ""}));
  WriteZoomFile();
  struct Case {
    const char* keys;
    const char* result;
  };
  // Typed characters are added to the prefix "B", so "00003" looks for B00003. "A" makes "BA",
  // which sorts after B00005 because letters follow digits; no listed record qualifies and the bar
  // stays on B00001.
  const Case withSearch[] = {
      {"{Enter}", "B00001"},         {"{End*2}{Enter}", "B00005"},
      {"{PgDn*3}{Enter}", "B00005"}, {"{End*2}{PgUp*2}{Enter}", "B00001"},
      {"A{Enter}", "B00001"},  // "BA" is past every B key
      {"00003{Enter}", "B00003"},
  };
  for (const char* id : {kZoomId, "NOSEARCH"}) {
    for (const Case& c : withSearch) {
      // Cases that begin with a character instead of a key name are searches. They are left out
      // for the definition without search, whose refusal is checked at the end.
      const bool typed = c.keys[0] != '{';
      if (typed && std::string(id) == "NOSEARCH") continue;
      SCOPED_TRACE(std::string(id) + " " + c.keys);
      EXPECT_EQ(RunOnly(c.keys, id, {}, ZoomOption('R', "B")), c.result);
    }
  }
  // A00005 and C00001 are the direct neighbours of the B group in key order, the first records to
  // appear if paging ran over either end of the prefix.
  EXPECT_FALSE(t.Showed("A00005"));
  EXPECT_FALSE(t.Showed("C00001"));
  EXPECT_TRUE(t.Showed("B00005"));
  // Without searching, typed characters are refused.
  const int bellsBefore = t.Driver().BellCount();
  EXPECT_EQ(RunOnly("B{Enter}", "NOSEARCH", {}, ZoomOption('R', "B")), "B00001");
  EXPECT_EQ(t.Driver().BellCount() - bellsBefore, 1);
}

TEST_F(ZoomTest, StartValue) {
  ZoomDefinition upper = CustomerDefinition();
  upper.id = "CUSTUP";
  upper.upperCaseSearch = true;
  ZoomDefinition noSearch = CustomerDefinition();
  noSearch.id = "CUSTNS";
  noSearch.noSearch = true;
  zoomRecords.push_back(BuildZoomDefinitionRecord(upper));
  zoomRecords.push_back(BuildZoomDefinitionRecord(noSearch));
  WriteZoomFile();
  struct Case {
    const char* id;
    const char* start;
    const char* keys;
    const char* result;
  };
  // Typing 3 after the start value "B0000" must search for "B00003"; a search for "3" alone would
  // find A00001, since digits sort before letters. A definition without search ignores the start
  // value, and one with upper-casing applies it to the start value as well as to typed letters.
  const Case cases[] = {
      {"CUST", "B00003  ", "{Enter}", "B00003"}, {"CUST", "B00003", "{Down}{Enter}", "B00004"},
      {"CUST", "B0000", "3{Enter}", "B00003"},  // the start value is the search text so far
      {"CUST", "ZZZ", "{Enter}", "A00001"},     // nothing at or after it: the first page
      {"CUSTNS", "B00003", "{Enter}", "A00001"}, {"CUSTUP", "b00002", "{Enter}", "B00002"},
      {"CUSTUP", "", "b{Enter}", "B00001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.start + " " + c.keys);
    // With "D" the ids in the table are definition ids, so the added definitions need no alias
    // records.
    EXPECT_EQ(RunOnly(c.keys, c.id, c.start, "D"), c.result);
  }
}

TEST_F(ZoomTest, TitleAndGeometry) {
  struct Case {
    const char* name;
    std::string aliasTitle;
    std::string options;
    std::string title;
  };
  const Case cases[] = {
      {"the alias's title", "Pick a customer", "", " Pick a customer "},
      {"the definition's title when the alias has none", "", "", " Customers "},
      {"the title option", "Pick a customer", ZoomOption('T', "Mine"), " Mine "},
      {"the prefix in the title", "", ZoomOption('R', "B") + ZoomOption('T', "Group @RESTRICT"),
       " Group B "},
      {"the default title", "", ZoomOption('T', ""), " Kestrova Window "},
      {"a title cut to the width - 4", "", ZoomOption('T', std::string(60, 'x')),
       " " + std::string(46, 'x') + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The records are rebuilt for each case because the alias title differs; Run then writes them
    // to the zoom file again.
    zoomRecords = {BuildZoomAliasRecord(CustomerAlias(c.aliasTitle)),
                   BuildZoomDefinitionRecord(CustomerDefinition())};
    EXPECT_EQ(Run("{Esc}", kZoomId, {}, c.options), "");
    // The byte count equals the number of cells only because these titles are plain ASCII. For 60
    // times "x" the title is cut to 46, plus two blanks: 48 cells from column 10 + (50 - 48) / 2 =
    // 11.
    const int width = static_cast<int>(console::Cp437ToUtf8(c.title).size());
    EXPECT_EQ(Shown(3, 10 + (50 - width) / 2, width), c.title);
  }
  // With "D" the definition's own geometry (top 5, column 2, 60 wide, 6 rows) and title.
  EXPECT_EQ(RunOnly("{Down*5}{Enter}", "CUST", {}, "D"), "B00001");
  // Columns 2 to 61 are 60 cells. Top border, heading, line, six list rows and bottom border make
  // ten rows, 5 to 14.
  EXPECT_EQ(Shown(5, 2, 1), "╔");
  EXPECT_EQ(Shown(5, 61, 1), "╗");
  EXPECT_EQ(Shown(14, 2, 1), "╚");
  EXPECT_NE(Shown(5, 2, 60).find(" Customers "), std::string::npos);
}

TEST_F(ZoomTest, GeometryOutsideTheScreenIsKeptOnIt) {
  zoomRecords = {BuildZoomAliasRecord({kZoomId, "CUST", {24, 75, 200, 30}, ""}),
                 BuildZoomAliasRecord({"ZERO", "CUST", {0, 0, 0, 0}, ""}),
                 BuildZoomDefinitionRecord(CustomerDefinition())};
  EXPECT_EQ(Run("{Down}{Enter}"), "A00002");  // one list row: the down key scrolls
  EXPECT_EQ(Shown(21, 1, 1), "╔");
  EXPECT_EQ(Shown(25, 80, 1), "╝");
  EXPECT_EQ(RunOnly("{Enter}", "ZERO"), "A00001");
}

TEST_F(ZoomTest, FilesByZoomNameAndOptions) {
  // The application's zoom name, the "F" option and the "f" option.
  zoomRecords = {BuildZoomAliasRecord(CustomerAlias()),
                 BuildZoomDefinitionRecord(CustomerDefinition())};
  WriteZoomFile("C:\\KESTROVA\\RESOURCE\\SOZOOM.ZDF");
  // The second zoom file holds the same zoom id but returns the name instead of the code, so the
  // result alone tells which file was read: "A00001" or "Name A1".
  ZoomAlias other = CustomerAlias();
  other.definitionId = "OTHER";
  ZoomDefinition otherDefinition = CustomerDefinition();
  otherDefinition.id = "OTHER";
  otherDefinition.resultLayout = {Text(7, 20, ZoomSeparator::kNone)};
  zoomRecords = {BuildZoomAliasRecord(other), BuildZoomDefinitionRecord(otherDefinition)};
  WriteZoomFile("C:\\KESTROVA\\RESOURCE\\OTHER.ZDF");
  CreateFile(s, "C:\\KESTROVA\\CO1\\ARCUST2", KeyedOnFirst(kCustomerLength, 6),
             {Customer("X00001", "Other one", 1)});

  EXPECT_EQ(RunOnly("{Esc}"), "");  // no zoom name: UTZOOM.ZDF, which does not exist
  EXPECT_TRUE(t.Showed("Zoom not defined for \"SOENTRY000001002\"."));
  // The zoom name stays set for the runs that follow, so the "F" case also shows that the option
  // wins over the name.
  SetZoomName(s, "SOZOOM");
  EXPECT_EQ(GetZoomName(s), "SOZOOM");
  EXPECT_EQ(RunOnly("{Enter}"), "A00001");
  EXPECT_EQ(RunOnly("{Enter}", kZoomId, {}, ZoomOption('F', "OTHER")), text::Padded("Name A1", 20));
  EXPECT_EQ(RunOnly("{Enter}", kZoomId, {}, ZoomOption('f', "ARCUST2")), "X00001");
}

TEST_F(ZoomTest, UndefinedZoomsShowTheErrorWindow) {
  zoomRecords = {BuildZoomAliasRecord({"NODEF", "MISSING", {3, 10, 50, 4}, ""}),
                 BuildZoomDefinitionRecord(CustomerDefinition())};
  WriteZoomFile();
  struct Case {
    const char* id;
    const char* options;
    const char* message;
  };
  // Four ways to fail: no alias, an alias that names an absent definition, an absent definition
  // asked for directly, and no zoom file at all. The message quotes the id that was passed, so the
  // second case names NODEF and not MISSING.
  const Case cases[] = {
      {"NOSUCH", "", "Zoom not defined for \"NOSUCH\"."},
      {"NODEF", "", "Zoom not defined for \"NODEF\"."},
      {"MISSING", "D", "Zoom not defined for \"MISSING\"."},
      {"CUST", "F\x06NOFILE", "Zoom not defined for \"CUST\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Both keys have to be used up, so Enter must leave the error window open and Esc close it.
    EXPECT_EQ(RunOnly("{Enter}{Esc}", c.id, {}, c.options), "");
    EXPECT_TRUE(t.Showed(c.message)) << t.Dump();
  }
}

TEST_F(ZoomTest, DataFileThatCannotBeOpenedOrHoldsNothing) {
  ZoomDefinition missing = CustomerDefinition();
  missing.id = "MISSING";
  missing.dataFile = "ARNONE";
  ZoomDefinition empty = CustomerDefinition();
  empty.id = "EMPTY";
  empty.dataFile = "AREMPTY";
  zoomRecords = {BuildZoomDefinitionRecord(missing), BuildZoomDefinitionRecord(empty)};
  WriteZoomFile();
  // This file exists but has no records, which leads to a different message from that for ARNONE,
  // which is not created.
  CreateFile(s, "C:\\KESTROVA\\CO1\\AREMPTY", KeyedOnFirst(kCustomerLength, 6), {});

  EXPECT_EQ(RunOnly("{Esc}", "MISSING", {}, "D"), "");
  EXPECT_TRUE(t.Showed("Unable to open Btrieve file:"));
  EXPECT_TRUE(t.Showed("   ARNONE"));
  EXPECT_TRUE(t.Showed("  Btrieve error number 12"));
  EXPECT_EQ(RunOnly("{Esc}", "EMPTY", {}, "D"), "");
  EXPECT_TRUE(t.Showed("Zoom Window: No matching records on file."));
}

TEST_F(ZoomTest, NoRecordWithThePrefix) {
  EXPECT_EQ(Run("{Esc}", kZoomId, {}, ZoomOption('R', "Q")), "");
  EXPECT_TRUE(t.Showed("Zoom Window: No matching records on file."));
}

TEST_F(ZoomTest, IllegalOptionIsReportedAndTheRestIgnored) {
  // Esc closes the message and the look-up then goes on. Since "X" ends the reading of options,
  // the prefix after it does not count, and the last record is C00002 rather than B00005.
  EXPECT_EQ(Run("{Esc}{End*2}{Enter}", kZoomId, {}, "X" + ZoomOption('R', "B")), "C00002");
  EXPECT_TRUE(t.Showed("Illegal option passed to Zoom."));
  // Options before it still count.
  EXPECT_EQ(RunOnly("{Esc}{End*2}{Enter}", kZoomId, {}, ZoomOption('R', "B") + "?"), "B00005");
}

// Items, 40 bytes: 1-6 code, 7-10 4-byte integer, 11-12 2-byte integer, 13 byte, 14-17
// 4-byte real, 18-25 8-byte real, 26-33 number text.
std::string Item(const std::string& code, int32_t i4, int16_t i2, uint8_t byte, float r4, double r8,
                 const std::string& numberText) {
  std::string record(kCustomerLength, ' ');
  frame::PutText(record, 1, 6, code);
  frame::PutInt4(record, 7, i4);
  frame::PutInt2(record, 11, i2);
  // Index 12 is position 13, as string indexes start at 0. The test stores 200 here, which shows
  // as 200 only when the byte is read as unsigned.
  record[12] = static_cast<char>(byte);
  frame::PutReal4(record, 14, r4);
  frame::PutReal8(record, 18, r8);
  frame::PutText(record, 26, 8, numberText);
  return record;
}

TEST_F(ZoomTest, FieldTypesAndMasks) {
  CreateFile(
      s, "C:\\KESTROVA\\CO1\\IVTEST", KeyedOnFirst(kCustomerLength, 6),
      {Item("ABC123", 123456, -12, 200, 2.5F, 1234.5, "$12.50x"), Item("AB", 0, 0, 0, 0, 0, "")});
  ZoomDefinition d = CustomerDefinition();
  d.id = "ITEMS";
  d.dataFile = "IVTEST";
  d.geometry = {2, 1, 80, 4};
  d.heading = "";
  // The mask turns "ABC123" into "AB-C123". With the short code "AB" the two text entries differ:
  // the first stops when its characters run out, before the hyphen, and the second lays out "AB-";
  // both still fill the seven cells of the mask.
  ZoomField code = Typed(kZoomText, 1, 6, "##-####");
  ZoomField whole = code;
  whole.wholeMask = true;
  whole.separator = ZoomSeparator::kDoubleBar;
  // The eighth entry must read "$12.50x" as 12.50. The entry without output still gets its bar,
  // because another field follows it, and that last integer has an empty mask and prints nothing.
  // The two bars fall on columns 19 and 63.
  d.rowLayout = {code,
                 whole,
                 Typed(kZoomInteger, 7, 4, "#######"),
                 Typed(kZoomInteger, 11, 2, "####"),
                 Typed(kZoomInteger, 13, 1, "####"),
                 Typed(kZoomReal, 14, 4, "###.##"),
                 Typed(kZoomReal, 18, 8, "##,###.##", ZoomSeparator::kNone),
                 Typed(kZoomNumberText, 26, 8, "###.##"),
                 Typed(kZoomNothing, 0, 0, "", ZoomSeparator::kBar),
                 Typed(kZoomInteger, 7, 4, "")};
  // Both items begin with "AB", so the record position is what tells the two results apart: ABC123
  // was inserted first and is 1, AB is 2 although it lists first.
  d.resultLayout = {Typed(kZoomPosition, 0, 0, "#####", ZoomSeparator::kBar),
                    Typed(kZoomText, 1, 2, "", ZoomSeparator::kNone)};
  zoomRecords = {BuildZoomDefinitionRecord(d)};
  WriteZoomFile();

  // "AB    " comes before "ABC123" by key; record positions follow the order of insertion.
  EXPECT_EQ(RunOnly("{Down}{Enter}", "ITEMS", {}, "D"), "    1 " + kBar + " AB");
  // List rows from row 5 (top 2, heading 3, line 4), text from column 3.
  EXPECT_EQ(Shown(5, 3, 76),
            Utf8(text::Padded(
                "AB      AB-     \xBA       0    0    0   0.00      0.00  0.00  \xB3 ", 76)));
  EXPECT_EQ(Shown(6, 3, 76),
            Utf8(text::Padded(
                "AB-C123 AB-C123 \xBA  123456  -12  200   2.50  1,234.50 12.50  \xB3 ", 76)));
  // Without bars in the heading the row bars start under the line and end on the bottom
  // border, outside the legend (columns 20-60).
  EXPECT_EQ(Shown(2, 19, 1), "═");
  EXPECT_EQ(Shown(4, 19, 1), "╥");
  EXPECT_EQ(Shown(4, 63, 1), "┬");
  EXPECT_EQ(Shown(9, 19, 1), "╧");
  EXPECT_EQ(Shown(9, 63, 1), "┴");
  EXPECT_EQ(RunOnly("{Enter}", "ITEMS", {}, "D"), "    2 " + kBar + " AB");
}

TEST_F(ZoomTest, DamagedLayoutsEndWhereTheyGoWrong) {
  struct Case {
    const char* name;
    ZoomField second;  // the entry after the code
  };
  // Records are 40 bytes long, so length 10 at position 35 would end at 44. The last case looks as
  // if it fitted, 35 + 6 - 1 = 40, but a real whose length is not 4 is read as 8 bytes and would
  // end at 42.
  const Case cases[] = {
      {"position past the record", Text(500, 6)},
      {"length past the record", Text(35, 10)},
      {"position before the record", Text(0, 6)},
      {"unknown type", Typed(7, 7, 4, "")},
      {"integer of three bytes", Typed(kZoomInteger, 7, 3, "###")},
      {"8-byte real past the record", Typed(kZoomReal, 35, 6, "###")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoomDefinition d = CustomerDefinition();
    // The third entry is valid by itself, yet must vanish too, because the faulty one before it
    // ends the layout. The code thereby becomes the last field and loses its separator.
    d.rowLayout = {Text(1, 6), c.second, Text(7, 20)};
    zoomRecords = {BuildZoomAliasRecord(CustomerAlias()), BuildZoomDefinitionRecord(d)};
    EXPECT_EQ(Run("{Enter}"), "A00001");
    // Only the code is left, and no separator after it.
    EXPECT_EQ(ListRow(0), "►" + text::Padded("A00001", 46) + "◄");
  }
}

TEST_F(ZoomTest, DamagedTextLengthsAreCutAtTheRecordEnd) {
  // Enter does choose a record below, but with the result layout empty there are no fields to
  // return, so the result is an empty text. The row layout still works, since its own end byte
  // stops it.
  std::string definition = BuildZoomDefinitionRecord(CustomerDefinition());
  // Text 2 (the row layout) said to run far past the record: texts 3 and 4 are then empty.
  frame::PutInt2(definition, 104, 30000);
  std::string negative = BuildZoomDefinitionRecord(CustomerDefinition());
  frame::PutInt2(negative, 102, -5);  // a negative heading length reads as none
  // Given its own id, so that this record can stand in the same file as the undamaged CUST
  // definition and be opened with "D".
  frame::PutText(negative, 2, 20, "NEGATIVE");
  zoomRecords = {BuildZoomAliasRecord(CustomerAlias()), definition, negative};
  EXPECT_EQ(Run("{Enter}"), "");
  EXPECT_EQ(ListRow(0).substr(0, 9), "►A00001");
  EXPECT_EQ(RunOnly("{Esc}", "NEGATIVE", {}, "D"), "");
}

TEST(ZoomRecords, LayoutOfTheDefinitionRecord) {
  ZoomDefinition d;
  d.id = "ID";
  d.title = "Title";
  d.geometry = {1, 2, 3, 4};
  d.dataFile = "ARCUST";
  d.keyNumber = 2;
  d.noSearch = true;
  d.upperCaseSearch = true;
  d.heading = "Head";
  ZoomField field = Typed(kZoomReal, 300, 8, "#.#", ZoomSeparator::kBlank);
  field.wholeMask = true;
  d.rowLayout = {field};
  const std::string record = BuildZoomDefinitionRecord(d);
  ASSERT_EQ(record.size(), static_cast<size_t>(kZoomRecordLength));
  EXPECT_EQ(record.substr(0, 21), "1" + text::Padded("ID", 20));
  // Offsets here are one less than the positions in the record description: the title at position
  // 42 is at index 41.
  EXPECT_EQ(record.substr(41, 40), text::Padded("Title", 40));
  EXPECT_EQ(record.substr(81, 4), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(record.substr(85, 12), text::Padded("ARCUST", 12));
  EXPECT_EQ(record[97], 2);
  // The two search flags together: bit 0 gives 1 and bit 1 gives 2.
  EXPECT_EQ(record[99], 3);
  EXPECT_EQ(frame::GetInt2(record, 102), 4);
  EXPECT_EQ(frame::GetInt2(record, 104), 12);  // one entry with a 3-character mask, and 255
  EXPECT_EQ(frame::GetInt2(record, 106), 1);
  EXPECT_EQ(frame::GetInt2(record, 108), 1);
  EXPECT_EQ(record.substr(111, 4), "Head");
  // Position 300 is hex 012C, stored low byte first as 2c 01. The flag byte 5 is 1 for the whole
  // mask plus 4 for the blank separator, value 2 shifted left by one. The explicit length 12 is
  // needed because the literal contains zero bytes.
  EXPECT_EQ(record.substr(115, 12), std::string("\x09\0\0\x2c\x01\x08\x03\x05#.#\xff", 12));
  // The empty result and key layouts still take one end byte each, at index 111 + 4 + 12 = 127.
  EXPECT_EQ(record.substr(127, 2), "\xff\xff");

  const std::string alias = BuildZoomAliasRecord({"ZOOMID", "ID", {9, 8, 7, 6}, "T"});
  EXPECT_EQ(alias.substr(0, 41), "0" + text::Padded("ZOOMID", 20) + text::Padded("ID", 20));
  EXPECT_EQ(alias.substr(81, 4), std::string("\x09\x08\x07\x06", 4));
  EXPECT_EQ(alias.substr(85, 40), text::Padded("T", 40));
}

TEST(ZoomRecords, PartsThatDoNotFitAreRefused) {
  ZoomDefinition longId;
  // One character over the limit of 20, and the file name below is one over its 12. The heading of
  // 1024 characters cannot fit because the texts start at byte 112, which leaves 913 bytes for all
  // four.
  longId.id = std::string(21, 'x');
  EXPECT_THROW(BuildZoomDefinitionRecord(longId), std::invalid_argument);
  ZoomDefinition longFile;
  longFile.dataFile = "ABCDEFGHIJKLM";
  EXPECT_THROW(BuildZoomDefinitionRecord(longFile), std::invalid_argument);
  ZoomDefinition tooMuch;
  tooMuch.heading = std::string(kZoomRecordLength, 'h');
  EXPECT_THROW(BuildZoomDefinitionRecord(tooMuch), std::invalid_argument);
  ZoomDefinition badField;
  badField.rowLayout = {Typed(kZoomText, 1, 300, "")};
  EXPECT_THROW(BuildZoomDefinitionRecord(badField), std::invalid_argument);
  EXPECT_THROW(BuildZoomAliasRecord({"Z", "D", {256, 1, 1, 1}, ""}), std::invalid_argument);
}

TEST(ZoomOption, LetterLengthValue) {
  EXPECT_EQ(ZoomOption('D'), "D");
  // The literal is split because "B1" are hex digits too and would be taken into the escape \x02.
  EXPECT_EQ(ZoomOption('R', "B1"), std::string("R\x02"
                                               "B1"));
  // One letter, one length byte and the value cut to 255 characters make 257.
  EXPECT_EQ(ZoomOption('T', std::string(300, 't')).size(), 257u);
}

}  // namespace
}  // namespace so::lib
