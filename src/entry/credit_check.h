// The credit check of an order when it is processed: an overdue balance in the customer's aging
// buckets, or an order that takes the customer to the credit limit, asks the clerk whether to
// abort.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace so::entry {

struct CreditCheckInput {
  // 1: the order is checked (set at the start of every order and after every load).
  int checkFlag = 1;
  // 'N' no check; 'Y' the credit limit only; '1' to '4' the aging buckets from that one on,
  // then the credit limit; any other letter no check.
  char code = 'N';
  double creditLimit = 0;
  double creditInUse = 0;
  std::array<double, 4> buckets{};  // the balance of aging buckets 1 (current) to 4
  // The day counts of buckets 2, 3 and 4 (bucket 1 shows 0).
  std::array<int, 3> ageLimits{};
  double orderTotal = 0;  // merchandise and tax, without freight
};

// A question the clerk answers with Y (abort the order) or N (go on). Shown on row 23 as the
// first text, the variable part in another colour, then kAbortPrompt.
struct CreditQuestion {
  std::string firstText;     // "BALANCE OVER " or "CREDIT LIMIT "
  std::string variableText;  // " 30 DAYS! " or "EXCEEDED! "
};

inline constexpr std::string_view kAbortPrompt = "- ABORT (Y/N) ";

// The questions to ask, in this order; a Y to the first aborts without the second.
struct CreditCheckQuestions {
  std::optional<CreditQuestion> aging;
  std::optional<CreditQuestion> limit;
};

CreditCheckQuestions CreditCheck(const CreditCheckInput& input);

// The credit in use of a customer: the sum of its four aging buckets.
double CreditInUse(const std::array<double, 4>& buckets);

enum class CreditAnswer { kAbort, kGoOn, kRefused };
// "Y" or "y" aborts, "N" or "n" goes on; any other answer is refused and asked again.
CreditAnswer ReadCreditAnswer(std::string_view answer);

}  // namespace so::entry
