// The quantity available of an order line against the orders on file: with 0, 2,000 and 20,000
// open orders holding the item, each time without and with 20,000 closed (shipped) orders
// holding it too, written straight into the order files of the demo company:
//   - the sign-on that builds the kept open-order quantities from them (once per company);
//   - the kept read order entry makes for a line's availability (lib::KeptOpenOrders), and the
//     scan of the stored orders it replaces (the tests' check), per call;
//   - ten-line open orders entered and saved through the screens, per order and per line.
// Target: a line's availability at most 1 ms at 2,000 and 20,000 open orders; closed orders
// cost nothing.
//
//   build/bench/availability_bench [ORDERS-THROUGH-THE-SCREENS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "entry_keys.h"
#include "frame/common.h"
#include "lib/open_orders.h"
#include "open_orders_check.h"
#include "platform/recman/recman.h"
#include "records/open_orders.h"
#include "soentry_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using so::entry::testing::EntryCompany;

constexpr const char* kItem = "ROPE-NYL-50";
constexpr const char* kLocation = "MAIN";
constexpr const char* kKeptFile = "C:\\KESTROVA\\CO1\\SOOPEN";

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Orders of one line each holding the item at the location, numbered from 50,000 on (above
// the numbers the screens give new orders).
std::vector<so::testing::StoredOrder> Orders(int open, int closed) {
  std::vector<so::testing::StoredOrder> orders;
  for (int n = 0; n < open + closed; ++n) {
    char number[12];
    std::snprintf(number, sizeof number, "%05d", 50000 + n);
    orders.push_back({number, n < open ? "NN" : "S ", kLocation, "00100", {{kItem, "1"}}});
  }
  return orders;
}

struct Figures {
  double buildSeconds = 0;
  double keptMicroseconds = 0;
  double scanMilliseconds = 0;
  double orderMilliseconds = 0;
  bool right = true;
};

Figures Measure(int open, int closed, int ordersThroughScreens) {
  Figures figures;
  EntryCompany company;
  const auto directory = company.DataFile("SOHDR").parent_path();
  so::testing::CompanyOrderFiles(directory).Write(Orders(open, closed));

  // The first sign-on builds SOOPEN; a second finds it built. The difference is the build.
  auto start = Clock::now();
  company.Station("")->Run();
  const double first = SecondsSince(start);
  start = Clock::now();
  company.Station("")->Run();
  figures.buildSeconds = std::max(0.0, first - SecondsSince(start));

  // The read of a line's availability, on a station of the company with SOOPEN open.
  {
    auto station = company.Station("");
    so::rt::Station& st = station->Station();
    so::frame::SessionCommon& common = st.Block<so::frame::SessionCommon>();
    std::string path = std::string(kKeptFile) + '\0';
    std::string owner;
    st.BtrieveRequest(so::recman::kOpen, path, 0, owner, so::lib::kSlotOpenOrders);
    common.FileBuffer[so::lib::kSlotOpenOrders].assign(so::records::OpenOrderQuantity::kLength,
                                                       ' ');
    so::lib::KeptOpenOrders kept(st, [&](int slot, int operation, std::string& key, int number) {
      key.resize(std::max<std::size_t>(key.size(), 30), ' ');
      return st.BtrieveRequest(operation, key, number, common.FileBuffer[slot], slot);
    });
    constexpr int kReads = 20000;
    double quantity = 0;
    start = Clock::now();
    for (int n = 0; n < kReads; ++n) quantity = kept.OpenQuantity(kItem, kLocation);
    figures.keptMicroseconds = SecondsSince(start) / kReads * 1e6;
    figures.right = quantity == open;
  }
  {
    so::testing::CompanyOrderFiles files(directory);
    constexpr int kScans = 3;
    double quantity = 0;
    start = Clock::now();
    for (int n = 0; n < kScans; ++n) quantity = files.ScannedOpenQuantity(kItem, kLocation);
    figures.scanMilliseconds = SecondsSince(start) / kScans * 1e3;
    figures.right = figures.right && quantity == open;
  }

  // Open orders of ten lines through the screens: menu, header, lines, F1 and the save.
  std::string script = "{Enter}";
  for (int n = 0; n < ordersThroughScreens; ++n) script += so::bench::OrderKeys(true);
  auto station = company.Station(script);
  station->Driver().KeepHistory(false);
  start = Clock::now();
  station->Run();
  figures.orderMilliseconds = SecondsSince(start) / ordersThroughScreens * 1e3;
  const std::size_t stored = company.Records("SOHDR").size();
  figures.right =
      figures.right && stored == static_cast<std::size_t>(open + closed + ordersThroughScreens);
  figures.right = figures.right && so::testing::OpenOrderMismatches(directory).empty();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const int ordersThroughScreens = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::printf(
      "availability of a line, the item on n open orders (and on closed ones); %d ten-line open "
      "orders through the screens\n",
      ordersThroughScreens);
  std::printf("  %8s %8s | %9s | %10s | %13s | %22s\n", "open", "closed", "build", "kept read",
              "scan replaced", "order through screens");
  bool right = true;
  for (int closed : {0, 20000}) {
    for (int open : {0, 2000, 20000}) {
      const Figures f = Measure(open, closed, ordersThroughScreens);
      std::printf("  %8d %8d | %7.3f s | %7.1f us | %10.2f ms | %8.2f ms (%.3f a line)%s\n", open,
                  closed, f.buildSeconds, f.keptMicroseconds, f.scanMilliseconds,
                  f.orderMilliseconds, f.orderMilliseconds / so::bench::kLinesPerOrder,
                  f.right ? "" : "  WRONG FIGURES");
      std::fflush(stdout);
      right = right && f.right;
    }
  }
  std::printf("  target: a line's availability at most 1 ms; closed orders cost nothing\n");
  return right ? 0 : 1;
}
