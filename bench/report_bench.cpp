// The reports over many orders: SOHDR and SOLIN of 100,000 and 1,000,000 orders of two
// lines each, written straight through the record manager into the demo company, then whole
// runs of a station process, each from sign-on through the report menu running a stored set:
//   - the order report over every order to a disk file by order number (a record manager
//     key) and by order date (through the index the index builder sorts first);
//   - the index builder alone: the order date sequence with a range no order lies in, so the
//     report finds nothing after the index is built.
// The floors, in processes of their own: a plain Get Next scan of SOHDR (for the index
// builder), and the same scan reading each order's lines (Get Equal on SOLIN, then Get Next)
// (for the report). Shown beside them, not as a floor: the same reads in the order of the
// order date index (each header by Get Direct at its position, then its lines), what the
// record manager makes of reading in an order that is not its own. Prints seconds, ratios
// and each run's peak memory.
//
//   build/bench/report_bench [ORDERS ...]      (default 100000 1000000)
//   build/bench/report_bench --company DIR ORDERS   (only makes the company, to look at it)
//
// Each station process is this program again (--station); its viewer, which the command
// runner starts after disk output, is left out: it would measure the viewer, not the report
// (viewer_bench measures it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "demo_builder.h"
#include "frame/codec.h"
#include "platform/console/headless_driver.h"
#include "platform/recman/recman.h"
#include "platform/runtime/host.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/station.h"
#include "platform/sysmgr/system_manager.h"
#include "programs.h"
#include "records/order_records.h"
#include "station_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using so::frame::PutNumber;
using so::frame::PutText;
using so::records::OrderHeader;
using so::records::OrderLine;

// ----- The company.

// The order number of order n: five digits up to 100,000 orders, beyond that five
// characters of digits and letters (base 36), which order entry never gives but the text key
// allows.
std::string OrderNumber(int n, int orders) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int base = orders <= 100000 ? 10 : 36;
  std::string number(5, '0');
  for (int i = 4; i >= 0; --i, n /= base) number[static_cast<std::size_t>(i)] = kDigits[n % base];
  return number;
}

// An order date MMDDYY of 1990 to 2030, spread over the orders.
std::string OrderDate(int n) {
  char date[7];
  std::snprintf(date, sizeof date, "%02d%02d%02d", 1 + n % 12, 1 + n / 12 % 28,
                (90 + n % 41) % 100);
  return date;
}

struct Engine {
  so::recman::Engine engine;
  int Open(so::recman::PositionBlock& pos, const fs::path& file) {
    std::string path = file.string() + '\0';
    std::string owner;
    return engine.Request(so::recman::kOpen, path, 0, owner, pos);
  }
  int Call(int operation, std::string& key, int keyNumber, std::string& data,
           so::recman::PositionBlock& pos) {
    return engine.Request(operation, key, keyNumber, data, pos);
  }
};

void WriteOrders(const fs::path& data, int orders) {
  Engine e;
  so::recman::PositionBlock headers, lines;
  e.Open(headers, data / "SOHDR");
  e.Open(lines, data / "SOLIN");
  static const char* kCustomers[] = {"00100", "00200", "00300", "00400", "00500"};
  std::string header = OrderHeader::kLayout.BlankRecord();
  std::string key(255, ' '), none;
  for (int n = 0; n < orders; ++n) {
    if (n % 1000 == 0) e.Call(so::recman::kBeginTransaction, key, 0, none, headers);
    const std::string number = OrderNumber(n, orders);
    header = OrderHeader::kLayout.BlankRecord();
    PutText(header, OrderHeader::kCustomerKey, kCustomers[n % 5]);
    PutText(header, OrderHeader::kBillName, "HARBOUR MARINE SUPPLY");
    PutText(header, OrderHeader::kBillAddress1, "14 WHARF STREET");
    PutText(header, OrderHeader::kBillCity, "PORTSMOUTH");
    PutText(header, OrderHeader::kBillState, "NH");
    PutText(header, OrderHeader::kBillZip, "038014411");
    PutText(header, OrderHeader::kShipName, "HARBOUR MARINE - DOCK 3");
    PutText(header, OrderHeader::kOrderNumber, number);
    PutText(header, OrderHeader::kOrderStatus, "B");
    PutText(header, OrderHeader::kPrintStatus, "N");
    PutText(header, OrderHeader::kOrderDate, OrderDate(n));
    PutText(header, OrderHeader::kCustomerPO, "PO-" + number);
    PutText(header, OrderHeader::kLocation, n % 2 == 0 ? "MAIN" : "NORTH");
    PutText(header, OrderHeader::kTerritory, "EAST");
    PutText(header, OrderHeader::kSalesperson, "JD");
    PutText(header, OrderHeader::kTermsCode, "1");
    PutText(header, OrderHeader::kFobCode, "1");
    PutText(header, OrderHeader::kShipViaCode, "1");
    PutText(header, OrderHeader::kCustomerClass, "RETL");
    PutNumber(header, OrderHeader::kFreight, 12.5);
    PutNumber(header, OrderHeader::kSecondAmount, 1);
    so::records::SetNewOrderInvoiceBlock(header);
    e.Call(so::recman::kInsert, key, 0, header, headers);
    for (const char* item : {"BOLT-SS-025", "ROPE-NYL-50"}) {
      std::string line = OrderLine::kLayout.BlankRecord();
      PutText(line, OrderLine::kOrderNumber, number);
      PutText(line, OrderLine::kItemKey, item);
      PutText(line, OrderLine::kDescription, item);
      PutText(line, OrderLine::kUnitPrice, "24.99");
      PutText(line, OrderLine::kQtyOrdered, "2");
      PutText(line, OrderLine::kQtyRemaining, "2");
      PutText(line, OrderLine::kTaxCode, "NH");
      PutText(line, OrderLine::kAccountPart1, "4000");
      PutText(line, OrderLine::kAccountPart2, "0000");
      e.Call(so::recman::kInsert, key, 0, line, lines);
    }
    if (n % 1000 == 999 || n == orders - 1)
      e.Call(so::recman::kEndTransaction, key, 0, none, headers);
  }
}

// The report menu's stored sets of the order report: every order by order number (01 of
// choice 1) and by order date (01 of choice 3), and a date range no order lies in (02 of
// choice 3, after 01 in the list).
std::string Sets() {
  auto set = [](const char* key, int choice, const std::string& parameters) {
    return std::string("[SOPARAMS]\nParamKey = ") + key + "\nDescription = BENCH " + key +
           "\nParameters = \"" + parameters +
           "\"\nReportNumber = 03\nSortChoice = " + std::to_string(choice) + "\n\n";
  };
  const std::string options = "NNYY";  // recurring only, addresses, line detail, shipped
  return set("01", 1, std::string(30 + 10, ' ') + options) +
         set("01", 3, std::string(30 + 12, ' ') + options) +
         set("02", 3, std::string(30, ' ') + "010160123160" + options);
}

fs::path MakeCompany(const fs::path& root, int orders) {
  so::demo::Definitions definitions = so::demo::LoadDefinitions(SO_DEMO_SOURCE_DIR);
  std::erase_if(definitions.data, [](const auto& data) {
    return data.first == "selection.txt" || data.first == "report_orders.txt" ||
           data.first == "purge.txt" || data.first == "reports.txt";
  });
  definitions.data.emplace_back("bench_sets.txt", Sets());
  definitions.settings += "\nuser = MANAGER\nlock.wait = 0\n";
  so::demo::BuildCompany(definitions, root);
  const fs::path data = root / "C" / "KESTROVA" / "CO1";
  WriteOrders(data, orders);
  return data;
}

// ----- The runs, each a process of its own.

using Run = so::bench::ChildRun;

// A station on the company from a key script, headless, as a user at it would type.
int StationProcess(const fs::path& root, const std::string& keys) {
  so::rt::StationSettings settings = so::rt::LoadSettings(root / "so.settings");
  so::rt::ProgramRegistry programs;
  so::RegisterPrograms(programs);
  auto driver = std::make_unique<so::console::HeadlessDriver>(keys);
  so::rt::Station station(settings, std::move(driver), &programs);
  station.SetPauseScale(0);
  const so::rt::UserSettings* user = settings.FindUser(settings.user);
  station.SetDirectories("STN001", user != nullptr ? user->directory : "MANAGER", 1);
  so::sysmgr::FillStartupBlock(station, "123126");
  so::sysmgr::RegisterStandIns(station);
  station.RegisterOutsideProgram(
      "UTVIEW", [](so::rt::Station&, const std::vector<std::string>&) { return 0; });
  try {
    so::sysmgr::RunSession(station, programs, "SOMENU");
  } catch (const so::console::ScriptExhausted&) {
  }
  return 0;
}

// The floor: every header by Get Next on key 0 ("headers"), with each order's lines
// ("lines"); or the headers at the positions of the report index `index` in its order, each
// with its lines ("index").
int FloorProcess(const fs::path& data, const std::string& mode, const fs::path& index) {
  Engine e;
  so::recman::PositionBlock headers, lines;
  e.Open(headers, data / "SOHDR");
  e.Open(lines, data / "SOLIN");
  std::string key(255, ' '), header(OrderHeader::kLength, ' '), line(OrderLine::kLength, ' ');
  long read = 0;
  auto readLines = [&] {
    std::string lineKey = header.substr(OrderHeader::kOrderNumber.position - 1, 5);
    lineKey.resize(255, ' ');
    for (int s = e.Call(so::recman::kGetEqual, lineKey, 0, line, lines);
         s == 0 && line.compare(0, 5, header, OrderHeader::kOrderNumber.position - 1, 5) == 0;
         s = e.Call(so::recman::kGetNext, lineKey, 0, line, lines)) {
      ++read;
    }
  };
  if (mode == "index") {
    std::ifstream in(index, std::ios::binary);
    for (char entry[4 + 11]; in.read(entry, sizeof entry);) {
      header.replace(0, 4, entry, 4);
      if (e.Call(so::recman::kGetDirect, key, 0, header, headers) != 0) continue;
      ++read;
      readLines();
    }
    return read > 0 ? 0 : 1;
  }
  for (int status = e.Call(so::recman::kGetFirst, key, 0, header, headers); status == 0;
       status = e.Call(so::recman::kGetNext, key, 0, header, headers)) {
    ++read;
    if (mode == "lines") readLines();
  }
  return read > 0 ? 0 : 1;
}

long Count(const fs::path& file) {
  std::error_code error;
  return fs::exists(file, error) ? static_cast<long>(fs::file_size(file, error)) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--station") return StationProcess(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "--company") {
    MakeCompany(argv[2], std::atoi(argv[3]));
    return 0;
  }
  if (argc == 5 && std::string(argv[1]) == "--floor")
    return FloorProcess(argv[2], argv[3], argv[4]);
  std::vector<int> sizes;
  for (int a = 1; a < argc; ++a) sizes.push_back(std::atoi(argv[a]));
  if (sizes.empty()) sizes = {100000, 1000000};

  // From the menu to the order report, its sequence and a stored set, to a disk file.
  const std::string toReport = "R{Enter}{Down}{Down}{Enter}";
  const std::string toDisk = "{Down}{Down}{Enter}REPORT{Enter}";
  const std::string byNumber = toReport + "{Enter}{Enter}" + toDisk;
  const std::string byDate = toReport + "{Down}{Down}{Enter}{Enter}" + toDisk;
  const std::string indexOnly = toReport + "{Down}{Down}{Enter}{Down}{Enter}" + toDisk;

  std::vector<long> peaks;
  for (int orders : sizes) {
    so::testing::TempDir dir;
    const fs::path root = dir.Path();
    std::printf("%d orders of 2 lines: writing the company ...\n", orders);
    std::fflush(stdout);
    const auto made = Clock::now();
    const fs::path data = MakeCompany(root, orders);
    std::printf("  written in %.1f s\n",
                std::chrono::duration<double>(Clock::now() - made).count());
    std::fflush(stdout);

    auto station = [&](const std::string& keys) {
      return so::bench::RunChild(argv[0], {"--station", root.string(), keys});
    };
    const fs::path output = root / "C" / "KESTROVA" / "STN001" / "REPORT.OUT";
    const fs::path index = root / "C" / "KESTROVA" / "STN001" / "TIM.TMP";
    auto floor = [&](const char* mode) {
      return so::bench::RunChild(argv[0], {"--floor", data.string(), mode, index.string()});
    };

    const Run scan = floor("headers");
    const Run scanLines = floor("lines");
    const Run build = station(indexOnly);
    const long indexBytes = Count(index);
    const Run indexOrder = floor("index");
    const Run keyed = station(byNumber);
    const long keyedBytes = Count(output);
    const Run dated = station(byDate);
    const long datedBytes = Count(output);

    auto row = [&](const char* what, const Run& run, const Run* base, long bytes) {
      std::printf("  %-44s %8.2f s %8.1f us/order %8ld KB peak", what, run.seconds,
                  1e6 * run.seconds / orders, run.peakKb);
      if (base != nullptr) std::printf("  ratio %5.2f", run.seconds / base->seconds);
      if (bytes >= 0) std::printf("  (%ld MB written)", bytes >> 20);
      std::printf("\n");
    };
    row("floor: Get Next scan of SOHDR", scan, nullptr, -1);
    row("floor: the scan with each order's lines", scanLines, nullptr, -1);
    row("(the same reads in order date order)", indexOrder, &scanLines, -1);
    row("index builder (SOSORTX), the order date index", build, &scan, indexBytes);
    row("order report by order number (keyed)", keyed, &scanLines, keyedBytes);
    row("order report by order date (index)", dated, &scanLines, datedBytes);
    std::printf("  targets: index builder <= 2, reports <= 4\n");
    std::fflush(stdout);
    long peak = 0;
    for (const Run* run : {&build, &keyed, &dated}) peak = std::max(peak, run->peakKb);
    peaks.push_back(peak);
  }
  if (peaks.size() >= 2) {
    std::printf(
        "peak memory of the report runs: %ld KB at %d orders, %ld KB at %d: %.2f (target "
        "<= 1.5)\n",
        peaks.front(), sizes.front(), peaks.back(), sizes.back(),
        static_cast<double>(peaks.back()) / static_cast<double>(peaks.front()));
  }
  return 0;
}
