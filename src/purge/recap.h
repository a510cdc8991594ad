// The lines of the "PURGED ORDERS RECAP": the heading texts the page control prints, one detail
// line per purged order and the totals. The page control (headings, page feeds, the abort check)
// is the report output library's; this is what the purge puts on its pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "purge/purge_rules.h"

namespace so::purge {

inline constexpr std::string_view kRecapTitle = "PURGED ORDERS RECAP";
inline constexpr int kRecapWidth = 79;
inline constexpr std::string_view kRecapColumnHeading =
    "       ORDER            CUSTOMER            ORDER DATE      STATUS";
// The range line: this text and the purge-thru date as entered.
inline constexpr std::string_view kRecapRangeText = "PURGE THRU: ";
// The detail line: order number, customer name, month, day and year of the order date, reason.
// Each run of a backslash, blanks and a backslash is a text field as wide as the run.
inline constexpr std::string_view kRecapDetailMask =
    "       \\   \\ \\                             \\ \\\\/\\\\/\\\\    \\            \\";
inline constexpr std::string_view kRecapCountMask = " #####";
inline constexpr std::string_view kFullyShippedText = "FULLY SHIPPED";
inline constexpr std::string_view kCancelledText = "CANCELLED    ";

// The customer as the recap shows it: the bill-to name, or for a name kept as "LAST/FIRST" the
// first name, a blank and the last name; left-justified in 30 characters.
std::string RecapCustomerName(std::string_view billName);

// The detail line of a purged order header (540 bytes).
std::string RecapDetailLine(std::string_view header, PurgeReason reason);

// The lines after the last order: a blank line, "Totals:" and the count of orders purged.
std::vector<std::string> RecapTotalLines(int purgedCount);

// The line under the totals of a purge stopped before the end of the order file.
inline constexpr std::string_view kRecapStoppedText =
    "*** PURGE STOPPED - RUN IT AGAIN TO PURGE THE REST ***";

}  // namespace so::purge
