/*
 * Checks which orders count as open and what one order adds to the kept open quantities, with no
 * SOOPEN file or station involved. Two helpers take a blank record of the stored layout and fill
 * in the fields that matter. The tests hand such a header and its lines to OrderContribution and
 * look at the map that comes back.
 */
#include "lib/open_orders.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/record_layout.h"
#include "records/order_records.h"

namespace so::lib {
namespace {

using records::OrderHeader;
using records::OrderLine;

// status must hold at least one character, since substr(1, 1) throws on an empty text; its two
// letters go to two separate fields of the header.
std::string Header(std::string_view status, std::string_view location) {
  std::string header = OrderHeader::kLayout.BlankRecord();
  frame::PutText(header, OrderHeader::kOrderNumber, "00042");
  frame::PutText(header, OrderHeader::kOrderStatus, status.substr(0, 1));
  frame::PutText(header, OrderHeader::kPrintStatus, status.substr(1, 1));
  frame::PutText(header, OrderHeader::kLocation, location);
  return header;
}

std::string Line(std::string_view item, std::string_view ordered) {
  std::string line = OrderLine::kLayout.BlankRecord();
  frame::PutText(line, OrderLine::kOrderNumber, "00042");
  frame::PutText(line, OrderLine::kItemKey, item);
  frame::PutText(line, OrderLine::kQtyOrdered, ordered);
  return line;
}

TEST(OrderContribution, OnlyAnOrderOfStatusNNHoldsItsLinesOpen) {
  const std::vector<std::string> lines = {Line("ROPE-NYL-50", "4")};
  struct Case {
    const char* status;
    bool open;
  };
  for (const Case& c : {Case{"NN", true}, Case{"NP", false}, Case{"QN", false}, Case{"BN", false},
                        Case{"S ", false}, Case{"  ", false}}) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(IsOpenOrder(Header(c.status, "MAIN")), c.open);
    EXPECT_EQ(OrderContribution(Header(c.status, "MAIN"), lines).size(), c.open ? 1u : 0u);
  }
}

TEST(OrderContribution, SumsTheQuantitiesOrderedByItemAtTheOrdersLocation) {
  // A comment line (no item) and a line that orders nothing add nothing; a returned line
  // takes its quantity off.
  const std::vector<std::string> lines = {
      Line("ROPE-NYL-50", "4"),    Line("FENDER-M", "1.5"), Line("", "9"),
      Line("ROPE-NYL-50", "2.25"), Line("WINCH-200", ""),   Line("FENDER-M", "-1")};
  // 4 + 2.25 = 6.25 and 1.5 - 1 = 0.5 are exact in binary, so the maps can be compared for
  // equality; an entry of 0 for WINCH-200 would already fail it.
  const OpenQuantities expected = {{AtLocation("ROPE-NYL-50", "NORTH"), 6.25},
                                   {AtLocation("FENDER-M", "NORTH"), 0.5}};
  EXPECT_EQ(OrderContribution(Header("NN", "NORTH"), lines), expected);
  EXPECT_EQ(AtLocation("ROPE-NYL-50", "NORTH").itemKey, "ROPE-NYL-50       ");
}

}  // namespace
}  // namespace so::lib
