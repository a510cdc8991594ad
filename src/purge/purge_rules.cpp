#include "purge/purge_rules.h"

#include "frame/dates.h"
#include "frame/record_layout.h"
#include "platform/dos/clock.h"
#include "platform/text/text.h"
#include "records/order_records.h"

namespace so::purge {
namespace {

using records::OrderHeader;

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
    if (!text::IsDigit(text[at])) return false;
  }
  return dos::IsCalendarDate(text);
}

std::string RecordDate(std::string_view entered) {
  return frame::UnslashedDate(entered);
}

}  // namespace so::purge
