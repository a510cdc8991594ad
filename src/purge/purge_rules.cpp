#include "purge/purge_rules.h"

#include "frame/dates.h"
#include "frame/record_layout.h"
#include "platform/dos/clock.h"
#include "records/order_records.h"

namespace so::purge {
namespace {

using records::OrderHeader;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Not after `limit` in calendar order.
bool OnOrBefore(std::string_view date, std::string_view limit) {
  return frame::CompareDates(date, limit) <= 0;
}

}  // namespace

PurgeReason PurgeReasonFor(std::string_view header, const PurgeDates& dates) {
  // Posting finds a printed invoice's order by its record position and passes over one that is
  // gone: purging it before posting would leave the invoice printed and never posted.
  if (frame::GetText(header, OrderHeader::kPrintStatus) == "p") return PurgeReason::kKept;
  const std::string status = frame::GetText(header, OrderHeader::kOrderStatus);
  const std::string orderDate = frame::GetText(header, OrderHeader::kOrderDate);
  const std::string cancelDate = frame::GetText(header, OrderHeader::kCancelDate);
  if (status == "C" && OnOrBefore(orderDate, dates.cancellation)) return PurgeReason::kCancelled;
  if (cancelDate != "      " && OnOrBefore(cancelDate, dates.cancellation)) {
    return PurgeReason::kCancelled;
  }
  if (!OnOrBefore(orderDate, dates.purgeThru)) return PurgeReason::kKept;
  if (status == "S") return PurgeReason::kFullyShipped;
  return PurgeReason::kKept;
}

bool IsEnteredDate(std::string_view text) {
  if (text.size() != 8) return false;
  for (std::size_t at : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[at])) return false;
  }
  return dos::IsCalendarDate(text);
}

std::string RecordDate(std::string_view entered) {
  // The month, day and year of MM/DD/YY, whatever parts them.
  std::string date(entered.substr(0, 8));
  date.resize(8, ' ');
  return date.substr(0, 2) + date.substr(3, 2) + date.substr(6, 2);
}

}  // namespace so::purge
