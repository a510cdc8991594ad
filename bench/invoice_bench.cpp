// Invoice printing's throughput: 10,000 selected orders of 10 lines printed by a headless
// station from the menu to a disk file, against the floor - the same writes made straight
// through the record manager and the plain file, one durable commit per order: the header
// marked printed with its number and "R9" moved on in one unit, then the order's hand-over
// entry. Prints invoices per second for both and their ratio.
//
//   build/bench/invoice_bench [ORDERS] [--open-orders] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "platform/dos/files.h"
#include "platform/recman/recman.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "records/posting_file.h"
#include "soentry_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using so::records::OrderHeader;
using so::records::OrderLine;

constexpr int kLinesPerOrder = 10;
constexpr const char* kItems[kLinesPerOrder] = {
    "BOLT-SS-025", "ROPE-NYL-50", "FENDER-M",    "FENDER-L",    "PAINT-AF-GAL",
    "WINCH-200",   "KIT-MOORING", "SVC-RIGGING", "BOLT-SS-025", "ROPE-NYL-50"};
constexpr const char* kTaxCodes[kLinesPerOrder] = {"NH", "NH", "ME", "NH", "ENV",
                                                   "NH", "NH", "EX", "NH", "ME"};

// Selected orders are quotes (status "QN") unless --open-orders: an open order's unit also
// moves the kept open-order quantities of its items, which the floor does not write.
bool gOpenOrders = false;

std::string OrderNumber(int n) {
  return so::frame::ZeroPadNumber(n, 5);
}

class Files {
 public:
  explicit Files(const fs::path& data) : data_(data) {}
  so::recman::PositionBlock& Open(const char* name) {
    blocks_.emplace_back();
    std::string path = (data_ / name).string();
    path.push_back('\0');
    std::string owner;
    engine_.Request(so::recman::kOpen, path, 0, owner, blocks_.back());
    return blocks_.back();
  }
  int Request(int operation, std::string& key, int keyNumber, std::string& data,
              so::recman::PositionBlock& pos) {
    return engine_.Request(operation, key, keyNumber, data, pos);
  }

 private:
  fs::path data_;
  so::recman::Engine engine_;
  std::deque<so::recman::PositionBlock> blocks_;  // a block stays where it is
};

// The company with its orders selected for invoicing, written straight into the order files
// a thousand to a transaction; SOOPEN emptied so that the sign-on builds it from them.
std::unique_ptr<so::entry::testing::EntryCompany> CompanyWithOrders(int orders) {
  using namespace so;
  auto company = std::make_unique<entry::testing::EntryCompany>();
  Files writer(company->DataFile("SOHDR").parent_path());
  recman::PositionBlock& headers = writer.Open("SOHDR");
  recman::PositionBlock& lines = writer.Open("SOLIN");
  std::string header = OrderHeader::kLayout.BlankRecord();
  frame::PutText(header, OrderHeader::kCustomerKey, "00100");
  frame::PutText(header, OrderHeader::kBillName, "HARBOUR MARINE SUPPLY");
  frame::PutText(header, OrderHeader::kBillAddress1, "14 WHARF STREET");
  frame::PutText(header, OrderHeader::kBillCity, "PORTSMOUTH");
  frame::PutText(header, OrderHeader::kBillState, "NH");
  frame::PutText(header, OrderHeader::kBillZip, "03801");
  frame::PutText(header, OrderHeader::kBillCountry, "USA");
  frame::PutText(header, OrderHeader::kShipName, "HARBOUR MARINE SUPPLY");
  frame::PutText(header, OrderHeader::kSelectFlag, "S");
  frame::PutText(header, OrderHeader::kOrderStatus, gOpenOrders ? "N" : "Q");
  frame::PutText(header, OrderHeader::kPrintStatus, "N");
  frame::PutText(header, OrderHeader::kOrderDate, "121826");
  frame::PutText(header, OrderHeader::kLocation, "MAIN");
  frame::PutText(header, OrderHeader::kTerritory, "EAST");
  frame::PutText(header, OrderHeader::kSalesperson, "JD");
  frame::PutText(header, OrderHeader::kTermsCode, "1");
  frame::PutText(header, OrderHeader::kFobCode, "1");
  frame::PutText(header, OrderHeader::kShipViaCode, "1");
  frame::PutText(header, OrderHeader::kCommentsKey, "01");
  frame::PutText(header, OrderHeader::kCustomerClass, "RETL");
  frame::PutNumber(header, OrderHeader::kFreight, 12.50);
  frame::PutNumber(header, OrderHeader::kSecondAmount, 1);
  records::SetNewOrderInvoiceBlock(header);
  frame::PutText(header, OrderHeader::kShipDate, "122926");
  std::string key(30, ' '), none;
  for (int n = 1; n <= orders; ++n) {
    if (n % 1000 == 1) writer.Request(recman::kBeginTransaction, key, 0, none, headers);
    const std::string number = OrderNumber(n);
    std::string record = header;
    frame::PutText(record, OrderHeader::kOrderNumber, number);
    writer.Request(recman::kInsert, key, 0, record, headers);
    for (int l = 0; l < kLinesPerOrder; ++l) {
      std::string line = OrderLine::kLayout.BlankRecord();
      frame::PutText(line, OrderLine::kOrderNumber, number);
      frame::PutText(line, OrderLine::kItemKey, kItems[l]);
      frame::PutText(line, OrderLine::kDescription, "AN ITEM OF THE BENCHMARK");
      frame::PutText(line, OrderLine::kUnitPrice, "19.99");
      frame::PutText(line, OrderLine::kQtyOrdered, "3");
      frame::PutText(line, OrderLine::kQtyRemaining, "3");
      frame::PutText(line, OrderLine::kQtyShipped, "2");
      frame::PutText(line, OrderLine::kTaxCode, kTaxCodes[l]);
      frame::PutText(line, OrderLine::kAccountPart1, "4000");
      frame::PutText(line, OrderLine::kAccountPart2, "0000");
      writer.Request(recman::kInsert, key, 0, line, lines);
    }
    if (n % 1000 == 0 || n == orders)
      writer.Request(recman::kEndTransaction, key, 0, none, headers);
  }
  // The kept open-order quantities are built again from the orders at the sign-on.
  so::testing::CompanyOrderFiles(company->DataFile("SOOPEN").parent_path()).Write({});
  return company;
}

int PrintedOrders(const so::entry::testing::EntryCompany& company) {
  int printed = 0;
  for (const std::string& header : company.Records("SOHDR")) {
    printed += header[OrderHeader::kPrintStatus.position - 1] == 'p';
  }
  return printed;
}

// Through the menu, the set-up and the pass; the clock stops when the viewer first waits for a
// key, the pass ended.
double PrintThroughTheProgram(int orders, int& printed) {
  auto company = CompanyWithOrders(orders);
  Clock::time_point start, end;
  auto station = company->Station(std::vector<so::entry::testing::KeyStep>{
      {[&] { start = Clock::now(); }, "P{Enter}{Enter}{Enter}{Down}{Down}{Enter}INV{Enter}"},
      {[&] { end = Clock::now(); }, "{Esc}{Esc}{Enter}"},
  });
  station->Driver().KeepHistory(false);
  station->Run();
  printed = PrintedOrders(*company);
  if (printed != orders) std::fprintf(stderr, "%s\n", station->Dump().c_str());
  return std::chrono::duration<double>(end - start).count();
}

// The writes of the pass straight through the engine: per order, in one durable unit, the
// header read by its number under the lock and marked, "R9" read under the lock and moved on;
// then the entry written to the hand-over file; at the end the control record.
double WriteTheFloor(int orders) {
  using namespace so;
  auto company = CompanyWithOrders(orders);
  Files files(company->DataFile("SOHDR").parent_path());
  recman::PositionBlock& headers = files.Open("SOHDR");
  recman::PositionBlock& control = files.Open("ARONE");
  const fs::path handOver = company->Root() / "SOBOOK.TMP";
  dos::RandomFile file = dos::RandomFile::Open(handOver, records::kPostingRecordLength);
  const auto start = Clock::now();
  std::string none;
  for (int n = 1; n <= orders; ++n) {
    std::string key(30, ' ');
    files.Request(recman::kBeginTransaction, key, 0, none, headers);
    key = OrderNumber(n);
    key.resize(30, ' ');
    std::string header(OrderHeader::kLength, ' ');
    files.Request(recman::kGetEqual + recman::kNoWaitLock, key, 0, header, headers);
    std::string r9(255, ' ');
    std::string r9Key = "R9";
    r9Key.resize(30, ' ');
    files.Request(recman::kGetEqual + recman::kNoWaitLock, r9Key, 0, r9, control);
    const double next = frame::GetNumber(r9, records::NextNumbers::kNextInvoiceNumber);
    header[OrderHeader::kPrintStatus.position - 1] = 'p';
    frame::PutText(header, OrderHeader::kInvoiceNumber, frame::ZeroPadNumber(next, 5));
    files.Request(recman::kUpdate, key, 0, header, headers);
    frame::PutNumber(r9, records::NextNumbers::kNextInvoiceNumber, next + 1);
    files.Request(recman::kUpdate, r9Key, 0, r9, control);
    files.Request(recman::kEndTransaction, key, 0, none, headers);
    records::InvoicePostingEntry entry;
    entry.invoiceNumber = frame::ZeroPadNumber(next, 5);
    entry.orderNumber = OrderNumber(n);
    entry.customerKey = "00100";
    file.Write(n + 1, entry.Pack());
  }
  records::InvoicePostingControl run;
  run.invoiceCount = orders;
  file.Write(1, run.Pack());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int orders = 10000;
  int runs = 3;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--open-orders") {
      gOpenOrders = true;
    } else if (arg == "--runs" && a + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++a]));
    } else {
      orders = std::max(1, std::atoi(argv[a]));
    }
  }
  double program = 0, floor = 0;
  int printed = 0;
  std::printf("invoice printing: %d %s of %d lines to a disk file, best of %d run%s\n", orders,
              gOpenOrders ? "open orders" : "quotes", kLinesPerOrder, runs, runs == 1 ? "" : "s");
  for (int run = 0; run < runs; ++run) {
    int count = 0;
    const double p = PrintThroughTheProgram(orders, count);
    const double f = WriteTheFloor(orders);
    std::printf("  run %d: program %.3f s, floor %.3f s\n", run + 1, p, f);
    if (run == 0 || p < program) program = p;
    if (run == 0 || f < floor) floor = f;
    if (run == 0 || count < printed) printed = count;
  }
  std::printf("  program  %8.3f s  %8.1f invoices/s  (%d orders marked printed)\n", program,
              orders / program, printed);
  std::printf("  floor    %8.3f s  %8.1f invoices/s  (the same writes through the engine)\n", floor,
              orders / floor);
  std::printf("  ratio    %8.2f  (target: at most 3)\n", program / floor);
  return printed == orders ? 0 : 1;
}
