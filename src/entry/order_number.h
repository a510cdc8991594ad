// The number of a new order. The receivables control record "R9" holds the next order number;
// order entry proposes it, and when the clerk keeps the proposal, F1 takes the number from the
// record (read under a no-wait lock) and writes the number after it back. A number the clerk
// typed over the proposal is kept as typed.
//
// Order numbers are five digits. A counter that cannot give one - no "R9" record, or a number
// beyond five digits - refuses the Add with a message instead of cutting the number down to
// another order's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace so::entry {

inline constexpr int kOrderNumberLength = 5;

inline constexpr std::string_view kNoNextNumbersRecord = "NO ORDER NUMBER: RECORD R9 NOT ON FILE";
inline constexpr std::string_view kNextNumberAbove99999 =
    "NO ORDER NUMBER: NEXT NUMBER ABOVE 99999";
inline constexpr std::string_view kNextNumberNotValid = "NO ORDER NUMBER: NEXT NUMBER NOT VALID";

// The proposal for the next order number: five digits with leading zeros ("00042"). Nothing
// when the number is not a whole number from 0 to 99999: there is then no proposal, and the
// clerk types the number.
std::optional<std::string> ProposedOrderNumber(double nextOrderNumber);

// True when F1 in mode Add takes the number from the counter: the order number field, prepared
// as a key, is the proposal. Any other number (or no proposal) is kept as typed.
bool TakesNumberFromCounter(std::string_view orderNumberField,
                            const std::optional<std::string>& proposal);

struct CounterNumber {
  std::string refusal;      // not empty: the Add is refused with this message; nothing is written
  std::string orderNumber;  // the new order's number, five digits
  double nextOrderNumber = 0;               // written back into the counter
  std::optional<std::string> nextProposal;  // the proposal from now on
  bool Refused() const { return !refusal.empty(); }
};

// The number the counter gives: `counter` is the next order number of "R9", nothing when the
// record is not on file.
CounterNumber NumberFromCounter(std::optional<double> counter);

}  // namespace so::entry
