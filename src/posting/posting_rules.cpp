/*
 * Works out the amounts, dates, quantities and field texts that posting an invoice needs, from
 * plain values passed in. Only two parts change anything that lasts: RevenueTable gathers sums
 * over its calls to Add, and CostByLayers uses up layers through the CostLayers it is given. Dates
 * are six digits, month, day and year, and are checked before their digits are taken apart.
 * Comparisons of quantities allow for kTolerance, so that binary residues do not count as stock.
 */
#include "posting/posting_rules.h"

#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/numfmt.h"
#include "platform/text/text.h"

namespace so::posting {
namespace {

constexpr double kCents = 100;

// Neither the length nor the digits are checked here, so a caller must have found the date valid
// first.
int TwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

std::string TwoDigitText(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

// ----- Texts.

std::string NumberText(double value) {
  return lib::DoubleToText(value);
}

std::string QuantityText(double value, int width) {
  std::string text = NumberText(value).substr(1);
  // Fewer decimals until it fits; the whole part of a quantity read from a field of this
  // width always does.
  for (double scale = 10000; static_cast<int>(text.size()) > width && scale >= 1; scale /= 10) {
    // Rounds the original value each time, so roundings do not pile up: for width 7, 123.45678
    // goes by 123.4568 (8 characters) to 123.457.
    text = NumberText(frame::RoundTo(value, scale)).substr(1);
  }
  return text;
}

std::string NextBackOrderNumber(std::string_view stored) {
  std::string field(stored);
  // Only as many characters as the new count has are overwritten, so the field keeps its length.
  const std::string count = NumberText(std::trunc(frame::NumberTextValue(field)) + 1).substr(1);
  field.replace(0, std::min(count.size(), field.size()), count.substr(0, field.size()));
  return field;
}

// ----- Receivables.

int AgingBucketPosition(std::string_view agingDate, std::string_view dueDate,
                        const std::array<int, 3>& ageLimits) {
  const std::optional<int> aging = frame::DayCount(agingDate);
  const std::optional<int> due = frame::DayCount(dueDate);
  const int days = aging && due ? *aging - *due : 0;
  // The highest limit is tried first, and a limit must be passed, not just reached: with 30, 60
  // and 90, 90 days give 40 and 91 give 48.
  if (days > ageLimits[2]) return 48;
  if (days > ageLimits[1]) return 40;
  if (days > ageLimits[0]) return 32;
  return 24;
}

int TermsToMonthEnd(std::string_view invoiceDate, int termsDays) {
  if (!frame::IsValidDate(invoiceDate)) return -termsDays;
  const int month = TwoDigits(invoiceDate, 0);
  const int day = TwoDigits(invoiceDate, 2);
  const int year = TwoDigits(invoiceDate, 4);
  const int thisMonth = frame::DaysInMonth(month, year);
  const int toMonthEnd = thisMonth - day;
  // January 25, 1992 with -10 terms: 35 is past 31, so the 6 days left in January are joined by
  // the 29 of February.
  if (day + std::abs(termsDays) <= thisMonth) return toMonthEnd;
  // The next month of the same year's calendar: December's next month is January.
  return toMonthEnd + frame::DaysInMonth(month == 12 ? 1 : month + 1, year);
}

double Commission(std::string_view overrideText, double salesAmount, double discountTotal) {
  // Returned before any rounding to cents, which would turn the mark into 0.
  if (overrideText.substr(0, 2) == "NC") return 0.000005;  // the override typed as "NC"
  const std::size_t percent = overrideText.find('%');
  if (percent == std::string_view::npos) {
    return frame::RoundTo(frame::NumberTextValue(overrideText), kCents);
  }
  const double rate = frame::NumberTextValue(overrideText.substr(0, percent));
  return frame::RoundTo(rate * (salesAmount - discountTotal) * 0.01, kCents);
}

void RevenueTable::Add(std::string_view account, double amount) {
  // A search in sequence keeps the accounts in the order they came; rounding at each addition
  // keeps binary residues from building up.
  for (auto& [stored, sum] : entries_) {
    if (stored == account) {
      sum = frame::RoundTo(sum + amount, kCents);
      return;
    }
  }
  entries_.emplace_back(std::string(account), frame::RoundTo(amount, kCents));
}

// ----- Recurring orders.

int CycleNumber(std::string_view letter) {
  constexpr std::string_view kCycles = "ABCDE";
  if (letter.empty() || letter[0] == ' ') return 0;
  const std::size_t at = kCycles.find(letter[0]);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string NextRecurringDate(std::string_view mmddyy, int cycle, int interval) {
  const std::string date(mmddyy.substr(0, std::min<std::size_t>(6, mmddyy.size())));
  if (text::IsBlank(date) || date == "000000" || !frame::IsValidDate(date)) return date;
  int month = TwoDigits(date, 0);
  int day = TwoDigits(date, 2);
  int year = TwoDigits(date, 4);
  auto nextMonth = [&] {
    if (++month > 12) {
      month = 1;
      year = (year + 1) % 100;
    }
  };
  switch (cycle) {
    case 2:
      // The month moves first because the clamp needs the new month's length: January 31, 1992
      // with interval 31 becomes February 29. An interval below 1 gives the 1st.
      nextMonth();
      day = std::clamp(interval, 1, frame::DaysInMonth(month, year));
      break;
    case 3:
      nextMonth();
      day = frame::DaysInMonth(month, year);
      break;
    case 4:
      if (day == 1) {
        day = 15;
      } else {
        nextMonth();
        day = 1;
      }
      break;
    case 5:
      if (day == 15) {
        day = frame::DaysInMonth(month, year);
      } else {
        nextMonth();
        day = 15;
      }
      break;
    default: {
      // A date the window cannot hold stays as it is.
      const std::optional<std::string> later = frame::AddDays(date, interval);
      return later.value_or(date);
    }
  }
  return TwoDigitText(month) + TwoDigitText(day) + TwoDigitText(year);
}

// ----- Inventory.

double CommittedRelief(double shipped, double remainingAfter, double perKit) {
  const double relief = perKit * shipped;
  // 5 shipped with -2 remaining relieves 5 - 2 = 3; a residue within kTolerance below 0 is not
  // taken as shipping too much.
  return remainingAfter < -kTolerance ? relief + perKit * remainingAfter : relief;
}

double CommittedAfterRelief(double committed, double relief) {
  const double left = committed - relief;
  if (left < kTolerance) return 0;
  return frame::RoundTo(left, kCents);
}

LayerCosting CostByLayers(CostLayers& layers, bool newestFirst, double shipped,
                          double averageCost) {
  LayerCosting costing;
  auto atAverage = [&](double quantity) {
    costing.lineCost += averageCost * quantity;
    costing.portions.push_back({quantity, averageCost, "", false});
  };
  if (shipped <= -kTolerance) {
    // A return goes back at the average cost; the layers are the receipts', not touched.
    atAverage(shipped);
    return costing;
  }
  double left = shipped;
  // Each pass stops, removes a layer or covers the rest, so the loop ends provided UseUp really
  // takes the layer away from Next. A quantity within kTolerance of 0 gets no portion and no cost.
  while (left >= kTolerance) {
    const std::optional<Layer> layer = layers.Next(newestFirst);
    // A negative layer ends the search too: it is not removed, so the layers behind it are not
    // reached.
    if (!layer || layer->quantity <= -kTolerance) {
      atAverage(left);
      break;
    }
    if (layer->quantity < kTolerance) {
      layers.UseUp();  // holds nothing: dropped without a cost
      continue;
    }
    const double taken = std::min(layer->quantity, left);
    // Taking 10 from a layer of 10.003 leaves 0.003, so the layer goes, yet only the 10 taken are
    // costed.
    if (layer->quantity - left < kTolerance) {
      layers.UseUp();
    } else {
      layers.Shorten(frame::RoundTo(layer->quantity - left, kCents));
    }
    costing.lineCost += taken * layer->unitCost;
    costing.portions.push_back({taken, layer->unitCost, layer->receipt, true});
    left -= taken;
  }
  return costing;
}

}  // namespace so::posting
