#include "lib/invoice_lines.h"

#include <cmath>

#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "lib/key_text.h"
#include "lib/line_amounts.h"
#include "lib/order_money.h"
#include "platform/text/text.h"
#include "records/order_records.h"

namespace so::lib {
namespace {

using records::OrderLine;

// The line's fields as numbers and its kind, before the walk decides what it shows.
InvoiceLine ReadLine(const std::string& record) {
  InvoiceLine line;
  line.record = record;
  line.record.resize(OrderLine::kLength, ' ');
  const std::string key = frame::GetText(line.record, OrderLine::kItemKey);
  line.itemKey = text::IsBlank(key) ? key : lib::KeyBufferPrepare(key);
  line.unitPrice = frame::GetNumber(line.record, OrderLine::kUnitPrice);
  line.ordered = frame::GetNumber(line.record, OrderLine::kQtyOrdered);
  line.shipped = frame::GetNumber(line.record, OrderLine::kQtyShipped);
  line.backOrdered = frame::GetNumber(line.record, OrderLine::kQtyRemaining) - line.shipped;
  line.comment = text::IsBlank(key) && IsZero(line.unitPrice);
  line.discount = lib::IsDiscountLine(key);
  line.descriptionOnly = lib::IsDescriptionOnly<OrderLine>(line.record);
  return line;
}

bool IsBlankLine(const InvoiceLine& line) {
  return line.comment && IsZero(line.ordered) && IsZero(line.shipped);
}

bool LeftOff(const InvoiceLine& line, const InvoiceLineRules& rules) {
  if (IsBlankLine(line) || line.discount) return false;
  if (rules.shippedLinesOnly && IsZero(line.shipped)) return true;
  const double remaining = line.backOrdered + line.shipped;
  return !rules.printFullyShipped && IsZero(remaining) && IsZero(line.shipped);
}

}  // namespace

double InvoiceLines::InvoiceTotal(double freight) const {
  return Cents(freight + extensions + taxTotal);
}

InvoiceLines ComputeInvoiceLines(lib::TaxFiles& files, std::span<const std::string> orderLines,
                                 double secondAmount, const InvoiceLineRules& rules) {
  InvoiceLines invoice;
  for (const std::string& record : orderLines) invoice.lines.push_back(ReadLine(record));
  std::vector<InvoiceLine>& lines = invoice.lines;

  // The lines the invoice shows, and their spacing.
  bool afterComment = false;
  bool spaceBefore = false;
  for (std::size_t n = 0; n < lines.size();) {
    InvoiceLine& line = lines[n];
    const bool leftOff = LeftOff(line, rules);
    if (!leftOff) {
      line.onInvoice = true;
      // The empty line after the last line printed stays on the form when the lines after
      // it are left off: it comes before the next line printed.
      line.spaceBefore = spaceBefore;
      spaceBefore = false;
    }
    std::size_t next = n + 1;
    if (next == lines.size()) break;
    if (leftOff) {
      // The comment lines that belong to a line left off go with it.
      while (next < lines.size() && lines[next].comment) ++next;
      n = next;
      continue;
    }
    if (!afterComment && !lines[next].comment) {
      spaceBefore = true;
    } else {
      afterComment = !afterComment;
    }
    n = next;
  }
  invoice.emptyLineAfter = spaceBefore;

  // Their money, by the whole-order rule: the discount fraction reduces the tax of the lines
  // above the discount line only.
  std::vector<lib::OrderLineAmount> amounts;
  std::vector<InvoiceLine*> billed;
  for (InvoiceLine& line : lines) {
    if (!line.onInvoice) continue;
    if (line.discount) {
      const lib::DiscountLineValues discount =
          lib::ReadDiscountLine(frame::GetText(line.record, OrderLine::kDescription));
      line.extension = Cents(discount.percentage * discount.baseAmount * -0.01);
      line.ordered = line.backOrdered = line.shipped = line.unitPrice = 0;
    } else {
      line.extension = Cents(line.unitPrice * line.shipped);
      // A line that only describes bears no tax, whatever code it holds.
      line.taxed =
          !line.descriptionOnly && !text::IsBlank(frame::GetText(line.record, OrderLine::kTaxCode));
    }
    // A line without a tax code is not taxed: its blank code names no tax record.
    amounts.push_back({line.extension, frame::GetText(line.record, OrderLine::kTaxCode),
                       line.discount, line.descriptionOnly});
    billed.push_back(&line);
  }
  const lib::OrderTotals totals = lib::ComputeOrderTotals(files, secondAmount, amounts);
  for (std::size_t n = 0; n < billed.size(); ++n) {
    InvoiceLine& line = *billed[n];
    invoice.extensions = Cents(invoice.extensions + line.extension);
    if (!line.taxed) continue;
    line.tax = totals.lineTax[n];
    for (std::size_t k = 0; k < 4; ++k) {
      invoice.levelTax[k] = Cents(invoice.levelTax[k] + line.tax.level[k]);
      invoice.taxTotal = Cents(invoice.taxTotal + line.tax.level[k]);
    }
  }
  return invoice;
}

}  // namespace so::lib
