// The preparation step of order selection and the way out: the selection block and the files
// the program finds when it starts, the purchased serial numbers only where they are kept, a
// file that will not open, and every file of the step closed again when the program leaves.
#include <gtest/gtest.h>

#include "frame/common.h"
#include "platform/dos/record_files.h"
#include "records/order_records.h"
#include "selection/selection_common.h"
#include "selection/sopick.h"
#include "sopick_fixture.h"

namespace so::selection {
namespace {

using records::OrderHeader;
using testing::At;
using testing::Inquire;
using testing::kSelectSignOnDate;
using testing::kToSelection;
using testing::SelectionCompany;
using testing::Text;

// These are the five slots PrepareOrderSelection fills itself. A slot added to that step belongs
// here too, or its closing goes untested.
constexpr int kStepSlots[] = {kSlotWorkLines, kSlotWorkSerials, kSlotPurchased, kSlotArDefaults,
                              kSlotArTax};

// Looks at three separate traces of an open file for each slot: the state, the name and the
// channel of the station. A slot that was not reached passes as well, which is what lets the
// failed start use the same check. Expectations rather than assertions, so that one bad slot does
// not hide the others.
void ExpectStepSlotsClosed(testing::EntryStation& station) {
  const frame::SessionCommon& c = station.Station().Block<frame::SessionCommon>();
  for (int slot : kStepSlots) {
    EXPECT_EQ(c.FileState[slot], frame::kStateClosed) << "slot " << slot;
    EXPECT_EQ(c.FileName[slot], "") << "slot " << slot;
    EXPECT_FALSE(station.Station().ChannelOpen(slot)) << "slot " << slot;
  }
}

TEST(SelectionStart, TheBlockIsFilledAndTheFilesOpenWhileTheProgramRuns) {
  SelectionCompany company;
  // No key follows the ones that lead to selection, so the program is still on its first screen
  // when the run ends, and the block and slots can be read as the preparation left them.
  auto station = company.Station(std::string(kToSelection));
  station->Run();
  const frame::SessionCommon& c = station->Station().Block<frame::SessionCommon>();
  EXPECT_EQ(c.FileName[kSlotArDefaults], "ARDEFLTS");
  EXPECT_EQ(c.FileName[kSlotArTax], "ARTAX");
  EXPECT_EQ(c.FileName[kSlotPurchased], "APSERIAL");
  EXPECT_EQ(c.FileName[kSlotWorkLines], "SOPK2.TMP");
  EXPECT_EQ(c.FileName[kSlotWorkSerials], "SOPK3.TMP");
  EXPECT_EQ(c.FileState[kSlotWorkLines], frame::kStatePlainFile);
  // The line work record is one character longer than the 76 the line screen's table covers, while
  // the serial record's 45 equals its screen's buffer. A change to either layout has to keep the
  // pair in step.
  EXPECT_EQ(c.RecLen[kSlotWorkLines], 77);
  EXPECT_EQ(c.RecLen[kSlotWorkSerials], 45);

  const SelectionCommon& s = station->Station().Block<SelectionCommon>();
  EXPECT_EQ(s.DiscountItemKey, "DISCOUNT      LESS");
  EXPECT_EQ(s.ActionWordCount, 7);
  EXPECT_EQ(s.ActionChoice, 3);  // Inquire
  std::string letters;
  for (int word = 1; word <= s.ActionWordCount; ++word) letters += s.ActionWord[word][1];
  EXPECT_EQ(letters, "SUIFLNP");
  EXPECT_EQ(s.DisplayScale, 100);
  EXPECT_EQ(s.DueDateOption, 1);
  EXPECT_EQ(s.DividerText, std::string(79, '\xC4'));
  EXPECT_EQ(s.LinesPerPage[2], 15);
  EXPECT_EQ(s.LinesPerPage[3], 15);
  // An entry is the number of days before its month in a 365-day year: 31 + 28 = 59 for March and
  // 365 - 31 = 334 for December.
  EXPECT_EQ(s.MonthTable[3], 59);
  EXPECT_EQ(s.MonthTable[12], 334);
  EXPECT_EQ(s.RecordNotFoundText, "RECORD NOT FOUND");
  EXPECT_EQ(s.NoKeyGivenText, "NO KEY GIVEN");
  // The screens' tables: the buffers of the line and serial work records, each date's six
  // characters together.
  EXPECT_EQ(s.Screens.lines.bufferLength, 76);
  EXPECT_EQ(s.Screens.serials.bufferLength, 45);
  EXPECT_EQ(s.Screens.lines.fields[kLineColumnShipped].bufferOffset, 70);
  EXPECT_EQ(s.Screens.header.fields[kFieldCustomerName].bufferOffset, 12);
  // The year part starts four characters after the month part because two parts of two characters
  // come before it. The date code reads the three parts as one run of six.
  for (int month : {kFieldShipMonth, kFieldInvoiceMonth, kFieldDueMonth}) {
    EXPECT_EQ(s.Screens.header.fields[month + 2].bufferOffset,
              s.Screens.header.fields[month].bufferOffset + 4);
  }
  EXPECT_EQ(s.Screens.header.fields[kFieldCustomer].fieldKeyNumber, 1);
  EXPECT_EQ(s.Screens.header.fields[kFieldCustomerName].fieldKeyNumber, 1);
}

TEST(SelectionStart, LeavingClosesTheFilesOfTheStep) {
  SelectionCompany company;
  // The keys pass through the serial screen and back before Esc, so the serial work file has been
  // written to by the time it must be closed.
  auto station =
      company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+3}" + "{Alt+1}{Esc}");
  station->Run();
  EXPECT_TRUE(station->Showed("RETURNING TO MENU")) << station->Dump();
  ExpectStepSlotsClosed(*station);
  // The menu's files stay open.
  const frame::SessionCommon& c = station->Station().Block<frame::SessionCommon>();
  // Leaving must close only what the step opened; the order header file was open before it and the
  // menu goes on using it.
  EXPECT_EQ(c.FileName[kSlotHeaders], "SOHDR");
  EXPECT_EQ(c.FileState[kSlotHeaders], frame::kStateOpen);
}

TEST(SelectionStart, AFileThatWillNotOpenReturnsToTheMenuWithWhatWasOpenedClosed) {
  SelectionCompany company;
  // ARTAX is the second file the step opens, so the failure comes with ARDEFLTS already open and
  // the other three slots not yet reached. Both cases must end closed.
  ASSERT_EQ(dos::RecmanCatalog().RemoveRecordFile(company.DataFile("ARTAX")), 0);
  auto station = company.Station(std::string(kToSelection) + "{Esc}");
  station->Run();
  EXPECT_TRUE(station->Showed("FILE ERROR")) << station->Dump();
  EXPECT_TRUE(station->Showed("ARTAX"));
  ExpectStepSlotsClosed(*station);
  // The menu again.
  EXPECT_NE(station->Dump().find("ORDER LINE CHANGES"), std::string::npos) << station->Dump();
}

TEST(SelectionStart, WithoutThePurchasedSerialNumbersAnyNumberTypedStands) {
  SelectionCompany company;
  ASSERT_EQ(dos::RecmanCatalog().RemoveRecordFile(company.DataFile("APSERIAL")), 0);
  // Two Enters separate the numbers: one leaves the serial column, the next goes on to the
  // following row, where the cursor starts past the filled item key.
  auto station = company.Station(std::string(kToSelection) + Inquire("00502") + "{Alt+3}" +
                                 "{F8}NO-SUCH-NUMBER{Enter}{Enter}ANY{Enter}{Enter}LOT-X{Enter}" +
                                 "{Alt+1}" + kSelectSignOnDate);
  station->Run();
  EXPECT_EQ(station->Station().Block<frame::SessionCommon>().FileName[kSlotPurchased], "");
  EXPECT_EQ(Text(company.Header("00502"), OrderHeader::kSelectFlag), "S") << station->Dump();
  const std::vector<std::string> serials = company.Serials("00502");
  // An assertion, because the lines below index three elements and would read past the end of a
  // shorter list.
  ASSERT_EQ(serials.size(), 3u);
  EXPECT_EQ(Text(serials[0], records::OrderSerial::kSerialNumber), "NO-SUCH-NUMBER");
  EXPECT_EQ(Text(serials[1], records::OrderSerial::kSerialNumber), "ANY");
  EXPECT_EQ(Text(serials[2], records::OrderSerial::kSerialNumber), "LOT-X");
}

}  // namespace
}  // namespace so::selection
