/*
 * Copies order data field by field between record forms, with the layout specs giving every
 * position; header fields shift by one for the edit buffer, line fields pair up through
 * kWorkLineFields.
 */
#include "records/order_records.h"

#include "frame/codec.h"

namespace so::records {

void SetNewOrderInvoiceBlock(std::string& header) {
  // The two dates are blanked as text too, leaving 22 spaces at 507-528.
  for (const FieldSpec& field : {OrderHeader::kInvoiceNumber, OrderHeader::kInvoiceDate,
                                 OrderHeader::kDueDate, OrderHeader::kPaymentReference}) {
    frame::PutText(header, field, "");
  }
  frame::PutNumber(header, OrderHeader::kPaymentAmount, 0);
  frame::PutNumber(header, OrderHeader::kLabelCount, 1);
  frame::PutText(header, OrderHeader::kCompleteFlag, "Y");
}

std::string GetHeaderBufferText(std::string_view buffer, const FieldSpec& headerField) {
  return frame::GetText(buffer, HeaderBufferField(headerField));
}

void PutHeaderBufferText(std::string& buffer, const FieldSpec& headerField, std::string_view text) {
  // The position is worked out first, so a field past 483 throws before the buffer changes.
  frame::PutText(buffer, HeaderBufferField(headerField), text);
}

std::string WorkLineFromOrderLine(std::string_view orderLine) {
  std::string workLine = EntryWorkLine::kLayout.BlankRecord();
  for (const WorkLineField& field : kWorkLineFields) {
    // One block copy would not do: UnitCost moves from 107 to 94, but QtyShipped from 99 to 103.
    frame::PutText(workLine, field.workLine, frame::GetText(orderLine, field.orderLine));
  }
  return workLine;
}

std::string OrderLineFromWorkLine(std::string_view workLine, std::string_view orderNumber) {
  std::string orderLine = OrderLine::kLayout.BlankRecord();
  // No table entry covers positions 1-5, so the loop below leaves this number alone.
  frame::PutText(orderLine, OrderLine::kOrderNumber, orderNumber);
  for (const WorkLineField& field : kWorkLineFields) {
    frame::PutText(orderLine, field.orderLine, frame::GetText(workLine, field.workLine));
  }
  return orderLine;
}

}  // namespace so::records
