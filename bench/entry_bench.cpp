// Order entry's throughput: 1,000 orders of 10 lines entered and saved through the real
// screens of a headless station from a key script, against the floor - the same records
// (the counter, the header and its lines, one unit per order) written straight through the
// record manager. Prints orders per second for both and their ratio.
//
//   build/bench/entry_bench [ORDERS] [--open-orders]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "entry_keys.h"
#include "frame/codec.h"
#include "frame/formulas.h"
#include "platform/recman/recman.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using so::bench::kItems;
using so::bench::kLinesPerOrder;

// The orders are entered as quotes (status "QN"), whose records are those the floor writes. An
// open order's save also moves the kept open-order quantities of its items; --open-orders
// enters open orders (availability_bench measures what the open orders on file cost).
bool gOpenOrders = false;

int CountRecords(const fs::path& file) {
  so::recman::Engine engine;
  so::recman::PositionBlock pos;
  std::string path = file.string();
  path.push_back('\0');
  std::string owner, key(255, ' '), data(4096, ' ');
  if (engine.Request(so::recman::kOpen, path, 0, owner, pos) != 0) return -1;
  int count = 0;
  for (int status = engine.Request(so::recman::kGetFirst, key, 0, data, pos); status == 0;
       status = engine.Request(so::recman::kGetNext, key, 0, data, pos)) {
    ++count;
  }
  return count;
}

double EnterThroughTheScreens(int orders, int& stored) {
  so::entry::testing::EntryCompany company;
  std::string script = "{Enter}";
  for (int n = 0; n < orders; ++n) script += so::bench::OrderKeys(gOpenOrders);
  auto station = company.Station(script);
  station->Driver().KeepHistory(false);
  const auto start = Clock::now();
  station->Run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  stored = CountRecords(company.DataFile("SOHDR"));
  if (stored != orders) std::fprintf(stderr, "%s\n", station->Dump().c_str());
  return seconds;
}

// The records a save writes, straight through the record manager: per order one unit with
// the counter read under its lock and rewritten, the header inserted and its ten lines.
double WriteTheFloor(int orders) {
  using namespace so;
  entry::testing::EntryCompany company;
  const fs::path data = company.DataFile("SOHDR").parent_path();
  recman::Engine engine;
  auto open = [&](const char* name, recman::PositionBlock& pos) {
    std::string path = (data / name).string();
    path.push_back('\0');
    std::string owner;
    engine.Request(recman::kOpen, path, 0, owner, pos);
  };
  recman::PositionBlock control, headers, lines;
  open("ARONE", control);
  open("SOHDR", headers);
  open("SOLIN", lines);
  std::string header = records::OrderHeader::kLayout.BlankRecord();
  frame::PutText(header, records::OrderHeader::kCustomerKey, "00100");
  frame::PutText(header, records::OrderHeader::kBillName, "HARBOUR MARINE SUPPLY");
  frame::PutText(header, records::OrderHeader::kOrderStatus, gOpenOrders ? "N" : "Q");
  frame::PutText(header, records::OrderHeader::kPrintStatus, "N");
  records::SetNewOrderInvoiceBlock(header);
  const auto start = Clock::now();
  for (int n = 0; n < orders; ++n) {
    std::string key(30, ' '), none;
    engine.Request(recman::kBeginTransaction, key, 0, none, headers);
    key = "R9";
    key.resize(30, ' ');
    std::string r9(255, ' ');
    engine.Request(recman::kGetEqual + recman::kNoWaitLock, key, 0, r9, control);
    const double number = frame::GetNumber(r9, records::NextNumbers::kNextOrderNumber);
    frame::PutNumber(r9, records::NextNumbers::kNextOrderNumber, number + 1);
    engine.Request(recman::kUpdate, key, 0, r9, control);
    const std::string orderNumber = frame::ZeroPadNumber(number, 5);
    frame::PutText(header, records::OrderHeader::kOrderNumber, orderNumber);
    std::string record = header;
    engine.Request(recman::kInsert, key, 0, record, headers);
    for (int line = 0; line < kLinesPerOrder; ++line) {
      std::string text = records::OrderLine::kLayout.BlankRecord();
      frame::PutText(text, records::OrderLine::kOrderNumber, orderNumber);
      frame::PutText(text, records::OrderLine::kItemKey, kItems[line]);
      frame::PutText(text, records::OrderLine::kUnitPrice, "19.99");
      frame::PutText(text, records::OrderLine::kQtyOrdered, "1");
      frame::PutText(text, records::OrderLine::kQtyRemaining, "1");
      engine.Request(recman::kInsert, key, 0, text, lines);
    }
    engine.Request(recman::kEndTransaction, key, 0, none, headers);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int orders = 1000;
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]) == "--open-orders") {
      gOpenOrders = true;
    } else {
      orders = std::max(1, std::atoi(argv[a]));
    }
  }
  // Each side runs three times, on a company of its own each time; the best run counts, so
  // that another process on the machine does not decide the ratio.
  constexpr int kRuns = 3;
  double screens = 0, floor = 0;
  int stored = 0;
  std::printf("order entry: %d %s of %d lines, best of %d runs\n", orders,
              gOpenOrders ? "open orders" : "quotes", kLinesPerOrder, kRuns);
  for (int run = 0; run < kRuns; ++run) {
    int count = 0;
    const double s = EnterThroughTheScreens(orders, count);
    const double f = WriteTheFloor(orders);
    std::printf("  run %d: screens %.3f s, floor %.3f s\n", run + 1, s, f);
    if (run == 0 || s < screens) screens = s;
    if (run == 0 || f < floor) floor = f;
    if (run == 0 || count < stored) stored = count;
  }
  std::printf("  screens  %8.3f s  %8.1f orders/s  (%d orders stored)\n", screens, orders / screens,
              stored);
  std::printf("  floor    %8.3f s  %8.1f orders/s  (the same records through the engine)\n", floor,
              orders / floor);
  std::printf("  ratio    %8.2f  (target: at most 3)\n", screens / floor);
  return stored == orders ? 0 : 1;
}
