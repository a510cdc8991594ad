/*
 * Turns a counter value into a five-character order number or a refusal message, and tells whether
 * a field still holds the proposal. The functions work on their arguments alone; writing
 * nextOrderNumber back is left to the caller.
 */
#include "entry/order_number.h"

#include <cmath>

#include "frame/formulas.h"
#include "lib/key_text.h"

namespace so::entry {
namespace {

constexpr double kHighestOrderNumber = 99999;

bool IsWholeNumber(double value) {
  // An infinity equals its own trunc, so the comparison alone would let it through.
  return std::isfinite(value) && value == std::trunc(value);
}

}  // namespace

std::optional<std::string> ProposedOrderNumber(double nextOrderNumber) {
  if (!IsWholeNumber(nextOrderNumber) || nextOrderNumber < 0 ||
      nextOrderNumber > kHighestOrderNumber) {
    return std::nullopt;
  }
  return frame::ZeroPadNumber(nextOrderNumber, kOrderNumberLength);
}

bool TakesNumberFromCounter(std::string_view orderNumberField,
                            const std::optional<std::string>& proposal) {
  return proposal && lib::KeyBufferPrepare(orderNumberField) == *proposal;
}

CounterNumber NumberFromCounter(std::optional<double> counter) {
  CounterNumber number;
  // The order picks the message: 100000.5 is reported as above 99999, while NaN and the infinities
  // fall through to not valid.
  if (!counter) {
    number.refusal = kNoNextNumbersRecord;
  } else if (std::isfinite(*counter) && *counter > kHighestOrderNumber) {
    number.refusal = kNextNumberAbove99999;
  } else if (!IsWholeNumber(*counter) || *counter < 0) {
    number.refusal = kNextNumberNotValid;
  }
  if (number.Refused()) return number;
  number.orderNumber = frame::ZeroPadNumber(*counter, kOrderNumberLength);
  number.nextOrderNumber = *counter + 1;
  // After 99999 this is empty, as 100000 has no five digits.
  number.nextProposal = ProposedOrderNumber(number.nextOrderNumber);
  return number;
}

}  // namespace so::entry
