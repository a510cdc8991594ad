#include "lib/order_money.h"

#include <cmath>

#include "frame/formulas.h"
#include "records/order_records.h"

namespace so::lib {
namespace {

using records::OrderHeader;

// "Zero" for the quantities and amounts of a line: below half a cent.
bool IsZero(double value) {
  return std::fabs(value) < 0.005;
}

}  // namespace

bool IsDiscountLine(std::string_view itemKey) {
  const std::size_t last = itemKey.find_last_not_of(' ');
  return last != std::string_view::npos && itemKey.substr(0, last + 1) == records::kDiscountItemKey;
}

bool IsDescriptionOnly(std::string_view itemKey, double unitPrice, double ordered, double remaining,
                       double shipped) {
  return itemKey.find_first_not_of(' ') == std::string_view::npos && IsZero(unitPrice) &&
         IsZero(ordered) && IsZero(remaining) && IsZero(shipped);
}

std::vector<OrderPayment> OrderPayments(std::string_view header) {
  const OrderPayment taken[] = {{frame::GetText(header, OrderHeader::kCheckNumber),
                                 frame::GetNumber(header, OrderHeader::kCheckAmount), false},
                                {frame::GetText(header, OrderHeader::kPaymentReference),
                                 frame::GetNumber(header, OrderHeader::kPaymentAmount), true}};
  std::vector<OrderPayment> payments;
  for (const OrderPayment& payment : taken) {
    if (!IsZero(payment.amount)) payments.push_back(payment);
  }
  return payments;
}

double PaymentsTotal(std::span<const OrderPayment> payments) {
  double total = 0;
  for (const OrderPayment& payment : payments) total += payment.amount;
  return Cents(total);
}

bool PaidInFull(double invoiceTotal, std::span<const OrderPayment> payments) {
  return std::fabs(invoiceTotal - PaymentsTotal(payments)) < 0.005;
}

double Cents(double amount) {
  return frame::RoundTo(amount, 100);
}

}  // namespace so::lib
