/*
 * Keeps a file of ordered quantities per item and location, summed over the open orders.
 * OrderContribution turns one order into figures; Apply adds the difference between two such sets
 * to the file, while Build counts every open order afresh. Both work through the record call and
 * the session's file buffers, which reads fill and inserts and updates write from. The file has to
 * exist before Build can fill it.
 */
#include "lib/open_orders.h"

#include "frame/codec.h"
#include "frame/common.h"
#include "frame/formulas.h"
#include "frame/program.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/open_orders.h"
#include "records/order_records.h"

namespace so::lib {
namespace {

using records::OpenOrderQuantity;
using records::OrderHeader;
using records::OrderLine;

// Quantities are number texts of a few decimals; the figures are kept to millionths, so that
// adding and taking off the same lines comes back to exactly what it was (and to 0).
constexpr double kQuantityFactor = 1000000;

// Both parts must come padded from AtLocation; a shorter item key would shift the location and
// miss the record.
std::string RecordKey(const ItemAtLocation& at) {
  return at.itemKey + at.location;
}

// The record of a blank item at a blank location marks the file as built.
const std::string kBuiltMarkKey(OpenOrderQuantity::kKeyLength, ' ');

std::string FigureRecord(const ItemAtLocation& at, double quantity) {
  std::string record = OpenOrderQuantity::kLayout.BlankRecord();
  frame::PutText(record, OpenOrderQuantity::kItemKey, at.itemKey);
  frame::PutText(record, OpenOrderQuantity::kLocation, at.location);
  frame::PutNumber(record, OpenOrderQuantity::kQuantity, quantity);
  return record;
}

}  // namespace

// Padding gives the same item and location one map entry and one record key, however the caller's
// text was padded.
ItemAtLocation AtLocation(std::string_view itemKey, std::string_view location) {
  return {text::Padded(itemKey, OpenOrderQuantity::kItemKey.length),
          text::Padded(location, OpenOrderQuantity::kLocation.length)};
}

bool IsOpenOrder(std::string_view header) {
  // The length is tested first, so a short or empty header counts as not open.
  return header.size() >= static_cast<std::size_t>(OrderHeader::kPrintStatus.position) &&
         header.substr(OrderHeader::kOrderStatus.position - 1, 2) == records::kNewOrderStatus;
}

OpenQuantities OrderContribution(std::string_view header, std::span<const std::string> lines) {
  OpenQuantities quantities;
  if (!IsOpenOrder(header)) return quantities;
  const std::string location = frame::GetText(header, OrderHeader::kLocation);
  for (const std::string& line : lines) {
    const std::string itemKey = frame::GetText(line, OrderLine::kItemKey);
    // A line without an item is left out; at a blank location its key would be that of the built
    // mark.
    if (text::IsBlank(itemKey)) continue;
    const double ordered = frame::GetNumber(line, OrderLine::kQtyOrdered);
    // Lines of the same item add up: 5 and 3 give one figure of 8.
    if (ordered != 0) quantities[AtLocation(itemKey, location)] += ordered;
  }
  return quantities;
}

std::vector<std::string> BuiltRecords(const OpenQuantities& figures) {
  std::vector<std::string> records;
  for (const auto& [at, quantity] : figures) {
    // In binary 0.1 + 0.2 - 0.3 leaves a tiny remainder; rounded to millionths it is 0 and gets no
    // record.
    const double kept = frame::RoundTo(quantity, kQuantityFactor);
    if (kept != 0) records.push_back(FigureRecord(at, kept));
  }
  // The mark comes last, so a build broken off midway leaves the file unmarked and the next Build
  // starts over.
  records.push_back(FigureRecord(AtLocation("", ""), 0));
  return records;
}

KeptOpenOrders::KeptOpenOrders(rt::Station& station, RecordCall call)
    : station_(station), call_(std::move(call)) {}

std::string& KeptOpenOrders::Buffer() {
  return station_.Block<frame::SessionCommon>().FileBuffer[kSlotOpenOrders];
}

double KeptOpenOrders::OpenQuantity(std::string_view itemKey, std::string_view location) {
  std::string key = RecordKey(AtLocation(itemKey, location));
  // Any status but success gives 0, not just a missing record.
  if (call_(kSlotOpenOrders, recman::kGetEqual, key, 0) != recman::kSuccess) return 0;
  return frame::GetNumber(Buffer(), OpenOrderQuantity::kQuantity);
}

void KeptOpenOrders::Apply(const OpenQuantities& before, const OpenQuantities& after) {
  OpenQuantities change = after;
  // An item going from 5 to 8 changes by 3; one found only in the earlier figures starts at 0 here
  // and ends at -5, which takes its quantity off the file.
  for (const auto& [at, quantity] : before) change[at] -= quantity;
  for (const auto& [at, delta] : change) {
    if (delta == 0) continue;
    std::string key = RecordKey(at);
    std::string& buffer = Buffer();
    if (call_(kSlotOpenOrders, recman::kGetEqual, key, 0) == recman::kSuccess) {
      const double kept = frame::RoundTo(
          frame::GetNumber(buffer, OpenOrderQuantity::kQuantity) + delta, kQuantityFactor);
      if (kept == 0) {
        // An item no open order holds any more has no record.
        call_(kSlotOpenOrders, recman::kDelete, key, 0);
        continue;
      }
      // The buffer still holds the record just read, so only its quantity changes.
      frame::PutNumber(buffer, OpenOrderQuantity::kQuantity, kept);
      call_(kSlotOpenOrders, recman::kUpdate, key, 0);
      continue;
    }
    // Without a record the old figure counts as 0, so the change alone is stored.
    const double kept = frame::RoundTo(delta, kQuantityFactor);
    if (kept == 0) continue;
    buffer = FigureRecord(at, kept);
    call_(kSlotOpenOrders, recman::kInsert, key, 0);
  }
}

// ----- Making the file.

std::string KeptOpenOrders::FilePath() const {
  const std::string name(records::kSoopenFile.name);
  return frame::DataFilePathFor(station_.Block<frame::SessionCommon>(), station_.Startup(),
                                station_.GetCurrentDrive(), name) +
         "\\" + name;
}

bool KeptOpenOrders::FilePresent() const {
  return station_.FilePresent(FilePath());
}

void KeptOpenOrders::CreateIfMissing() {
  if (FilePresent()) return;
  // The create call takes the file definition from the buffer and the path, closed by a null
  // character, from the key.
  Buffer() = recman::EncodeStat(frame::ToFileDefinition(records::kSoopenFile), 0);
  std::string key = FilePath();
  key.push_back('\0');
  call_(kSlotOpenOrders, recman::kCreate, key, 0);
}

bool KeptOpenOrders::Built() {
  std::string key = kBuiltMarkKey;
  return call_(kSlotOpenOrders, recman::kGetEqual, key, 0) == recman::kSuccess;
}

void KeptOpenOrders::Build() {
  // With the mark present nothing is counted again, so repeated calls cost one read.
  if (Built()) return;
  // Whatever the file holds without its mark (a load by hand) is counted again.
  std::string key;
  while (call_(kSlotOpenOrders, recman::kGetFirst, key, 0) == recman::kSuccess) {
    call_(kSlotOpenOrders, recman::kDelete, key, 0);
  }
  frame::SessionCommon& common = station_.Block<frame::SessionCommon>();
  // The open orders, along the status key from "NN" to the first that is not open.
  OpenQuantities figures;
  std::string headerKey(records::kNewOrderStatus);
  int status = call_(kSlotOrderHeaders, recman::kGetGreaterOrEqual, headerKey, 2);
  // Reading on along the key would run into orders of later statuses, so each header is tested
  // before it is counted.
  while (status == recman::kSuccess && IsOpenOrder(common.FileBuffer[kSlotOrderHeaders])) {
    const std::string header = common.FileBuffer[kSlotOrderHeaders];
    const std::string number = frame::GetText(header, OrderHeader::kOrderNumber);
    std::vector<std::string> lines;
    std::string lineKey = number;
    int read = call_(kSlotOrderLines, recman::kGetEqual, lineKey, 0);
    // The next read can return another order's line, hence the comparison of order numbers after
    // each one.
    while (read == recman::kSuccess &&
           frame::GetText(common.FileBuffer[kSlotOrderLines], OrderLine::kOrderNumber) == number) {
      lines.push_back(common.FileBuffer[kSlotOrderLines]);
      read = call_(kSlotOrderLines, recman::kGetNext, lineKey, 0);
    }
    // Going through OrderContribution keeps the built figures under the same rules as those given
    // to Apply.
    for (const auto& [at, quantity] : OrderContribution(header, lines)) figures[at] += quantity;
    status = call_(kSlotOrderHeaders, recman::kGetNext, headerKey, 2);
  }
  for (std::string& record : BuiltRecords(figures)) {
    Buffer() = std::move(record);
    call_(kSlotOpenOrders, recman::kInsert, key, 0);
  }
}

}  // namespace so::lib
