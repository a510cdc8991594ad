// SOBILL, invoice printing: prints an invoice for every order that order selection marked
// for invoicing, on the long or the short form, to the printer, the screen or a disk file;
// numbers it, marks the order printed and lists it in the hand-over file SOBOOK.TMP that
// posting reads; then offers a reprint of a range of the run's invoices, posting, or the menu.
//
// One order's invoicing is one atomic unit: its pages are laid out in memory first; then, in
// one transaction, the order is locked and checked to be the one laid out, the header's mark
// (print status "p" and the invoice number) and the next number in "R9" are written, the pages
// go out to the output whole and flushed, and the mark is committed; the order's hand-over
// entry only after that. Nothing of an order is printed unless its unit can commit: an order
// another station holds or changed leaves no page with its number, and a write that fails (a
// full disk) rolls the unit back. A stop before the commit leaves the order as it was (the
// next run prints it again); a stop after it leaves a printed order with its number, which
// the next run lists again without a new number.
//
//   sobill.cpp       set-up, the invoice options, PRINT & POST OPTIONS, the reprint range
//   sobill_pass.cpp  the print pass: one order after another, its unit and its entry
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"
#include "invoicing/invoice_form.h"
#include "lib/invoice_lines.h"
#include "lib/sales_tax.h"
#include "records/posting_file.h"
#include "reportout/output_selection.h"
#include "reportout/page_control.h"

namespace so::invoicing {

inline constexpr std::string_view kProgramTitle = "PRINT & POST INVOICES";
inline constexpr std::string_view kPostingProgram = "SOBOOK";

// The files, by the slots of the frame's file table. Left open by the menu:
inline constexpr int kSlotCustomers = 1;    // ARCUST
inline constexpr int kSlotTerritories = 6;  // ARLEVEL
inline constexpr int kSlotSalespeople = 7;  // ARSALESP
inline constexpr int kSlotComments = 11;    // ARCMNT
inline constexpr int kSlotHeaders = 16;     // SOHDR
inline constexpr int kSlotOrderLines = 17;  // SOLIN
inline constexpr int kSlotSerials = 18;     // SOSER
// Opened here:
inline constexpr int kSlotPostingFile = records::kPostingFileSlot;  // SOBOOK.TMP
inline constexpr int kSlotTextFiles = 20;  // ARALLOW, ARWEIGHT, then IVMAST
inline constexpr int kSlotItems = 20;      // IVMAST (with the weight column)
inline constexpr int kSlotDefaults = 21;   // ARDEFLTS
inline constexpr int kSlotArOne = 22;      // ARONE
inline constexpr int kSlotTax = 25;        // ARTAX

// The last line of the line area of a page.
inline constexpr int kShortFormBodyLines = 35;
inline constexpr int kLongFormBodyLines = 59;

class InvoicePrinting : public frame::Program, private lib::TaxFiles {
 public:
  explicit InvoicePrinting(rt::Station& station);

 protected:
  void Main() override;
  void ReleasePrinterAtExit() override { page_.ReleasePrinter(); }

 private:
  // ----- Set-up and the invoice options (sobill.cpp).
  // False when the user leaves for the menu.
  bool SetUp();
  void ReadTextFileSettings();
  void ReadInvoiceOptions();
  bool CommissionWarning();
  bool AskInvoiceNumberAndForm();
  std::optional<std::string> ReadControlRecord(std::string_view kind);
  char OrderOption(int option) const;
  // The record-manager file `name` opened in `slot`, closed again at the exit.
  void OpenOwnRecordFile(int slot, std::string_view name);
  bool DataFilePresent(int slot, const std::string& name);

  // ----- After a pass (sobill.cpp).
  // Loops until the user leaves (menu) or posts.
  void PrintAndPostOptions();
  void RunViewer();
  // The reprint range and its pass; false when the range prompt was left with Esc.
  bool ReprintRange();

  // ----- The print pass (sobill_pass.cpp).
  // The normal pass over the selected orders; false when it left for the menu (no order, an
  // abort, Esc in the output selection).
  bool NormalPass();
  // A reprint of the entries whose number lies in [first, last] (texts compared); false when
  // nothing was found.
  bool ReprintPass(const std::string& first, const std::string& last);
  // The output selection of the first invoice of a pass; false on Esc.
  bool StartOutput();
  void CloseOutput();
  // The report channel closed; a printer's job the user gives up on is dropped and its
  // invoices named.
  void CloseReportOutput();
  // The invoices of a printer's job that did not reach the printer, named on a notice.
  void InvoicesNotPrinted();
  // True when the user confirmed an abort (the output is closed then).
  bool AbortRequested();

  // One order as the pass reads it.
  struct OrderInvoice {
    std::string position;  // of the header in SOHDR
    std::string header;
    std::vector<std::string> lines;
    std::string invoiceNumber;  // the number it prints with
    bool storedNumber = false;  // the header held it already
    lib::InvoiceLines money;
    double freight = 0;
    records::InvoicePostingEntry entry;
    std::string salesperson, territory, terms;  // the texts the header block shows
  };
  // The header and lines of the order at `position` as stored (reading them again inside a
  // unit locks the header); false when the position holds no order any more.
  bool ReadOrder(const std::string& position, bool lock, OrderInvoice& order);
  std::vector<std::string> ReadOrderLines(const std::string& orderNumber);
  // The money, the number and the look-ups of the entry; then, when `print`, the invoice.
  void PrepareInvoice(OrderInvoice& order);
  // The invoice laid out on the form, held for SendInvoice.
  void PrintInvoice(const OrderInvoice& order);
  // The pages held go out to the output, whole and flushed.
  void SendInvoice();
  // The order's unit: its header marked, "R9" moved on, the kept open-order quantities and
  // its pages sent; false when the order changed since it was read (nothing of it is written
  // or printed then).
  bool MarkInvoiced(const OrderInvoice& order, bool takesNumber);
  // "R9" read under the lock; false when it is not on file.
  bool LockNextNumbers();
  void WriteNextInvoiceNumber(bool found, double next);
  // The hand-over file through the plain-file slot.
  records::PostingFile PostingFileOfSlot();

  // Look-ups of the header block.
  struct CodeFound {
    std::string text;
    std::string position = std::string(records::kNoPosition);
  };
  CodeFound LookUpCode(int slot, const std::string& code, int textPosition, int textLength,
                       std::string_view notFound);
  std::string DefaultsDescription(const std::string& code, int keyNumber, int* termsDays);
  // Reads `slot` by key `keyNumber`; the caller's key buffer and current record stay.
  int ReadRecord(int slot, int operation, std::string key, int keyNumber);

  // ----- TaxFiles: ARTAX and the bracket tables of ARDEFLTS.
  std::optional<std::string> ReadTaxCode(std::string_view taxCode) override;
  std::optional<std::string> ReadBracketTable(std::string_view tableCode) override;
  // What a pass read of them.
  using RecordsRead = std::map<std::string, std::optional<std::string>, std::less<>>;
  RecordsRead taxCodes_, bracketTables_;
  std::optional<std::string> ReadOnce(RecordsRead& read, int slot, std::string_view key,
                                      int keyNumber);

  // ----- Run settings.
  lib::InvoiceLineRules lineRules_;
  std::optional<AllowanceColumn> allowance_;
  std::optional<std::string> weightCaption_;
  std::string createMissingItems_ = "N";
  std::string newItemPriceCode_ = "     ";
  double nextInvoiceCounter_ = 0;
  InvoiceFormSettings form_;
  int printedCount_ = 0;

  // ----- The output of the current pass.
  reportout::OutputSelection output_;
  reportout::PageControl page_;
  bool outputOpen_ = false;
  bool firstInvoiceDone_ = false;
  bool pagesProduced_ = false;            // some invoice page went to the output in this run
  std::vector<std::string> jobInvoices_;  // the numbers of the invoices on the current output
  std::optional<ReportChannelOutput> channel_;
  std::optional<InvoiceForm> invoiceForm_;
};

}  // namespace so::invoicing
