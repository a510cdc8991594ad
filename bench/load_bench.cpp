// The whole application under load: N stations (8 unless told), each the real `so` executable
// in a process of its own, headless, typed at by a clerk through the screens (load/clerk.h),
// on one company for a fixed time - entering, changing, selecting and unselecting orders
// over the same customers, items and orders, and one station printing the invoices of the
// selected orders and posting them in rounds. Then every station goes back to its menu, and
// the benchmark checks what a load must not break: every order stored is on file whole, no
// update was lost (the clerks' logs replayed against the files, posting's step included),
// every invoice printed once with a number of its own and posted at most once, no invoice
// posted twice into receivables, receivables, tax and inventory agree with the invoices posted,
// the orders printed and not posted are handed to posting, no lock is left, the kept
// open-order quantities agree with the orders, every station ended as its clerk left it. It
// prints the units per second of each kind, the lock dialogues and update conflicts the
// clerks met, and each check with its result; the exit status is 0 when every check held.
//
//   build/bench/load_bench [--stations N] [--seconds S] [--seed N] [--keep DIR]
//   build/bench/load_bench --check DIR
//
// --keep builds the company in DIR (which must not exist yet) and leaves it there with the
// clerks' logs (DIR/logs) and the company's files as they were at the start
// (DIR/start), for a look at what a failed check found; --check runs the checks of the files
// again on such a company.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "demo_builder.h"
#include "load/clerk.h"
#include "load/load_checks.h"
#include "load/station_process.h"
#include "station_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace so::bench::load;

struct Options {
  int stations = 8;
  double seconds = 60;
  std::uint32_t seed = std::random_device{}();
  std::string keep;
  std::string check;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (a + 1 >= argc) return false;
    const std::string value = argv[++a];
    if (arg == "--stations") {
      options.stations = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--seconds") {
      options.seconds = std::max(1.0, std::atof(value.c_str()));
    } else if (arg == "--seed") {
      options.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (arg == "--keep") {
      options.keep = value;
    } else if (arg == "--check") {
      options.check = value;
    } else {
      return false;
    }
  }
  return true;
}

// The demo company without its orders: the stations' orders are the only ones on file.
void BuildCompany(const fs::path& root) {
  so::demo::Definitions definitions = so::demo::LoadDefinitions(SO_DEMO_SOURCE_DIR);
  std::erase_if(definitions.data,
                [](const auto& text) { return text.second.find("[SOHDR]") != std::string::npos; });
  so::demo::BuildCompany(definitions, root);
}

fs::path CompanyDirectory(const fs::path& root) {
  return root / "C" / "KESTROVA" / "CO1";
}

fs::path StartDirectory(const fs::path& root) {
  return root / "start";
}

// The checks of the files: the orders against the clerks' logs, what posting wrote, the kept
// quantities, the locks.
std::vector<Invariant> CheckFiles(const fs::path& root, const std::vector<fs::path>& logs) {
  const OrderChecks orders = CheckOrders(CompanyDirectory(root), logs);
  std::vector<Invariant> invariants = orders.invariants;
  for (Invariant& invariant : CheckPosting(CompanyDirectory(root), StartDirectory(root), orders)) {
    invariants.push_back(std::move(invariant));
  }
  invariants.push_back(CheckOpenOrderQuantities(CompanyDirectory(root)));
  invariants.push_back(CheckNoLockHeld(CompanyDirectory(root)));
  return invariants;
}

void Print(const Invariant& invariant) {
  std::printf("  [%s] %s\n", invariant.Held() ? "held" : "FAILED", invariant.name.c_str());
  constexpr std::size_t kShown = 5;
  for (std::size_t n = 0; n < invariant.faults.size() && n < kShown; ++n) {
    std::printf("      %s\n", invariant.faults[n].c_str());
  }
  if (invariant.faults.size() > kShown) {
    std::printf("      ... and %zu more\n", invariant.faults.size() - kShown);
  }
}

}  // namespace

// Prints the checks; true when every one held.
bool Report(const std::vector<Invariant>& invariants) {
  std::printf("invariants\n");
  bool held = true;
  for (const Invariant& invariant : invariants) {
    Print(invariant);
    held = held && invariant.Held();
  }
  std::printf("%s\n", held ? "every invariant held" : "AN INVARIANT FAILED");
  return held;
}

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: load_bench [--stations N] [--seconds S] [--seed N] [--keep DIR]\n"
                 "       load_bench --check DIR\n");
    return 2;
  }
  if (!options.check.empty()) {
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(fs::path(options.check) / "logs")) {
      logs.push_back(entry.path());
    }
    std::sort(logs.begin(), logs.end());
    return Report(CheckFiles(options.check, logs)) ? 0 : 1;
  }
  // A station that died must not end the benchmark through its pipe.
  signal(SIGPIPE, SIG_IGN);

  std::optional<so::testing::TempDir> temporary;
  fs::path root;
  if (options.keep.empty()) {
    temporary.emplace();
    root = temporary->Path();
  } else {
    root = options.keep;
    if (fs::exists(root)) {
      std::fprintf(stderr, "load_bench: %s exists already\n", root.c_str());
      return 2;
    }
  }
  BuildCompany(root);
  KeepStartFiles(CompanyDirectory(root), StartDirectory(root));
  const fs::path settings = root / "so.settings";
  fs::create_directories(root / "logs");

  std::printf("load: %d stations for %.0f s on one company (seed %u)\n", options.stations,
              options.seconds, options.seed);
  std::fflush(stdout);

  std::vector<std::unique_ptr<StationProcess>> stations;
  std::vector<std::unique_ptr<Clerk>> clerks;
  std::vector<fs::path> logs;
  OrderPool pool;
  for (int n = 1; n <= options.stations; ++n) {
    stations.push_back(std::make_unique<StationProcess>(SO_STATION_BINARY, settings, "MANAGER"));
    logs.push_back(root / "logs" / ("station-" + std::to_string(n) + ".log"));
    // The first station prints and posts the invoices, unless it is the only one.
    const Clerk::Role role =
        n == 1 && options.stations > 1 ? Clerk::Role::kBilling : Clerk::Role::kOrders;
    clerks.push_back(std::make_unique<Clerk>(n, role, *stations.back(), pool,
                                             root / "C" / "KESTROVA", logs.back(),
                                             options.seed + static_cast<std::uint32_t>(n)));
  }

  // The work, every clerk at once.
  const auto start = Clock::now();
  const auto until = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(options.seconds));
  std::vector<std::thread> threads;
  for (auto& clerk : clerks) threads.emplace_back([&clerk, until] { clerk->Work(until); });
  for (std::thread& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  // Every station at its menu, none inside a program: nothing may stay locked. The files are
  // checked now, while the stations are still signed on.
  Invariant atMenu{"every station back at its menu after the work", {}};
  for (const auto& clerk : clerks) {
    if (!clerk->AtMenu()) {
      atMenu.faults.push_back("station " + std::to_string(clerk->Number()) + " is not");
    }
  }
  std::vector<Invariant> invariants = CheckFiles(root, logs);
  // The hand-over file lies in the printing station's work directory, which goes when the
  // station signs off.
  invariants.push_back(CheckHandOver(root / "C" / "KESTROVA", CompanyDirectory(root)));

  Invariant ended{"every station ran without trouble and ended when its clerk left it", {}};
  Tally total;
  for (std::size_t n = 0; n < clerks.size(); ++n) {
    clerks[n]->SignOff();
    const int status = stations[n]->Finish();
    if (status != 0) {
      ended.faults.push_back("station " + std::to_string(n + 1) + " ended with status " +
                             std::to_string(status));
    }
    total += clerks[n]->Counted();
  }
  for (const std::string& trouble : total.troubles) ended.faults.push_back(trouble);
  // A run whose clerks stored nothing of a kind has not tried it.
  Invariant worked{"the stations stored units of every kind the clerks work at", {}};
  for (UnitKind kind : {UnitKind::kAdd, UnitKind::kChange, UnitKind::kSelect, UnitKind::kUnselect,
                        UnitKind::kPrint, UnitKind::kPost}) {
    if (kind >= UnitKind::kPrint && options.stations == 1) continue;
    if (total.units[static_cast<std::size_t>(kind)] == 0) {
      worked.faults.push_back(std::string("no ") + UnitName(kind));
    }
  }

  invariants.push_back(atMenu);
  invariants.push_back(ended);
  invariants.push_back(worked);

  std::printf("  %-22s %8s %10s\n", "units", "count", "per second");
  long all = 0;
  for (int kind = 0; kind < kUnitKinds; ++kind) {
    const long count = total.units[static_cast<std::size_t>(kind)];
    all += count;
    if (count == 0 && kind >= static_cast<int>(UnitKind::kPrint)) continue;
    std::printf("  %-22s %8ld %10.1f\n", UnitName(static_cast<UnitKind>(kind)), count,
                count / seconds);
  }
  std::printf("  %-22s %8ld %10.1f   in %.1f s\n", "all units", all, all / seconds, seconds);
  long lockDialogues = 0;
  for (const auto& [program, count] : total.lockDialogues) lockDialogues += count;
  std::printf("  lock dialogues answered (LOCK ACTIVE, Enter to retry): %ld\n", lockDialogues);
  for (const auto& [program, count] : total.lockDialogues) {
    std::printf("    in %-20s %8ld\n", program.c_str(), count);
  }
  std::printf("  update conflicts (the unit not stored):                %ld\n", total.conflicts);
  std::printf("  orders passed over (selected, or no longer open):      %ld\n", total.passedOver);
  std::printf("  invoices printed for an order changed meanwhile:       %ld\n", total.notInvoiced);
  std::printf("  invoices posting listed as not posted:                 %ld\n", total.notPosted);
  if (!options.keep.empty()) std::printf("the company and the logs: %s\n", root.c_str());
  return Report(invariants) ? 0 : 1;
}
