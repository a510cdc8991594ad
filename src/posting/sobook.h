// SOBOOK, invoice posting: every invoice that invoice printing listed in SOBOOK.TMP goes into
// the receivables and inventory files - the customer's balance and aging, the open item, the
// payments taken with the order, the ledger distributions, the sales tax accumulators, the
// invoice and line history, the relief and cost of the items shipped (through kits and cost
// layers), the inventory transactions and period history, the serial numbers sold, the order's
// final status and, for a recurring order, the order of its next cycle.
//
// Each invoice is posted as one unit: every record it writes, or none. Before it writes, the
// unit checks that the order header at the entry's position still shows the invoice printed and
// not posted, and that its lines still give the money the invoice billed; the order's final
// state clears that mark in the same unit. So an invoice is posted once, however often the run
// is stopped and started again; the entry is marked "P" after its unit, and later runs pass
// marked entries over. Invoices not posted are listed before the run returns to the menu.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/data_file.h"
#include "frame/program.h"
#include "lib/invoice_lines.h"
#include "lib/open_orders.h"
#include "lib/order_money.h"
#include "posting/posting_rules.h"
#include "records/posting_file.h"

namespace so::posting {

// What posting shares with invoice printing: the hand-over file and the invoice's line money.
using lib::ComputeInvoiceLines;
using lib::InvoiceLine;
using lib::InvoiceLineRules;
using lib::InvoiceLines;
using lib::IsZero;
using records::InvoicePostingControl;
using records::InvoicePostingEntry;
using records::IsNoPosition;
using records::kNoPosition;
using records::kPositionLength;
using records::kPostingFileName;
using records::kPostingFileSlot;
using records::kPostingRecordLength;
using records::PostingFile;
using records::PostingRun;

inline constexpr char kPostingTitle[] = "INVOICE PRINT & POST";

// The file slots of posting. The menu leaves the receivables files (1-12), the order files
// (16-18) and the kept open-order quantities (40) open; posting opens the others.
namespace slots {
inline constexpr int kCustomers = 1;        // ARCUST
inline constexpr int kOpenItems = 2;        // ARTRAN
inline constexpr int kBalances = 4;         // ARCUSTH
inline constexpr int kClasses = 5;          // ARCLASS
inline constexpr int kTerritories = 6;      // ARLEVEL
inline constexpr int kSalespersons = 7;     // ARSALESP
inline constexpr int kShipTos = 8;          // ARSHIP
inline constexpr int kDistributions = 12;   // ARDIST
inline constexpr int kControl = 13;         // ARONE
inline constexpr int kPayments = 15;        // ARSELECT
inline constexpr int kHeaders = 16;         // SOHDR
inline constexpr int kLines = 17;           // SOLIN
inline constexpr int kOrderSerials = 18;    // SOSER
inline constexpr int kItemLocations = 19;   // IVLOC (and SOCOST, read and closed at the start)
inline constexpr int kTransactions = 20;    // IVTRANH
inline constexpr int kPeriodHistory = 21;   // IVPDHST
inline constexpr int kLineHistory = 22;     // ARLINH
inline constexpr int kCostLayers = 23;      // IVCOST
inline constexpr int kItems = 25;           // IVMAST
inline constexpr int kRecurring = 27;       // ARRECUR
inline constexpr int kKits = 28;            // IVBOM
inline constexpr int kTaxes = 31;           // ARTAX
inline constexpr int kDefaults = 32;        // ARDEFLTS
inline constexpr int kInvoiceHistory = 33;  // ARINVHST
// The serial numbers move with each invoice, in its unit, so their files are open beside the
// others for the whole run.
inline constexpr int kSoldSerials = 34;       // ARSERIAL
inline constexpr int kPurchasedSerials = 35;  // APSERIAL
inline constexpr int kScratch = 36;           // a file looked for; a converted file's old records
inline constexpr int kConversionHold = 37;    // the file being converted, held exclusively
}  // namespace slots

class InvoicePosting : public frame::Program {
 public:
  explicit InvoicePosting(rt::Station& station);

 protected:
  void Main() override;
  // The invoices not posted are listed before the run returns to the menu, however it ends.
  void ExitSteps() override;

 private:
  // Why an invoice is not posted: thrown inside its unit, which then writes nothing.
  struct NotPosted {
    std::string reason;
    // The order at the entry's position no longer waits for this invoice (or is gone).
    bool orderNotWaiting = false;
  };
  struct Unposted {
    std::string invoice;
    std::string order;
    std::string reason;
  };

  // One order line while it is posted: the record as it is written back and its values.
  struct Line {
    std::string record;
    std::string itemKey;  // prepared as a key when not blank
    double unitPrice = 0;
    double qtyOrdered = 0;
    double qtyRemaining = 0;
    double qtyShipped = 0;
    double unitCost = 0;  // 0 without the cost option
    std::string taxCode;
    std::string account;
    bool itemAtLocation = false;
    double lineExtension = 0;
    double lineCost = 0;
    double notedAverageCost = 0;
  };

  // The recurring entry of an order and what its next cycle is.
  struct Recurrence {
    bool active = false;
    std::string key;
    int cycle = 0;
    int interval = 0;
    bool limitedByAmount = false;
    double remainingAfter = 0;       // limited by amount: what is left after this invoice
    bool lastCycle = false;          // the rest no longer covers another invoice like this one
    double orderValue = 0;           // of the lines copied since the last discount line
    std::vector<std::string> lines;  // the new order's lines, in order
  };

  // The working values of one invoice.
  struct Invoice {
    InvoicePostingEntry entry;
    std::string headerAsRead;
    std::string header;                   // as read, then as finally written
    std::vector<std::string> lines;       // as read
    std::vector<std::string> linesAfter;  // as written back (or left)
    InvoiceLines billed;                  // what the invoice billed, line by line
    // The lines whose tax is posted, in their order: posted once the lines, read one by one
    // as they are posted, are known to give what the invoice billed.
    std::vector<std::size_t> taxedLines;
    std::string invoiceDate;
    std::string dueDate;
    int termsDays = 0;
    double freight = 0;
    std::string paymentsAccount = "00000000";
    std::string freightAccount = "00000000";
    std::string discountAccount = "00000000";
    std::array<std::string, 3> descriptions;  // terms, FOB, ship-via
    bool fullyShipped = true;
    double backOrderValue = 0;
    double invoiceCost = 0;
    double discountTotal = 0;
    double lineFreightTotal = 0;
    double salesAmount = 0;
    RevenueTable revenue;
    // The level taxes and taxable amounts posted, by tax code and level.
    std::map<std::string, std::array<double, 4>> taxPosted;
    Recurrence recurrence;
    std::string newHeader;  // the recurring order's header, when one was made
  };

  // The tax codes and bracket tables as posting reads them: a tax code once in each unit,
  // under the lock, since the unit rewrites its accumulated taxes; a bracket table, which
  // posting only reads, once in the run.
  class UnitTaxFiles : public lib::TaxFiles {
   public:
    explicit UnitTaxFiles(InvoicePosting& posting) : posting_(posting) {}
    std::optional<std::string> ReadTaxCode(std::string_view taxCode) override;
    std::optional<std::string> ReadBracketTable(std::string_view tableCode) override;
    // Forgets the tax codes the last unit read.
    void Clear();
    // The tax code whose record the tax file's slot holds, read under the lock in this unit;
    // empty when none or not known.
    const std::string& CodeAtSlot() const { return codeAtSlot_; }
    void SetCodeAtSlot(std::string code) { codeAtSlot_ = std::move(code); }

   private:
    InvoicePosting& posting_;
    std::map<std::string, std::optional<std::string>> codes_;
    std::map<std::string, std::optional<std::string>> tables_;
    std::string codeAtSlot_;
  };

  class ItemLayers;

  // ----- The run (sobook.cpp).
  void Start();
  // Whether a file is there, by the path rule (its presence switches a step on).
  bool FindFile(const std::string& name);
  void ReadCostOption();
  bool FilesInOneDirectory();
  void PostInvoices();
  void PostEntry(PostingFile& file, int n, const InvoicePostingEntry& entry);
  // True when the invoice's open item and invoice history are on file: it was posted.
  bool PostedBefore(const InvoicePostingEntry& entry);
  void EndOfRun();
  void ListUnposted();

  // ----- One invoice (sobook_invoice.cpp).
  void PostInvoice(Invoice& invoice);
  void ReadHeader(Invoice& invoice);
  void CheckBilledMoney(Invoice& invoice);
  void UnpackHeader(Invoice& invoice);
  void PostLines(Invoice& invoice);
  // True when the line is passed over (nothing of it shipped now): the description lines
  // after it go with it.
  bool PostLine(Invoice& invoice, std::size_t n, Line& line);
  void WriteLineBack(Line& line);
  void FinalHeaderUpdate(Invoice& invoice);
  void ApplyOpenOrders(const Invoice& invoice);

  // ----- Records (sobook_records.cpp): reads and writes that refuse as the unit needs.
  std::string& Buffer(int slot) { return common_.FileBuffer[slot]; }
  int Read(int slot, int operation, std::string key, int keyNumber = 0, bool lock = false);
  void Insert(int slot, std::string record);
  void Update(int slot);
  void Delete(int slot);
  // The record back where it was read (`found`), or inserted.
  void Store(int slot, std::string record, bool found);
  void Write(int slot, int operation, const std::string& refusal);
  // A record built whole, brought to the record length of the slot's file.
  std::string Fit(int slot, std::string record) const;

  // ----- Receivables (posting_receivables.cpp).
  void ReadClassAccounts(Invoice& invoice);
  void LookUpDescriptions(Invoice& invoice);
  std::string CustomerNumber(const Invoice& invoice);
  void CreateShipToWhenMissing(const Invoice& invoice);
  void UpdateCustomerBalance(const Invoice& invoice, const std::string& customer);
  void WriteOpenItem(const Invoice& invoice);
  void WritePayments(const Invoice& invoice);
  void WriteDistribution(const Invoice& invoice, char type, const std::string& account,
                         double amount);
  void WriteDistributions(const Invoice& invoice);
  void UpdateRunningTotals(int slot, const std::string& code, double amount);

  // ----- Tax and history (posting_history.cpp).
  void PostLineTax(Invoice& invoice, std::size_t n);
  void WriteTaxAccumulators(const Invoice& invoice);
  void WriteInvoiceHistory(const Invoice& invoice);
  void WriteLineHistory(const Invoice& invoice, const Line& line);
  void MoveSerialNumbers(const Invoice& invoice);

  // ----- Inventory (posting_inventory.cpp).
  bool ReadItemLocation(const std::string& itemKey, const std::string& location);
  void CreateUnknownItem(const Invoice& invoice, Line& line);
  bool ExplodeKit(Invoice& invoice, Line& line);
  void CostLineAndRelieve(const Invoice& invoice, Line& line, double shipped, double unitPrice,
                          double relief);
  void WriteInventoryTransaction(const Invoice& invoice, const Line& line, double quantity,
                                 double unitCost, double unitPrice, const std::string& receipt,
                                 char flag);
  void UpdatePeriodHistory(const Invoice& invoice, const std::string& itemKey, double shipped,
                           double unitPrice);

  // ----- Recurring orders (posting_recurring.cpp).
  void StartRecurrence(Invoice& invoice);
  std::string NextOrderNumber();
  void CopyRecurringLine(Invoice& invoice, std::size_t n, const std::string& line);
  void RecreateOrder(Invoice& invoice);

  // ----- File conversion (posting_conversion.cpp).
  // Converts the file open in `slot` to the layout of `spec`; does not return when it cannot.
  void ConvertFileLayout(const std::string& title, int slot, const frame::DataFileSpec& spec);
  // A failure the run cannot go on from: the text, then Esc.
  void FailureDialogue(const std::string& text);

  // ----- Run settings, fixed at the start.
  std::string sessionDate_;  // MMDDYY
  bool costOptionPresent_ = false;
  std::string costOptionText_;
  bool freightMarkerPresent_ = false;
  bool shippedLinesOnly_ = false;
  bool kits_ = false;
  bool invoiceHistory_ = false;
  bool purchasedSerials_ = false;
  bool inventory_ = false;
  bool lineHistory_ = false;
  char costingMethod_ = ' ';  // W, S, L, F or blank
  bool periodHistory_ = false;
  bool inventoryHistory_ = false;
  bool printShippedOnInvoice_ = false;
  bool fillShipped_ = false;
  std::array<int, 3> ageLimits_{};
  InvoicePostingControl control_;

  // The code tables posting only reads, once in the run: the class accounts (not found: none)
  // and the terms, FOB and ship-via descriptions by key number and code.
  std::map<std::string, std::optional<std::array<std::string, 3>>> classAccounts_;
  std::map<std::pair<int, std::string>, std::string> descriptions_;
  // Items the run found to be no kit: no kit component names them.
  std::set<std::string> notKits_;
  UnitTaxFiles taxFiles_{*this};
  lib::KeptOpenOrders openOrders_;
  std::vector<Unposted> unposted_;
  std::vector<std::string> damage_;  // what is said of a damaged hand-over file
  bool listed_ = false;
};

}  // namespace so::posting
