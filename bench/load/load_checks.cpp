#include "load/load_checks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "frame/record_layout.h"
#include "load/clerk.h"
#include "load/record_files.h"
#include "open_orders_check.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/all_files.h"
#include "records/entry_files.h"
#include "records/inventory.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "records/tax_records.h"

namespace so::bench::load {
namespace {

namespace fs = std::filesystem;
using records::OpenItem;
using records::OrderHeader;
using records::OrderLine;

// Quantities and amounts agree within half a cent.
constexpr double kTolerance = 0.005;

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
  int backOrders = 0;  // the back-order number: how often posting left a back order
  std::vector<LineState> lines;
  bool operator==(const OrderState&) const = default;

  std::string Describe() const {
    std::ostringstream out;
    out << "customer " << customer << ", buyer " << buyer << ", select '" << select << "', labels "
        << labels << ", ship date " << shipDate << ", invoice date " << invoiceDate << ", invoice "
        << invoiceNumber << ", status '" << status << "', back order " << backOrders << ", lines";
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
  std::size_t log = 0;  // where it stands: the log's place among the logs, and its line
  int line = 0;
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
        before.select != SeenSelect(write.Value("saw-select")) ||
        before.status != write.Value("saw-status") || before.lines.empty()) {
      return std::nullopt;
    }
    after.buyer = write.Value("buyer");
    after.shipDate = "_";  // order entry blanks it; the invoice block it keeps
    const double quantity = Quantity(write.Value("line1"));
    after.lines[0].ordered = after.lines[0].remaining = quantity;
    // Saved by order entry, an order that is not selected ships what remains; a selected one
    // keeps the quantities its selection ships.
    if (after.select != 'S') {
      for (LineState& line : after.lines) line.shipped = line.remaining;
    }
    // A printed invoice no longer bills the order: it is to be printed again.
    if (after.status[1] == 'p') after.status[1] = 'P';
    return after;
  }
  if (write.kind == "print") {
    // Invoice printing takes the orders and back orders selected and not printed yet, or
    // printed before and taken back.
    if (before.select != 'S' || (before.status[0] != 'N' && before.status[0] != 'B') ||
        (before.status[1] != 'N' && before.status[1] != 'P')) {
      return std::nullopt;
    }
    after.status[1] = 'p';
    after.invoiceNumber = write.Value("invoice");
    return after;
  }
  if (write.kind == "post") {
    // Posting takes the order that waits for the posting of this invoice, and leaves it shipped
    // or a back order: each line that shipped keeps what remains (never below 0), its shipped
    // quantity refilled with that (the fill-shipped option); a line that shipped nothing stays
    // as it is. The selection and invoice block goes back to a new order's.
    if (before.select != 'S' || before.status.size() != 2 || before.status[1] != 'p' ||
        before.invoiceNumber != write.Value("invoice")) {
      return std::nullopt;
    }
    bool fullyShipped = true;
    for (LineState& line : after.lines) {
      if (line.remaining - line.shipped > kTolerance) fullyShipped = false;
      if (std::fabs(line.shipped) < kTolerance) continue;
      const double left = line.remaining - line.shipped;
      line.remaining = line.shipped = left > kTolerance ? left : 0;
    }
    after.select = ' ';
    after.status = fullyShipped ? "S " : "BN";
    if (!fullyShipped) ++after.backOrders;
    after.labels = 1;
    after.shipDate = after.invoiceDate = after.invoiceNumber = "_";
    return after;
  }
  if (write.kind == "select" || write.kind == "unselect") {
    // Selection shows the label count of a selected order only (an order not selected shows
    // the default 1), the ship date of every order, and the lines (the clerk notes what the
    // first one has open before it selects).
    const bool select = write.kind == "select";
    if ((before.select == 'S') == select || before.status != write.Value("saw-status") ||
        before.shipDate != write.Value("saw-ship") ||
        (select && (before.lines.empty() ||
                    before.lines.front().remaining != Quantity(write.Value("saw-remaining1")))) ||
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
      // An invoice printed and not posted is taken back: the order is to be printed again.
      if (after.status[1] == 'p') after.status[1] = 'P';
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

  // After a From that found one: the places of the writes in the order found.
  const std::vector<std::size_t>& Path() const { return path_; }

  bool From(const OrderState& state, std::size_t left) {
    if (left == 0) return state == onFile_;
    const std::string point = Point(state);
    if (deadEnds_.contains(point) || --budget_ < 0) return false;
    for (std::size_t n = 0; n < writes_.size(); ++n) {
      if (used_[n]) continue;
      std::optional<OrderState> next = Apply(state, writes_[n]);
      if (!next) continue;
      used_[n] = true;
      path_.push_back(n);
      if (From(*next, left - 1)) return true;
      path_.pop_back();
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
  std::vector<std::size_t> path_;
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
  const std::string backOrders = Field(header, OrderHeader::kBackOrderNumber);
  state.backOrders = backOrders.empty() ? 0 : std::stoi(backOrders);
  for (const std::string& line : lines) {
    state.lines.push_back({Field(line, OrderLine::kItemKey),
                           Quantity(Field(line, OrderLine::kQtyOrdered)),
                           Quantity(Field(line, OrderLine::kQtyRemaining)),
                           Quantity(Field(line, OrderLine::kQtyShipped))});
  }
  return state;
}

}  // namespace

OrderChecks CheckOrders(const fs::path& companyDirectory, const std::vector<fs::path>& logs) {
  Invariant whole{"every order saved is on file whole (its header and all its lines)", {}};
  Invariant noneLost{"no update lost (the stations' logs replayed give the files)", {}};
  Invariant numbers{
      "every invoice printed with a number of its own and posted at most once, after its print; "
      "the next order and invoice numbers lie past all those given",
      {}};
  OrderChecks checks;

  // The clerks' logs, by order.
  std::map<std::string, std::vector<Write>> writes;
  for (std::size_t n = 0; n < logs.size(); ++n) {
    const fs::path& log = logs[n];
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
      write->log = n;
      write->line = lineNumber;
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

  // The numbers given: each invoice number to one order, posted at most once and only after it
  // was printed (an order is printed again only as the back order that posting made of it, or
  // once its printed invoice was taken back: by an unselect, which gives it a new number, or by
  // a change, which keeps the number), and the counters of "R9" beyond them.
  std::map<std::string, std::string> invoices;  // invoice number -> order
  std::string lastOrder, lastInvoice;
  for (const auto& [number, orderWrites] : writes) {
    lastOrder = std::max(lastOrder, number);
    int prints = 0;
    int posts = 0;
    int takenBack = 0;  // printed invoices taken back
    // Each invoice's print and how often it was posted.
    std::map<std::string, std::pair<const Write*, int>> postsOf;
    for (const Write& write : orderWrites) {
      const std::string invoice = write.Value("invoice");
      if (write.kind == "post") {
        ++posts;
        ++postsOf[invoice].second;
        continue;
      }
      // An unselect or a change takes back the invoice printed for the order.
      if ((write.kind == "unselect" || write.kind == "change") &&
          write.Value("saw-status").ends_with('p')) {
        ++takenBack;
      }
      if (write.kind != "print") continue;
      ++prints;
      postsOf[invoice].first = &write;
      lastInvoice = std::max(lastInvoice, invoice);
      // Printed again after a change, an invoice keeps its number.
      if (!invoices.emplace(invoice, number).second && invoices[invoice] != number) {
        numbers.faults.push_back("invoice " + invoice + " printed for orders " + invoices[invoice] +
                                 " and " + number);
      }
    }
    if (prints > posts + takenBack + 1) {
      numbers.faults.push_back("order " + number + " printed " + std::to_string(prints) +
                               " times, posted " + std::to_string(posts) + ", taken back " +
                               std::to_string(takenBack));
    }
    for (const auto& [invoice, found] : postsOf) {
      const auto& [print, count] = found;
      if (print == nullptr) {
        numbers.faults.push_back("invoice " + invoice + " of order " + number +
                                 " posted but never printed");
      } else if (count > 1) {
        numbers.faults.push_back("invoice " + invoice + " of order " + number + " posted " +
                                 std::to_string(count) + " times");
      } else if (count == 0) {
        checks.printedNotPosted.insert(invoice);
      }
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

  // The invoices posted, each with the log line that tells of it.
  std::vector<std::pair<std::pair<std::size_t, int>, PostedInvoice>> posted;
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

    Replayer replayer(changes, onFile);
    const bool replayed = replayer.From(added, changes.size());
    if (!replayed) {
      noneLost.faults.push_back("order " + number + " on file: " + onFile.Describe() +
                                "\n  no order of its units gives it:" + history);
    }
    // What each posting of the order shipped: the lines as the replay had them before it.
    const std::string location = Field(header->second, OrderHeader::kLocation);
    std::map<std::size_t, PostedInvoice> postings;  // by the place of the post among `changes`
    for (std::size_t n = 0; n < changes.size(); ++n) {
      if (changes[n].kind != "post") continue;
      postings[n] = {number, changes[n].Value("invoice"), location, false, {}};
    }
    if (replayed) {
      OrderState state = added;
      for (const std::size_t n : replayer.Path()) {
        if (changes[n].kind == "post") {
          PostedInvoice& invoice = postings[n];
          invoice.replayed = true;
          for (const LineState& line : state.lines) {
            if (line.item.empty() || std::fabs(line.shipped) < kTolerance) continue;
            invoice.lines.push_back({line.item, line.shipped, line.remaining - line.shipped});
          }
        }
        state = *Apply(state, changes[n]);
      }
    }
    for (auto& [n, invoice] : postings) {
      posted.push_back({{changes[n].log, changes[n].line}, std::move(invoice)});
    }
  }
  // In the order the billing clerk posted them.
  std::sort(posted.begin(), posted.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [place, invoice] : posted) checks.posted.push_back(std::move(invoice));
  checks.invariants = {whole, noneLost, numbers};
  return checks;
}

Invariant CheckHandOver(const fs::path& signOnDirectory, const fs::path& companyDirectory) {
  Invariant invariant{
      "every order printed and not posted is handed to posting once, with its invoice number; "
      "every entry posting marked posted is an invoice posted, every other one is not",
      {}};
  // The orders whose invoice is printed and not posted, and the invoices posted.
  std::map<std::string, std::string> printed;  // order -> invoice number
  for (const std::string& header :
       ReadRecords(companyDirectory / "SOHDR", static_cast<std::size_t>(OrderHeader::kLength))) {
    if (header[OrderHeader::kPrintStatus.position - 1] == records::kPrintInvoicePrinted) {
      printed[Field(header, OrderHeader::kOrderNumber)] =
          Field(header, OrderHeader::kInvoiceNumber);
    }
  }
  std::set<std::string> openItems;
  for (const std::string& item :
       ReadRecords(companyDirectory / "ARTRAN", static_cast<std::size_t>(OpenItem::kLength))) {
    openItems.insert(Field(item, OpenItem::kDocument));
  }
  std::vector<fs::path> handOvers;
  for (const auto& entry : fs::directory_iterator(signOnDirectory)) {
    const fs::path file = entry.path() / std::string(records::kPostingFileName);
    if (entry.is_directory() && fs::exists(file)) handOvers.push_back(file);
  }
  if (handOvers.size() != 1) {
    if (!printed.empty() || handOvers.size() > 1) {
      invariant.faults.push_back(std::to_string(handOvers.size()) +
                                 " stations left a hand-over file");
    }
    return invariant;
  }
  std::set<std::string> listed;
  for (const records::InvoicePostingEntry& entry : ReadHandOver(handOvers.front())) {
    const std::string order = text::Trim(entry.orderNumber);
    const std::string invoice = text::Trim(entry.invoiceNumber);
    if (!listed.insert(order).second)
      invariant.faults.push_back("order " + order + " is listed twice");
    auto waiting = printed.find(order);
    if (entry.entryFlag == "P") {
      if (!openItems.contains(invoice)) {
        invariant.faults.push_back("invoice " + invoice + " of order " + order +
                                   " is marked posted, but has no open item");
      }
      if (waiting != printed.end() && waiting->second == invoice) {
        invariant.faults.push_back("invoice " + invoice + " of order " + order +
                                   " is marked posted, but the order still waits for it");
      }
    } else if (waiting != printed.end() && waiting->second != invoice) {
      invariant.faults.push_back("order " + order + " holds invoice " + waiting->second +
                                 " but is listed with " + invoice);
    } else if (waiting == printed.end() && openItems.contains(invoice)) {
      // Not posted, the order no longer waiting for it: the invoice was taken back.
      invariant.faults.push_back("invoice " + invoice + " of order " + order +
                                 " is not marked posted, but has an open item");
    }
  }
  for (const auto& [order, invoice] : printed) {
    if (!listed.contains(order)) {
      invariant.faults.push_back("order " + order + " (invoice " + invoice +
                                 ") is printed but not listed for posting");
    }
  }
  return invariant;
}

// ----- Posting.

namespace {

double Cents(double amount) {
  return std::round(amount * 100) / 100;
}

// How many of a file's records carry each key (the field `key`).
std::map<std::string, int> CountByKey(const fs::path& path, std::size_t length,
                                      const frame::FieldSpec& key) {
  std::map<std::string, int> counts;
  for (const std::string& record : ReadRecords(path, length)) ++counts[Field(record, key)];
  return counts;
}

struct Quantities {
  double onHand = 0;
  double committed = 0;
};

std::map<std::string, Quantities> ItemLocations(const fs::path& directory) {
  using records::ItemLocation;
  std::map<std::string, Quantities> locations;
  for (const std::string& record :
       ReadRecords(directory / "IVLOC", static_cast<std::size_t>(ItemLocation::kLength))) {
    locations[Field(record, ItemLocation::kItemKey) + " at " +
              Field(record, ItemLocation::kLocation)] = {
        frame::GetNumber(record, ItemLocation::kOnHandQty),
        frame::GetNumber(record, ItemLocation::kCommittedQty)};
  }
  return locations;
}

// Each customer's aging buckets, added up.
std::map<std::string, double> BucketSums(const fs::path& directory) {
  using records::CustomerBalance;
  std::map<std::string, double> sums;
  for (const std::string& record :
       ReadRecords(directory / "ARCUSTH", static_cast<std::size_t>(CustomerBalance::kLength))) {
    double& sum = sums[Field(record, CustomerBalance::kCustomerKey)];
    for (const frame::FieldSpec* bucket :
         {&CustomerBalance::kBalance1, &CustomerBalance::kBalance2, &CustomerBalance::kBalance3,
          &CustomerBalance::kBalance4}) {
      sum += frame::GetNumber(record, *bucket);
    }
  }
  return sums;
}

// The distributions of each invoice in `directory`'s ARDIST, added up by type.
std::map<std::string, std::map<std::string, double>> Distributed(const fs::path& directory) {
  using records::Distribution;
  std::map<std::string, std::map<std::string, double>> sums;
  for (const std::string& record :
       ReadRecords(directory / "ARDIST", static_cast<std::size_t>(Distribution::kLength))) {
    sums[Field(record, Distribution::kInvoiceNumber)][Field(record, Distribution::kType)] +=
        frame::GetNumber(record, Distribution::kAmount);
  }
  return sums;
}

// The taxes the tax codes of `directory`'s ARTAX accumulated, added up over the levels that
// charge tax (a level without a rate accumulates the amounts it would tax).
double TaxAccumulated(const fs::path& directory) {
  using records::SalesTax;
  using records::TaxLevel;
  double sum = 0;
  for (const std::string& record :
       ReadRecords(directory / "ARTAX", static_cast<std::size_t>(SalesTax::kLength))) {
    for (int k = 1; k <= SalesTax::kLevels; ++k) {
      if (Field(record, TaxLevel::At(k, TaxLevel::kCode)).empty() ||
          std::fabs(frame::GetNumber(record, TaxLevel::At(k, TaxLevel::kRate))) < kTolerance) {
        continue;
      }
      sum += frame::GetNumber(record, TaxLevel::At(k, TaxLevel::kAccumulated));
    }
  }
  return sum;
}

// The invoices posted, by number, with their orders.
using PostedOrders = std::map<std::string, std::string>;

double Value(const std::map<std::string, double>& sums, const std::string& key) {
  auto found = sums.find(key);
  return found == sums.end() ? 0.0 : found->second;
}

// One open item and one invoice history record more than at the start for each invoice posted,
// the open item of its order; none for any other invoice.
Invariant PostedOnce(const fs::path& companyDirectory, const fs::path& startDirectory,
                     const OrderChecks& orders, const PostedOrders& posted) {
  using records::InvoiceHistory;
  Invariant once{
      "no invoice posted twice: one open item (ARTRAN) and one invoice history record each "
      "invoice posted, none for an invoice not posted",
      {}};
  auto added = [&](const char* file, std::size_t length, const frame::FieldSpec& key) {
    std::map<std::string, int> counts = CountByKey(companyDirectory / file, length, key);
    for (const auto& [number, count] : CountByKey(startDirectory / file, length, key)) {
      counts[number] -= count;
    }
    return counts;
  };
  const std::pair<const char*, std::map<std::string, int>> files[] = {
      {"ARTRAN", added("ARTRAN", static_cast<std::size_t>(OpenItem::kLength), OpenItem::kDocument)},
      {"ARINVHST", added("ARINVHST", static_cast<std::size_t>(InvoiceHistory::kLength),
                         InvoiceHistory::kInvoiceNumber)}};
  for (const auto& [file, counts] : files) {
    for (const auto& [invoice, order] : posted) {
      auto found = counts.find(invoice);
      const int n = found == counts.end() ? 0 : found->second;
      if (n != 1) {
        once.faults.push_back("invoice " + invoice + " of order " + order +
                              " posted: " + std::to_string(n) + " new records in " + file);
      }
    }
    for (const auto& [invoice, n] : counts) {
      if (n != 0 && !posted.contains(invoice)) {
        once.faults.push_back(
            std::string(file) + ": " + std::to_string(n) + " new records for invoice " + invoice +
            (orders.printedNotPosted.contains(invoice) ? ", printed but not posted"
                                                       : ", never posted"));
      }
    }
  }
  for (const std::string& item :
       ReadRecords(companyDirectory / "ARTRAN", static_cast<std::size_t>(OpenItem::kLength))) {
    const std::string invoice = Field(item, OpenItem::kDocument);
    auto order = posted.find(invoice);
    if (order != posted.end() && Field(item, OpenItem::kOrderNumber) != order->second) {
      once.faults.push_back("the open item of invoice " + invoice + " is of order " +
                            Field(item, OpenItem::kOrderNumber) + ", the invoice of order " +
                            order->second);
    }
  }
  return once;
}

// Receivables: each customer's aging buckets grew by its new open items; each invoice's
// distributions (revenue and freight credits, tax credits, the discount a debit) and its total
// add up to nothing. Tax: the tax distributions of each invoice credit the tax its open item
// holds, and the tax codes accumulated the taxes of all the invoices posted.
std::vector<Invariant> ReceivablesAndTax(const fs::path& companyDirectory,
                                         const fs::path& startDirectory, const OrderChecks& orders,
                                         const PostedOrders& posted) {
  Invariant receivables{
      "receivables agree with the invoices posted: each customer's aging buckets grew by its new "
      "open items, each invoice's distributions balance to its total",
      {}};
  Invariant taxed{
      "tax posted is tax billed: each invoice's tax distributions credit its tax, and the tax "
      "codes accumulated the taxes of the invoices posted",
      {}};
  std::map<std::string, double> growth;  // by customer
  std::map<std::string, double> totals;  // by invoice posted
  std::map<std::string, double> taxes;   // the same
  for (const std::string& item :
       ReadRecords(companyDirectory / "ARTRAN", static_cast<std::size_t>(OpenItem::kLength))) {
    const std::string invoice = Field(item, OpenItem::kDocument);
    if (!posted.contains(invoice)) continue;
    const double total = frame::GetNumber(item, OpenItem::kInvoiceTotal);
    growth[Field(item, OpenItem::kCustomerKey)] += total;
    totals[invoice] = total;
    taxes[invoice] = frame::GetNumber(item, OpenItem::kTax);
  }
  const std::map<std::string, double> before = BucketSums(startDirectory);
  const std::map<std::string, double> after = BucketSums(companyDirectory);
  std::set<std::string> customers;
  for (const std::map<std::string, double>* sums : {&before, &after, &std::as_const(growth)}) {
    for (const auto& [customer, sum] : *sums) customers.insert(customer);
  }
  for (const std::string& customer : customers) {
    const double grew = Value(after, customer) - Value(before, customer);
    if (std::fabs(grew - Value(growth, customer)) >= kTolerance) {
      receivables.faults.push_back("customer " + customer + ": the buckets grew by " +
                                   std::to_string(grew) + ", its new open items total " +
                                   std::to_string(Value(growth, customer)));
    }
  }
  // The distributions posting added, by invoice: those at the end less those at the start.
  std::map<std::string, std::map<std::string, double>> distributed = Distributed(companyDirectory);
  for (const auto& [invoice, types] : Distributed(startDirectory)) {
    for (const auto& [type, sum] : types) distributed[invoice][type] -= sum;
  }
  auto distributedSum = [&](const std::string& invoice, bool taxOnly) {
    double sum = 0;
    for (const auto& [type, amount] : distributed[invoice]) {
      if (!taxOnly || type == "T") sum += amount;
    }
    return Cents(sum);
  };
  for (const auto& [invoice, total] : totals) {
    const double sum = distributedSum(invoice, false);
    if (std::fabs(total + sum) >= kTolerance) {
      receivables.faults.push_back("invoice " + invoice + " of " + std::to_string(total) +
                                   ": its distributions add up to " + std::to_string(sum));
    }
  }
  for (const std::string& invoice : orders.printedNotPosted) {
    if (std::fabs(distributedSum(invoice, false)) >= kTolerance) {
      receivables.faults.push_back("invoice " + invoice + " is not posted, but distributed");
    }
  }

  double taxPosted = 0;
  for (const auto& [invoice, tax] : taxes) {
    taxPosted += tax;
    const double sum = distributedSum(invoice, true);
    if (std::fabs(tax + sum) >= kTolerance) {
      taxed.faults.push_back("invoice " + invoice + " with tax " + std::to_string(tax) +
                             ": its tax distributions add up to " + std::to_string(sum));
    }
  }
  const double accumulated = TaxAccumulated(companyDirectory) - TaxAccumulated(startDirectory);
  if (std::fabs(accumulated - taxPosted) >= kTolerance) {
    taxed.faults.push_back("the tax codes accumulated " + std::to_string(accumulated) +
                           " of tax, the invoices posted hold " + std::to_string(taxPosted));
  }
  return {receivables, taxed};
}

// Inventory: the start's quantities, relieved invoice by invoice in the order posted, against
// the item locations on file.
Invariant InventoryRelieved(const fs::path& companyDirectory, const fs::path& startDirectory,
                            const OrderChecks& orders) {
  using records::KitComponent;
  Invariant inventory{
      "inventory agrees with the invoices posted: on hand fell by the quantities shipped (kits "
      "by their components), committed by posting's relief",
      {}};
  std::map<std::string, std::vector<std::pair<std::string, double>>> kits;
  for (const std::string& record :
       ReadRecords(companyDirectory / "IVBOM", static_cast<std::size_t>(KitComponent::kLength))) {
    kits[Field(record, KitComponent::kKitItem)].emplace_back(
        Field(record, KitComponent::kComponentItem),
        frame::GetNumber(record, KitComponent::kQuantityPerKit));
  }
  std::map<std::string, Quantities> expected = ItemLocations(startDirectory);
  auto relieve = [&](const std::string& item, const std::string& location, double perKit,
                     const PostedLine& line) {
    auto at = expected.find(item + " at " + location);
    if (at == expected.end()) return;  // not kept at the location: nothing to relieve
    at->second.onHand = Cents(at->second.onHand - perKit * line.shipped);
    // Shipped more than remained: the over-shipment was never committed.
    const double relief = perKit * line.shipped +
                          (line.remainingAfter < -kTolerance ? perKit * line.remainingAfter : 0);
    const double left = at->second.committed - relief;
    at->second.committed = left < kTolerance ? 0 : Cents(left);
  };
  for (const PostedInvoice& invoice : orders.posted) {
    if (!invoice.replayed) {
      inventory.faults.push_back("invoice " + invoice.invoice + ": the units of order " +
                                 invoice.order + " do not replay, its shipments are not known");
      continue;
    }
    for (const PostedLine& line : invoice.lines) {
      auto kit = kits.find(line.item);
      if (kit == kits.end()) {
        relieve(line.item, invoice.location, 1, line);
        continue;
      }
      for (const auto& [component, perKit] : kit->second) {
        relieve(component, invoice.location, perKit, line);
      }
    }
  }
  const std::map<std::string, Quantities> onFile = ItemLocations(companyDirectory);
  for (const auto& [place, want] : expected) {
    if (!onFile.contains(place)) inventory.faults.push_back(place + " is no longer on file");
  }
  for (const auto& [place, quantities] : onFile) {
    auto found = expected.find(place);
    const Quantities want = found == expected.end() ? Quantities{} : found->second;
    if (std::fabs(quantities.onHand - want.onHand) >= kTolerance ||
        std::fabs(quantities.committed - want.committed) >= kTolerance) {
      inventory.faults.push_back(place + ": on hand " + std::to_string(quantities.onHand) +
                                 ", committed " + std::to_string(quantities.committed) +
                                 "; the invoices posted give " + std::to_string(want.onHand) +
                                 " and " + std::to_string(want.committed));
    }
  }
  return inventory;
}

}  // namespace

void KeepStartFiles(const fs::path& companyDirectory, const fs::path& startDirectory) {
  // The record manager keeps a directory's files together: the copy is the directory's.
  fs::copy(companyDirectory, startDirectory, fs::copy_options::recursive);
}

std::vector<Invariant> CheckPosting(const fs::path& companyDirectory,
                                    const fs::path& startDirectory, const OrderChecks& orders) {
  PostedOrders posted;
  for (const PostedInvoice& invoice : orders.posted) posted[invoice.invoice] = invoice.order;
  std::vector<Invariant> invariants = {
      PostedOnce(companyDirectory, startDirectory, orders, posted)};
  for (Invariant& invariant : ReceivablesAndTax(companyDirectory, startDirectory, orders, posted)) {
    invariants.push_back(std::move(invariant));
  }
  invariants.push_back(InventoryRelieved(companyDirectory, startDirectory, orders));
  return invariants;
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
