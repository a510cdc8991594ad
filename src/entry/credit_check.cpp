#include "entry/credit_check.h"

#include <cmath>

#include "frame/codec.h"

namespace so::entry {
namespace {

// A bucket balance counts as overdue above half a cent.
constexpr double kOverdue = 0.005;

}  // namespace

CreditCheckQuestions CreditCheck(const CreditCheckInput& input) {
  CreditCheckQuestions questions;
  if (input.checkFlag != 1 || input.code == 'N') return questions;
  if (input.code != 'Y') {
    if (input.code < '1' || input.code > '4') return questions;
    for (int k = input.code - '0'; k <= 4; ++k) {
      if (input.buckets[static_cast<std::size_t>(k - 1)] <= kOverdue) continue;
      const int days = k == 1 ? 0 : input.ageLimits[static_cast<std::size_t>(k - 2)];
      questions.aging = CreditQuestion{"BALANCE OVER ", frame::DecimalText(days) + " DAYS" + "! "};
      break;
    }
    // The aging codes check the limit only when there is one; code Y checks it even at 0.
    if (std::fabs(input.creditLimit) < 0.005) return questions;
  }
  if (input.orderTotal + input.creditInUse >= input.creditLimit) {
    questions.limit = CreditQuestion{"CREDIT LIMIT ", "EXCEEDED! "};
  }
  return questions;
}

double CreditInUse(const std::array<double, 4>& buckets) {
  return buckets[0] + buckets[1] + buckets[2] + buckets[3];
}

CreditAnswer ReadCreditAnswer(std::string_view answer) {
  if (answer == "Y" || answer == "y") return CreditAnswer::kAbort;
  if (answer == "N" || answer == "n") return CreditAnswer::kGoOn;
  return CreditAnswer::kRefused;
}

}  // namespace so::entry
