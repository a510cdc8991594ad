// SOSTART on a fixture company made through the record manager, transferring to a stand-in for
// SOENTRY that looks at what it inherited.
#include "entry/sostart.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "entry/entry_common.h"
#include "frame/codec.h"
#include "frame/data_file.h"
#include "platform/recman/recman.h"
#include "records/entry_files.h"
#include "station_fixture.h"

namespace so::entry {
namespace {

constexpr int kSlotCount = frame::kSlotCount;

// What the stand-in for order entry found when it started.
struct Handover {
  bool ran = false;
  // One element more than there are slots, so that a slot number is the index; element 0 is not
  // used.
  std::array<int, kSlotCount + 1> state{};
  std::array<std::string, kSlotCount + 1> name;
  bool workChannelOpen = false;
  std::vector<std::string> workLines;             // records 1-16 of the line work file, as read
  // A slot that was not open keeps 0 here, so a status means something only together with the
  // state of the same slot.
  std::array<int, kSlotCount + 1> firstStatus{};  // Get First on each open record file
  std::unique_ptr<EntryCommon> entry;
};

// Runs in SOENTRY's place on the same station, so it sees the common block and the slots as order
// entry would. It keeps a reference to the handover, which therefore has to outlive the run.
class EntryStandIn : public frame::Program {
 public:
  EntryStandIn(rt::Station& station, Handover& handover)
      : Program(station, "SOENTRY STAND-IN"), handover_(handover) {}

 protected:
  void Main() override {
    handover_.ran = true;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      handover_.state[slot] = common_.FileState[slot];
      handover_.name[slot] = common_.FileName[slot];
      // Get First is a record manager call, so closed slots and the line work file, whose state is
      // kStatePlainFile, are passed over; the work file is read through its channel below.
      if (common_.FileState[slot] == frame::kStateOpen) {
        std::string key;
        handover_.firstStatus[slot] = BtrieveCall(slot, recman::kGetFirst, key, 0);
      }
    }
    handover_.workChannelOpen = st_.ChannelOpen(kSlotWorkLines);
    if (handover_.workChannelOpen) {
      for (int record = 1; record <= 16; ++record) {
        GetRecord(kSlotWorkLines, record);
        // The slot's buffer is used again by the next GetRecord, so the text is copied out record
        // by record.
        handover_.workLines.push_back(common_.FileBuffer[kSlotWorkLines]);
      }
    }
    // A copy, because the tests read the entry block after the run has returned.
    handover_.entry = std::make_unique<EntryCommon>(st_.Block<EntryCommon>());
    EndProgram();
  }

 private:
  Handover& handover_;
};

// The station is held by pointer so that the table-driven tests can replace it for each case. The
// constructor prepares the common block of the first station; whoever replaces the station has to
// call SetUpCommon again.
class SostartTest : public ::testing::Test {
 protected:
  SostartTest() : station_(std::make_unique<testing::TestStation>("{Esc}")) { SetUpCommon(); }

  // The sign-on values the menu leaves in the common block.
  void SetUpCommon() {
    rt::Station& st = station_->Station();
    frame::SessionCommon& c = st.Block<frame::SessionCommon>();
    c.AppList = rt::kApplicationList;
    c.SessionDir = st.Settings().homeDirectory;
    c.SubDir = {"\\" + st.Settings().companyCode, "\\" + st.GetDirectoryA(),
                "\\" + st.GetDirectoryB()};
    c.FilePath[0] = std::string(1, st.GetCurrentDrive()) + ":";
    // The interface is on unless a test changes it between the set-up and the run.
    c.IVInterface = "Y";
    frame::FillStatusTexts(c);
  }

  rt::Station& Station() { return station_->Station(); }
  frame::SessionCommon& Common() { return Station().Block<frame::SessionCommon>(); }

  // An empty data file of the company, and records put into it.
  void CreateFile(const frame::DataFileSpec& spec, const std::vector<std::string>& records = {}) {
    std::string path = "C:\\KESTROVA\\CO1\\" + std::string(spec.name);
    // Btrieve takes the file path from the key buffer and needs a zero byte at its end.
    path.push_back('\0');
    std::string data = recman::EncodeStat(frame::ToFileDefinition(spec), 0);
    // Lies apart from the slots 13 to 26 named in sostart.h, and is closed again below, so the
    // start-up finds its own slots untouched.
    const int slot = 40;
    // A failed ASSERT ends this helper, not the test that called it; the test goes on with the
    // failure recorded.
    ASSERT_EQ(Station().BtrieveRequest(recman::kCreate, path, 0, data, slot), 0) << spec.name;
    std::string owner;
    ASSERT_EQ(Station().BtrieveRequest(recman::kOpen, path, 0, owner, slot), 0);
    for (std::string record : records) {
      std::string key(30, ' ');
      ASSERT_EQ(Station().BtrieveRequest(recman::kInsert, key, 0, record, slot), 0);
    }
    std::string key;
    Station().BtrieveRequest(recman::kClose, key, 0, data, slot);
  }

  // The files the start-up opens; "R9" holds the next order number 1234.
  void CreateCompany(bool withNextNumbers = true, bool withTax = true) {
    std::vector<std::string> arone;
    if (withNextNumbers) {
      std::string r9 = records::NextNumbers::kLayout.BlankRecord();
      frame::PutText(r9, records::kRecordKind, records::NextNumbers::kKind);
      frame::PutNumber(r9, records::NextNumbers::kNextOrderNumber, 1234);
      arone.push_back(r9);
    }
    CreateFile(records::kAroneFile, arone);
    CreateFile(records::kArRecurFile);
    CreateFile(records::kArDefaultsFile);
    // Without the flag ARTAX does not exist at all, which makes its opening fail. The other flag
    // leaves out just the record: ARONE is still created, empty.
    if (withTax) {
      std::string tax(records::SalesTax::kLength, ' ');
      frame::PutText(tax, records::SalesTax::kTaxCode, "ST");
      CreateFile(records::kArTaxFile, {tax});
    }
    CreateFile(records::kIvMastFile);
    CreateFile(records::kIvLocFile);
    CreateFile(records::kIvLocdFile);
  }

  // A plain file of the company directory (or another) with the given content.
  void WriteFile(const std::string& dosPath, const std::string& content) {
    // Binary mode keeps "\r\n" as the two bytes the cases spell out, whatever the host.
    std::ofstream out(station_->Host(dosPath), std::ios::binary);
    out << content;
  }

  // The registry knows two programs. A transfer to any other name ends the run with that name in
  // result.missing, which is how a return to the menu is seen.
  rt::RunResult RunStartUp() {
    rt::ProgramRegistry programs;
    programs.Add("SOSTART", [](rt::Station& s) { OrderEntryStart(s).Run(); });
    programs.Add("SOENTRY", [this](rt::Station& s) { EntryStandIn(s, handover_).Run(); });
    return rt::RunPrograms(Station(), programs, "SOSTART");
  }

  std::unique_ptr<testing::TestStation> station_;
  Handover handover_;
};

// The plain case: none of SOCOST, ARROUND and ARBLANK exists, so cost option 0, factor 100 and
// blank flag 0 are the values that stand without those files.
TEST_F(SostartTest, TransfersToOrderEntryWithTheTablesFilledAndTheFilesOpen) {
  CreateCompany();
  const rt::RunResult result = RunStartUp();
  ASSERT_TRUE(handover_.ran) << station_->Dump();
  EXPECT_TRUE(station_->Showed("TRANSFERRING CONTROL"));
  const EntryCommon& e = *handover_.entry;

  // The screen field tables: the header fills positions 1-483 after the mode letter.
  const lib::ScreenFieldTables& header = e.Screens.header;
  EXPECT_EQ(header.lastField, 48);
  EXPECT_EQ(header.firstField, 2);
  EXPECT_EQ(header.bufferLength, lib::kHeaderBufferLength);
  EXPECT_EQ(header.fields[1].fieldLabel, lib::kActionBar);
  EXPECT_EQ(header.fields[1].entryColumn, 71);
  // Offset plus length minus one is a field's last position: the last field ends at 484, the mode
  // letter's one position plus the header's 483.
  EXPECT_EQ(header.fields[48].bufferOffset + header.fields[48].fieldLength - 1, 484);
  EXPECT_EQ(e.Screens.lines.lastField, 8);
  EXPECT_EQ(e.Screens.lines.bufferLength, 93);
  EXPECT_EQ(e.Screens.lines.fields[2].fieldLength - e.Screens.lines.fields[2].hiddenChars, 20);

  // The values and texts of the entry block.
  EXPECT_EQ(e.CostOption, 0);
  EXPECT_EQ(e.RoundingFactor, 100);
  EXPECT_EQ(e.PercentBase, 100);
  EXPECT_EQ(e.NextOrderNumberSeen, 1234);
  EXPECT_EQ(e.ArBlankPresent, 0);
  EXPECT_EQ(e.ScreenTitle[1], "ORDER ENTRY/MAINTENANCE - Screen 1 of 2");
  EXPECT_EQ(e.ScreenLegend[2], "<Alt-1>=Header Screen, <PgUp>,<PgDn>,<Home>,<End>");
  EXPECT_EQ(e.ColumnHeading[2], lib::ColumnHeading(false));
  EXPECT_EQ(e.LineFrameText[7], lib::LineFrameText(7, false));
  EXPECT_EQ(e.ActionWord[4], " Inquire ");
  EXPECT_EQ(e.ActionWordColumn[8], 61);
  EXPECT_EQ(e.ActionWordCount, 8);
  EXPECT_EQ(e.ActionChoice, 1);
  EXPECT_EQ(e.LinesPerScreen[2], 15);
  EXPECT_EQ(e.EditBuffer[1], std::string(484, ' '));
  EXPECT_EQ(e.EditBuffer[16], std::string(128, ' '));
  EXPECT_EQ(e.ScreenNo, 1);
  EXPECT_EQ(e.PageCount[2], 1);
  EXPECT_EQ(e.CurrentPage[2], 1);
  EXPECT_EQ(e.DividerText, std::string(79, '\xC4'));

  // The files: record manager slots open and usable, the line work file with 15 blank lines.
  for (int slot : {kSlotArOne, kSlotArDefaults, kSlotArTax, kSlotArRecur, kSlotItems,
                   kSlotItemLocations, kSlotLocations}) {
    EXPECT_EQ(handover_.state[slot], frame::kStateOpen) << slot;
    // Five of the seven files are empty and answer 9, Btrieve's end of file; ARONE and ARTAX hold
    // a record each and answer 0. Either status shows that the slot can be used.
    EXPECT_TRUE(handover_.firstStatus[slot] == 0 || handover_.firstStatus[slot] == 9) << slot;
  }
  EXPECT_EQ(handover_.name[kSlotArTax], "ARTAX");
  EXPECT_EQ(handover_.firstStatus[kSlotArTax], 0);
  EXPECT_EQ(handover_.state[kSlotWorkLines], frame::kStatePlainFile);
  EXPECT_EQ(handover_.state[kSlotOptionFiles], frame::kStateClosed);
  ASSERT_TRUE(handover_.workChannelOpen);
  ASSERT_EQ(handover_.workLines.size(), 16u);
  // Index 0 is record 1, so index 14 is the fifteenth and last blank line.
  for (int record = 0; record < 15; ++record) {
    EXPECT_EQ(handover_.workLines[record], std::string(110, ' ')) << record + 1;
  }
  // A record takes 128 bytes in the file, but its fields cover the first 110, which is the length
  // of the texts compared above.
  EXPECT_EQ(Common().RecLen[kSlotWorkLines], 110);
  EXPECT_EQ(Common().StatRecLen[kSlotWorkLines], 128);
  (void)result;
}

TEST_F(SostartTest, WithoutTheInventoryInterfaceTheInventoryFilesStayClosed) {
  CreateCompany();
  // The inventory files exist on disk all the same, so closed slots show that they were passed
  // over, not that they were not found.
  Common().IVInterface = "N";
  RunStartUp();
  ASSERT_TRUE(handover_.ran) << station_->Dump();
  for (int slot : {kSlotItems, kSlotItemLocations, kSlotLocations}) {
    EXPECT_EQ(handover_.state[slot], frame::kStateClosed) << slot;
  }
  EXPECT_EQ(handover_.state[kSlotArTax], frame::kStateOpen);
}

TEST_F(SostartTest, NoNextNumbersRecordProposesNoOrderNumber) {
  CreateCompany(/*withNextNumbers=*/false);
  RunStartUp();
  ASSERT_TRUE(handover_.ran) << station_->Dump();
  // An empty optional keeps "no number known" apart from an order number of zero.
  EXPECT_EQ(handover_.entry->NextOrderNumberSeen, std::nullopt);
}

TEST_F(SostartTest, TheCostColumnOptionComesFromTheFirstCharacterOfSocost) {
  struct Case {
    const char* path;  // empty: no file
    const char* content;
    int option;
  };
  const Case cases[] = {
      {"", "", 0},
      {"C:\\KESTROVA\\CO1\\SOCOST", "A\r\n", 1},
      {"C:\\KESTROVA\\CO1\\SOCOST", "L", 2},
      {"C:\\KESTROVA\\CO1\\SOCOST", "S", 3},
      {"C:\\KESTROVA\\CO1\\SOCOST", "a", 4},  // lower case: like any other character
      {"C:\\KESTROVA\\CO1\\SOCOST", "X", 4},
      {"C:\\KESTROVA\\STN001\\SOCOST.", "L", 2},  // the name with a dot, looked for first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.content);
    // A SOCOST written for one case must not be found by the next, and an old handover would hide
    // a run that never reached SOENTRY; so station, handover and common block all start afresh.
    station_ = std::make_unique<testing::TestStation>("{Esc}");
    handover_ = Handover{};
    SetUpCommon();
    CreateCompany();
    if (*c.path != '\0') WriteFile(c.path, c.content);
    RunStartUp();
    ASSERT_TRUE(handover_.ran) << station_->Dump();
    const EntryCommon& e = *handover_.entry;
    EXPECT_EQ(e.CostOption, c.option);
    // The screen depends on whether there is an option, not on which: 1 to 4 give the same nine
    // fields.
    const bool cost = c.option > 0;
    EXPECT_EQ(e.Screens.lines.lastField, cost ? 9 : 8);
    // The cost field adds 9 positions, 93 + 9 = 102, and field 2 shows ten characters fewer.
    EXPECT_EQ(e.Screens.lines.bufferLength, cost ? 102 : 93);
    EXPECT_EQ(e.Screens.lines.fields[2].fieldLength - e.Screens.lines.fields[2].hiddenChars,
              cost ? 10 : 20);
    EXPECT_EQ(e.LineFrameText[7], lib::LineFrameText(7, cost));
    EXPECT_EQ(e.ColumnHeading[2], lib::ColumnHeading(cost));
    EXPECT_EQ(handover_.state[kSlotOptionFiles], frame::kStateClosed);
  }
}

TEST_F(SostartTest, TheRoundingFactorIsTheFirstValueOfArround) {
  struct Case {
    const char* content;  // nullptr: no file
    double factor;
  };
  // From "-25,3" the value before the comma counts and loses its sign, giving 25. Text that is no
  // number leaves 100, as a missing file does.
  const Case cases[] = {
      {nullptr, 100},   {"50\r\n", 50}, {"-25,3\r\n", 25},
      {"1000", 1000},   {"0\r\n", 100},  // 0 would divide by zero: the factor stays 100
      {"abc\r\n", 100}, {"", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content == nullptr ? "no file" : c.content);
    station_ = std::make_unique<testing::TestStation>("{Esc}");
    handover_ = Handover{};
    SetUpCommon();
    CreateCompany();
    // A null pointer writes no file, while "" writes an empty one; both cases are in the table.
    if (c.content != nullptr) WriteFile("C:\\KESTROVA\\CO1\\ARROUND", c.content);
    RunStartUp();
    ASSERT_TRUE(handover_.ran) << station_->Dump();
    EXPECT_EQ(handover_.entry->RoundingFactor, c.factor);
  }
}

TEST_F(SostartTest, AnExistingWorkFileHasItsFirstFifteenLinesBlanked) {
  CreateCompany();
  std::string old;
  // Five records more than the start-up blanks, to show where it stops.
  for (int record = 0; record < 20; ++record) old += std::string(128, 'x');
  WriteFile("C:\\KESTROVA\\STN001\\SOSC2.TMP", old);
  RunStartUp();
  ASSERT_TRUE(handover_.ran) << station_->Dump();
  std::ifstream in(station_->Host("C:\\KESTROVA\\STN001\\SOSC2.TMP"), std::ios::binary);
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An unchanged size shows that the file was written in place and not cut or made anew.
  ASSERT_EQ(now.size(), old.size());
  for (int record = 0; record < 20; ++record) {
    // Record 15 has index 14 and starts at byte 14 * 128 = 1792.
    const std::string text = now.substr(static_cast<std::size_t>(record) * 128, 128);
    if (record < 15) {
      // The record area blank; the bytes after it belong to no field and stay.
      EXPECT_EQ(text, std::string(110, ' ') + std::string(18, 'x')) << record + 1;
    } else {
      EXPECT_EQ(text, std::string(128, 'x')) << record + 1;
    }
  }
}

TEST_F(SostartTest, ArblankInTheCompanyDirectoryIsNoted) {
  CreateCompany();
  // The file has no content: its presence alone sets the flag.
  WriteFile("C:\\KESTROVA\\CO1\\ARBLANK", "");
  RunStartUp();
  ASSERT_TRUE(handover_.ran) << station_->Dump();
  EXPECT_EQ(handover_.entry->ArBlankPresent, 1);
}

TEST_F(SostartTest, AFileThatCannotBeOpenedReturnsToTheMenuWithTheFilesClosed) {
  CreateCompany(/*withNextNumbers=*/true, /*withTax=*/false);
  const rt::RunResult result = RunStartUp();
  EXPECT_FALSE(handover_.ran);
  EXPECT_EQ(result.missing, "SOMENU");
  EXPECT_TRUE(station_->Showed("ARTAX")) << station_->Dump();
  for (int slot : {kSlotArOne, kSlotArRecur, kSlotArDefaults, kSlotArTax, kSlotWorkLines}) {
    EXPECT_EQ(Common().FileState[slot], frame::kStateClosed) << slot;
    EXPECT_TRUE(Common().FilePath[slot].empty()) << slot;
  }
}

}  // namespace
}  // namespace so::entry
