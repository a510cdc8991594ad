/*
 * Checks the demo builder from both ends. The builder tests make a sign-on in a temporary
 * directory, then read it back through a station started on the settings just written, using the
 * DOS paths and record requests a program would use. The text tests hand short definitions
 * straight to the parsers and look at single positions of the packed records. Positions given to
 * the frame functions count from 1, while substr counts from 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "demo_builder.h"
#include "frame/codec.h"
#include "platform/console/headless_driver.h"
#include "platform/recman/recman.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/station.h"
#include "platform/text/text.h"
#include "records/inventory.h"
#include "records/menu_definition.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "station_fixture.h"

namespace so::demo {
namespace {

namespace fs = std::filesystem;
using so::testing::TempDir;

// The sign-on directory and the company code here make up the C:\KESTROVA\CO1 paths that the tests
// below open, so they must change together.
const char kSettings[] = R"(company.code = CO1
company.name = TEST COMPANY
signon.directory = \KESTROVA
drive.C = C
user.MANAGER.directory = MGR
user.CLERK.directory = CLERK
)";

// A station on a built company, for reading what the builder made.
struct Reader {
  // The station takes its settings from the built directory, so a Reader can be made only after
  // BuildCompany has written so.settings there.
  explicit Reader(const fs::path& dir)
      : station(rt::LoadSettings(dir / "so.settings"),
                std::make_unique<console::HeadlessDriver>()) {}
  // The records of a record-manager file in key 0 order.
  std::vector<std::string> Records(const std::string& dosPath) {
    // Walks the file with one get-first and then get-next requests until a status other than 0
    // comes back. The end of the file and a failing read both end the loop in the same way.
    std::vector<std::string> records;
    std::string key = dosPath + '\0', owner;
    // A file that cannot be opened gives an empty list, just as a file without records does. A
    // test that must tell the two apart has to ask FilePresent as well.
    if (station.BtrieveRequest(recman::kOpen, key, 0, owner, 1) != 0) return records;
    std::string data(1024, ' '), k(255, ' ');
    for (int op = recman::kGetFirst; station.BtrieveRequest(op, k, 0, data, 1) == 0;
         op = recman::kGetNext) {
      records.push_back(data);
    }
    std::string none;
    // One Reader goes on to read several files, so each is closed before the next is opened.
    station.BtrieveRequest(recman::kClose, none, 0, none, 1);
    return records;
  }
  rt::Station station;
};

// Builds the full demo, reads it back, then builds again from the same definitions. The reads in
// between must not count as a change to the data, or the second run would not report unchanged.
TEST(DemoBuilder, TheDemoCompanyIsMadeWhereTheProgramsLookAndASecondRunChangesNothing) {
  TempDir dir;
  Definitions definitions = LoadDefinitions(SO_DEMO_SOURCE_DIR);
  BuildReport first = BuildCompany(definitions, dir.Path());
  EXPECT_FALSE(first.unchanged);
  EXPECT_FALSE(first.made.empty());

  Reader r(dir.Path());
  for (const char* file :
       {"C:\\KESTROVA\\CO1\\ARCUST", "C:\\KESTROVA\\CO1\\SOHDR", "C:\\KESTROVA\\CO1\\SOPARAMS",
        "C:\\KESTROVA\\CO1\\LOCKFILE", "C:\\KESTROVA\\CO1\\GLCHART.CO1",
        "C:\\KESTROVA\\MANAGER\\UTSEC.", "C:\\KESTROVA\\CLERK\\UTPRNTR.",
        "C:\\KESTROVA\\RESOURCE\\SOMENU.MDF", "C:\\KESTROVA\\RESOURCE\\SOZOOM.ZDF",
        "C:\\KESTROVA\\HELP\\SOHELP", "C:\\KESTROVA\\SOVER", "C:\\KESTROVA\\CLERK\\LASER.CTL"}) {
    EXPECT_TRUE(r.station.FilePresent(file)) << file;
  }
  // The clerk has security records and the manager has an empty file. The FilePresent check above
  // has already shown that the manager's file exists, so the empty list does not mean a failed
  // open.
  EXPECT_EQ(r.Records("C:\\KESTROVA\\CLERK\\UTSEC.").size(), 5u);
  EXPECT_TRUE(r.Records("C:\\KESTROVA\\MANAGER\\UTSEC.").empty());
  // The lock file holds the lock record and the holder record of every lock code.
  std::vector<std::string> locks = r.Records("C:\\KESTROVA\\CO1\\LOCKFILE");
  std::vector<int> keys;
  for (const std::string& record : locks) keys.push_back(frame::GetInt2(record, 1));
  // The vectors are compared whole, so a missing pair, an extra record or another key order fails
  // as well as a wrong code.
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3, 40, 41, 60, 61, 62, 63}));
  std::vector<std::string> control = r.Records("C:\\KESTROVA\\CO1\\ARONE");
  ASSERT_FALSE(control.empty());

  BuildReport second = BuildCompany(definitions, dir.Path());
  EXPECT_TRUE(second.unchanged);
}

// Order entry keys an item typed as a number as that number with zeros before it, 18 digits
// in all; an item of the demo keyed otherwise could never be ordered, and posting would pass
// over its lines as an unknown item.
TEST(DemoBuilder, ItemKeysOfDigitsAreStoredAsOrderEntryKeysThem) {
  TempDir dir;
  BuildCompany(LoadDefinitions(SO_DEMO_SOURCE_DIR), dir.Path());
  Reader r(dir.Path());
  // Pairs each file with the place of the item key in its own record, since the three layouts
  // differ.
  const std::pair<const char*, frame::FieldSpec> files[] = {
      {"C:\\KESTROVA\\CO1\\IVMAST", records::Item::kItemKey},
      {"C:\\KESTROVA\\CO1\\IVLOC", records::ItemLocation::kItemKey},
      {"C:\\KESTROVA\\CO1\\SOLIN", records::OrderLine::kItemKey},
  };
  int numeric = 0;
  for (const auto& [file, field] : files) {
    for (const std::string& record : r.Records(file)) {
      const std::string key = text::TrimRight(frame::GetText(record, field));
      // Only keys made wholly of digits are held to the 18-digit rule; blank keys and keys with
      // any other character are passed over.
      if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos) continue;
      ++numeric;
      EXPECT_EQ(key.size(), 18u) << file << ": " << key;
    }
  }
  EXPECT_GT(numeric, 0);  // the demo has a numeric item, so the check sees one
}

// One customer comes from the definitions and a second is inserted through the station, as a
// program would do it. The next build must then refuse, and a forced one must go back to the
// definitions alone.
TEST(DemoBuilder, ACompanyWithDataOfItsOwnIsKeptUnlessForced) {
  TempDir dir;
  Definitions definitions;
  definitions.settings = kSettings;
  definitions.data = {{"c.txt", "[ARCUST]\nCustomerKey = 00001\nBillName = FIRST\n"}};
  BuildCompany(definitions, dir.Path());
  {
    // A clerk enters a customer.
    Reader r(dir.Path());
    std::string key = std::string("C:\\KESTROVA\\CO1\\ARCUST") + '\0', owner;
    ASSERT_EQ(r.station.BtrieveRequest(recman::kOpen, key, 0, owner, 1), 0);
    std::string record = records::Customer::kLayout.BlankRecord();
    frame::PutText(record, records::Customer::kCustomerKey, "00002");
    std::string k(255, ' ');
    ASSERT_EQ(r.station.BtrieveRequest(recman::kInsert, k, 0, record, 1), 0);
    std::string none;
    // The file is closed and the Reader goes out of scope before the builder touches the directory
    // again.
    r.station.BtrieveRequest(recman::kClose, none, 0, none, 1);
  }
  EXPECT_THROW(BuildCompany(definitions, dir.Path()), DemoError);
  BuildOptions force;
  force.force = true;
  BuildReport rebuilt = BuildCompany(definitions, dir.Path(), force);
  EXPECT_FALSE(rebuilt.unchanged);
  // One record is left: 00001 from the definitions. The clerk's 00002 went with the forced
  // rebuild.
  EXPECT_EQ(Reader(dir.Path()).Records("C:\\KESTROVA\\CO1\\ARCUST").size(), 1u);
}

TEST(DemoBuilder, ADirectoryWithAnotherCompanysDataIsRefused) {
  TempDir dir;
  Definitions definitions;
  definitions.settings = kSettings;
  definitions.data = {{"c.txt", "[ARCUST]\nCustomerKey = 00001\n"}};
  BuildCompany(definitions, dir.Path());
  // The definitions stay the same, so the missing marker alone turns what would be an unchanged
  // run into a refusal.
  fs::remove(dir.Path() / ".so-demo");  // not made by this builder any more
  EXPECT_THROW(BuildCompany(definitions, dir.Path()), DemoError);
}

// A file whose presence switches a feature on (kits here) is made only with records of its own.
TEST(DemoBuilder, AFileThatSwitchesAFeatureOnIsMadeOnlyWithRecords) {
  // Each pass has its own directory, so the kit file of one cannot be seen by the other.
  for (bool withKit : {false, true}) {
    TempDir dir;
    Definitions definitions;
    definitions.settings = kSettings;
    definitions.data = {{"c.txt", "[ARCUST]\nCustomerKey = 00001\n"}};
    if (withKit) definitions.data.push_back({"k.txt", "[IVBOM]\nKitItem = KIT\n"});
    BuildCompany(definitions, dir.Path());
    Reader r(dir.Path());
    EXPECT_EQ(r.station.FilePresent("C:\\KESTROVA\\CO1\\IVBOM"), withKit);
    // IVCOST gets no records in either pass and must still be made, which sets it apart from
    // IVBOM.
    EXPECT_TRUE(r.station.FilePresent("C:\\KESTROVA\\CO1\\IVCOST"));
  }
}

TEST(DemoText, FieldsArePackedByTheirForms) {
  std::vector<DataRecord> records = ParseData(
      "# a comment\n[ARONE R8]\nCompanyName = \"  ACME  \"\nAgeLimit1 = 30\n"
      "[ARCUSTH]\nCustomerKey = 7\nLastInvoiceDate = 12/31/99\nBalance1 = 12.5\n"
      "[UTPRNTR. @CLERK]\nControlTexts = int2: 27, 69\n",
      "t.txt");
  ASSERT_EQ(records.size(), 3u);
  // The kind named in the block heading is stored in the first two positions of the control
  // record.
  EXPECT_EQ(records[0].record.substr(0, 2), "R8");
  EXPECT_EQ(frame::GetText(records[0].record, records::Company::kCompanyName).substr(0, 8),
            "  ACME  ");
  EXPECT_EQ(frame::GetInt2(records[0].record, 145), 30);
  EXPECT_EQ(frame::GetText(records[1].record, 6, 6), "123199");
  EXPECT_DOUBLE_EQ(frame::GetReal8(records[1].record, 24), 12.5);
  // This is the eight-byte number right after Balance1, which no line of the text sets.
  EXPECT_DOUBLE_EQ(frame::GetReal8(records[1].record, 32), 0);  // numeric fields start at 0
  EXPECT_EQ(records[2].user, "CLERK");
  // The codes 27 and 69 become the byte pairs 1B 00 and 45 00, low byte first, and the rest of the
  // field is zeros. The length 6 is given because the literal holds zero bytes.
  EXPECT_EQ(records[2].record.substr(76, 6), std::string("\x1b\0E\0\0\0", 6));
}

TEST(DemoText, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  // One case for each kind of fault: an unknown field, an unknown file, a word for a number, a
  // text too long for its field, and a field before any block.
  const Case cases[] = {
      {"[ARCUST]\nNoSuchField = 1\n", "t.txt:2"},
      {"[NOFILE]\n", "t.txt:1"},
      {"[ARCUST]\nCreditLimit = lots\n", "t.txt:2"},
      {"[ARCUST]\nCustomerKey = 1234567\n", "t.txt:2"},
      {"BillName = X\n", "t.txt:1"},
  };
  for (const Case& c : cases) {
    try {
      ParseData(c.text, "t.txt");
      // Reached only when the parser accepted a faulty text.
      ADD_FAILURE() << c.text;
    } catch (const DemoError& error) {
      EXPECT_NE(std::string(error.what()).find(c.where), std::string::npos) << error.what();
    }
  }
}

TEST(DemoText, TheMenuTextBecomesTheHeaderEachMenuAndItsItems) {
  std::string file = BuildMenuFile(
      "title = APP\nlink-code = 900\n[menu 1]\ntitle = TOP\nrow = 9\nhelp = 1\n"
      "item = FIRST | SOA | 1 | -1 | 3\nitem = SUB | *2 | 0\n[menu 2]\ntitle = SUB\nrow = 12\n"
      "item = ONLY | SOB | 5 | 2 | 7\n",
      "menu.txt");
  using records::kMenuRecordLength;
  // Six records: the header, menu 1, its two items, menu 2 and its one item.
  ASSERT_EQ(file.size(), 6u * kMenuRecordLength);
  auto record = [&](int n) { return file.substr((n - 1) * kMenuRecordLength, kMenuRecordLength); };
  EXPECT_EQ(frame::GetText(record(1), 1, 3), "APP");
  // Position 31 holds the number of menus in the header, the number of items in a menu record and
  // the function code in an item record.
  EXPECT_EQ(frame::GetInt2(record(1), 31), 2);
  EXPECT_EQ(frame::GetInt2(record(1), 33), 900);
  EXPECT_EQ(frame::GetInt2(record(2), 31), 2);  // menu 1: two items
  EXPECT_EQ(frame::GetInt2(record(2), 37), 9);
  EXPECT_EQ(frame::GetText(record(4), 41, 2), "*2");
  EXPECT_EQ(frame::GetInt2(record(4), 33), -1);  // no lock group given
  EXPECT_EQ(frame::GetInt2(record(5), 31), 1);   // menu 2: one item
  EXPECT_EQ(frame::GetInt2(record(6), 31), 5);
  EXPECT_EQ(frame::GetInt2(record(6), 33), 2);
  // The first menu must be number 1, so a text that begins with menu 2 is refused.
  EXPECT_THROW(BuildMenuFile("[menu 2]\n", "menu.txt"), DemoError);
}

}  // namespace
}  // namespace so::demo
