/*
 * Composes invoices as fixed-column lines and passes them to a FormOutput, which for the report
 * channel collects them until they are sent. StartInvoice must come first: it keeps the heading
 * that later pages and the totals block print again. After that, lineCount_ holds the lines used
 * on the current page and decides when NewPage closes it and repeats the header. mode_ follows the
 * print mode last switched to, so code that sends mode texts must update it too. EndInvoice fills
 * the page and prints the totals at a fixed height.
 */
#include "invoicing/invoice_form.h"

#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/dates.h"
#include "lib/numfmt.h"
#include "platform/text/text.h"
#include "records/receivables.h"
#include "reportout/output_selection.h"
#include "reportout/page_control.h"

namespace so::invoicing {
namespace {

using records::InvoiceLayout;

// The lines HeaderBlock writes, counting the two it leaves out after an alignment form. A line
// added to or taken from the block must change this number as well.
constexpr int kHeaderLines = 24;
constexpr std::string_view kContinued = "CONTINUED";
constexpr std::string_view kSerialHeading1 =
    "     ITEM KEY            SERIAL/LOT NO.     QUANTITY  ";
// The underlines show the column widths SerialList pads to: 18, 20 and 11, with gaps of three and
// two blanks.
constexpr std::string_view kSerialHeading2 =
    "==================   ====================  ===========";
constexpr std::string_view kAmountMask = "#######.##";
constexpr std::string_view kAmountDueMask = "#########.##";

// A date of the form: month, day and year of two digits each, "/" between; blanks for a date
// that is blank or "000000".
std::string DateField(std::string_view mmddyy) {
  // Padding first turns an empty date into six blanks, so it takes the blank path too. The eight
  // blanks are as wide as "MM/DD/YY" and keep the columns after the date in place.
  const std::string date = text::Padded(mmddyy, 6);
  if (date == "      " || date == "000000") return text::Blanks(8);
  return frame::SlashedDate(date);
}

std::string Amount(double value) {
  return lib::FormatNumber(value, kAmountMask) + " ";
}

// An amount of the totals that prints only when it is not zero.
std::string AmountOrBlanks(double value) {
  // Less than half a cent either way counts as zero, so a rounding remainder such as 0.004 prints
  // nothing. The 11 blanks stand for the ten places of the mask and the blank Amount adds.
  return std::fabs(value) < 0.005 ? text::Blanks(11) : Amount(value);
}

// The number entries of the invoice line: their widths and the values they print.
struct NumberEntry {
  ColumnEntry entry;
  int width;
  double InvoiceLineValues::*value;
};
// The widths match the default columns: ordered at 64 plus 7 gives 71 for back ordered, and unit
// price at 85 plus 9 ends before 95, which leaves one blank. An entry missing here would be
// treated as text by PrintLine.
constexpr NumberEntry kNumberEntries[] = {
    {ColumnEntry::kOrdered, 7, &InvoiceLineValues::ordered},
    {ColumnEntry::kBackOrdered, 7, &InvoiceLineValues::backOrdered},
    {ColumnEntry::kShipped, 7, &InvoiceLineValues::shipped},
    {ColumnEntry::kUnitPrice, 9, &InvoiceLineValues::unitPrice},
    {ColumnEntry::kExtension, 10, &InvoiceLineValues::extension},
    {ColumnEntry::kAllowance, 7, &InvoiceLineValues::allowance},
};

const NumberEntry* FindNumberEntry(ColumnEntry entry) {
  for (const NumberEntry& number : kNumberEntries) {
    if (number.entry == entry) return &number;
  }
  return nullptr;  // a text entry
}

}  // namespace

void ReportChannelOutput::Write(std::string_view bytes) {
  held_ += bytes;
}

void ReportChannelOutput::WriteLine(std::string_view line) {
  held_ += line;
  held_ += reportout::kReportLineEnd;
}

void ReportChannelOutput::Send() {
  reportout::WriteReport(st_, held_);
  reportout::FlushReportChannel(st_);
  // Clearing comes last, so an exception from either call above skips it and the text is kept.
  held_.clear();
}

std::vector<LayoutEntry> BuildInvoiceLayout(const std::optional<std::string>& liRecord,
                                            const std::optional<AllowanceColumn>& allowance) {
  // Until the sort below, an entry's index is its ColumnEntry value less 1. The code in between
  // relies on that: 0 is the item key, 8 the allowance. The allowance column of 0 keeps it
  // unprinted unless one is given.
  std::vector<LayoutEntry> layout = {
      {ColumnEntry::kItemKey, 1, 'Y'},    {ColumnEntry::kDescription, 22, 'Y'},
      {ColumnEntry::kOrdered, 64, 'N'},   {ColumnEntry::kBackOrdered, 71, 'N'},
      {ColumnEntry::kShipped, 78, 'N'},   {ColumnEntry::kUnitPrice, 85, 'N'},
      {ColumnEntry::kExtension, 95, 'N'}, {ColumnEntry::kTaxMark, 106, 'N'},
      {ColumnEntry::kAllowance, 0, 'N'},
  };
  // A record too short to reach the end of the tax mark column is ignored as a whole, so no field
  // is read past its end and defaults are not mixed with read values.
  if (liRecord && static_cast<int>(liRecord->size()) >= InvoiceLayout::kTaxMarkColumn.End()) {
    const std::string& li = *liRecord;
    auto letter = [&](const frame::FieldSpec& field) { return frame::GetText(li, field)[0]; };
    layout[0].column = frame::GetInt2(li, InvoiceLayout::kItemColumn.position);
    layout[0].mode = letter(InvoiceLayout::kItemMode);
    layout[1].column = frame::GetInt2(li, InvoiceLayout::kDescriptionColumn.position);
    layout[1].mode = letter(InvoiceLayout::kDescriptionMode);
    // These columns are two-byte integers in a row, starting at the ordered column: n = 5, the
    // unit price, is read 6 bytes after it. Their modes are not read and stay "N".
    for (int n = 2; n < InvoiceLayout::kColumnEntries; ++n) {
      layout[n].column = frame::GetInt2(li, InvoiceLayout::kOrderedColumn.position + 2 * (n - 2));
    }
  }
  if (allowance) {
    layout[8].column = allowance->column;
    layout[8].mode = allowance->mode;
  }
  // PrintLine moves only to the right and cuts a text at the next entry's column, so it needs
  // ascending columns.
  std::stable_sort(layout.begin(), layout.end(),
                   [](const LayoutEntry& a, const LayoutEntry& b) { return a.column < b.column; });
  return layout;
}

std::string NumberColumn(double value, int width) {
  if (std::fabs(value) < 0.0005) return text::Blanks(width);
  const std::string text = reportout::FittedAmount(value, width);
  // A text of four characters in a column of 7 gets three blanks in front.
  return text::Blanks(width - static_cast<int>(text.size())) + text;
}

std::string PrintedItemKey(std::string_view itemKey) {
  if (itemKey.find_first_not_of("0123456789 ") != std::string_view::npos) {
    return std::string(itemKey);
  }
  const double value = frame::NumberTextValue(itemKey);
  // A key of zeros has the value 0 and so keeps its zeros instead of being reduced to a number.
  if (value < 0.005 || value > 1e15) return std::string(itemKey);
  std::string number = lib::FormatNumber(value, "###############");
  // The mask leaves blanks in front of a short number; without them "00123" prints as "123" at the
  // start of its column.
  number.erase(0, number.find_first_not_of(' '));
  return number;
}

// ----- The invoice.

std::string InvoiceForm::Codes(int group, int entry) const {
  // Without a printer the texts are empty, so callers switch modes without asking where the output
  // goes.
  if (!settings_.printer.toPrinter) return {};
  return settings_.printer.codes[static_cast<std::size_t>(group)][static_cast<std::size_t>(entry)];
}

// The running mode is ended before the next one starts. Entry 2 belongs to mode "Y" and entry 3 to
// mode "N", as in ModeEntry. The caller sets mode_ itself.
void InvoiceForm::ModeCodes(int endEntry, int startEntry) {
  out_.Write(Codes(2, endEntry));
  out_.Write(Codes(1, startEntry));
}

// Counts the line. Code that calls out_.WriteLine directly must correct lineCount_ itself.
void InvoiceForm::Line(std::string_view text) {
  out_.WriteLine(text);
  ++lineCount_;
}

void InvoiceForm::AlignmentForm() {
  out_.WriteLine("X" + text::Blanks(77) + "X");
  afterAlignment_ = true;
}

void InvoiceForm::StartInvoice(const InvoiceHeading& heading) {
  heading_ = heading;
  // HeaderBlock raises this to 1 and sets the line count anew, so nothing remains of the invoice
  // before.
  pageNumber_ = 0;
  HeaderBlock();
}

void InvoiceForm::NewPage() {
  // The page that runs over is closed: "CONTINUED" on its third line from the end.
  while (lineCount_ <= settings_.bodyLines + 3) Line();
  out_.WriteLine(kContinued);
  out_.WriteLine();
  out_.WriteLine();
  HeaderBlock();
}

void InvoiceForm::HeaderBlock() {
  ++pageNumber_;
  ModeCodes(2, 3);
  mode_ = 'N';
  const InvoiceHeading& h = heading_;
  const auto& company = settings_.companyLines;
  if (!afterAlignment_) {
    out_.WriteLine();
    out_.WriteLine();
  }
  afterAlignment_ = false;
  out_.WriteLine();
  out_.WriteLine(text::Blanks(5) + text::Padded(company[0], 35));
  out_.WriteLine(text::Blanks(5) + text::Padded(company[1], 35) + text::Blanks(7) +
                 lib::FormatNumber(pageNumber_, "###") + "  " + text::Padded(h.invoiceNumber, 5) +
                 "  " + text::Blanks(5) + " " + frame::SlashedDate(h.invoiceDate) + " " +
                 text::Padded(h.customerKey, 5));
  out_.WriteLine(text::Blanks(5) + text::Padded(company[2], 35));
  out_.WriteLine(text::Blanks(66) + text::Padded(h.orderNumber, 5) + "   " +
                 lib::FormatNumber(h.backOrderNumber, "#####"));
  for (int n = 0; n < 4; ++n) out_.WriteLine();
  // All six address lines print even when blank, which keeps the block's height fixed. The ship-to
  // address starts in column 45, after 5 + 35 + 4 places.
  for (std::size_t n = 0; n < 6; ++n) {
    out_.WriteLine(text::Blanks(5) + text::Padded(h.billTo[n], 35) + text::Blanks(4) +
                   text::Padded(h.shipTo[n], 35));
  }
  out_.WriteLine();
  out_.WriteLine(DateField(h.shipDate) + " " + text::Padded(h.customerPO, 15) + "  " +
                 text::Padded(h.shipVia, 19) + " " + text::Padded(h.fob, 18) + " " +
                 text::Padded(h.terms, 15));
  out_.WriteLine(" ");
  out_.WriteLine(" ");
  out_.WriteLine(text::Padded(h.buyer, 15) + " " + DateField(h.requestDate) + "  " +
                 text::Padded(h.location, 5) + "  " + text::Padded(h.salesperson, 30) + "  " +
                 text::Padded(h.territory, 14));
  out_.WriteLine();
  out_.WriteLine();
  // Set, not added: until here the count still belonged to the previous page.
  lineCount_ = kHeaderLines;
}

void InvoiceForm::PrintLine(const InvoiceLineValues& values, bool spaceBefore) {
  if (spaceBefore) Line();
  if (lineCount_ > settings_.bodyLines) NewPage();
  const std::vector<LayoutEntry>& layout = settings_.layout;
  std::string text;
  // The column, counted from 1, where the next character will print.
  int column = 1;
  for (std::size_t n = 0; n < layout.size(); ++n) {
    const LayoutEntry& entry = layout[n];
    if (entry.column < 1) continue;
    // If earlier text already runs past this entry's column, the entry follows directly and shifts
    // to the right.
    if (entry.column > column) {
      text += text::Blanks(entry.column - column);
      column = entry.column;
    }
    // Control texts go into the line but do not advance column, as they take up no printed place.
    // mode_ carries over between lines, so they are sent only on a change.
    if (entry.mode != mode_) {
      text += Codes(2, ModeEntry(mode_));
      text += Codes(1, ModeEntry(entry.mode));
      mode_ = entry.mode;
    }
    if (const NumberEntry* number = FindNumberEntry(entry.entry)) {
      text += NumberColumn(values.*(number->value), number->width);
      column += number->width;
      continue;
    }
    // Three text entries remain; a line without the tax mark still prints a blank to hold its
    // place.
    std::string field = entry.entry == ColumnEntry::kItemKey       ? PrintedItemKey(values.itemKey)
                        : entry.entry == ColumnEntry::kDescription ? values.description
                        : values.taxMark                           ? "T"
                                                                   : " ";
    // A text stops short of the next column.
    if (n + 1 < layout.size() && layout[n + 1].column > column) {
      // With the default columns a description at 22 is cut to 42 characters, since the next entry
      // starts at 64.
      field = field.substr(0, std::min<std::size_t>(field.size(), layout[n + 1].column - column));
    }
    text += field;
    column += static_cast<int>(field.size());
  }
  Line(text);
}

void InvoiceForm::EndLines(bool emptyLineFirst) {
  if (emptyLineFirst) Line();
  ModeCodes(2, 3);
  mode_ = 'N';
}

void InvoiceForm::PaymentLine(bool paidInFull, const std::string& document, double amount) {
  // Breaks the page one line earlier than PrintLine would: on the short form at 34 lines used, not
  // 36.
  if (lineCount_ + 2 > settings_.bodyLines) NewPage();
  InvoiceLineValues payment;
  payment.description = paidInFull ? "PAID IN FULL" : "LESS PARTIAL PAYMENT";
  payment.description += " ON CHECK: " + document;
  // The numbers left at zero print as blanks, so this is the only amount on the line.
  payment.extension = -amount;
  PrintLine(payment);
}

void InvoiceForm::SerialList(const std::vector<SerialLine>& serials) {
  bool headed = false;
  for (const SerialLine& serial : serials) {
    // The heading prints before the first serial and again when the page is full. It needs room
    // for itself and one serial, four lines in all, so it is never left alone at the foot of a
    // page.
    if (!headed || lineCount_ + 1 > settings_.bodyLines) {
      if (lineCount_ + 4 > settings_.bodyLines) NewPage();
      // This ends mode "N", so the form must be in it; HeaderBlock and EndLines leave it that way.
      ModeCodes(3, 2);
      mode_ = 'Y';
      out_.WriteLine();
      out_.WriteLine(kSerialHeading1);
      out_.WriteLine(kSerialHeading2);
      lineCount_ += 3;
      headed = true;
    }
    Line(text::Padded(PrintedItemKey(serial.itemKey), 18) + "   " +
         text::Padded(serial.serialNumber, 20) + "  " + text::Padded(serial.quantity, 11));
  }
  // An empty list prints nothing and sends no mode texts.
  if (headed) {
    ModeCodes(2, 3);
    mode_ = 'N';
  }
}

void InvoiceForm::TaxNumbers(const std::string& fstNumber, const std::string& pstNumber) {
  // Room for two empty lines and both numbers keeps them on one page; a blank number leaves its
  // line out.
  if (lineCount_ + 4 > settings_.bodyLines) NewPage();
  Line();
  Line();
  if (!text::IsBlank(fstNumber)) Line("FST No.: " + fstNumber);
  if (!text::IsBlank(pstNumber)) Line("PST No.: " + pstNumber);
}

// The empty lines bring the count to bodyLines + 1, and the six lines of the block complete the
// page: 36 + 6 = 42 on the short form, 60 + 6 = 66 on the long one.
void InvoiceForm::EndInvoice(const InvoiceTotals& totals) {
  while (lineCount_ <= settings_.bodyLines) Line();
  std::string captions = text::Blanks(13);
  for (std::size_t k = 0; k < 4; ++k) {
    std::string caption =
        std::fabs(totals.levelTax[k]) < 0.005 ? text::Blanks(9) : settings_.levelNames[k];
    // The weight caption takes the fourth place whether or not level 4 has tax; the amounts line
    // below makes the same choice.
    if (k == 3 && settings_.weightCaption) caption = *settings_.weightCaption;
    captions += text::Padded(caption, 10) + " ";
  }
  captions += text::Padded(std::fabs(totals.freight) < 0.005 ? text::Blanks(7) : "FREIGHT", 10);
  out_.WriteLine(captions);

  // What remains is the sum of the extensions: a total of 115 with freight 5 and taxes 10 prints
  // 100.
  std::string amounts = " " + Amount(totals.invoiceTotal - totals.freight - totals.taxTotal);
  for (std::size_t k = 0; k < 4; ++k) {
    amounts += k == 3 && settings_.weightCaption ? NumberColumn(totals.weightTotal, 11)
                                                 : AmountOrBlanks(totals.levelTax[k]);
  }
  amounts += AmountOrBlanks(totals.freight);
  // The amount due prints even when it is zero, as on an invoice paid in full.
  amounts += lib::FormatNumber(totals.invoiceTotal - totals.paymentsTotal, kAmountDueMask);
  out_.WriteLine(amounts);
  out_.WriteLine(text::Padded(heading_.comments[0], 30));
  out_.WriteLine(text::Padded(heading_.comments[1], 30) + text::Blanks(28) +
                 heading_.invoiceNumber);
  out_.WriteLine();
  out_.WriteLine();
  lineCount_ += 6;
}

}  // namespace so::invoicing
