#include "reports/sosortx.h"

#include <gtest/gtest.h>

#include "frame/codec.h"
#include "records/order_files.h"
#include "report_fixture.h"

namespace so::reports {
namespace {

using namespace testing;
using records::IndexKeyDefinition;

// The extracted record opens with the 4-byte record position, so the first key field starts at 5
// in the sort command. In the first case the fields of 5, 2 and 4 bytes start at 5, 10 and 12; the
// key length is 11 and the fixed record 4 + 11 = 15.
TEST(IndexBuilderCommands, SegmentsGiveTheTwoCommandsTheKeyLengthAndTheLevels) {
  struct Case {
    std::vector<IndexSegment> segments;
    const char* extract;
    const char* sort;
    int keyLength;
    std::array<int, 3> level1, level2;  // type, offset, length
  };
  // A level is not always a segment: in the first case the year (385) and month-day (381) together
  // make level 2, with offset 381 and length 2 + 4 = 6. In the second case the date uses up two
  // segments, so level 2 is the third one.
  const Case cases[] = {
      // A text field, then a date of its year and month-day: the year sorts in its century.
      {{{6, 5, 3}, {385, 2, 5}, {381, 4, 3}},
       "F(BT) OUTR(RBA,6,5,385,2,381,4)",
       "S(5,5,C,A,10,2,Y,A,12,4,C,A) F(FIX,15)",
       11,
       {3, 6, 5},
       {5, 381, 6}},
      // The order header's order date sequence: a date of two segments, then the order number.
      {{{379, 2, 5}, {375, 4, 3}, {367, 5, 3}},
       "F(BT) OUTR(RBA,379,2,375,4,367,5)",
       "S(5,2,Y,A,7,4,C,A,11,5,C,A) F(FIX,15)",
       11,
       {5, 375, 6},
       {3, 367, 5}},
      // Codes 103: descending text; 204: an 8-byte real ascending; 7: text ascending.
      {{{1, 4, 103}, {5, 8, 204}, {13, 2, 7}},
       "F(BT) OUTR(RBA,1,4,5,8,13,2)",
       "S(5,4,C,D,9,8,D,A,17,2,C,A) F(FIX,18)",
       14,
       {3, 1, 4},
       {4, 5, 8}},
      // One segment: no second level.
      {{{417, 15, 3}},
       "F(BT) OUTR(RBA,417,15)",
       "S(5,15,C,A) F(FIX,19)",
       15,
       {3, 417, 15},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extract);
    const IndexCommands commands = BuildIndexCommands(c.segments);
    EXPECT_EQ(commands.extract, c.extract);
    EXPECT_EQ(commands.sort, c.sort);
    EXPECT_EQ(commands.keyLength, c.keyLength);
    ReportCommon report;
    SetSortLevels(c.segments, report);
    EXPECT_EQ((std::array<int, 3>{static_cast<int>(report.SortType[1]),
                                  static_cast<int>(report.SortOffset[1]),
                                  static_cast<int>(report.SortLength[1])}),
              c.level1);
    EXPECT_EQ((std::array<int, 3>{static_cast<int>(report.SortType[2]),
                                  static_cast<int>(report.SortOffset[2]),
                                  static_cast<int>(report.SortLength[2])}),
              c.level2);
  }
  // The letters come from single digits of the code: 109 has the unlisted type 9 and falls back to
  // C, 105 has hundreds digit 1 and sorts descending, and 205 has hundreds digit 2 and sorts
  // ascending.
  EXPECT_EQ(SortTypeLetter(1), 'I');
  EXPECT_EQ(SortTypeLetter(2), 'S');
  EXPECT_EQ(SortTypeLetter(109), 'C');
  EXPECT_EQ(SortOrderLetter(105), 'D');
  EXPECT_EQ(SortOrderLetter(205), 'A');
}

TEST(IndexBuilderCommands, ADefinitionEndsAtTheFirstSegmentWithoutAPosition) {
  std::string record = IndexKeyDefinition::kLayout.BlankRecord();
  // Writes the three two-byte integers of one segment in place; segments are numbered from 1.
  auto put = [&](int segment, int position, int length, int code) {
    frame::PutInt2(record,
                   IndexKeyDefinition::At(segment, IndexKeyDefinition::kSegmentPosition).position,
                   static_cast<std::int16_t>(position));
    frame::PutInt2(record,
                   IndexKeyDefinition::At(segment, IndexKeyDefinition::kSegmentLength).position,
                   static_cast<std::int16_t>(length));
    frame::PutInt2(record,
                   IndexKeyDefinition::At(segment, IndexKeyDefinition::kSegmentCode).position,
                   static_cast<std::int16_t>(code));
  };
  // All ten positions are zeroed first, so only the segments set below can count, whatever a blank
  // record holds there.
  for (int n = 1; n <= 10; ++n) put(n, 0, 0, 0);
  put(1, 469, 5, 3);
  put(2, 367, 5, 3);
  put(4, 1, 5, 3);  // after the entry of position 0: not counted
  const std::vector<IndexSegment> segments = CountedSegments(record);
  // Segment 3 still has position 0 and ends the list at two. The check has to stop the test on
  // failure, since the next line indexes the second element.
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1].position, 367);
  // The sign of the key number is dropped: -4 becomes "04". "SOHDR" is padded with three blanks,
  // and the twelve letters of the longer name are cut to "LONGFILE".
  EXPECT_EQ(IndexDefinitionKey("SOHDR", -4), "SOHDR   04");
  EXPECT_EQ(IndexDefinitionKey("LONGFILENAME", -12), "LONGFILE12");
}

// What the report program found when the index builder handed control to it.
struct Handed {
  // Stays 0 when control never reaches the report, which is what the error tests look for.
  int runs = 0;
  ReportCommon report;
  bool channelOpen = false;
};

// The program keeps a reference to the caller's Handed, which must therefore live until the run is
// over.
void AddReportStandIn(ReportCompany& company, const std::string& name, Handed& handed) {
  company.Company().Programs().Add(name, [&handed](rt::Station& s) {
    ++handed.runs;
    // Copied during the run, so the values seen are those of the hand-over and not what the menu
    // may leave later.
    handed.report = s.Block<ReportCommon>();
    handed.channelOpen = s.ChannelOpen(reportout::kDefaultReportChannel);
    if (handed.channelOpen) reportout::CloseReportChannel(s);
    throw rt::TransferControl{"SOMENU"};
  });
}

// The order report by ORDER DATE over every order, from a stored set.
ReportCompanyOptions OrderDateSet() {
  // The pair 3, 3 must agree with the ToReportSet(3, 3) keys the tests type, or the stored set is
  // not the one chosen.
  ReportCompanyOptions options;
  options.sets.push_back(ParameterSet(3, 3, Fields({{"", 30}, {"", 12}, {"NNNN", 4}})));
  return options;
}

TEST(IndexBuilder, SortsTheHeadersAndHandsTheIndexAndTheLevelsToTheReport) {
  ReportCompany company(OrderDateSet());
  Handed handed;
  AddReportStandIn(company, "SOREGIST", handed);
  auto station = company.Run(ToReportSet(3, 3) + kToDisk);
  ASSERT_EQ(handed.runs, 1) << station->Dump();
  const ReportCommon& r = handed.report;
  EXPECT_EQ(r.IndexFileName, "TIM.TMP");
  EXPECT_EQ(r.IndexKeyLen, 11);
  EXPECT_EQ(r.IndexRecordCount, 10);
  EXPECT_EQ(r.SortStatus, 0);
  EXPECT_EQ(r.SortType[1], 5);
  EXPECT_EQ(r.SortOffset[1], 375);
  EXPECT_EQ(r.SortLength[1], 6);
  EXPECT_EQ(r.SortType[2], 3);
  EXPECT_EQ(r.SortOffset[2], 367);
  EXPECT_EQ(r.SortLength[2], 5);
  // The raw segments are handed over too: segment 1 is the year at 379, while sort level 1 above
  // names the month-day at 375.
  EXPECT_EQ(r.IndexSegmentPosition[1], 379);
  EXPECT_EQ(r.IndexSegmentCode[1], 5);
  EXPECT_TRUE(handed.channelOpen);
  // The entries by order date, 1998 first and 2005 last; the extraction stays beside it.
  const std::string index = company.Output("TIM.TMP");
  // Ten entries of 15 bytes: position 4, year 2, month-day 4, order number 5. The order number
  // therefore starts at offset 10 of each entry.
  ASSERT_EQ(index.size(), 150u);
  std::vector<std::string> orders;
  for (std::size_t at = 0; at < index.size(); at += 15) orders.push_back(index.substr(at + 10, 5));
  EXPECT_EQ(orders, (std::vector<std::string>{"00801", "00802", "00803", "00804", "00805", "00806",
                                              "00807", "00808", "00809", "00810"}));
  EXPECT_EQ(company.Output("IDX.TMP").size(), 150u);
}

TEST(IndexBuilder, ASequenceWithAKeyGoesStraightOnToTheReport) {
  ReportCompany company(OrderDateSet());
  Handed handed;
  AddReportStandIn(company, "SOTESTREPORT", handed);
  auto station = company.Run("");  // signed on
  ReportCommon& r = station->Station().Block<ReportCommon>();
  // Key number 0 is a real key, as only negative numbers ask for an index. The block is changed
  // through the reference, so SOSORTX sees it when started directly.
  r.SortKeyNo[1] = 0;
  r.ReportProgram = "SOTESTREPORT";
  try {
    rt::RunPrograms(station->Station(), company.Company().Programs(), "SOSORTX");
  } catch (const console::ScriptExhausted&) {
  }
  EXPECT_EQ(handed.runs, 1);
  EXPECT_FALSE(fs::exists(company.WorkFile("TIM.TMP")));
}

TEST(IndexBuilder, ASortThatFailsIsShownAndTheMenuComesBack) {
  ReportCompanyOptions options = OrderDateSet();
  // A definition whose first segment lies past the end of the order header.
  options.adjust = [](demo::Definitions& d) {
    for (auto& [origin, text] : d.data) {
      if (origin != "index_keys.txt") continue;
      const std::size_t at = text.find("Segment1Position = 379");
      // The old and new texts are both 22 characters long. Should the definition text no longer
      // contain the old one, replace throws out_of_range and the test fails loudly.
      text.replace(at, 22, "Segment1Position = 600");
    }
  };
  ReportCompany company(options);
  Handed handed;
  AddReportStandIn(company, "SOREGIST", handed);
  auto station = company.Run(ToReportSet(3, 3) + kToDisk + "{Esc}");
  EXPECT_EQ(handed.runs, 0);
  EXPECT_TRUE(station->Showed("Sort Error during Index Generation")) << station->Dump();
  // The sort status (a bad command) where the key number stands, the names and the command
  // as the key, whole: what does not fit the window's width goes on in the row below.
  EXPECT_TRUE(station->Showed("Key number: 1"));
  EXPECT_TRUE(station->Showed("Key:       C:\\KESTROVA\\CO1\\SOHDR  IDX.TMP  F(BT) "));
  EXPECT_TRUE(station->Showed("  OUTR(RBA,600,2,375,4,367,5) "));
  EXPECT_TRUE(station->Showed("RETURNING TO MENU"));
  EXPECT_NE(station->Dump().find("SALES ORDER ENTRY"), std::string::npos) << station->Dump();
}

TEST(IndexBuilder, AMissingDefinitionIsAFatalRecordManagerError) {
  ReportCompanyOptions options = OrderDateSet();
  options.adjust = [](demo::Definitions& d) {
    for (auto& [origin, text] : d.data) {
      // With its text emptied, no definition can be found for the key "SOHDR   04", which is built
      // from the data file's name and key number -4.
      if (origin == "index_keys.txt") text.clear();
    }
  };
  ReportCompany company(options);
  Handed handed;
  AddReportStandIn(company, "SOREGIST", handed);
  auto station = company.Run(ToReportSet(3, 3) + kToDisk + "{Esc}");
  EXPECT_EQ(handed.runs, 0);
  EXPECT_TRUE(station->Showed("FILE ERROR")) << station->Dump();
  EXPECT_TRUE(station->Showed("SOKEYS (file number 19)"));
  EXPECT_TRUE(station->Showed("Key:       SOHDR   04"));
}

}  // namespace
}  // namespace so::reports
