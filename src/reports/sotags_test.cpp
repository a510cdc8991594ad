// The shipping labels: the closing up of a label's address, its lines, and the labels of the
// demo company's orders 00801-00810 through the report menu on whole headless stations.
#include "reports/sotags.h"

#include <gtest/gtest.h>

#include "report_fixture.h"

namespace so::reports {
namespace {

using namespace testing;

TEST(LabelAddress, BlankSlotsCloseUp) {
  struct Case {
    const char* name;
    std::string address2, address3;
    bool countryFile;
    // address 2, address 3, city slot, country slot, attention slot after the close-up
    std::vector<std::string> slots;
  };
  const std::string blank(30, ' ');
  const Case cases[] = {
      {"nothing blank", "A2", "A3", false, {"A2", "A3", "CITY", "", "ATTN: X"}},
      {"address 3 blank", "A2", blank, false, {"A2", "CITY", blank, "", "ATTN: X"}},
      {"address 2 blank", blank, "A3", false, {"A3", "CITY", blank, "", "ATTN: X"}},
      {"both blank", blank, blank, false, {"CITY", blank, "ATTN: X", "", ""}},
      {"address 3 blank, country file",
       "A2",
       blank,
       true,
       {"A2", "CITY", "LAND", blank, "ATTN: X"}},
      {"address 2 blank, country file",
       blank,
       "A3",
       true,
       {"A3", "CITY", "LAND", blank, "ATTN: X"}},
      {"both blank, country file", blank, blank, true, {"CITY", "LAND", "ATTN: X", "", ""}},
  };
  for (const Case& c : cases) {
    LabelValues label;
    label.address2 = c.address2;
    label.address3 = c.address3;
    label.cityLine = "CITY";
    label.countryLine = c.countryFile ? "LAND" : "";
    label.attention = "ATTN: X";
    CompactAddress(c.countryFile, label);
    EXPECT_EQ((std::vector<std::string>{label.address2, label.address3, label.cityLine,
                                        label.countryLine, label.attention}),
              c.slots)
        << c.name;
  }
}

TEST(LabelLines, TheOrderFactsAskedForThenTheAddress) {
  LabelValues label;
  label.orderNumber = "00801";
  label.customerPO = "PO-4410";
  label.orderDate = "121598";
  label.cancelDate = "033199";
  label.requestDate = "      ";  // blank: not shown
  label.location = "MAIN WAREHOUSE      ";
  label.name = "NAME";
  label.address1 = "ADDRESS 1";
  label.address2 = "ADDRESS 2";
  label.address3 = "ADDRESS 3";
  label.cityLine = "CITY";
  label.countryLine = "COUNTRY";
  label.attention = "ATTN: SOMEONE";

  LabelFlags all{true, true, true, true, true, true};
  EXPECT_EQ(LabelLines(label, all, true),
            (std::vector<std::string>{
                "ORDER : 00801" + std::string(18, ' ') + "P.O.: PO-4410",
                "DATE  : 12/15/98" + std::string(15, ' ') + "CANCEL : 03/31/99",
                "SOURCE: MAIN WAREHOUSE      ",
                "",
                "        NAME",
                "        ADDRESS 1",
                "        ADDRESS 2",
                "        ADDRESS 3",
                "        CITY",
                "        COUNTRY",
                "        ATTN: SOMEONE",
            }));
  // Every flag "N": 13 blanks, the empty line, the address; without the country file no
  // country line.
  EXPECT_EQ(LabelLines(label, LabelFlags{}, false),
            (std::vector<std::string>{std::string(13, ' '), "", "        NAME", "        ADDRESS 1",
                                      "        ADDRESS 2", "        ADDRESS 3", "        CITY",
                                      "        ATTN: SOMEONE"}));
  // Only the cancel and request dates: from column 32.
  LabelFlags dates;
  dates.cancelDate = dates.requestDate = true;
  label.requestDate = "011599";
  const std::vector<std::string> lines = LabelLines(label, dates, false);
  EXPECT_EQ(lines[1], std::string(31, ' ') + "CANCEL : 03/31/99");
  EXPECT_EQ(lines[2], std::string(31, ' ') + "REQUEST: 01/15/99");
}

// A stored set of the labels by order number: the range, lines between, labels per order,
// the order type and the six flags (order date, cancel date, request date, P.O., source
// location, order number).
ReportCompanyOptions LabelSet(int labels, const std::string& type, const std::string& flags,
                              bool countryFile = true, const std::string& begin = "00801",
                              const std::string& end = "00899") {
  ReportCompanyOptions options;
  options.countryFile = countryFile;
  options.sets.push_back(ParameterSet(
      1, 1,
      Fields(
          {{begin, 5}, {end, 5}, {"1", 2}, {std::to_string(labels), 2}, {type, 1}, {flags, 6}})));
  return options;
}

std::vector<std::string> LabelOrders(const std::vector<std::string>& lines) {
  std::vector<std::string> orders;
  for (const std::string& line : LinesStarting(lines, "ORDER : "))
    orders.push_back(line.substr(8, 5));
  return orders;
}

// The lines of order n's first label, `count` of them.
std::vector<std::string> LabelOf(const std::vector<std::string>& lines, const std::string& order,
                                 std::size_t count) {
  return LinesFrom(lines, "ORDER : " + order, count);
}

TEST(ShippingLabels, EachOrderItsOwnCountOfLabelsAndTheCountryFromItsFile) {
  ReportCompany company(LabelSet(0, "A", "YYYYYY"));
  auto station = company.Run(ToReportSet(1, 1) + kToDisk);
  EXPECT_FALSE(station->Showed("Print alignment label")) << station->Dump();
  EXPECT_TRUE(station->Showed("VIEW: REPORT.OUT"));
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  // 00801 has two labels, 00806 three, 00807 none.
  EXPECT_EQ(LabelOrders(lines),
            (std::vector<std::string>{"00801", "00801", "00802", "00803", "00804", "00805", "00806",
                                      "00806", "00806", "00808", "00809", "00810"}));
  EXPECT_EQ(LabelOf(lines, "00801", 12),
            (std::vector<std::string>{
                "ORDER : 00801" + std::string(18, ' ') + "P.O.: PO-4410",
                "DATE  : 12/15/98" + std::string(15, ' ') + "CANCEL : 03/31/00",
                "SOURCE: MAIN WAREHOUSE" + std::string(9, ' ') + "REQUEST: 01/15/99", "",
                "        HARBOUR MARINE - DOCK 3", "        PIER 3, MARKET SQUARE",
                "        PORTSMOUTH, NH 03801", "        USA", "        ATTN: RECEIVING", "", "",
                "",  // the one line between labels
            }));
  // Canada by its name; the postal code as it is.
  const std::vector<std::string> ottawa = LabelOf(lines, "00806", 9);
  EXPECT_EQ(ottawa[6], "        OTTAWA, ON K1N5W8");
  EXPECT_EQ(ottawa[7], "        CANADA");
  EXPECT_EQ(ottawa[8], "        ATTN: M. TREMBLAY");
  // Three address lines and a nine-digit ZIP code; the name turned around its "/".
  const std::vector<std::string> meredith = LabelOf(lines, "00802", 11);
  EXPECT_EQ(std::vector<std::string>(meredith.begin() + 4, meredith.end()),
            (std::vector<std::string>{"        PAUL LAMBERT", "        88 LAKE ROAD",
                                      "        BOATHOUSE", "        NORTH SHORE",
                                      "        MEREDITH, NH 03253-1234", "        USA", ""}));
}

TEST(ShippingLabels, WithoutTheCountryFileTheCountryEndsTheCityLine) {
  ReportCompany company(LabelSet(2, "X", "NNNNNY", false));
  company.Run(ToReportSet(1, 1) + kToDisk);
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  // Order type X is none of the four letters: every order, two labels each.
  EXPECT_EQ(LabelOrders(lines).size(), 20u);
  EXPECT_EQ(
      LabelOf(lines, "00801", 9),
      (std::vector<std::string>{"ORDER : 00801", "", "        HARBOUR MARINE - DOCK 3",
                                "        PIER 3, MARKET SQUARE", "        PORTSMOUTH, NH 03801 USA",
                                "", "        ATTN: RECEIVING", "", ""}));
  EXPECT_EQ(LabelOf(lines, "00806", 5)[4], "        OTTAWA, ON K1N5W8 CAN");
}

TEST(ShippingLabels, TheOrderTypeChoosesTheOrders) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"B", {"00802", "00809"}},
      {"Q", {"00803"}},
      {"N", {"00801", "00806", "00807", "00808", "00810"}},
  };
  for (const auto& [type, orders] : cases) {
    SCOPED_TRACE(type);
    ReportCompany company(LabelSet(1, type, "NNNNNY"));
    company.Run(ToReportSet(1, 1) + kToDisk);
    EXPECT_EQ(LabelOrders(company.OutputLines("REPORT.OUT")), orders);
  }
}

TEST(ShippingLabels, AllFlagsNoShowsOnlyTheAddress) {
  ReportCompany company(LabelSet(1, "A", "NNNNNN", true, "00802", "00802"));
  company.Run(ToReportSet(1, 1) + kToDisk);
  const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], std::string(13, ' '));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(TrimRight(lines[2]), "        PAUL LAMBERT");
  // The label, its spacing line, the spacing once more, then the page fed out: 66 lines
  // from a line count of 0.
  EXPECT_EQ(lines.size(), 9u + 1u + 1u + 66u + 1u);
}

TEST(ShippingLabels, APrinterOffersAlignmentLabelsFirst) {
  ReportCompany company(LabelSet(1, "A", "YYYYYY", true, "00802", "00802"));
  auto station = company.Run(ToReportSet(1, 1) + kToPrinter + "Y{Enter}x{Enter}N{Enter}");
  EXPECT_TRUE(station->Showed("Print alignment label ? (Y/N)")) << station->Dump();
  const std::vector<std::string> lines = company.OutputLines("PRINTER.OUT");
  // After the printer's initialisation: one alignment label of the patterns, its spacing,
  // then the order's label.
  ASSERT_GT(lines.size(), 24u);
  EXPECT_EQ(lines[0].substr(12), "ORDER : <ORD>" + std::string(18, ' ') + "P.O.: < CUSTOMER PO >");
  EXPECT_EQ(lines[1], "DATE  : 99/99/99" + std::string(15, ' ') + "CANCEL : 99/99/99");
  EXPECT_EQ(lines[4], "        <   CUSTOMER  NAME           >");
  EXPECT_EQ(lines[8], "        <   CITY, ST ZIP-CODE        >");
  EXPECT_EQ(lines[9], "        <   COUNTRY NAME             >");
  EXPECT_EQ(lines[10], "        ATTN: <   ATTENTION TO:            >");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[12].substr(0, 13), "ORDER : 00802");
  EXPECT_EQ(LabelOrders(lines).size(), 1u);
}

TEST(ShippingLabels, EscAtTheAlignmentQuestionSetsThePrinterBack) {
  ReportCompany company(LabelSet(1, "A", "YYYYYY", true, "00802", "00802"));
  company.Run(ToReportSet(1, 1) + kToPrinter + "{Esc}");
  // REPORT FILE's texts of demo/data/printers.txt, six codes each: its initialisation and
  // the wide pitch on (the labels' own), then its reset and the wide pitch off.
  EXPECT_EQ(company.Output("PRINTER.OUT"), std::string("\x1b@\0\0\0\0"
                                                       "\x0f\0\0\0\0\0"
                                                       "\x1b@\0\0\0\0"
                                                       "\x12\0\0\0\0\0",
                                                       24));
}

TEST(ShippingLabels, OnASpooledPrinterTheAlignmentLabelGoesAsAJobOfItsOwn) {
  so::testing::StubSpooler spooler;
  ReportCompanyOptions options = LabelSet(1, "A", "YYYYYY", true, "00802", "00802");
  options.adjust = [&](demo::Definitions& d) { d.settings += "\n" + spooler.Settings(); };
  ReportCompany company(options);
  std::size_t jobsAtTheQuestion = 0;
  // PRINTER, the second printer (OFFICE LASER, a spooled queue), one alignment label.
  company.Run({{nullptr, ToReportSet(1, 1) + "{Enter}{Down}{Enter}Y{Enter}"},
               {[&] { jobsAtTheQuestion = spooler.Jobs().size(); }, "N{Enter}"}});
  EXPECT_EQ(jobsAtTheQuestion, 1u);
  const std::vector<std::string> jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(jobs[0].find("<   CUSTOMER  NAME           >"), std::string::npos);
  EXPECT_EQ(jobs[0].find("ORDER : 00802"), std::string::npos);
  EXPECT_NE(jobs[1].find("ORDER : 00802"), std::string::npos);
  EXPECT_EQ(jobs[1].find("<   CUSTOMER  NAME           >"), std::string::npos);
  // Each job sets the laser up (demo/text/USERS/LASER.CTL: its initialisation, then the
  // wide pitch) and sets it back (its reset, the wide pitch's end).
  for (const std::string& job : jobs) {
    EXPECT_EQ(job.substr(0, 8),
              "\x1b"
              "E\x1b(s12H");
    EXPECT_EQ(job.substr(job.size() - 8),
              "\x1b"
              "E\x1b(s10H");
  }
}

TEST(ShippingLabels, AnAbortBetweenAnOrdersLabelsGoesBackToTheReportMenu) {
  // Two labels an order on the printer: Esc typed ahead is seen after the first label of the
  // first order; Enter takes the default Y. No further label is printed, and the report
  // menu comes back, as after an abort between orders.
  ReportCompany company(LabelSet(2, "A", "NNNNNY"));
  auto station = company.Run(ToReportSet(1, 1) + kToPrinter + "N{Enter}{Esc}{Enter}");
  EXPECT_TRUE(station->Showed("Abort Print? (Y/N) Y")) << station->Dump();
  EXPECT_NE(station->Dump().find("SEQUENCE BY:"), std::string::npos) << station->Dump();
  const std::vector<std::string> lines = company.OutputLines("PRINTER.OUT");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(12), "ORDER : 00801");  // after the printer's initialisation
  EXPECT_TRUE(LabelOrders(lines).empty());
}

TEST(ShippingLabels, ASetWithABoundStillHoldingAPromptOpensTheScreen) {
  // A "!" inside a bound (not its first character) is still to be asked for: the set opens
  // the screen instead of printing from the bounds of the run before.
  ReportCompany company(LabelSet(1, "A", "NNNNNY", true, "008!1", "00899"));
  auto station = company.Run(ToReportSet(1, 1) + kToDisk);
  EXPECT_NE(station->Dump().find("BEGINNING ORDER NO.  ║ 008!1"), std::string::npos)
      << station->Dump();
  EXPECT_FALSE(station->Showed("OUTPUT SELECTION")) << station->Dump();
  EXPECT_FALSE(std::filesystem::exists(company.WorkFile("REPORT.OUT")));
}

TEST(ShippingLabels, NoOrderInTheRangeIsSaid) {
  // No order at all from the first read on: the message, then the menu.
  {
    ReportCompany company(LabelSet(1, "A", "NNNNNY", true, "00900", "00999"));
    auto station = company.Run(ToReportSet(1, 1) + kToDisk);
    EXPECT_TRUE(station->Showed("NO RECORDS")) << station->Dump();
    EXPECT_TRUE(station->Showed("<Enter>=Return to Menu"));
  }
  // By order date, every order outside the order numbers asked for: "NO RECORDS" printed.
  {
    ReportCompanyOptions options;
    options.sets.push_back(ParameterSet(
        1, 3,
        Fields(
            {{"", 12}, {"1", 2}, {"1", 2}, {"A", 1}, {"NNNNNY", 6}, {"00900", 5}, {"00999", 5}})));
    ReportCompany company(options);
    company.Run(ToReportSet(1, 3) + kToDisk);
    const std::vector<std::string> lines = company.OutputLines("REPORT.OUT");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "NO RECORDS");
    EXPECT_TRUE(LabelOrders(lines).empty());
  }
}

}  // namespace
}  // namespace so::reports
