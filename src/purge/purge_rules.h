// What the purge decides for one order, and the dates it decides by.
//
// An order leaves the files when it is finished: fully shipped ("S") and dated on or before the
// purge-thru date, or cancelled - closed as cancelled ("C") and dated on or before the
// cancellation date, or of any status with a cancel date on or before the cancellation date. A
// cancelled order gives the quantities it still holds back to the inventory; a shipped one holds
// none. Every date is compared in calendar order through the date module's century window, so an
// order of 01/05/00 comes after a purge-thru date of 12/31/99.
#pragma once

#include <string>
#include <string_view>

namespace so::purge {

// Why an order goes; the numbers are the run's own (0 kept, 1 fully shipped, 2 cancelled).
enum class PurgeReason { kKept = 0, kFullyShipped = 1, kCancelled = 2 };

// The two dates of a run, MMDDYY as the records hold dates.
struct PurgeDates {
  std::string purgeThru;
  std::string cancellation;
};

// The reason for the order header `header` (540 bytes), the rules in their order: the first that
// applies wins. An order whose invoice is printed and not yet posted is always kept.
PurgeReason PurgeReasonFor(std::string_view header, const PurgeDates& dates);

// Whether an order purged for that reason gives its committed quantities back.
inline bool ReleasesCommitments(PurgeReason reason) {
  return reason == PurgeReason::kCancelled;
}

// A date as the purge asks for it: eight characters, month, day and year at positions 1-2, 4-5
// and 7-8 parted by "/", "-" or ".", and a day of the calendar (the month's length, leap years).
bool IsEnteredDate(std::string_view text);

// The MMDDYY form of an entered date (positions 1-2, 4-5 and 7-8).
std::string RecordDate(std::string_view entered);

}  // namespace so::purge
