/*
 * Turns a stored order line into the line work record by copying six fields as text, each read at
 * its place in the order line's layout and written at its place in the work record's.
 */
#include "selection/selection_records.h"

#include "records/order_records.h"

namespace so::selection {

std::string SelectionLineFromOrderLine(std::string_view orderLine) {
  using records::OrderLine;
  std::string line = SelectionLine::kLayout.BlankRecord();
  frame::PutText(line, SelectionLine::kItemKey, frame::GetText(orderLine, OrderLine::kItemKey));
  frame::PutText(line, SelectionLine::kDescription,
                 frame::GetText(orderLine, OrderLine::kDescription));
  frame::PutText(line, SelectionLine::kUnitPrice, frame::GetText(orderLine, OrderLine::kUnitPrice));
  frame::PutText(line, SelectionLine::kQtyRemaining,
                 frame::GetText(orderLine, OrderLine::kQtyRemaining));
  frame::PutText(line, SelectionLine::kQtyShipped,
                 frame::GetText(orderLine, OrderLine::kQtyShipped));
  // The type decides whether BuildSerialEntries makes entries for the line; left blank, a serial
  // item would get none.
  frame::PutText(line, SelectionLine::kItemType, frame::GetText(orderLine, OrderLine::kItemType));
  return line;
}

}  // namespace so::selection
