// Invoice printing on whole headless stations of the demo company: a run from the menu to a
// disk file, the screen or the printer, the forms it prints compared with the expected text,
// and what it writes - the orders' marks, the next number, the hand-over file and the kept
// open-order quantities.
#include <gtest/gtest.h>

#include <cstdlib>

#include "invoicing_fixture.h"
#include "small_disk.h"

namespace so::invoicing {
namespace {

namespace fs = std::filesystem;
using testing::InvoiceCompany;

// The expected form of testdata/NAME, line by line. SO_WRITE_GOLDEN=1 writes the form printed
// there instead, to be read over before it is kept.
void ExpectForm(const std::string& printed, const std::string& name) {
  const fs::path golden = fs::path(SO_SOURCE_DIR) / "src" / "invoicing" / "testdata" / name;
  const std::vector<std::string> lines = testing::ReportLines(printed);
  if (std::getenv("SO_WRITE_GOLDEN") != nullptr) {
    std::ofstream out(golden, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << golden;
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) expected.push_back(line);
  for (std::size_t n = 0; n < std::max(lines.size(), expected.size()); ++n) {
    const std::string got = n < lines.size() ? lines[n] : "<none>";
    const std::string want = n < expected.size() ? expected[n] : "<none>";
    ASSERT_EQ(got, want) << name << " line " << n + 1;
  }
}

// The form's line of an invoice's totals: the amount due at its end.
struct Billed {
  const char* order;
  const char* invoice;
  double total;
  double tax;
};

TEST(InvoiceRun, EverySelectedOrderPrintsToDiskIsNumberedMarkedAndListedForPosting) {
  InvoiceCompany company;
  auto station = company.Run(testing::DiskRun());
  ExpectForm(company.WorkFile("INV.OUT"), "long_form.txt");

  // Worked out from the lines: freight, extensions and the taxes of every level.
  const Billed billed[] = {
      {"00601", "01001", 1535.36, 64.94},  // 1457.92 + 12.50 freight + 53.96 + 10.98
      {"00602", "01002", 1066.42, 48.57},  // 1017.85 + 40.40 + 8.17
      {"00603", "01003", 121.98, 0},       // 101.98 + 20.00 freight, no tax
      {"00604", "01004", 179.59, 11.59},   // 168.00 + 8.39 + 1.69 + 1.01 + 0.50
      {"00605", "01005", 85, 0},
  };
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), std::size(billed)) << station->Dump();
  for (std::size_t n = 0; n < std::size(billed); ++n) {
    const records::InvoicePostingEntry& entry = entries[n];
    EXPECT_EQ(company.Mark(billed[n].order), std::string("p") + billed[n].invoice);
    EXPECT_EQ(entry.entryFlag, " ");
    EXPECT_EQ(entry.orderNumber, billed[n].order);
    EXPECT_EQ(entry.invoiceNumber, billed[n].invoice);
    EXPECT_EQ(entry.invoiceTotal, billed[n].total) << billed[n].order;
    EXPECT_EQ(entry.invoiceTaxTotal, billed[n].tax) << billed[n].order;
    EXPECT_FALSE(records::IsNoPosition(entry.headerPosition));
  }
  EXPECT_EQ(company.NextInvoice(), 1006);
  // Terms 1 are 30 days, 2 ten; the Atlantic territory is not on file, its salesperson is.
  EXPECT_EQ(entries[0].termsDays, 30);
  EXPECT_EQ(entries[1].termsDays, 10);
  EXPECT_EQ(entries[2].customerKey, "00600");
  EXPECT_TRUE(records::IsNoPosition(entries[2].territoryPosition));
  EXPECT_FALSE(records::IsNoPosition(entries[2].salespersonPosition));
  const records::InvoicePostingControl control = company.Control();
  EXPECT_EQ(control.invoiceCount, 5);
  EXPECT_EQ(control.printRunDate, "123126");
  EXPECT_EQ(control.createMissingItems, "N");
  EXPECT_EQ(control.newItemPriceCode, "A    ");
  // The printed orders are no longer open: the kept quantities follow them.
  EXPECT_EQ(company.Company().OpenOrderMismatches(), "");
}

TEST(InvoiceRun, ReceivablesFilesApartFromTheOrdersPrintNothing) {
  // The receivables files - "R9" of ARONE among them - on a drive of their own: an order's unit
  // could not move the next number on with its mark.
  InvoiceCompany company(
      {[](demo::Definitions& d) { d.settings += "\ndrive.D = D\ndrive.table = CC DD CC\n"; }});
  auto station = company.Run({"P{Enter}", "{Esc}"});
  EXPECT_TRUE(station->Showed("NOTHING PRINTED")) << station->Dump();
  EXPECT_TRUE(station->Showed("ARONE is in D:\\KESTROVA\\CO1,")) << station->Dump();
  EXPECT_FALSE(station->Showed("Enter next INVOICE NO."));
  for (const char* order : {"00601", "00602", "00603", "00604", "00605"}) {
    EXPECT_EQ(company.Mark(order), "N     ") << order;
  }
  EXPECT_FALSE(fs::exists(company.WorkPath("SOBOOK.TMP")));
  double next = -1;
  for (const std::string& record : so::testing::ReadRecordFile(
           company.Company().Root() / "D" / "KESTROVA" / "CO1" / "ARONE", 0, 255)) {
    if (record.compare(0, 2, "R9") == 0) {
      next = frame::GetNumber(record, records::NextNumbers::kNextInvoiceNumber);
    }
  }
  EXPECT_EQ(next, 1001);
}

TEST(InvoiceRun, AnInvoiceCutOffByAFullDiskLeavesItsOrderToBePrintedAgain) {
  // The printer prints into D:\PRINTER.OUT, on a disk of two pages of 4096 bytes of which a
  // file takes one: the invoices of 00602 (1765 bytes with the printer's codes) and 00603 (1525
  // more) fit in the page left, the one of 00604 (1470 more) does not.
  struct Case {
    const char* what;
    const char* answer;              // to the run-time error
    bool roomMade;                   // the file is removed before the answer
    std::vector<std::string> marks;  // of 00602 to 00605
    double next;
    const char* whole;  // the invoices on paper to their end
  };
  const Case cases[] = {
      // The unit of 00604 is rolled back; Esc leaves before 00605.
      {"Esc leaves",
       "{Esc}",
       false,
       {"p01001", "p01002", "N     ", "N     "},
       1003,
       "01001 01002 "},
      // The unit runs again and its invoice goes out whole behind the part that was cut off.
      {"Enter tries again",
       "{Enter}",
       true,
       {"p01001", "p01002", "p01003", "p01004"},
       1005,
       "01001 01002 01003 01004 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InvoiceCompany company(
        {testing::OnlySelected({"00602", "00603", "00604", "00605"}), [](demo::Definitions& d) {
           d.settings += "\ndrive.D = D\nport.LPT1 = file:D:\\PRINTER.OUT\n";
         }});
    const fs::path disk = company.Company().Root() / "D";
    fs::create_directories(disk);
    const fs::path printed = company.Company().Root() / "PRINTED.OUT";
    const int named = so::testing::OnSmallDisk(disk, 8192, [&] {
      std::ofstream(disk / "FILLER", std::ios::binary) << std::string(4096, 'x');
      bool shown = false;
      std::unique_ptr<entry::testing::EntryStation> station;
      std::vector<testing::KeyStep> steps = {
          // PRINTER, the first printer, no alignment form.
          {nullptr, testing::StartKeys() + "{Enter}{Enter}N{Enter}"},
          {[&] {
             shown = station->Showed("ORDER 00604 NOT INVOICED: PRINT INVOICE 01003 AGAIN");
             if (c.roomMade) fs::remove(disk / "FILLER");
           },
           c.answer}};
      if (c.roomMade) steps.push_back({nullptr, testing::kLeave});
      station = company.Company().Station(std::move(steps));
      station->Run();
      std::error_code error;
      fs::copy_file(disk / "PRINTER.OUT", printed, error);
      return shown ? 1 : 0;
    });
    if (named == so::testing::kNoSmallDisk) GTEST_SKIP() << "no file system of its own here";
    EXPECT_EQ(named, 1) << "the error names the order and the invoice to print again";
    const char* orders[] = {"00602", "00603", "00604", "00605"};
    for (std::size_t n = 0; n < std::size(orders); ++n) {
      EXPECT_EQ(company.Mark(orders[n]), c.marks[n]) << orders[n];
    }
    EXPECT_EQ(company.NextInvoice(), c.next);
    // Every order marked printed has its invoice whole on paper.
    std::ifstream in(printed, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(testing::WholeInvoices(text.str()), c.whole);
    EXPECT_EQ(company.Company().OpenOrderMismatches(), "");
  }
}

TEST(InvoiceRun, TheShortFormInTheDefaultColumnsRunsOverPagesOf42Lines) {
  InvoiceCompany company({testing::WithoutColumnTable(), testing::OnlySelected({"00601"})});
  company.Run(testing::DiskRun("SHORT", "", "S"));
  const std::string printed = company.WorkFile("SHORT.OUT");
  ExpectForm(printed, "short_form.txt");
  const std::vector<std::string> lines = testing::ReportLines(printed);
  ASSERT_EQ(lines.size() % 42, 0u);
  for (std::size_t page = 0; page + 1 < lines.size() / 42; ++page) {
    EXPECT_EQ(lines[page * 42 + 39], "CONTINUED") << "page " << page + 1;
  }
}

TEST(InvoiceRun, ThePrinterGetsItsPrintModesAndTheAlignmentForm) {
  InvoiceCompany company({testing::OnlySelected({"00602"})});
  // The first printer prints into PRINTER.OUT; an alignment form, then the invoices.
  company.Run({testing::StartKeys() + "{Enter}{Enter}Y{Enter}N{Enter}", testing::kLeave});
  ExpectForm(company.WorkFile("PRINTER.OUT"), "printer.txt");
}

// The office laser's control texts (demo/text/USERS/LASER.CTL): its initialisation, the
// special pitch of the invoices on and off, and its reset.
constexpr char kLaserInit[] =
    "\x1b"
    "E";
constexpr char kLaserSpecialOn[] = "\x1b(s6H";
constexpr char kLaserSpecialOff[] = "\x1b(s10H";
constexpr char kLaserReset[] =
    "\x1b"
    "E";
// PRINTER, then the second printer of the list: OFFICE LASER, a spooled queue.
constexpr char kOfficeLaser[] = "{Enter}{Down}{Enter}";

TEST(InvoiceRun, OnASpooledPrinterTheAlignmentFormGoesAsAJobOfItsOwn) {
  so::testing::StubSpooler spooler;
  InvoiceCompany company({testing::OnlySelected({"00602"})}, spooler.Settings());
  std::size_t jobsAtTheQuestion = 0;
  auto station = company.Company().Station({
      {nullptr, testing::StartKeys() + kOfficeLaser + "Y{Enter}"},
      // Asked again whether to print an alignment form: the one asked for is at the printer.
      {[&] { jobsAtTheQuestion = spooler.Jobs().size(); }, "N{Enter}"},
      {nullptr, testing::kLeave},
  });
  station->Run();
  EXPECT_EQ(jobsAtTheQuestion, 1u) << station->Dump();
  const std::vector<std::string> jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  // The form: the printer set up for the invoices' pitch, the line of X at the two ends of
  // the form, and the printer set back - a job whole in itself.
  EXPECT_EQ(jobs[0], std::string(kLaserInit) + kLaserSpecialOn + "X" + std::string(77, ' ') +
                         "X\r\n" + kLaserReset + kLaserSpecialOff);
  // The invoices: set up again, and set back at the end.
  const std::string setUp = std::string(kLaserInit) + kLaserSpecialOn;
  const std::string setBack = std::string(kLaserReset) + kLaserSpecialOff;
  EXPECT_EQ(jobs[1].substr(0, setUp.size()), setUp);
  EXPECT_EQ(jobs[1].substr(jobs[1].size() - setBack.size()), setBack);
  EXPECT_NE(jobs[1].find("01001"), std::string::npos);
  EXPECT_EQ(jobs[1].find("X" + std::string(77, ' ') + "X"), std::string::npos);
  // Both titled by the run.
  EXPECT_EQ(spooler.Arguments(),
            (std::vector<std::string>(2, "-d office -t PRINT & POST INVOICES")));
}

TEST(InvoiceRun, AnAlignmentFormTheSpoolerRefusesIsGivenUpOnceWithEsc) {
  so::testing::StubSpooler spooler;
  spooler.Refuse();
  InvoiceCompany company({testing::OnlySelected({"00602"})}, spooler.Settings());
  const std::string mark = company.Mark("00602");
  auto station = company.Run({testing::StartKeys() + kOfficeLaser + "Y{Enter}", "{Esc}"});
  EXPECT_TRUE(station->Showed("RUN-TIME ERROR")) << station->Dump();
  // Esc gave the job up: the way out does not offer it to the spooler again.
  EXPECT_EQ(spooler.Calls(), 1);
  EXPECT_TRUE(station->Showed("RETURNING TO MENU")) << station->Dump();
  EXPECT_EQ(company.Mark("00602"), mark);
}

TEST(InvoiceRun, InvoicesThatDidNotReachThePrinterAreNamedAndCanBePrintedAgain) {
  // The queue was asked and accepted jobs, then refuses the run's: the five invoices are
  // numbered and marked printed, and none is on paper.
  so::testing::StubSpooler spooler;
  spooler.Refuse();
  InvoiceCompany company({}, spooler.Settings());
  auto station = company.Company().Station({
      {nullptr, testing::StartKeys() + kOfficeLaser + "N{Enter}"},
      {nullptr, "{Esc}"},    // on the error window: the job is given up
      {nullptr, "{Enter}"},  // on the notice that names the invoices
      // PRINT & POST OPTIONS: REPRINT INVOICES, every number, on the laser, which takes
      // jobs again.
      {[&] { spooler.Accept(); }, std::string("{Enter}{Enter}{Enter}") + kOfficeLaser + "N{Enter}"},
      {nullptr, testing::kLeave},
  });
  station->Run();
  EXPECT_TRUE(station->Showed("RUN-TIME ERROR")) << station->Dump();
  // The spooler's own words in the error window.
  EXPECT_TRUE(station->Showed("is not accepting jobs.")) << station->Dump();
  EXPECT_TRUE(station->Showed("INVOICES NOT PRINTED")) << station->Dump();
  EXPECT_TRUE(station->Showed("01001-01005")) << station->Dump();
  EXPECT_TRUE(station->Showed("REPRINT INVOICES prints them again.")) << station->Dump();
  EXPECT_TRUE(station->Showed("POST ALL INVOICES")) << station->Dump();
  // Asked once for the run's job (no second error window at the exit), once for the reprint.
  EXPECT_EQ(spooler.Calls(), 2);
  const std::vector<std::string> jobs = spooler.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  for (const char* invoice : {"01001", "01002", "01003", "01004", "01005"}) {
    EXPECT_NE(jobs[0].find(invoice), std::string::npos) << invoice;
  }
  EXPECT_EQ(company.Control().invoiceCount, 5);
  EXPECT_EQ(company.Mark("00605"), "p01005");
}

TEST(InvoiceRun, TheScreenShowsTheInvoicesInTheViewer) {
  InvoiceCompany company({testing::OnlySelected({"00603"})});
  auto station = company.Run({testing::StartKeys() + testing::kScreenKeys,
                              std::string("{PgDn}") + testing::kViewerAndLeave});
  EXPECT_TRUE(station->Showed("VIEW: SCRN.TMP")) << station->Dump();
  EXPECT_TRUE(station->Showed("ANNE LEBLANC")) << station->Dump();
  EXPECT_TRUE(station->Showed("FST No.: 123456789RT0001")) << station->Dump();
  EXPECT_TRUE(station->Showed("PRINT & POST OPTIONS")) << station->Dump();
  EXPECT_EQ(company.Mark("00603"), "p01001");
}

TEST(InvoiceRun, TheInvoiceBillsTheMoneyOrderSelectionShowsForTheOrder) {
  // Order selection adds up the shipped quantities of an order with the same tax rule: its
  // full order total, freight included, is what the invoice bills.
  struct Total {
    const char* order;
    const char* shown;
    double billed;
  };
  const Total totals[] = {{"00601", "1,535.36", 1535.36},
                          {"00602", "1,066.42", 1066.42},
                          {"00603", "121.98", 121.98},
                          {"00604", "179.59", 179.59},
                          {"00605", "85.00", 85}};
  InvoiceCompany company;
  std::string keys = "{Down}{Enter}";
  for (const Total& t : totals) keys += std::string("{Alt+I}") + t.order + "{F1}";
  auto selection = company.Run({keys + "{Esc}"});
  for (const Total& t : totals) {
    std::string shown = t.shown;
    EXPECT_TRUE(
        selection->Showed("FULL ORDER TOTAL: " + std::string(13 - shown.size(), ' ') + shown))
        << t.order;
  }
  company.Run(testing::DiskRun());
  const std::vector<records::InvoicePostingEntry> entries = company.Entries();
  ASSERT_EQ(entries.size(), std::size(totals));
  for (std::size_t n = 0; n < entries.size(); ++n) {
    EXPECT_EQ(entries[n].invoiceTotal, totals[n].billed) << totals[n].order;
  }
}

}  // namespace
}  // namespace so::invoicing
