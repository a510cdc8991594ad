// Stopping a posting run anywhere: a station killed at more than a hundred points of a run of
// twenty invoices leaves every invoice posted whole or not at all, and a run started again
// (so SOBOOK) posts the rest, ending where a run that was never stopped ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "frame/formulas.h"
#include "platform/runtime/settings.h"
#include "posting_fixture.h"
#include "records/order_files.h"

namespace so::posting {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kInvoices = 20;

std::string Number(int value) {
  return frame::ZeroPadNumber(value, 5);
}

// Twenty printed invoices of every kind: back orders with a check, discounted orders with a
// kit and a fixed fee, new customers buying a serial-numbered winch and an item not on file,
// recurring orders, and lots of paint sold until the purchased lot is gone.
std::vector<InvoicePostingEntry> WriteTwentyInvoices(PostingCompany& company) {
  std::vector<InvoicePostingEntry> entries;
  CompanyFiles& files = company.Files();
  for (int i = 0; i < kInvoices; ++i) {
    const std::string order = Number(801 + i);
    const std::string invoice = Number(2001 + i);
    switch (i % 5) {
      case 0:
        entries.push_back(company.WriteOrder(
            PrintedHeader(order, invoice,
                          {{"CheckNumber", "3" + order.substr(1)}, {"CheckAmount", "20"}}),
            {Line("BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", "50", "50", "50"),
             Line("ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "19.99", "5", "5", "3")}));
        break;
      case 1:
        entries.push_back(company.WriteOrder(
            PrintedHeader(order, invoice,
                          {{"CustomerKey", "00200"},
                           {"ShipToKey", ""},
                           {"CustomerClass", "WHSL"},
                           {"SecondAmount", "0.1"}}),
            {Line("KIT-MOORING", "MOORING KIT COMPLETE", "149", "1", "1", "1", "NH", "40100000",
                  "K"),
             Line("DISCOUNT      LESS", "   10% ON     149.00", "", "", "", "", "", "        ", ""),
             Line("PAINT-AF-GAL", "ANTIFOULING PAINT GALLON", "79.95", "2", "2", "2", "ENV")}));
        break;
      case 2: {
        const std::string customer = Number(4700 + i);
        entries.push_back(company.WriteOrder(
            PrintedHeader(order, invoice,
                          {{"CustomerKey", customer},
                           {"BillName", "NEW CUSTOMER " + customer},
                           {"ShipName", "NEW CUSTOMER DOCK"}}),
            {Line("WINCH-200", "ANCHOR WINCH 200 LB", "389", "1", "1", "1", "NH", "40100000", "Y"),
             Line("ANCHOR-K" + order, "KEDGE ANCHOR", "64.50", "1", "1", "1")}));
        files.Insert("SOSER", MakeRecord(records::OrderSerial::kLayout,
                                         {{"OrderNumber", order},
                                          {"ItemKey", "WINCH-200"},
                                          {"SerialNumber", "W200-3" + order.substr(2)},
                                          {"Quantity", "1"}}));
        break;
      }
      case 3:
        entries.push_back(
            company.WriteOrder(PrintedHeader(order, invoice,
                                             {{"CustomerKey", "00300"},
                                              {"ShipToKey", ""},
                                              {"Territory", "WEST"},
                                              {"RecurKey", "001"}}),
                               {Line("FENDER-M", "BOAT FENDER MEDIUM", "18.50", "2", "2", "2")}));
        break;
      default:
        entries.push_back(company.WriteOrder(
            PrintedHeader(order, invoice, {{"CustomerKey", "00500"}, {"CustomerClass", "WHSL"}}),
            {Line("PAINT-AF-GAL", "ANTIFOULING PAINT GALLON", "73.55", "3", "3", "3", "ENV",
                  "40000000", "L")}));
        files.Insert("SOSER",
                     MakeRecord(records::OrderSerial::kLayout, {{"OrderNumber", order},
                                                                {"ItemKey", "PAINT-AF-GAL"},
                                                                {"SerialNumber", "LOT-2301"},
                                                                {"Quantity", "3"}}));
        break;
    }
  }
  return entries;
}

// Runs SOBOOK on the copy in a process of its own, which kills itself before its request
// number `killAt` goes to the record manager (0: never), or which the test kills after
// `killAfter`; its exit status.
int RunInChild(const CompanyCopy& copy, const rt::ProgramRegistry& programs, long killAt,
               std::chrono::microseconds killAfter = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    PostingStation station(copy.settings, programs, {{nullptr, "{Enter}{Enter}{Enter}"}});
    long requests = 0;
    station.Station().WatchRequests([&](int, int, const std::string&, int, const std::string&) {
      if (++requests == killAt) raise(SIGKILL);
    });
    station.Run();
    _exit(0);
  }
  if (killAfter.count() > 0) {
    std::this_thread::sleep_for(killAfter);
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The first line where two dumps differ, with the file it belongs to.
std::string FirstDifference(const std::string& got, const std::string& want) {
  std::istringstream a(got), b(want);
  std::string file, x, y;
  while (true) {
    const bool moreA = static_cast<bool>(std::getline(a, x));
    const bool moreB = static_cast<bool>(std::getline(b, y));
    if (!moreA && !moreB) return "none";
    if (x.rfind("== ", 0) == 0) file = x;
    if (!moreA || !moreB || x != y) return file + "\n  got  " + x + "\n  want " + y;
  }
}

class PostingKilled : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Items not on file are made, by the hand-over file of a print pass as by the tests'.
    company_ = new PostingCompany(DemoChange("CreateMissingItems = N", "CreateMissingItems = Y"));
    entries_ = new std::vector<InvoicePostingEntry>(WriteTwentyInvoices(*company_));
    company_->CloseFiles();
    // What the run leaves after each invoice: the same run over the first n entries.
    references_ = new std::vector<std::string>;
    CompanyCopy copy(company_->Root());
    references_->push_back(CompanyDump(copy.Company()));
    std::vector<InvoicePostingEntry> entries = *entries_;
    for (int n = 1; n <= kInvoices; ++n) {
      WritePostingFile(copy.Work(),
                       std::vector<InvoicePostingEntry>(entries.begin(), entries.begin() + n), "Y");
      PostingStation(copy.settings, company_->Programs(), {{nullptr, ""}}).Run();
      references_->push_back(CompanyDump(copy.Company()));
      entries[static_cast<std::size_t>(n) - 1].entryFlag = "P";
    }
    // How many requests a whole run makes.
    CompanyCopy counted(company_->Root());
    WritePostingFile(counted.Work(), *entries_, "Y");
    PostingStation station(counted.settings, company_->Programs(), {{nullptr, ""}});
    station.Station().WatchRequests(
        [](int, int, const std::string&, int, const std::string&) { ++requests_; });
    station.Run();
    // How long a whole run takes in a process of its own.
    CompanyCopy timed(company_->Root());
    WritePostingFile(timed.Work(), *entries_, "Y");
    const auto start = std::chrono::steady_clock::now();
    RunInChild(timed, company_->Programs(), 0);
    runTime_ = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
  }
  static void TearDownTestSuite() {
    delete references_;
    delete entries_;
    delete company_;
  }

  // The number of invoices the copy holds posted, checked to be a state that a run stopped
  // between two invoices leaves; -1 when it is none of them.
  static int PostedSoFar(const CompanyCopy& copy) {
    const std::string dump = CompanyDump(copy.Company());
    for (std::size_t n = 0; n < references_->size(); ++n) {
      if ((*references_)[n] == dump) return static_cast<int>(n);
    }
    return -1;
  }

  // How the run is started again: by itself (so SOBOOK), or from the menu by a print pass that
  // lists the invoices still printed and not posted, and POST ALL INVOICES.
  enum class Again { kByItself, kPrintPass };

  static void RunAgain(const CompanyCopy& copy, Again again) {
    if (again == Again::kByItself) {
      PostingStation station(copy.settings, company_->Programs(), {{nullptr, "{Enter}{Enter}"}});
      station.Run();
      // An invoice the killed run posted, whose entry it had not marked yet, is known by its
      // records on file: it is not listed as an order that does not wait.
      EXPECT_FALSE(station.Showed("ORDER NOT AWAITING POSTING")) << station.Dump();
      return;
    }
    // Nothing is printed anew (every order was printed before), so no viewer follows.
    PostingStation station(copy.settings, company_->Programs(),
                           {{nullptr, "P{Enter}{Enter}{Enter}{Down}{Down}{Enter}AGAIN{Enter}"},
                            {nullptr, "{Down}{Enter}"},
                            {nullptr, "{Enter}{Enter}"}});
    station.Run("SOMENU");
  }

  // Kills a run, then runs it again and once more; how many invoices the killed run posted.
  int KillAndRunAgain(long killAt, std::chrono::microseconds killAfter = {},
                      Again how = Again::kByItself) {
    CompanyCopy copy(company_->Root());
    WritePostingFile(copy.Work(), *entries_, "Y");
    RunInChild(copy, company_->Programs(), killAt, killAfter);
    const int posted = PostedSoFar(copy);
    EXPECT_GE(posted, 0) << "killed at request " << killAt << " or after " << killAfter.count()
                         << " us: an invoice half posted";
    // Started again, the run posts the rest: the state of a run never stopped.
    RunAgain(copy, how);
    EXPECT_EQ(PostedSoFar(copy), kInvoices)
        << "killed at " << killAt << " after " << posted << ": "
        << FirstDifference(CompanyDump(copy.Company()), references_->back());
    RunAgain(copy, how);
    EXPECT_EQ(PostedSoFar(copy), kInvoices) << "one more run changes nothing";
    return posted;
  }

  static PostingCompany* company_;
  static std::vector<InvoicePostingEntry>* entries_;
  static std::vector<std::string>* references_;
  static long requests_;
  static std::chrono::microseconds runTime_;
};

PostingCompany* PostingKilled::company_ = nullptr;
std::vector<InvoicePostingEntry>* PostingKilled::entries_ = nullptr;
std::vector<std::string>* PostingKilled::references_ = nullptr;
long PostingKilled::requests_ = 0;
std::chrono::microseconds PostingKilled::runTime_{};

TEST_F(PostingKilled, TheReferenceRunsPostOneInvoiceMoreEach) {
  for (std::size_t n = 1; n < references_->size(); ++n) {
    EXPECT_NE((*references_)[n], (*references_)[n - 1]) << n;
  }
  EXPECT_GT(requests_, 1000);
}

TEST_F(PostingKilled, AtAHundredAndTenPointsOfTheRun) {
  constexpr int kPoints = 110;
  std::mt19937 random(20261231);
  std::set<int> stoppedAfter;
  for (int point = 0; point < kPoints && !HasFailure(); ++point) {
    // Spread over the whole run, each at a random request of its stretch.
    const long from = 1 + requests_ * point / kPoints;
    const long to = requests_ * (point + 1) / kPoints;
    stoppedAfter.insert(
        KillAndRunAgain(std::uniform_int_distribution<long>(from, std::max(from, to))(random)));
  }
  EXPECT_EQ(stoppedAfter.size(), static_cast<std::size_t>(kInvoices + 1))
      << "the kills fell before, between and after every invoice";
}

TEST_F(PostingKilled, AndPostedAgainByAPrintPassAndPostAll) {
  for (int point = 1; point <= 6 && !HasFailure(); ++point) {
    KillAndRunAgain(requests_ * point / 7, {}, Again::kPrintPass);
  }
}

TEST_F(PostingKilled, AtRandomMomentsWhileItWritesAndSyncs) {
  std::mt19937 random(1231);
  for (int trial = 0; trial < 12 && !HasFailure(); ++trial) {
    KillAndRunAgain(0, std::chrono::microseconds(std::uniform_int_distribution<long>(
                           1, std::max<long>(2, runTime_.count()))(random)));
  }
}

}  // namespace
}  // namespace so::posting
