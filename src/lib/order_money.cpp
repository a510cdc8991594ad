/*
 * Decides what counts as nothing, as a discount or description line and as a payment, and rounds
 * amounts to cents. OrderPayments filters the two payments of a header through IsZero, and its
 * result is what PaymentsTotal and PaidInFull take, so a payment below half a cent reaches
 * neither.
 */
#include "lib/order_money.h"

#include <cmath>

#include "frame/formulas.h"
#include "platform/text/text.h"
#include "records/order_records.h"

namespace so::lib {
namespace {

using records::OrderHeader;

}  // namespace

bool IsZero(double value) {
  return std::fabs(value) < 0.005;
}

bool IsDiscountLine(std::string_view itemKey) {
  return text::TrimRight(itemKey) == records::kDiscountItemKey;
}

bool IsDescriptionOnly(std::string_view itemKey, double unitPrice, double ordered, double remaining,
                       double shipped) {
  return text::IsBlank(itemKey) && IsZero(unitPrice) && IsZero(ordered) && IsZero(remaining) &&
         IsZero(shipped);
}

std::vector<OrderPayment> OrderPayments(std::string_view header) {
  const OrderPayment taken[] = {{frame::GetText(header, OrderHeader::kCheckNumber),
                                 frame::GetNumber(header, OrderHeader::kCheckAmount), false},
                                {frame::GetText(header, OrderHeader::kPaymentReference),
                                 frame::GetNumber(header, OrderHeader::kPaymentAmount), true}};
  std::vector<OrderPayment> payments;
  for (const OrderPayment& payment : taken) {
    // Tested by magnitude, so a negative amount of half a cent or more stays in the list.
    if (!IsZero(payment.amount)) payments.push_back(payment);
  }
  return payments;
}

double PaymentsTotal(std::span<const OrderPayment> payments) {
  double total = 0;
  for (const OrderPayment& payment : payments) total += payment.amount;
  // Rounded once, after the sum, which also clears the binary remainders of the additions.
  return Cents(total);
}

bool PaidInFull(double invoiceTotal, std::span<const OrderPayment> payments) {
  // The invoice total is compared unrounded: payments of 100 pay 100.004, since 0.004 is below
  // 0.005.
  return std::fabs(invoiceTotal - PaymentsTotal(payments)) < 0.005;
}

double Cents(double amount) {
  return frame::RoundTo(amount, 100);
}

}  // namespace so::lib
