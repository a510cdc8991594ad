/*
 * Works out values for order selection from its arguments alone, keeping nothing between calls.
 * The due date, discount base, status text and status line are each made by one function. The
 * serial list has two: SerialEntriesNeeded counts and BuildSerialEntries builds, both on the count
 * from EntriesOfLine, so a caller can compare the count with kMaxSerialEntries before any entry is
 * made.
 */
#include "selection/selection_rules.h"

#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/line_amounts.h"
#include "lib/numfmt.h"
#include "selection/selection_records.h"

namespace so::selection {
namespace {

constexpr std::size_t kBaseLength = 10;
// Seven characters, the full width of SerialWorkRecord::kQuantity.
constexpr std::string_view kOneUnit = "1      ";

// The item type of a line that carries serial entries, or 0 for any other line.
char SerialItemType(const std::string& line) {
  // The type is the record's last byte, position 77 or index 76, so a shorter text has none to
  // read.
  if (static_cast<int>(line.size()) < SelectionLine::kLength) return 0;
  const char type = line[SelectionLine::kItemType.position - 1];
  return type == kSerialItem || type == kLotItem ? type : 0;
}

// The entries a line needs: one for a lot, one per whole unit of a serial item, none when it
// ships nothing.
double EntriesOfLine(const std::string& line) {
  const char type = SerialItemType(line);
  if (type == 0) return 0;
  const double shipped = frame::NumberTextValue(frame::GetText(line, SelectionLine::kQtyShipped));
  if (shipped == 0) return 0;
  // A serial item's 2.5 gives 2 entries, and -2 is raised to 0 so that it takes nothing off the
  // sum in SerialEntriesNeeded.
  return type == kLotItem ? 1 : std::max(0.0, std::floor(shipped));
}

}  // namespace

std::string DaysFromDate(std::string_view mmddyy, double days) {
  const std::string date(mmddyy);
  // Infinity and NaN have no int value, so they must leave before the cast below.
  if (!std::isfinite(days)) return date;
  return frame::AddDays(date, static_cast<int>(std::trunc(days))).value_or(date);
}

std::vector<std::string> BuildSerialEntries(std::span<const std::string> lines,
                                            std::span<const std::string> previous,
                                            std::vector<char>* itemTypes) {
  std::vector<std::string> entries;
  // Cleared first so that element n of the types belongs to entry n of the result.
  if (itemTypes != nullptr) itemTypes->clear();
  for (const std::string& line : lines) {
    const double count = EntriesOfLine(line);
    if (count == 0) continue;
    const char type = SerialItemType(line);
    const std::string itemKey = frame::GetText(line, SelectionLine::kItemKey);
    const std::string quantity =
        type == kLotItem ? frame::GetText(line, SelectionLine::kQtyShipped) : std::string(kOneUnit);
    for (double unit = 1; unit <= count; ++unit) {
      // The place counts through the whole list, not within the line, so a changed quantity on one
      // line shifts which previous records the later lines look at.
      const std::size_t n = entries.size();
      std::string entry = SerialWorkRecord::kLayout.BlankRecord();
      if (n < previous.size() &&
          static_cast<int>(previous[n].size()) >= SerialWorkRecord::kLength &&
          frame::GetText(previous[n], SerialWorkRecord::kItemKey) == itemKey) {
        frame::PutText(entry, SerialWorkRecord::kSerialNumber,
                       frame::GetText(previous[n], SerialWorkRecord::kSerialNumber));
      }
      frame::PutText(entry, SerialWorkRecord::kItemKey, itemKey);
      frame::PutText(entry, SerialWorkRecord::kQuantity, quantity);
      entries.push_back(std::move(entry));
      if (itemTypes != nullptr) itemTypes->push_back(type);
    }
  }
  return entries;
}

double SerialEntriesNeeded(std::span<const std::string> lines) {
  double count = 0;
  for (const std::string& line : lines) count += EntriesOfLine(line);
  return count;
}

std::optional<std::string> DiscountBaseText(double runningTotal) {
  if (!std::isfinite(runningTotal)) return std::nullopt;
  // Rounding comes before the length test, since it can add a digit: 999999.995 becomes 1000000.00
  // and no longer fits.
  std::string text = lib::DiscountAmountText(frame::RoundTo(runningTotal, 100));
  if (text.size() > kBaseLength) return std::nullopt;
  text.resize(kBaseLength, ' ');
  return text;
}

std::string OrderStatusText(std::string_view statusPair, std::span<const std::string> statusCodes) {
  // The order status and print status letters, blank padded to two.
  const std::string pair = std::string(statusPair.substr(0, 2)) +
                           std::string(statusPair.size() < 2 ? 2 - statusPair.size() : 0, ' ');
  if (pair == "C ") return "C - CANCELED";
  // Tested before the list, which may hold "S " itself and would then give back the bare pair.
  if (pair == "S ") return "S - FULLY SHIPPED";
  if (pair[1] == 'p') return pair;
  for (const std::string& code : statusCodes) {
    // A blank element of the list is passed over; otherwise an order with a blank status would
    // match it instead of giving UNKNOWN.
    if (!IsBlank(code) && code == pair) return code;
  }
  return "UNKNOWN  ";
}

std::string FillStatusMask(std::string_view mask, std::string_view text, double number) {
  std::string line(mask);
  const std::size_t open = line.find('\\');
  const std::size_t close = open == std::string::npos ? open : line.find('\\', open + 1);
  if (close != std::string::npos) {
    std::string place(text.substr(0, close - open + 1));
    // Padded or cut to exactly the width of the place, so the columns after it, the number picture
    // among them, do not move.
    place.resize(close - open + 1, ' ');
    line.replace(open, place.size(), place);
  }
  const std::size_t first = line.find('#');
  if (first != std::string::npos) {
    const std::size_t last = line.find_last_of("#");
    // The picture runs from the first to the last "#", taking in the commas and the point between
    // them.
    const std::string picture = line.substr(first, last - first + 1);
    line.replace(first, picture.size(), lib::FormatNumber(number, picture));
  }
  return line;
}

}  // namespace so::selection
