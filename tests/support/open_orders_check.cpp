/*
 * Works out the open quantity of an item at a location in two ways, by walking the stored orders
 * and by reading the kept figure, and lists where the two differ. CompanyOrderFiles holds the
 * files open and does both lookups; OpenOrderMismatches gathers the pairs to ask about through a
 * second engine of its own. A walk's place in a file lives in its position block, so a get-next
 * depends on the last read made with the same block. Writing orders empties the kept file, after
 * which the kept figure is absent rather than zero.
 */
#include "open_orders_check.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "frame/codec.h"
#include "frame/data_file.h"
#include "frame/record_layout.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/open_orders.h"
#include "records/order_records.h"

namespace so::testing {
namespace {

using records::OpenOrderQuantity;
using records::OrderHeader;
using records::OrderLine;

// Blanks fill the buffer to 255, so KeyBuffer("") is an all-blank key.
std::string KeyBuffer(std::string_view key) {
  return text::Padded(key, 255);
}

std::string DataBuffer() {
  return std::string(4096, ' ');
}

// %g drops trailing zeros and keeps six significant digits: 3 prints as "3", 2.5 as "2.5" and
// 1234567 as "1.23457e+06". It serves the messages only; the comparison is made on the numbers
// themselves.
std::string Figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

// The headers and lines blocks are opened by the constructor; kept is opened when first needed,
// because the file may be absent.
struct CompanyOrderFiles::Files {
  std::filesystem::path keptFile;
  recman::Engine engine;
  recman::PositionBlock headers, lines, kept;

  // The path travels in the key argument, ended by a zero byte, and the empty owner string in the
  // data argument.
  int Open(const std::filesystem::path& file, recman::PositionBlock& pos) {
    std::string path = file.string();
    path.push_back('\0');
    std::string owner;
    return engine.Request(recman::kOpen, path, 0, owner, pos);
  }
  int Request(int operation, std::string& key, int keyNumber, std::string& data,
              recman::PositionBlock& pos) {
    return engine.Request(operation, key, keyNumber, data, pos);
  }
  // An open block is used again. After a failed open the next call tries once more, so a file that
  // appears later is found.
  bool OpenKept() { return kept.IsOpen() || Open(keptFile, kept) == recman::kSuccess; }
  void EmptyKept() {
    std::string none;
    // The close comes first because the create below works on the same file through the same
    // block.
    if (kept.IsOpen()) Request(recman::kClose, none, 0, none, kept);
    std::string path = keptFile.string();
    path.push_back('\0');
    std::string stat = recman::EncodeStat(frame::ToFileDefinition(records::kSoopenFile), 0);
    if (Request(recman::kCreate, path, 0, stat, kept) != recman::kSuccess) {
      throw std::runtime_error("SOOPEN not made again");
    }
  }
};

CompanyOrderFiles::CompanyOrderFiles(const std::filesystem::path& companyDirectory)
    : files_(std::make_unique<Files>()) {
  // Both order files must open or construction fails. For SOOPEN just the path is stored, so a
  // company without it can still be written to and scanned.
  for (auto [name, pos] : {std::pair{"SOHDR", &files_->headers}, {"SOLIN", &files_->lines}}) {
    if (files_->Open(companyDirectory / name, *pos) != recman::kSuccess) {
      throw std::runtime_error(std::string("cannot open ") + name);
    }
  }
  files_->keptFile = companyDirectory / std::string(records::kSoopenFile.name);
}

// Defined here because the unique_ptr can delete Files only where that type is complete.
CompanyOrderFiles::~CompanyOrderFiles() = default;

// Batches start at each multiple of 1000: 2500 orders make transactions of 1000, 1000 and 500. An
// empty list makes none but still empties SOOPEN.
void CompanyOrderFiles::Write(const std::vector<StoredOrder>& orders) {
  constexpr std::size_t kPerTransaction = 1000;
  for (std::size_t first = 0; first < orders.size(); first += kPerTransaction) {
    std::string key = KeyBuffer(""), none;
    files_->Request(recman::kBeginTransaction, key, 0, none, files_->headers);
    for (std::size_t n = first; n < std::min(orders.size(), first + kPerTransaction); ++n) {
      const StoredOrder& order = orders[n];
      std::string header = OrderHeader::kLayout.BlankRecord();
      frame::PutText(header, OrderHeader::kCustomerKey, order.customer);
      frame::PutText(header, OrderHeader::kOrderNumber, order.number);
      // The two status characters go to separate fields: "NP" stores N as the order status and P
      // as the print status. The text must not be empty, since substr(1, 1) would then throw.
      frame::PutText(header, OrderHeader::kOrderStatus, order.status.substr(0, 1));
      frame::PutText(header, OrderHeader::kPrintStatus, order.status.substr(1, 1));
      frame::PutText(header, OrderHeader::kLocation, order.location);
      records::SetNewOrderInvoiceBlock(header);
      if (files_->Request(recman::kInsert, key, 0, header, files_->headers) != recman::kSuccess) {
        throw std::runtime_error("order " + order.number + " not written");
      }
      for (const StoredOrderLine& item : order.lines) {
        std::string line = OrderLine::kLayout.BlankRecord();
        frame::PutText(line, OrderLine::kOrderNumber, order.number);
        frame::PutText(line, OrderLine::kItemKey, item.itemKey);
        frame::PutText(line, OrderLine::kQtyOrdered, item.qtyOrdered);
        // Nothing has shipped on a new line, so the whole quantity remains.
        frame::PutText(line, OrderLine::kQtyRemaining, item.qtyOrdered);
        files_->Request(recman::kInsert, key, 0, line, files_->lines);
      }
    }
    files_->Request(recman::kEndTransaction, key, 0, none, files_->headers);
  }
  files_->EmptyKept();
}

double CompanyOrderFiles::ScannedOpenQuantity(std::string_view itemKey, std::string_view location) {
  // Padded to the field's full width, the item equals the stored text as read, and the order
  // number joined to it below falls in its own column of the key.
  const std::string item = text::Padded(itemKey, OrderLine::kItemKey.length);
  double ordered = 0;
  std::string key = KeyBuffer(records::kNewOrderStatus);
  std::string header = DataBuffer();
  int status = files_->Request(recman::kGetGreaterOrEqual, key, 2, header, files_->headers);
  // Field positions count from 1, so position 373 is offset 372. Comparing two characters there
  // covers order status and print status at once, and the first header with another pair ends the
  // walk.
  while (status == recman::kSuccess &&
         header.compare(OrderHeader::kOrderStatus.position - 1, 2, records::kNewOrderStatus) == 0) {
    if (text::TrimRight(frame::GetText(header, OrderHeader::kLocation)) ==
        text::TrimRight(std::string(location))) {
      const std::string number = frame::GetText(header, OrderHeader::kOrderNumber);
      std::string lineKey = KeyBuffer(item + number);
      std::string line = DataBuffer();
      int read = files_->Request(recman::kGetEqual, lineKey, 1, line, files_->lines);
      // Get-next runs on into other orders and items, so both are tested again. An order with the
      // item on two lines, 3 and 2.5, adds 5.5.
      while (read == recman::kSuccess && frame::GetText(line, OrderLine::kItemKey) == item &&
             frame::GetText(line, OrderLine::kOrderNumber) == number) {
        ordered += frame::GetNumber(line, OrderLine::kQtyOrdered);
        read = files_->Request(recman::kGetNext, lineKey, 1, line, files_->lines);
      }
    }
    // The lines were read with their own block, so the headers' place still stands and the walk
    // goes on from the last header, whether its location matched or not.
    status = files_->Request(recman::kGetNext, key, 2, header, files_->headers);
  }
  return ordered;
}

std::optional<double> CompanyOrderFiles::KeptOpenQuantity(std::string_view itemKey,
                                                          std::string_view location) {
  if (!files_->OpenKept()) return std::nullopt;
  std::string record = DataBuffer();
  std::string mark = KeyBuffer("");
  // The record under the all-blank key marks the file as built. A file just emptied lacks it,
  // which keeps "not built" apart from a quantity of 0.
  if (files_->Request(recman::kGetEqual, mark, 0, record, files_->kept) != recman::kSuccess) {
    return std::nullopt;
  }
  // Each part is padded to its field's width, so the location starts in the right column however
  // short the item is.
  std::string key = KeyBuffer(text::Padded(itemKey, OpenOrderQuantity::kItemKey.length) +
                              text::Padded(location, OpenOrderQuantity::kLocation.length));
  if (files_->Request(recman::kGetEqual, key, 0, record, files_->kept) != recman::kSuccess) {
    return 0;
  }
  return frame::GetNumber(record, OpenOrderQuantity::kQuantity);
}

std::vector<std::string> OpenOrderMismatches(const std::filesystem::path& companyDirectory) {
  CompanyOrderFiles orders(companyDirectory);
  // A blank item and location ask for the mark record itself; just the presence of a value matters
  // here.
  if (!orders.KeptOpenQuantity("", "")) return {"SOOPEN is not built"};
  // Every item of a stored line at every location of a stored order, and every kept figure.
  recman::Engine engine;
  // Passes each record of a file to take, in key 0 order. A file that cannot be opened gives no
  // records and no error.
  auto each = [&](std::string_view name, const std::function<void(const std::string&)>& take) {
    recman::PositionBlock pos;
    std::string path = (companyDirectory / std::string(name)).string();
    path.push_back('\0');
    std::string owner;
    if (engine.Request(recman::kOpen, path, 0, owner, pos) != recman::kSuccess) return;
    std::string key = KeyBuffer(""), record = DataBuffer();
    for (int status = engine.Request(recman::kGetFirst, key, 0, record, pos);
         status == recman::kSuccess;
         status = engine.Request(recman::kGetNext, key, 0, record, pos)) {
      take(record);
    }
  };
  // The sets drop repeats and keep the pairs sorted, so mismatches come out by item, then
  // location.
  std::set<std::string> items, locations;
  std::set<std::pair<std::string, std::string>> pairs;
  each("SOLIN", [&](const std::string& line) {
    const std::string item = frame::GetText(line, OrderLine::kItemKey);
    if (!text::TrimRight(item).empty()) items.insert(item);
  });
  each("SOHDR", [&](const std::string& header) {
    locations.insert(frame::GetText(header, OrderHeader::kLocation));
  });
  // Kept figures add pairs that no stored order accounts for: a leftover quantity of 3 shows as
  // kept 3, scanned 0. The blank-item test leaves the mark record out.
  each(records::kSoopenFile.name, [&](const std::string& record) {
    const std::string item = frame::GetText(record, OpenOrderQuantity::kItemKey);
    if (!text::TrimRight(item).empty()) {
      pairs.emplace(item, frame::GetText(record, OpenOrderQuantity::kLocation));
    }
  });
  // Crossing the sets finds quantities that SOOPEN lacks: 2 items and 3 locations give 6 pairs.
  // Orders of every status supply locations, though the scan counts just the "NN" ones.
  for (const std::string& item : items) {
    for (const std::string& location : locations) pairs.emplace(item, location);
  }
  std::vector<std::string> mismatches;
  for (const auto& [item, location] : pairs) {
    const double kept = orders.KeptOpenQuantity(item, location).value_or(0);
    // Each pair walks the "NN" headers afresh, so the time grows with pairs times open orders.
    const double scanned = orders.ScannedOpenQuantity(item, location);
    // Sums of fractions can differ in their last bits with the order of adding, as 0.1 + 0.2 does
    // from 0.3, so tiny differences count as equal.
    if (std::fabs(kept - scanned) > 1e-6) {
      mismatches.push_back(text::TrimRight(item) + " at " + text::TrimRight(location) + ": kept " +
                           Figure(kept) + ", scanned " + Figure(scanned));
    }
  }
  return mismatches;
}

}  // namespace so::testing
