// The rules of order selection that need no screen and no file: the day count of the due
// date, the serial list that follows the shipped quantities, the discount line's base text,
// the order's status text, and the status line masks.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

namespace so::selection {

// True for a text of blanks only (or none): the text module's test.
using text::IsBlank;

// The date `days` days after (before, when negative) a date MMDDYY, counted on the calendar
// (only the whole part of `days` counts). A text that is not a calendar date, or a result
// outside the date module's century window, gives the date back unchanged.
std::string DaysFromDate(std::string_view mmddyy, double days);

// The serial list of an order: one serial work record (45 bytes) per shipped unit of each line
// sold by serial number ("Y": as many as the whole shipped quantity), one per line sold by lot
// ("L"), none for a line that ships nothing. `lines` are the line work records in order;
// `previous` the serial work records of the list before (entry n is record n). An entry keeps
// the serial number of the previous record at its place when that record is of the same item.
// Its quantity is what the line ships: "1" for a serial number (one unit each), the shipped
// quantity text for a lot, so that a lot entry follows a changed shipped quantity. When
// `itemTypes` is given it receives the item type of each entry ("Y" or "L").
std::vector<std::string> BuildSerialEntries(std::span<const std::string> lines,
                                            std::span<const std::string> previous,
                                            std::vector<char>* itemTypes = nullptr);

// How many entries BuildSerialEntries would make of `lines`, counted without making them (a
// shipped quantity of millions is counted, not built).
double SerialEntriesNeeded(std::span<const std::string> lines);

// The most entries the serial screen holds: its page number has two digits, 99 pages of 15.
inline constexpr int kMaxSerialEntries = 99 * 15;

// The base amount the discount line holds in description characters 11-20: the running total
// of the lines above it in cents, with its sign position and two decimals, blank padded on the
// right to ten characters (1234.5 gives " 1234.50  "). Nothing when it needs more than ten
// characters (1,000,000.00 or more either side of zero).
std::optional<std::string> DiscountBaseText(double runningTotal);

// The text the status line shows for an order's status pair (header 373-374): "C - CANCELED"
// and "S - FULLY SHIPPED" for "C " and "S ", the pair itself for an invoice printed and not
// posted (second letter "p") and for a pair of the application's list, "UNKNOWN  " otherwise.
std::string OrderStatusText(std::string_view statusPair, std::span<const std::string> statusCodes);

// A status line from its mask: the text in the place between the two backslashes (as wide as
// that place, the backslashes included) and the number in the "#" picture.
std::string FillStatusMask(std::string_view mask, std::string_view text, double number);

inline constexpr std::string_view kStatusMask =
    " STATUS : \\                     \\           FREIGHT         : ##,###,###.##  ";
inline constexpr std::string_view kTotalMask =
    "          \\                     \\           FULL ORDER TOTAL: ##,###,###.##  ";

}  // namespace so::selection
