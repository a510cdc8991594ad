// The rules of an order's money that every program applies alike, beside the sales tax
// (sales_tax.h): which line is the discount line, which line only describes and so bears no
// tax, the payments an invoice deducts and posting records, and the cents a receivables record
// keeps its amounts in. Order entry, selection, invoice printing, posting and the reports all
// ask these functions, so that one order shows, bills and books the same cents everywhere.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/record_layout.h"

namespace so::lib {

// True for the discount line's item key (trailing blanks aside): exactly the key order entry
// gives the line it makes. An item whose key only begins like it is an item like any other.
bool IsDiscountLine(std::string_view itemKey);

// A line that orders nothing - no item key, no unit price and no quantity ordered, remaining or
// shipped - and only describes. It bears no tax, whatever tax code it holds: the code a comment
// row takes by default names no sale.
bool IsDescriptionOnly(std::string_view itemKey, double unitPrice, double ordered, double remaining,
                       double shipped);

// The same for a record of a layout with the order line's fields (the stored order line, order
// entry's work line).
template <typename Layout>
bool IsDescriptionOnly(std::string_view record) {
  return IsDescriptionOnly(frame::GetText(record, Layout::kItemKey),
                           frame::GetNumber(record, Layout::kUnitPrice),
                           frame::GetNumber(record, Layout::kQtyOrdered),
                           frame::GetNumber(record, Layout::kQtyRemaining),
                           frame::GetNumber(record, Layout::kQtyShipped));
}

// One payment taken for an order.
struct OrderPayment {
  std::string document;      // the check number, or the reference of the payment
  double amount = 0;         // as entered
  bool atSelection = false;  // entered when the order was selected; else the check of the order
};

// The payments of an order header, each one that is not zero (half a cent or more), in this
// order: the check taken with the order (CheckNumber, CheckAmount), then the payment entered at
// selection (PaymentReference, PaymentAmount). The invoice deducts every one of them and posting
// records every one, so that the amount due printed is what the books say is owed.
std::vector<OrderPayment> OrderPayments(std::string_view header);

// The payments' sum.
double PaymentsTotal(std::span<const OrderPayment> payments);

// The payments together pay the invoice in full: they differ from its total by less than half
// a cent.
bool PaidInFull(double invoiceTotal, std::span<const OrderPayment> payments);

// An amount as a receivables record keeps it (an open item, a distribution, a payment, a
// balance, a tax accumulator, a running total): rounded to cents, halves away from zero. Unit
// costs and unit prices are not amounts of this kind and keep their decimals.
double Cents(double amount);

// "Zero" for the quantities and amounts of a line: below half a cent.
bool IsZero(double value);

}  // namespace so::lib
