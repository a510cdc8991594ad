#include "load/load_checks.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "frame/record_layout.h"
#include "invoicing/posting_file.h"
#include "open_orders_check.h"
#include "platform/recman/recman.h"
#include "records/all_files.h"
#include "records/entry_files.h"
#include "records/order_records.h"

namespace so::bench::load {
namespace {

namespace fs = std::filesystem;
using records::OrderHeader;
using records::OrderLine;

// ----- The files.

struct OpenFile {
  OpenFile(recman::Engine& shared, const fs::path& path) : engine(shared) {
    std::string name = path.string();
    name.push_back('\0');
    std::string owner;
    opened = engine.Request(recman::kOpen, name, recman::kOpenNormal, owner, pos) == 0;
  }
  ~OpenFile() {
    std::string none;
    if (opened) engine.Request(recman::kClose, none, 0, none, pos);
  }
  recman::Engine& engine;
  recman::PositionBlock pos;
  bool opened = false;
};

std::vector<std::string> ReadRecords(const fs::path& path, std::size_t length) {
  recman::Engine engine;
  OpenFile file(engine, path);
  std::vector<std::string> records;
  if (!file.opened) return records;
  std::string key(255, ' ');
  std::string data(4096, ' ');
  for (int status = engine.Request(recman::kGetFirst, key, 0, data, file.pos); status == 0;
       status = engine.Request(recman::kGetNext, key, 0, data, file.pos)) {
    records.push_back(data.substr(0, length));
  }
  return records;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string Field(const std::string& record, const frame::FieldSpec& field) {
  return Trimmed(frame::GetText(record, field));
}

double Quantity(const std::string& text) {
  return text.empty() ? 0 : std::stod(text);
}

// ----- The orders as the replay models them.

struct LineState {
  std::string item;
  double ordered = 0, remaining = 0, shipped = 0;
  bool operator==(const LineState&) const = default;
};

struct OrderState {
  std::string customer;
  std::string buyer;
  char select = ' ';
  int labels = 1;
  std::string shipDate = "_";     // MMDDYY, "_" when blank
  std::string invoiceDate = "_";  // the same
  std::string invoiceNumber = "_";
  std::string status = "NN";
  std::vector<LineState> lines;
  bool operator==(const OrderState&) const = default;

  std::string Describe() const {
    std::ostringstream out;
    out << "customer " << customer << ", buyer " << buyer << ", select '" << select << "', labels "
        << labels << ", ship date " << shipDate << ", invoice date " << invoiceDate << ", invoice "
        << invoiceNumber << ", status " << status << ", lines";
    for (const LineState& line : lines) {
      out << " " << line.item << " " << line.ordered << "/" << line.remaining << "/"
          << line.shipped;
    }
    return out.str();
  }
};

// One line of a clerk's log: "KIND ORDER name=value ...".
struct Write {
  std::string text;  // the line, with its log
  std::string kind;
  std::string order;
  std::map<std::string, std::string> values;
  std::string Value(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? "" : found->second;
  }
};

std::optional<Write> ParseWrite(const std::string& line, const std::string& origin) {
  std::istringstream words(line);
  Write write;
  write.text = origin + ": " + line;
  if (!(words >> write.kind >> write.order)) return std::nullopt;
  for (std::string word; words >> word;) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) return std::nullopt;
    write.values[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return write;
}

// The lines of an "add" as its clerk saw them on the line screen: "ITEM:QUANTITY,...", "_"
// for a line without an item (an item's second description); each ordered, remaining and
// shipped (the fill-shipped option of the demo company is on).
std::vector<LineState> AddedLines(const std::string& text) {
  std::vector<LineState> lines;
  std::istringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    const std::size_t colon = item.find(':');
    const std::string key = item.substr(0, colon);
    const double quantity = std::stod(item.substr(colon + 1));
    lines.push_back({key == "_" ? "" : key, quantity, quantity, quantity});
  }
  return lines;
}

char SeenSelect(const std::string& text) {
  return text == "_" || text.empty() ? ' ' : text[0];
}

// The order after a unit, when the order before it is what the clerk saw; nothing when it is
// not (the unit cannot have been stored on that order).
std::optional<OrderState> Apply(const OrderState& before, const Write& write) {
  OrderState after = before;
  if (write.kind == "change") {
    if (before.buyer != write.Value("saw-buyer") ||
        before.select != SeenSelect(write.Value("saw-select")) || before.select == 'S' ||
        before.lines.empty()) {
      return std::nullopt;
    }
    after.buyer = write.Value("buyer");
    after.shipDate = "_";  // order entry blanks it; the invoice block it keeps
    const double quantity = Quantity(write.Value("line1"));
    after.lines[0].ordered = after.lines[0].remaining = quantity;
    // Saved by order entry, an order that is not selected ships what remains.
    for (LineState& line : after.lines) line.shipped = line.remaining;
    return after;
  }
  if (write.kind == "print") {
    // Invoice printing takes the orders selected and not printed yet.
    if (before.select != 'S' || before.status != "NN") return std::nullopt;
    after.status = "Np";
    after.invoiceNumber = write.Value("invoice");
    return after;
  }
  if (write.kind == "select" || write.kind == "unselect") {
    // Selection shows the label count of a selected order only (an order not selected shows
    // the default 1), and the ship date of every order.
    const bool select = write.kind == "select";
    if ((before.select == 'S') == select || before.shipDate != write.Value("saw-ship") ||
        (!select && std::to_string(before.labels) != write.Value("saw-labels"))) {
      return std::nullopt;
    }
    after.select = select ? 'S' : 'U';
    if (select) {
      after.labels = std::stoi(write.Value("labels"));
      after.shipDate = after.invoiceDate = write.Value("ship");
      // Loaded for selection, an order not selected ships what remains (the fill-shipped
      // option); the clerk may have typed less for the first line.
      for (LineState& line : after.lines) line.shipped = line.remaining;
      const std::string shipped = write.Value("ship1");
      if (shipped != "-" && !after.lines.empty()) after.lines[0].shipped = Quantity(shipped);
    } else {
      after.invoiceDate = after.invoiceNumber = "_";
    }
    return after;
  }
  return std::nullopt;
}

// Finds an order of the writes in which each applies to the order before it and the last
// leaves `onFile`. What each clerk saw nearly always leaves one write to go on with; where it
// leaves several (selections of different eras that saw a blank ship date), the search
// tries each, and remembers the points it found leading nowhere.
class Replayer {
 public:
  Replayer(const std::vector<Write>& writes, const OrderState& onFile)
      : writes_(writes), onFile_(onFile), used_(writes.size(), false) {}

  bool From(const OrderState& state, std::size_t left) {
    if (left == 0) return state == onFile_;
    const std::string point = Point(state);
    if (deadEnds_.contains(point) || --budget_ < 0) return false;
    for (std::size_t n = 0; n < writes_.size(); ++n) {
      if (used_[n]) continue;
      std::optional<OrderState> next = Apply(state, writes_[n]);
      if (!next) continue;
      used_[n] = true;
      if (From(*next, left - 1)) return true;
      used_[n] = false;
    }
    deadEnds_.insert(point);
    return false;
  }

 private:
  std::string Point(const OrderState& state) const {
    std::string point = state.Describe() + "|";
    for (bool used : used_) point.push_back(used ? '1' : '0');
    return point;
  }

  const std::vector<Write>& writes_;
  const OrderState& onFile_;
  std::vector<bool> used_;
  std::set<std::string> deadEnds_;
  long budget_ = 2'000'000;
};

OrderState StateOnFile(const std::string& header, const std::vector<std::string>& lines) {
  OrderState state;
  state.customer = Field(header, OrderHeader::kCustomerKey);
  state.buyer = Field(header, OrderHeader::kBuyer);
  state.select = frame::GetText(header, OrderHeader::kSelectFlag)[0];
  state.labels = static_cast<int>(frame::GetNumber(header, OrderHeader::kLabelCount));
  const std::string shipDate = Field(header, OrderHeader::kShipDate);
  const std::string invoiceDate = Field(header, OrderHeader::kInvoiceDate);
  state.shipDate = shipDate.empty() ? "_" : shipDate;
  state.invoiceDate = invoiceDate.empty() ? "_" : invoiceDate;
  const std::string invoiceNumber = Field(header, OrderHeader::kInvoiceNumber);
  state.invoiceNumber = invoiceNumber.empty() ? "_" : invoiceNumber;
  state.status = frame::GetText(header, OrderHeader::kOrderStatus) +
                 frame::GetText(header, OrderHeader::kPrintStatus);
  for (const std::string& line : lines) {
    state.lines.push_back({Field(line, OrderLine::kItemKey),
                           Quantity(Field(line, OrderLine::kQtyOrdered)),
                           Quantity(Field(line, OrderLine::kQtyRemaining)),
                           Quantity(Field(line, OrderLine::kQtyShipped))});
  }
  return state;
}

}  // namespace

std::vector<Invariant> CheckOrders(const fs::path& companyDirectory,
                                   const std::vector<fs::path>& logs) {
  Invariant whole{"every order saved is on file whole (its header and all its lines)", {}};
  Invariant noneLost{"no update lost (the stations' logs replayed give the files)", {}};
  Invariant numbers{
      "every invoice printed once with a number of its own; the next order and invoice numbers "
      "lie past all those given",
      {}};

  // The clerks' logs, by order.
  std::map<std::string, std::vector<Write>> writes;
  for (const fs::path& log : logs) {
    std::ifstream in(log);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      const std::string origin = log.filename().string() + ":" + std::to_string(lineNumber);
      std::optional<Write> write = ParseWrite(line, origin);
      if (!write) {
        noneLost.faults.push_back(origin + ": not a log line: " + line);
        continue;
      }
      writes[write->order].push_back(std::move(*write));
    }
  }

  // The files, by order.
  std::map<std::string, std::string> headers;
  for (std::string& header :
       ReadRecords(companyDirectory / "SOHDR", static_cast<std::size_t>(OrderHeader::kLength))) {
    headers[Field(header, OrderHeader::kOrderNumber)] = std::move(header);
  }
  std::map<std::string, std::vector<std::string>> lines;
  for (std::string& line :
       ReadRecords(companyDirectory / "SOLIN", static_cast<std::size_t>(OrderLine::kLength))) {
    lines[Field(line, OrderLine::kOrderNumber)].push_back(std::move(line));
  }

  for (const auto& [number, orderLines] : lines) {
    if (!headers.contains(number)) {
      whole.faults.push_back("order " + number + ": " + std::to_string(orderLines.size()) +
                             " lines on file without their header");
    }
  }
  for (const auto& [number, header] : headers) {
    if (!writes.contains(number)) {
      whole.faults.push_back("order " + number + " is on file, but no station stored it");
    }
  }

  // The numbers given: each invoice number to one printed invoice, each order printed once
  // (nothing posts it, so nothing makes it an order to invoice again), and the counters of
  // "R9" beyond them.
  std::map<std::string, std::string> invoices;  // invoice number -> order
  std::string lastOrder, lastInvoice;
  for (const auto& [number, orderWrites] : writes) {
    lastOrder = std::max(lastOrder, number);
    int prints = 0;
    for (const Write& write : orderWrites) {
      if (write.kind != "print") continue;
      ++prints;
      const std::string invoice = write.Value("invoice");
      lastInvoice = std::max(lastInvoice, invoice);
      if (!invoices.emplace(invoice, number).second) {
        numbers.faults.push_back("invoice " + invoice + " printed for orders " + invoices[invoice] +
                                 " and " + number);
      }
    }
    if (prints > 1) {
      numbers.faults.push_back("order " + number + " printed " + std::to_string(prints) + " times");
    }
  }
  for (const std::string& record : ReadRecords(companyDirectory / "ARONE", 255)) {
    if (record.compare(0, 2, records::NextNumbers::kKind) != 0) continue;
    const double nextOrder = frame::GetNumber(record, records::NextNumbers::kNextOrderNumber);
    const double nextInvoice = frame::GetNumber(record, records::NextNumbers::kNextInvoiceNumber);
    if (!lastOrder.empty() && nextOrder <= std::stod(lastOrder)) {
      numbers.faults.push_back("the next order number " + std::to_string(nextOrder) +
                               " is not past order " + lastOrder);
    }
    if (!lastInvoice.empty() && nextInvoice <= std::stod(lastInvoice)) {
      numbers.faults.push_back("the next invoice number " + std::to_string(nextInvoice) +
                               " is not past invoice " + lastInvoice);
    }
  }

  for (auto& [number, orderWrites] : writes) {
    // The order as it was added; every other unit changes it.
    std::vector<Write> adds;
    std::vector<Write> changes;
    for (Write& write : orderWrites) (write.kind == "add" ? adds : changes).push_back(write);
    std::string history;
    for (const Write& write : orderWrites) history += "\n    " + write.text;
    if (adds.size() != 1) {
      whole.faults.push_back("order " + number + " was added " + std::to_string(adds.size()) +
                             " times:" + history);
      continue;
    }
    const Write& add = adds.front();
    OrderState added;
    added.customer = add.Value("customer");
    added.buyer = add.Value("buyer");
    added.lines = AddedLines(add.Value("lines"));

    auto header = headers.find(number);
    if (header == headers.end()) {
      whole.faults.push_back("order " + number + " was stored but is not on file:" + history);
      continue;
    }
    const OrderState onFile = StateOnFile(header->second, lines[number]);
    // Whole: the lines it was stored with - the items of the add, each with a quantity some
    // unit stored.
    bool linesWhole = onFile.lines.size() == added.lines.size();
    for (std::size_t n = 0; linesWhole && n < added.lines.size(); ++n) {
      linesWhole = onFile.lines[n].item == added.lines[n].item;
      if (!linesWhole || n > 0) {
        linesWhole = linesWhole && onFile.lines[n].ordered == added.lines[n].ordered;
        continue;
      }
      bool stored = onFile.lines[0].ordered == added.lines[0].ordered;
      for (const Write& change : changes) {
        if (change.kind == "change" && Quantity(change.Value("line1")) == onFile.lines[0].ordered)
          stored = true;
      }
      linesWhole = stored;
    }
    if (!linesWhole) {
      whole.faults.push_back("order " + number + " on file: " + onFile.Describe() + history);
      continue;
    }

    if (!Replayer(changes, onFile).From(added, changes.size())) {
      noneLost.faults.push_back("order " + number + " on file: " + onFile.Describe() +
                                "\n  no order of its units gives it:" + history);
    }
  }
  return {whole, noneLost, numbers};
}

Invariant CheckHandOver(const fs::path& signOnDirectory, const fs::path& companyDirectory) {
  Invariant invariant{"every order printed is handed to posting once, with its invoice number", {}};
  // The orders whose invoice is printed and not posted.
  std::map<std::string, std::string> printed;  // order -> invoice number
  for (const std::string& header :
       ReadRecords(companyDirectory / "SOHDR", static_cast<std::size_t>(OrderHeader::kLength))) {
    if (header[OrderHeader::kPrintStatus.position - 1] == records::kPrintInvoicePrinted) {
      printed[Field(header, OrderHeader::kOrderNumber)] =
          Field(header, OrderHeader::kInvoiceNumber);
    }
  }
  std::vector<fs::path> handOvers;
  for (const auto& entry : fs::directory_iterator(signOnDirectory)) {
    const fs::path file = entry.path() / std::string(invoicing::kPostingFileName);
    if (entry.is_directory() && fs::exists(file)) handOvers.push_back(file);
  }
  if (handOvers.size() != 1) {
    if (!printed.empty() || handOvers.size() > 1) {
      invariant.faults.push_back(std::to_string(handOvers.size()) +
                                 " stations left a hand-over file");
    }
    return invariant;
  }
  std::ifstream in(handOvers.front(), std::ios::binary);
  const invoicing::PostingFile file(
      [&in](long recordNumber) {
        std::string record(invoicing::kPostingRecordLength, ' ');
        in.clear();
        in.seekg((recordNumber - 1) * invoicing::kPostingRecordLength);
        in.read(record.data(), invoicing::kPostingRecordLength);
        return record;
      },
      [](long, const std::string&) {});
  const int count = file.ReadControl().invoiceCount;
  std::map<std::string, std::string> listed;
  for (int n = 1; n <= count; ++n) {
    const invoicing::InvoicePostingEntry entry = file.ReadEntry(n);
    const std::string order = Trimmed(entry.orderNumber);
    if (!listed.emplace(order, Trimmed(entry.invoiceNumber)).second) {
      invariant.faults.push_back("order " + order + " is listed twice");
    }
  }
  for (const auto& [order, invoice] : printed) {
    auto found = listed.find(order);
    if (found == listed.end()) {
      invariant.faults.push_back("order " + order + " (invoice " + invoice +
                                 ") is printed but not listed for posting");
    } else if (found->second != invoice) {
      invariant.faults.push_back("order " + order + " holds invoice " + invoice +
                                 " but is listed with " + found->second);
    }
  }
  for (const auto& [order, invoice] : listed) {
    if (!printed.contains(order)) {
      invariant.faults.push_back("order " + order + " is listed for posting (invoice " + invoice +
                                 ") but not printed");
    }
  }
  return invariant;
}

Invariant CheckNoLockHeld(const fs::path& companyDirectory) {
  Invariant invariant{"no lock left (every record of the company can be locked)", {}};
  recman::Engine engine;
  for (const records::DataFileEntry& entry : records::AllDataFiles()) {
    if (entry.place != records::FilePlace::kCompany) continue;
    const fs::path path = companyDirectory / std::string(entry.spec->name);
    OpenFile file(engine, path);
    if (!file.opened) continue;  // a file the company does not hold
    std::string key(255, ' ');
    std::string data(4096, ' ');
    int status = engine.Request(recman::kGetFirst + recman::kNoWaitLock, key, 0, data, file.pos);
    for (long record = 1;; ++record) {
      if (status == recman::kRecordLocked) {
        invariant.faults.push_back(std::string(entry.spec->name) + ": record " +
                                   std::to_string(record) + " is locked");
        status = engine.Request(recman::kGetNext, key, 0, data, file.pos);
        continue;
      }
      if (status != 0) break;
      status = engine.Request(recman::kGetNext + recman::kNoWaitLock, key, 0, data, file.pos);
    }
    std::string none;
    engine.Request(recman::kUnlock, none, 0, none, file.pos);
  }
  return invariant;
}

Invariant CheckOpenOrderQuantities(const fs::path& companyDirectory) {
  return {"the kept open-order quantities agree with the orders on file",
          so::testing::OpenOrderMismatches(companyDirectory)};
}

}  // namespace so::bench::load
