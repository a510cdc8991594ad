// The invoice form on the report channel: the 24-line header block of every page with its
// two address blocks, the invoice line laid out by the column table "LI" with a print mode
// per column, the payment line, the serial list, the Canadian tax numbers, the "CONTINUED"
// close of a page that runs over, and the closing totals block. A page is 42 lines long on
// the short form (35 lines of header and lines) and 66 on the long form (59).
//
// The form only lays out what it is given: the print pass (sobill_pass.cpp) reads the order,
// looks its codes up and decides which lines print; the line change listing reuses the
// number columns and the names. Control texts of the printer (print modes) go out only when
// the output is a printer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/station.h"

namespace so::invoicing {

// Where the form's lines go.
class FormOutput {
 public:
  virtual ~FormOutput() = default;
  virtual void Write(std::string_view bytes) = 0;     // control texts, without a line end
  virtual void WriteLine(std::string_view line) = 0;  // a line and its end
  void WriteLine() { WriteLine(std::string_view()); }
};

// The report channel the output selection opened. What the form prints is held until Send
// writes it to the channel and flushes it there in one piece: an invoice goes out whole when
// its order can be marked printed, and nothing of it when the order cannot.
class ReportChannelOutput final : public FormOutput {
 public:
  explicit ReportChannelOutput(rt::Station& station) : st_(station) {}
  void Write(std::string_view bytes) override;
  using FormOutput::WriteLine;
  void WriteLine(std::string_view line) override;
  // Writes what is held and flushes the channel. A write that fails is a run-time error, and
  // what is held stays held for the next Send.
  void Send();
  // Forgets what is held.
  void Drop() { held_.clear(); }

 private:
  rt::Station& st_;
  std::string held_;
};

// ----- The invoice line's columns.

enum class ColumnEntry {
  kItemKey = 1,
  kDescription,
  kOrdered,
  kBackOrdered,
  kShipped,
  kUnitPrice,
  kExtension,
  kTaxMark,
  kAllowance,
};

struct LayoutEntry {
  ColumnEntry entry = ColumnEntry::kItemKey;
  int column = 0;  // below 1: not printed
  char mode = 'N';
};

// The allowance column of ARALLOW: where the list price stands in the line's description,
// and where and how the allowance prints.
struct AllowanceColumn {
  int start = 0;
  int length = 0;
  int column = 0;
  char mode = 'N';
};

// The nine entries in print order: from the "LI" record (nothing: the defaults - item key at
// 1, description at 22, the numbers from 64 on, the tax mark at 106) and the allowance
// column, put in ascending column order by a stable sort (equal columns keep entry order).
std::vector<LayoutEntry> BuildInvoiceLayout(const std::optional<std::string>& liRecord,
                                            const std::optional<AllowanceColumn>& allowance);

// A number in a column of `width`: blanks when it is below 0.0005; otherwise its text without
// the sign position of a positive number, right-aligned. A number wider than the column shows
// with fewer decimals until it fits, and as "#" over the column when its whole part does not.
std::string NumberColumn(double value, int width);

// An item key as the form prints it: a key of digits and blanks only whose value lies between
// 0.005 and 10^15 as that number without leading zeros, any other key as it stands.
std::string PrintedItemKey(std::string_view itemKey);

// ----- One invoice.

// The printer's control texts: codes[g][e] is group g (1 starts a mode, 2 ends it), entry e
// (0 initialisation, 1-3 the pitches, 4 reset). Only sent when toPrinter.
struct PrinterModes {
  bool toPrinter = false;
  std::array<std::array<std::string, 5>, 3> codes{};
};

// What stays the same for every invoice of a run.
struct InvoiceFormSettings {
  int bodyLines = 59;                       // 35 on the short form
  std::array<std::string, 3> companyLines;  // blank unless the company name is printed
  std::vector<LayoutEntry> layout = BuildInvoiceLayout(std::nullopt, std::nullopt);
  std::array<std::string, 4> levelNames;     // the tax level names of the sign-on
  std::optional<std::string> weightCaption;  // replaces level 4 in the totals
  PrinterModes printer;
};

// The header block's values of one invoice, as the print pass found them.
struct InvoiceHeading {
  std::string invoiceNumber;  // five characters
  std::string invoiceDate;    // MMDDYY
  std::string customerKey;
  std::string orderNumber;
  double backOrderNumber = 0;
  std::array<std::string, 6> billTo;  // the address lines, blank ones at the end
  std::array<std::string, 6> shipTo;
  std::string shipDate;  // MMDDYY; blank or "000000" prints as blanks
  std::string customerPO;
  std::string shipVia, fob, terms;  // descriptions
  std::string buyer;
  std::string requestDate;  // MMDDYY or blank
  std::string location;
  std::string salesperson;  // name (turned) or "NOT ON FILE  "
  std::string territory;
  std::array<std::string, 2> comments;
};

// The values of one invoice line.
struct InvoiceLineValues {
  std::string itemKey;
  std::string description;
  double ordered = 0, backOrdered = 0, shipped = 0, unitPrice = 0, extension = 0;
  bool taxMark = false;
  double allowance = 0;
};

// The totals block's values.
struct InvoiceTotals {
  double invoiceTotal = 0;  // freight, extensions and taxes
  double taxTotal = 0;
  std::array<double, 4> levelTax{};
  double freight = 0;
  double paymentsTotal = 0;  // of the payment lines: the amount due is the total less them
  double weightTotal = 0;
};

struct SerialLine {
  std::string itemKey;
  std::string serialNumber;
  std::string quantity;
};

class InvoiceForm {
 public:
  InvoiceForm(FormOutput& output, const InvoiceFormSettings& settings)
      : out_(output), settings_(settings) {}

  // The alignment form: a line of "X", 77 blanks and "X". The first page after it leaves out
  // the header block's first two lines.
  void AlignmentForm();

  // The first page of an invoice: its header block.
  void StartInvoice(const InvoiceHeading& heading);
  // An invoice line, with an empty line before it when asked (double spacing); a new page
  // first when the page is full.
  void PrintLine(const InvoiceLineValues& line, bool spaceBefore = false);
  // The end of the line area: the empty line due after the last line printed when asked, and
  // the printer back in the mode of the header block.
  void EndLines(bool emptyLineFirst = false);
  // A payment taken for the order: "PAID IN FULL" when the order's payments together cover
  // the invoice total, else "LESS PARTIAL PAYMENT", then " ON CHECK: " and the payment's
  // document, for minus its amount.
  void PaymentLine(bool paidInFull, const std::string& document, double amount);
  // The serial and lot numbers of the order under their heading.
  void SerialList(const std::vector<SerialLine>& serials);
  // A Canadian customer billed without tax: its federal and provincial tax numbers.
  void TaxNumbers(const std::string& fstNumber, const std::string& pstNumber);
  // The empty lines to the end of the line area and the totals block.
  void EndInvoice(const InvoiceTotals& totals);

  int LineCount() const { return lineCount_; }
  int PageNumber() const { return pageNumber_; }

 private:
  void NewPage();
  void HeaderBlock();
  void ModeCodes(int endEntry, int startEntry);
  void Line(std::string_view text = {});
  std::string Codes(int group, int entry) const;
  int ModeEntry(char mode) const { return mode == 'Y' ? 2 : 3; }

  FormOutput& out_;
  const InvoiceFormSettings& settings_;
  InvoiceHeading heading_;
  int lineCount_ = 0;
  int pageNumber_ = 0;
  bool afterAlignment_ = false;
  char mode_ = 'N';  // the print mode of the last column printed
};

}  // namespace so::invoicing
