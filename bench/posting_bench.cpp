// Invoice posting's throughput: 10,000 printed invoices of ten lines posted by SOBOOK on a
// headless station - ten items at the main warehouse costed oldest layer first, the two tax
// levels of NH, line, invoice, period and inventory history - against the floor: the very
// record manager requests of such a run, recorded and replayed straight through the engine on
// a fresh copy of the company, one durable commit per invoice as in the run. Prints invoices
// per second for both and their ratio.
//
//   build/bench/posting_bench [INVOICES] [--no-sync]
//
// --no-sync runs both sides with commits that are not synced to the disk (commit.sync = no),
// to show what durability costs.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "platform/recman/recman.h"
#include "posting_fixture.h"
#include "records/inventory.h"
#include "records/order_records.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace so;
using records::InvoicePostingEntry;
using namespace posting::testing;

constexpr int kLines = 10;
constexpr int kLayersPerItem = 100;
bool gDurable = true;

// The processor time (user and system) of the process so far, in seconds: what a side costs
// apart from its waits for the disk, which on a shared machine vary the most.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Item(int n) {
  return "BENCH-ITEM-" + frame::ZeroPadNumber(n, 2);
}

// A data file of the company opened by a record manager of its own.
struct File {
  File(recman::Engine& shared, const fs::path& path) : engine(shared) {
    std::string name = path.string() + '\0';
    std::string owner;
    engine.Request(recman::kOpen, name, 0, owner, pos);
  }
  void Insert(std::string record) {
    std::string key(255, ' ');
    engine.Request(recman::kInsert, key, 0, record, pos);
  }
  std::string Position() {
    std::string key(255, ' '), place(4, '\0');
    engine.Request(recman::kGetPosition, key, 0, place, pos);
    return place.substr(0, 4);
  }
  void Transaction(int operation) {
    std::string key, none;
    engine.Request(operation, key, 0, none, pos);
  }
  recman::Engine& engine;
  recman::PositionBlock pos;
};

// The ten items, with layers enough for every invoice, and the printed orders of Harbour
// Marine - ten lines of one unit each at 10.25, taxed NH - with the entries that list them.
std::vector<InvoicePostingEntry> WriteInvoices(PostingCompany& company, int invoices) {
  std::vector<LineSpec> specs;
  for (int n = 1; n <= kLines; ++n)
    specs.push_back(Line(Item(n), "BENCH ITEM", "10.25", "1", "1", "1"));
  // The money each invoice bills, by the billing walk over an order of the same lines that
  // no entry lists.
  const InvoicePostingEntry billed = company.WriteOrder(PrintedHeader("09999", "09999"), specs);
  company.CloseFiles();

  const fs::path data = company.Company();
  recman::Engine engine;
  File items(engine, data / "IVMAST");
  File locations(engine, data / "IVLOC");
  File layers(engine, data / "IVCOST");
  File headers(engine, data / "SOHDR");
  File lines(engine, data / "SOLIN");
  const int unitsPerLayer = invoices / kLayersPerItem + 1;
  headers.Transaction(recman::kBeginTransaction);
  for (int n = 1; n <= kLines; ++n) {
    items.Insert(
        MakeRecord(records::Item::kLayout, {{"ItemKey", Item(n)}, {"Description", "BENCH ITEM"}}));
    locations.Insert(MakeRecord(records::ItemLocation::kLayout,
                                {{"ItemKey", Item(n)},
                                 {"Location", "MAIN"},
                                 {"CostA", "5"},
                                 {"OnHandQty", std::to_string(unitsPerLayer * kLayersPerItem)},
                                 {"CommittedQty", std::to_string(invoices)}}));
    for (int layer = 1; layer <= kLayersPerItem; ++layer) {
      layers.Insert(MakeRecord(records::CostLayer::kLayout,
                               {{"ItemKey", Item(n)},
                                {"Location", "MAIN"},
                                {"ReceiptDate", frame::ZeroPadNumber(20000 + layer, 6)},
                                {"Quantity", std::to_string(unitsPerLayer)},
                                {"UnitCost", std::to_string(4.5 + layer * 0.01)}}));
    }
  }
  std::vector<InvoicePostingEntry> entries;
  for (int i = 0; i < invoices; ++i) {
    const std::string order = frame::ZeroPadNumber(10001 + i, 5);
    const std::string invoice = frame::ZeroPadNumber(20001 + i, 5);
    headers.Insert(PrintedHeader(order, invoice));
    InvoicePostingEntry entry = billed;
    entry.invoiceNumber = invoice;
    entry.orderNumber = order;
    entry.headerPosition = headers.Position();
    for (const LineSpec& spec : specs) lines.Insert(PrintedLine(order, spec));
    entries.push_back(entry);
    if (i % 500 == 499) {
      headers.Transaction(recman::kEndTransaction);
      headers.Transaction(recman::kBeginTransaction);
    }
  }
  headers.Transaction(recman::kEndTransaction);
  return entries;
}

// One request as the station sent it to the engine, with what a replay needs of its buffers.
struct Request {
  int slot;
  int operation;
  int keyNumber;
  std::string key;   // trailing blanks cut; a path for Open and Create
  std::string data;  // the record of a write, the position of a Get Direct, else empty
};

bool CarriesData(int operation) {
  switch (operation % recman::kNoWaitLock) {
    case recman::kOpen:
    case recman::kCreate:
    case recman::kInsert:
    case recman::kUpdate:
    case recman::kGetDirect:
      return true;
    default:
      return false;
  }
}

// Runs SOBOOK over the entries on a copy of the company; how long it took, and how many
// invoices it posted. With `trace`, every request is recorded there.
double PostThroughTheStation(PostingCompany& company,
                             const std::vector<InvoicePostingEntry>& entries, int& posted,
                             std::vector<Request>* trace, fs::path* root, double& processor) {
  CompanyCopy copy(company.Root());
  WritePostingFile(copy.Work(), entries);
  PostingStation station(copy.settings, company.Programs(), {{nullptr, ""}});
  if (trace != nullptr) {
    *root = copy.dir.Path();
    station.Station().WatchRequests([trace](int slot, int operation, const std::string& key,
                                            int keyNumber, const std::string& data) {
      Request request{slot, operation, keyNumber, key, ""};
      if (operation == recman::kOpen || operation == recman::kCreate) {
        request.key = key.substr(0, key.find('\0'));
      } else {
        request.key.erase(request.key.find_last_not_of(' ') + 1);
      }
      if (CarriesData(operation)) request.data = data;
      trace->push_back(std::move(request));
    });
  }
  const double processorStart = ProcessorSeconds();
  const auto start = Clock::now();
  station.Run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  processor = ProcessorSeconds() - processorStart;
  posted = 0;
  for (const InvoicePostingEntry& entry : ReadPostingFile(copy.Work())) {
    if (entry.entryFlag == "P") ++posted;
  }
  return seconds;
}

// The recorded requests, straight through the engine on a fresh copy.
double Replay(const PostingCompany& company, const std::vector<Request>& trace,
              const fs::path& recordedRoot, int& failed, double& processor) {
  CompanyCopy copy(company.Root());
  const std::string from = recordedRoot.string();
  const std::string to = copy.dir.Path().string();
  recman::EngineOptions options;
  options.durableCommits = gDurable;
  recman::Engine engine(options);
  std::map<int, recman::PositionBlock> positions;
  std::string key, data;
  failed = 0;
  const double processorStart = ProcessorSeconds();
  const auto start = Clock::now();
  for (const Request& request : trace) {
    key = request.key;
    if (request.operation == recman::kOpen || request.operation == recman::kCreate) {
      if (key.compare(0, from.size(), from) == 0) key = to + key.substr(from.size());
      key.push_back('\0');
    } else {
      key.resize(255, ' ');
    }
    if (request.data.empty()) {
      data.assign(4096, ' ');
    } else {
      data = request.data;
    }
    const int status =
        engine.Request(request.operation, key, request.keyNumber, data, positions[request.slot]);
    if (status != recman::kSuccess && status != recman::kKeyNotFound &&
        status != recman::kEndOfFile && status != recman::kFileNotOpen) {
      ++failed;
    }
  }
  processor = ProcessorSeconds() - processorStart;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int invoices = 10000;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--no-sync") {
      gDurable = false;
    } else {
      invoices = std::max(1, std::atoi(argv[a]));
    }
  }
  std::printf("invoice posting: %d invoices of %d lines, commits %s\n", invoices, kLines,
              gDurable ? "synced" : "not synced");
  PostingCompany company([](demo::Definitions& definitions) {
    if (!gDurable) definitions.settings += "\ncommit.sync = no\n";
  });
  const std::vector<InvoicePostingEntry> entries = WriteInvoices(company, invoices);

  int posted = 0, recorded = 0, failed = 0;
  double stationProcessor = 0, recordedProcessor = 0, floorProcessor = 0;
  const double station =
      PostThroughTheStation(company, entries, posted, nullptr, nullptr, stationProcessor);
  std::vector<Request> trace;
  trace.reserve(static_cast<std::size_t>(invoices) * 160);
  fs::path root;
  PostThroughTheStation(company, entries, recorded, &trace, &root, recordedProcessor);
  const double floor = Replay(company, trace, root, failed, floorProcessor);

  std::printf("  station  %8.3f s  %8.1f invoices/s  %5.2f ms processor an invoice  (%d posted)\n",
              station, invoices / station, 1000 * stationProcessor / invoices, posted);
  std::printf("  floor    %8.3f s  %8.1f invoices/s  %5.2f ms processor an invoice\n", floor,
              invoices / floor, 1000 * floorProcessor / invoices);
  std::printf("           the run's %zu requests, %.1f an invoice\n", trace.size(),
              static_cast<double>(trace.size()) / invoices);
  std::map<int, long> kinds;
  for (const Request& request : trace) ++kinds[request.operation % recman::kNoWaitLock];
  auto share = [&](int operation) { return static_cast<double>(kinds[operation]) / invoices; };
  std::printf("           an invoice: %.1f inserts, %.1f updates, %.1f deletes, %.1f reads\n",
              share(recman::kInsert), share(recman::kUpdate), share(recman::kDelete),
              static_cast<double>(trace.size()) / invoices - share(recman::kInsert) -
                  share(recman::kUpdate) - share(recman::kDelete));
  std::printf("  ratio    %8.2f\n", station / floor);
  std::printf("  target   1,000 invoices/s, one durable commit each\n");
  if (failed > 0) std::printf("  (%d requests of the replay were refused)\n", failed);
  return posted == invoices && recorded == invoices ? 0 : 1;
}
