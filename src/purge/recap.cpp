#include "purge/recap.h"

#include <initializer_list>

#include "frame/record_layout.h"
#include "lib/names.h"
#include "lib/numfmt.h"
#include "records/order_records.h"

namespace so::purge {
namespace {

using records::OrderHeader;

constexpr std::size_t kNameWidth = 30;

// The mask with its text fields filled in order: a field (a backslash, blanks, a backslash) takes
// its value left-justified, cut or blank padded to the field's width; every other character of
// the mask stands as it is.
std::string FillTextFields(std::string_view mask, std::initializer_list<std::string_view> values) {
  std::string line;
  const std::string_view* value = values.begin();
  for (std::size_t at = 0; at < mask.size(); ++at) {
    const std::size_t close = mask[at] == '\\' ? mask.find('\\', at + 1) : std::string_view::npos;
    if (close == std::string_view::npos || value == values.end()) {
      line.push_back(mask[at]);
      continue;
    }
    std::string field(value->substr(0, close - at + 1));
    field.resize(close - at + 1, ' ');
    line += field;
    ++value;
    at = close;
  }
  return line;
}

}  // namespace

std::string RecapCustomerName(std::string_view billName) {
  std::string name = lib::TurnedName(billName);
  name.resize(kNameWidth, ' ');
  return name;
}

std::string RecapDetailLine(std::string_view header, PurgeReason reason) {
  const std::string date = frame::GetText(header, OrderHeader::kOrderDate);
  const std::string orderNumber = frame::GetText(header, OrderHeader::kOrderNumber);
  const std::string name = RecapCustomerName(frame::GetText(header, OrderHeader::kBillName));
  const std::string_view reasonText =
      reason == PurgeReason::kFullyShipped ? kFullyShippedText : kCancelledText;
  // The order date's month, day and year, MMDDYY, in three fields of the mask.
  return FillTextFields(kRecapDetailMask, {orderNumber, name, std::string_view(date).substr(0, 2),
                                           std::string_view(date).substr(2, 2),
                                           std::string_view(date).substr(4, 2), reasonText});
}

std::vector<std::string> RecapTotalLines(int purgedCount) {
  return {"", "Totals:", "    Orders Purged: " + lib::FormatNumber(purgedCount, kRecapCountMask)};
}

}  // namespace so::purge
