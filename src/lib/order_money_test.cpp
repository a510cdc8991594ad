/*
 * Checks the money rules of an order at their edges: keys that almost match the discount line,
 * amounts just below half a cent, and halves that have to round away from zero. The line and
 * payment tests write their values into blank stored records first, so the reading of the fields
 * is checked along with the rule. Each test runs a table of cases or a few direct calls.
 */
#include "lib/order_money.h"

#include <gtest/gtest.h>

#include "frame/codec.h"
#include "frame/record_layout.h"
#include "records/order_records.h"

namespace so::lib {
namespace {

using records::OrderHeader;
using records::OrderLine;

TEST(OrderMoney, TheDiscountLineIsTheLineOfTheDiscountItemKeyAlone) {
  struct Case {
    const char* itemKey;
    bool discount;
  };
  // Trailing blanks are cut before the comparison but a leading one is not, and the rest has to
  // match to its last character, so LESSER and the bare DISCOUNT both fail.
  const Case cases[] = {
      {"DISCOUNT      LESS", true},
      {"DISCOUNT      LESS  ", true},  // as an 18-character field pads it, and more
      {"DISCOUNT-CARD", false},        // an item whose key begins like it
      {"DISCOUNT", false},
      {"DISCOUNT      LESSER", false},
      {" DISCOUNT      LESS", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDiscountLine(c.itemKey), c.discount) << c.itemKey;
}

TEST(OrderMoney, ALineOnlyDescribesWithoutItemKeyPriceAndEveryQuantity) {
  struct Case {
    const char* item;
    const char* price;
    const char* ordered;
    const char* remaining;
    const char* shipped;
    bool describes;
  };
  // After the first two rows, each row sets a single field, so dropping any one condition from
  // IsDescriptionOnly makes a row fail. The -1 shows that quantities are judged by magnitude.
  const Case cases[] = {
      {"", "", "", "", "", true},
      {"", "0", "0", " 0.001", "", true},  // below half a cent is nothing
      {"SVC-RIGGING", "", "", "", "", false},
      {"", "1.50", "", "", "", false},
      {"", "", "1", "", "", false},
      {"", "", "", "-1", "", false},
      {"", "", "", "", "2", false},
  };
  for (const Case& c : cases) {
    std::string line = OrderLine::kLayout.BlankRecord();
    frame::PutText(line, OrderLine::kItemKey, c.item);
    frame::PutText(line, OrderLine::kUnitPrice, c.price);
    frame::PutText(line, OrderLine::kQtyOrdered, c.ordered);
    frame::PutText(line, OrderLine::kQtyRemaining, c.remaining);
    frame::PutText(line, OrderLine::kQtyShipped, c.shipped);
    // The tax code is filled in to show that it has no say in the result.
    frame::PutText(line, OrderLine::kTaxCode, "ENV");
    EXPECT_EQ(IsDescriptionOnly<OrderLine>(line), c.describes)
        << "'" << c.item << "' " << c.price << " " << c.ordered << " " << c.remaining << " "
        << c.shipped;
  }
}

TEST(OrderMoney, AnInvoiceDeductsTheCheckAndTheSelectionsPaymentBoth) {
  struct Case {
    const char* checkAmount;
    double paymentAmount;
    std::vector<std::string> documents;  // as their fields hold them
    double total;
    double invoiceTotal;
    bool paidInFull;
  };
  // The documents keep their padding: 1187 fills four of five characters. In the third row 100.004
  // - 100 = 0.004 is within half a cent, so the invoice counts as paid; in the last row both
  // amounts are dropped and a total of 0 pays an invoice of 0.
  const Case cases[] = {
      {"50", 100, {"1187 ", "04410"}, 150, 1535.36, false},
      {"50", 0, {"1187 "}, 50, 50, true},
      {"", 100, {"04410"}, 100, 100.004, true},
      // Together they pay it: 60.00 + 25.50 = 85.50.
      {"60", 25.50, {"1187 ", "04410"}, 85.50, 85.50, true},
      {" 0.004", 0.001, {}, 0, 0, true},  // below half a cent is no payment
  };
  for (const Case& c : cases) {
    std::string header = OrderHeader::kLayout.BlankRecord();
    frame::PutText(header, OrderHeader::kCheckNumber, "1187");
    frame::PutText(header, OrderHeader::kCheckAmount, c.checkAmount);
    frame::PutText(header, OrderHeader::kPaymentReference, "04410");
    frame::PutNumber(header, OrderHeader::kPaymentAmount, c.paymentAmount);
    const std::vector<OrderPayment> payments = OrderPayments(header);
    std::vector<std::string> documents;
    for (const OrderPayment& payment : payments) documents.push_back(payment.document);
    EXPECT_EQ(documents, c.documents) << c.checkAmount << " " << c.paymentAmount;
    EXPECT_EQ(PaymentsTotal(payments), c.total) << c.checkAmount << " " << c.paymentAmount;
    EXPECT_EQ(PaidInFull(c.invoiceTotal, payments), c.paidInFull)
        << c.checkAmount << " " << c.paymentAmount;
    // The check first, taken with the order; the selection's payment after it.
    for (const OrderPayment& payment : payments) {
      EXPECT_EQ(payment.atSelection, payment.document == "04410");
    }
  }
}

TEST(OrderMoney, ReceivablesAmountsAreWholeCents) {
  // -2.125 is an exact half in binary and has to go away from zero. 1.005 is stored slightly below
  // its decimal value, so multiplying by 100 and rounding plainly gives 1.00; the expected 1.01
  // needs a rounding that allows for this.
  EXPECT_EQ(Cents(559.6400000000001), 559.64);
  EXPECT_EQ(Cents(0.333), 0.33);
  EXPECT_EQ(Cents(-2.125), -2.13);
  EXPECT_EQ(Cents(1.005), 1.01);
}

}  // namespace
}  // namespace so::lib
