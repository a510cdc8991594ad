// Order selection's throughput: 1,000 orders of 10 lines each found, selected and unselected
// again through the real screens of a headless station from a key script, against the floor -
// the same writes straight through the record manager, one unit each (a Select: the header
// and every line, whose shipped quantity the fill-shipped option changes, and the look for the
// order's serial records; an Unselect the same). Prints orders per second for both and their
// ratio.
//
//   build/bench/selection_bench [ORDERS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "entry_keys.h"
#include "frame/codec.h"
#include "frame/formulas.h"
#include "platform/recman/recman.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using so::bench::kItems;
using so::bench::kLinesPerOrder;

std::string OrderNumber(int n) {
  return so::frame::ZeroPadNumber(static_cast<double>(n), 5);
}

// A data file of the company opened by a record manager of its own.
struct File {
  File(so::recman::Engine& shared, const fs::path& path) : engine(shared) {
    std::string name = path.string();
    name.push_back('\0');
    std::string owner;
    engine.Request(so::recman::kOpen, name, 0, owner, pos);
  }
  int Request(int operation, std::string& key, int keyNumber, std::string& data) {
    return engine.Request(operation, key, keyNumber, data, pos);
  }
  so::recman::Engine& engine;
  so::recman::PositionBlock pos;
};

// The orders to select, written in one unit: customer 00100, open, ten lines of 1 to 3 units
// at 19.99, taxed NH, nothing shipped yet.
void WriteOrders(const so::entry::testing::EntryCompany& company, int orders) {
  using namespace so;
  using records::OrderHeader;
  using records::OrderLine;
  recman::Engine engine;
  File headers(engine, company.DataFile("SOHDR"));
  File lines(engine, company.DataFile("SOLIN"));
  std::string key(30, ' '), none;
  headers.Request(recman::kBeginTransaction, key, 0, none);
  for (int n = 1; n <= orders; ++n) {
    std::string header = OrderHeader::kLayout.BlankRecord();
    frame::PutText(header, OrderHeader::kCustomerKey, "00100");
    frame::PutText(header, OrderHeader::kBillName, "HARBOUR MARINE SUPPLY");
    frame::PutText(header, OrderHeader::kOrderNumber, OrderNumber(n));
    frame::PutText(header, OrderHeader::kOrderStatus, "N");
    frame::PutText(header, OrderHeader::kPrintStatus, "N");
    frame::PutText(header, OrderHeader::kLocation, "MAIN");
    frame::PutText(header, OrderHeader::kTermsCode, "1");
    frame::PutText(header, OrderHeader::kShipViaCode, "1");
    frame::PutNumber(header, OrderHeader::kSecondAmount, 1);
    records::SetNewOrderInvoiceBlock(header);
    headers.Request(recman::kInsert, key, 0, header);
    for (int l = 0; l < kLinesPerOrder; ++l) {
      std::string line = OrderLine::kLayout.BlankRecord();
      const std::string quantity = std::to_string(l % 3 + 1);
      frame::PutText(line, OrderLine::kOrderNumber, OrderNumber(n));
      frame::PutText(line, OrderLine::kItemKey, kItems[l]);
      frame::PutText(line, OrderLine::kDescription, kItems[l]);
      frame::PutText(line, OrderLine::kUnitPrice, "19.99");
      frame::PutText(line, OrderLine::kQtyOrdered, quantity);
      frame::PutText(line, OrderLine::kQtyRemaining, quantity);
      frame::PutText(line, OrderLine::kTaxCode, "NH");
      frame::PutText(line, OrderLine::kItemType, "S");
      lines.Request(recman::kInsert, key, 0, line);
    }
  }
  headers.Request(recman::kEndTransaction, key, 0, none);
}

int CountUnselected(const so::entry::testing::EntryCompany& company) {
  int count = 0;
  for (const std::string& header : company.Records("SOHDR")) {
    if (header[so::records::OrderHeader::kSelectFlag.position - 1] == so::records::kUnselected) {
      ++count;
    }
  }
  return count;
}

double ThroughTheScreens(int orders, int& done) {
  so::entry::testing::EntryCompany company;
  WriteOrders(company, orders);
  // From the menu to ORDER SELECTION; then each order inquired, selected with the ship date
  // of the sign-on, and unselected.
  std::string script = "{Down}{Enter}";
  for (int n = 1; n <= orders; ++n) {
    script += "{Alt+I}" + OrderNumber(n) + "{F1}{Alt+S}{Enter}{Enter}{Enter}{F1}{Alt+U}{F1}";
  }
  auto station = company.Station(script);
  station->Driver().KeepHistory(false);
  const auto start = Clock::now();
  station->Run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  done = CountUnselected(company);
  if (done != orders) std::fprintf(stderr, "%s\n", station->Dump().c_str());
  return seconds;
}

// A Select or an Unselect straight through the record manager: in one unit, the header read
// and rewritten, every line read and rewritten, the order's serial records looked for.
void WriteOneUnit(File& headers, File& lines, File& serials, const std::string& order,
                  bool select) {
  using namespace so;
  using records::OrderHeader;
  using records::OrderLine;
  std::string key(30, ' '), none;
  headers.Request(recman::kBeginTransaction, key, 0, none);
  std::string header(OrderHeader::kLength, ' ');
  key = order;
  key.resize(30, ' ');
  headers.Request(recman::kGetEqual, key, 0, header);
  header[OrderHeader::kSelectFlag.position - 1] = select ? 'S' : 'U';
  if (select) frame::PutText(header, OrderHeader::kShipDate, "123126");
  headers.Request(recman::kUpdate, key, 0, header);
  std::string line(OrderLine::kLength, ' ');
  key = order;
  key.resize(30, ' ');
  for (int status = lines.Request(recman::kGetEqual, key, 0, line);
       status == 0 && line.compare(0, 5, order) == 0;
       status = lines.Request(recman::kGetNext, key, 0, line)) {
    frame::PutText(line, OrderLine::kQtyShipped, frame::GetText(line, OrderLine::kQtyRemaining));
    lines.Request(recman::kUpdate, key, 0, line);
  }
  std::string serial(records::OrderSerial::kLength, ' ');
  key = order;
  key.resize(30, ' ');
  serials.Request(recman::kGetEqual + recman::kNoWaitLock, key, 0, serial);
  headers.Request(recman::kEndTransaction, key, 0, none);
}

double WriteTheFloor(int orders) {
  so::entry::testing::EntryCompany company;
  WriteOrders(company, orders);
  so::recman::Engine engine;
  File headers(engine, company.DataFile("SOHDR"));
  File lines(engine, company.DataFile("SOLIN"));
  File serials(engine, company.DataFile("SOSER"));
  const auto start = Clock::now();
  for (int n = 1; n <= orders; ++n) {
    WriteOneUnit(headers, lines, serials, OrderNumber(n), true);
    WriteOneUnit(headers, lines, serials, OrderNumber(n), false);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int orders = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  // Each side runs three times, on a company of its own each time; the best run counts, so
  // that another process on the machine does not decide the ratio.
  constexpr int kRuns = 3;
  double screens = 0, floor = 0;
  int done = 0;
  std::printf("order selection: %d orders of %d lines selected and unselected, best of %d runs\n",
              orders, kLinesPerOrder, kRuns);
  for (int run = 0; run < kRuns; ++run) {
    int count = 0;
    const double s = ThroughTheScreens(orders, count);
    const double f = WriteTheFloor(orders);
    std::printf("  run %d: screens %.3f s, floor %.3f s\n", run + 1, s, f);
    if (run == 0 || s < screens) screens = s;
    if (run == 0 || f < floor) floor = f;
    if (run == 0 || count < done) done = count;
  }
  std::printf("  screens  %8.3f s  %8.1f orders/s  (%d orders selected and unselected)\n", screens,
              orders / screens, done);
  std::printf("  floor    %8.3f s  %8.1f orders/s  (the same writes through the engine)\n", floor,
              orders / floor);
  std::printf("  ratio    %8.2f  (target: at most 3)\n", screens / floor);
  return done == orders ? 0 : 1;
}
