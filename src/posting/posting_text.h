// Small helpers the posting sources share: the text of a field, blank texts, keys padded to
// their length, and money in cents.
#pragma once

#include <string>
#include <string_view>

#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "lib/order_money.h"
#include "platform/text/text.h"
#include "records/order_records.h"

namespace so::posting {

inline std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return frame::GetText(record, field);
}

using lib::Cents;
using text::IsBlank;
using text::Padded;

// An amount of a receivables record, written in cents.
inline void PutAmount(std::string& record, const frame::FieldSpec& field, double amount) {
  frame::PutNumber(record, field, Cents(amount));
}

// Positions 500-540 of an order header as a new order has them: blank, with the payment
// amount 0, one label and the complete flag "Y" in the selection and invoice block.
inline void ClearSelectionBlock(std::string& header) {
  using records::OrderHeader;
  const int start = OrderHeader::kShipDate.position;
  header.replace(start - 1, OrderHeader::kLength - start + 1,
                 std::string(OrderHeader::kLength - start + 1, ' '));
  records::SetNewOrderInvoiceBlock(header);
}

}  // namespace so::posting
