// The posting run: the run settings and files, the loop over the invoices of SOBOOK.TMP with
// one unit each, the end of the run and the list of the invoices not posted.
#include "posting/sobook.h"

#include <filesystem>
#include <system_error>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/record_layout.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "records/entry_files.h"
#include "records/receivables.h"

namespace so::posting {
namespace {

using records::InvoiceHistory;
using records::NextNumbers;
using records::OpenItem;

constexpr int kListRows = 14;  // invoices on one page of the list

// The costing method letter posting works with: a letter it does not know is costed as the
// oldest layer first.
char CostingMethodOf(const std::string& option) {
  const char letter = option.empty() ? ' ' : option[0];
  switch (letter) {
    case 'W':
    case 'S':
    case 'L':
    case 'F':
    case ' ':
      return letter;
    default:
      return 'F';
  }
}

}  // namespace

InvoicePosting::InvoicePosting(rt::Station& station)
    : Program(station, kPostingTitle),
      openOrders_(station, [this](int slot, int operation, std::string& key, int keyNumber) {
        return BtrieveCall(slot, operation, key, keyNumber);
      }) {}

void InvoicePosting::Main() {
  Start();
  if (!FilesInOneDirectory()) return;
  PostInvoices();
  EndOfRun();
}

// ----- Start.

void InvoicePosting::Start() {
  // Closed at the exit; the menu's files stay open.
  ownFiles_ = {
      kPostingFileSlot,     slots::kControl,       slots::kItemLocations, slots::kCostLayers,
      slots::kTransactions, slots::kPeriodHistory, slots::kLineHistory,   slots::kItems,
      slots::kPayments,     slots::kRecurring,     slots::kKits,          slots::kInvoiceHistory,
      slots::kDefaults,     slots::kTaxes,         slots::kSoldSerials,   slots::kPurchasedSerials};
  const std::string& date = common_.SessionDate;  // "MM/DD/YY", kept without its slashes
  sessionDate_ = date.size() >= 8 ? frame::UnslashedDate(date) : std::string(6, ' ');
  inventory_ = common_.IVInterface == "Y";
  lineHistory_ = common_.LineHistory == "Y";
  costingMethod_ = CostingMethodOf(common_.IVOption[0]);
  periodHistory_ = common_.IVOption[2] == "Y";
  inventoryHistory_ = common_.ArOption6 == "Y";
  // The eight order options are kept in the order 1, 8, 2, 3, 6, 7, 4, 5.
  printShippedOnInvoice_ = common_.SOOption.size() > 5 && common_.SOOption[5] == 'Y';
  fillShipped_ = common_.SOOption.size() > 1 && common_.SOOption[1] == 'Y';
  ageLimits_ = {common_.AgeLimit[1], common_.AgeLimit[2], common_.AgeLimit[3]};

  ReadCostOption();
  freightMarkerPresent_ = FindFile("ARFRGHT");
  shippedLinesOnly_ = FindFile("SOSHIP");

  OpenRecordFile(slots::kTaxes, "ARTAX");
  OpenRecordFile(slots::kDefaults, "ARDEFLTS");
  if (inventory_) {
    OpenRecordFile(slots::kItemLocations, "IVLOC");
    OpenRecordFile(slots::kCostLayers, "IVCOST");
    OpenRecordFile(slots::kTransactions, "IVTRANH");
    OpenRecordFile(slots::kPeriodHistory, "IVPDHST");
    OpenRecordFile(slots::kItems, "IVMAST");
  }
  OpenRecordFile(slots::kControl, "ARONE");
  OpenRecordFile(slots::kLineHistory, "ARLINH");
  if (costOptionPresent_ &&
      common_.StatRecLen[slots::kLineHistory] < records::LineHistoryRecord::kLength) {
    ConvertFileLayout("LINE HISTORY ", slots::kLineHistory, records::kArlinhFile);
  }
  OpenRecordFile(slots::kPayments, "ARSELECT");
  OpenRecordFile(slots::kRecurring, "ARRECUR");
  // Kits are exploded only with the inventory interface: their components are relieved in
  // the inventory files.
  kits_ = inventory_ && FindFile("IVBOM");
  if (kits_) OpenRecordFile(slots::kKits, "IVBOM");
  OpenPlainFile(kPostingFileSlot, kPostingFileName, kPostingRecordLength);
  invoiceHistory_ = FindFile("ARINVHST");
  if (invoiceHistory_) OpenRecordFile(slots::kInvoiceHistory, "ARINVHST");
  OpenRecordFile(slots::kSoldSerials, "ARSERIAL");
  if (common_.StatRecLen[slots::kSoldSerials] < records::SoldSerial::kLength) {
    ConvertFileLayout("SERIAL NO. ", slots::kSoldSerials, records::kArserialFile);
  }
  purchasedSerials_ = FindFile("APSERIAL");
  if (purchasedSerials_) OpenRecordFile(slots::kPurchasedSerials, "APSERIAL");
  ShowMessageLine("");
}

bool InvoicePosting::FindFile(const std::string& name) {
  const bool found = FindDataFile(slots::kScratch, name).found;
  common_.FileName[slots::kScratch].clear();
  return found;
}

void InvoicePosting::ReadCostOption() {
  const FoundFile option = FindDataFile(slots::kScratch, "SOCOST");
  common_.FileName[slots::kScratch].clear();
  if (!option.found) return;
  costOptionPresent_ = true;
  const int slot = slots::kItemLocations;
  Trap([&] {
    st_.OpenText(slot, option.path, dos::TextMode::kInput);
    costOptionText_ = st_.Text(slot).Eof() ? "" : st_.Text(slot).ReadItem();
    st_.CloseChannel(slot);
  });
}

bool InvoicePosting::FilesInOneDirectory() {
  // An invoice's unit: every file posting writes must be where the order headers are.
  return FilesWithTheOrders(slots::kHeaders, {slots::kCustomers,     slots::kOpenItems,
                                              slots::kBalances,      slots::kTerritories,
                                              slots::kSalespersons,  slots::kShipTos,
                                              slots::kDistributions, slots::kControl,
                                              slots::kPayments,      slots::kLines,
                                              slots::kOrderSerials,  slots::kItemLocations,
                                              slots::kTransactions,  slots::kPeriodHistory,
                                              slots::kLineHistory,   slots::kCostLayers,
                                              slots::kItems,         slots::kRecurring,
                                              slots::kTaxes,         slots::kInvoiceHistory,
                                              slots::kSoldSerials,   slots::kPurchasedSerials,
                                              lib::kSlotOpenOrders},
                            "NOTHING POSTED", "posted");
}

// ----- The invoices.

void InvoicePosting::PostInvoices() {
  PostingFile file(
      [this](long n) {
        GetRecord(kPostingFileSlot, n);
        return Buffer(kPostingFileSlot);
      },
      [this](long n, const std::string& record) {
        Buffer(kPostingFileSlot) = record;
        PutRecord(kPostingFileSlot, n);
      });
  // A file no print pass wrote (the work directory emptied since, another station's) lists
  // nothing; a damaged one lists the whole entries it holds, and the run says it was damaged.
  const long size = Trap([&] {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(st_.Random(kPostingFileSlot).HostPath(), error);
    return error ? 0L : static_cast<long>(bytes);
  });
  const PostingRun run = file.ReadRun(size);
  control_ = run.control;
  if (run.damaged) {
    damage_ = {"SOBOOK.TMP, the invoices handed over by printing, is damaged:",
               "it declares " + std::to_string(run.declared) + " invoices, of which " +
                   std::to_string(run.entries.size()) + " could be read.",
               "The orders of the entries not read stay printed and not posted:",
               "the next print pass lists them again for posting."};
  }
  for (const PostingRun::Numbered& numbered : run.entries) {
    // Posted by an earlier run: the order shows it too, but there is no need to read it.
    if (numbered.entry.entryFlag == "P") continue;
    PostEntry(file, numbered.n, numbered.entry);
  }
}

void InvoicePosting::PostEntry(PostingFile& file, int n, const InvoicePostingEntry& entry) {
  const std::string blankRow(80, ' ');
  PrintAt(13, 1, blankRow);
  PrintAt(14, 1, blankRow);
  ShowMessageWindow("POSTING INVOICE " + entry.invoiceNumber + " ");
  std::string reason;
  bool posted = false;
  if (IsNoPosition(entry.headerPosition)) {
    reason = "ORDER NOT FOUND";
  } else {
    try {
      posted = RunUnitOrGiveUp(slots::kHeaders, [&] {
        Invoice invoice;
        invoice.entry = entry;
        taxFiles_.Clear();
        PostInvoice(invoice);
      });
      if (!posted) reason = UnitGivenUp() ? "IN USE AT ANOTHER STATION" : "UPDATE CONFLICT";
    } catch (const NotPosted& notPosted) {
      reason = notPosted.reason;
      // A run stopped between an invoice's unit and the mark of its entry, or another
      // station's run over the same invoice: the order no longer waits, and the records its
      // posting wrote tell that it was posted. It is marked as posted here too.
      posted = notPosted.orderNotWaiting && PostedBefore(entry);
    }
  }
  if (!posted) {
    unposted_.push_back({entry.invoiceNumber, entry.orderNumber, reason});
    return;
  }
  InvoicePostingEntry marked = entry;
  marked.entryFlag = "P";
  file.WriteEntry(n, marked);
}

bool InvoicePosting::PostedBefore(const InvoicePostingEntry& entry) {
  // The invoice's open item: the customer's, the invoice's document applied to itself, for
  // the order of the entry.
  const std::string& item = Buffer(slots::kOpenItems);
  const std::string itemKey = entry.customerKey + entry.invoiceNumber + entry.invoiceNumber;
  bool openItem = false;
  for (int status = Read(slots::kOpenItems, recman::kGetEqual, itemKey);
       !openItem && status == recman::kSuccess &&
       Text(item, OpenItem::kCustomerKey) + Text(item, OpenItem::kApplyTo) +
               Text(item, OpenItem::kDocument) ==
           itemKey;
       status = Read(slots::kOpenItems, recman::kGetNext, itemKey)) {
    openItem = Text(item, OpenItem::kTransactionType) == "I" &&
               Text(item, OpenItem::kOrderNumber) == entry.orderNumber;
  }
  if (!openItem) return false;
  // The invoice's history, where the company keeps one.
  if (!invoiceHistory_) return true;
  return Read(slots::kInvoiceHistory, recman::kGetEqual, entry.invoiceNumber) == recman::kSuccess &&
         Text(Buffer(slots::kInvoiceHistory), InvoiceHistory::kCustomerKey) == entry.customerKey;
}

// ----- End of the run.

void InvoicePosting::EndOfRun() {
  // The next numbers exist from now on, for the programs that read them.
  RunUnit(slots::kControl, [&] {
    if (Read(slots::kControl, recman::kGetEqual, std::string(NextNumbers::kKind), 0, true) ==
        recman::kSuccess) {
      return;
    }
    std::string record = NextNumbers::kLayout.BlankRecord();
    frame::PutText(record, records::kRecordKind, NextNumbers::kKind);
    frame::PutNumber(record, NextNumbers::kNextInvoiceNumber, 0);
    frame::PutNumber(record, NextNumbers::kPostingCounter, 0);
    frame::PutNumber(record, NextNumbers::kNextOrderNumber, 0);
    Insert(slots::kControl, record);
  });
}

void InvoicePosting::ExitSteps() {
  if (!listed_) {
    listed_ = true;
    if (!damage_.empty()) {
      st_.Notice("HAND-OVER FILE DAMAGED", damage_, "<Enter>=Continue", {console::kKeyEnter});
    }
    ListUnposted();
  }
  Program::ExitSteps();
}

void InvoicePosting::ListUnposted() {
  for (std::size_t first = 0; first < unposted_.size(); first += kListRows) {
    std::vector<std::string> lines = {"INVOICE  ORDER  REASON"};
    for (std::size_t n = first; n < unposted_.size() && n < first + kListRows; ++n) {
      const Unposted& u = unposted_[n];
      lines.push_back(u.invoice + "    " + u.order + "  " + u.reason);
    }
    st_.Notice("INVOICES NOT POSTED", lines, "<Enter>=Continue", {console::kKeyEnter});
  }
}

}  // namespace so::posting
