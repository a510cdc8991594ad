// The money of an invoice, line by line: which of an order's lines the invoice shows, each
// line's printed quantities and extension, and its four level taxes. Invoice printing prints
// from it and lists its totals for posting; posting takes each line's tax from it, so that
// the tax posted is the tax billed. An order printed before and only added up again (print
// status "p") goes through the same walk and gives the same money.
//
// The walk, over the order's lines in their stored order:
//   - A line is left off when the run prints shipped lines only and nothing of it is shipped,
//     or when fully shipped lines are not printed and nothing of it remains or is shipped; the
//     comment lines that follow a line left off go with it. A blank line (a comment with no
//     quantities) is never left off for itself, and neither is the discount line.
//   - The discount line's extension is minus its percentage of its base amount; it is not
//     taxed, and the lines from it on are taxed in full (the discount fraction reduces the tax
//     of the lines above it only).
//   - Any other line's extension is its shipped quantity times its unit price, in cents; a
//     line with a tax code is taxed on its extension, unless it only describes (no item key,
//     price or quantity: lib::IsDescriptionOnly).
//   - Lines are double spaced: an empty line separates two lines, but a comment line follows
//     its line directly, and so does the line after a single comment line.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "lib/sales_tax.h"

namespace so::lib {

// The settings of the run that decide which lines an invoice shows.
struct InvoiceLineRules {
  bool shippedLinesOnly = false;   // the flag file SOSHIP: lines with nothing shipped go
  bool printFullyShipped = false;  // order option 7 "Y": fully shipped lines stay
};

struct InvoiceLine {
  std::string record;   // the stored order line
  std::string itemKey;  // prepared as a key (a number right-aligned with zeros)
  bool onInvoice = false;
  bool comment = false;          // blank item key and no unit price
  bool discount = false;         // the discount line (lib::IsDiscountLine)
  bool descriptionOnly = false;  // no item key, price or quantity: bears no tax
  bool spaceBefore = false;      // the form prints an empty line before it
  double ordered = 0;
  double backOrdered = 0;  // remaining less shipped
  double shipped = 0;
  double unitPrice = 0;
  double extension = 0;
  bool taxed = false;  // the tax mark "T": the line has a tax code and orders something
  lib::LineTax tax;    // zero for a line that is not taxed or not on the invoice
};

struct InvoiceLines {
  std::vector<InvoiceLine> lines;  // one for each stored line, in line order
  // The empty line due after the last line printed, when the lines after it were left off: it
  // comes before what follows the lines (the payment line, the serial list).
  bool emptyLineAfter = false;
  double extensions = 0;  // of the lines on the invoice
  std::array<double, 4> levelTax{};
  double taxTotal = 0;  // all four levels

  // What the invoice bills: freight, extensions and taxes, in cents.
  double InvoiceTotal(double freight) const;
};

// `orderLines` are the order's lines as stored; `secondAmount` is the header's discount
// fraction (SecondAmount). The taxes are read through `files`.
InvoiceLines ComputeInvoiceLines(lib::TaxFiles& files, std::span<const std::string> orderLines,
                                 double secondAmount, const InvoiceLineRules& rules);

}  // namespace so::lib
