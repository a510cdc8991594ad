// SOBOOK.TMP, the list of the invoices of one print run that invoice printing hands to
// posting: a plain random file of 82-byte records in the station's work directory. Record 1
// is the run's control record; records 2 to n + 1 are the entries of its n invoices, in the
// order they were printed. The file is never emptied: records behind the last entry of a run
// are left from earlier runs, and the control record's InvoiceCount alone says how many
// belong to the run.
//
// Invoice printing writes it, posting reads it; both through PostingFile, over the record
// reads and writes of the program that has the file open (its plain-file slot 14):
//
//   records::PostingFile file([&](long n) { GetRecord(14, n); return FileBuffer(14); },
//                               [&](long n, const std::string& r) { ...; PutRecord(14, n); });
//   file.WriteEntry(1, entry);
//   file.WriteControl(control);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/record_layout.h"
#include "platform/recman/recman.h"

namespace so::records {

using frame::FieldForm;
using frame::FieldSpec;
using frame::RecordLayout;

inline constexpr std::string_view kPostingFileName = "SOBOOK.TMP";
inline constexpr int kPostingFileSlot = 14;
inline constexpr int kPostingRecordLength = 82;

// A record position of the record manager (Get Position's four bytes, stored unchanged), and
// the marker of no record: four characters 255. Nothing asks the record manager for it.
inline constexpr std::string_view kNoPosition = "\xFF\xFF\xFF\xFF";
inline constexpr int kPositionLength = recman::kPositionLength;
bool IsNoPosition(std::string_view position);

// Record 1: the run.
struct InvoicePostingControl {
  static constexpr FieldSpec kInvoiceCount{"InvoiceCount", 1, 2, FieldForm::kInt2};
  // The sign-on date of the run, MMDDYY.
  static constexpr FieldSpec kPrintRunDate{"PrintRunDate", 3, 6, FieldForm::kDate};
  // Receivables option "R0" letter 7 ("N" without "R0") and letters 8-12 (blank without it):
  // whether posting creates items it does not find, and their item locations' price code.
  static constexpr FieldSpec kCreateMissingItems{"CreateMissingItems", 9, 1, FieldForm::kText};
  static constexpr FieldSpec kNewItemPriceCode{"NewItemPriceCode", 10, 5, FieldForm::kText};
  // 15-82: blank.
  static constexpr FieldSpec kFields[] = {kInvoiceCount, kPrintRunDate, kCreateMissingItems,
                                          kNewItemPriceCode};
  static constexpr RecordLayout kLayout{"InvoicePostingControl", kPostingRecordLength, kFields};

  int invoiceCount = 0;
  std::string printRunDate = "      ";
  std::string createMissingItems = "N";
  std::string newItemPriceCode = "     ";

  // All 82 bytes of the record.
  std::string Pack() const;
  static InvoicePostingControl Unpack(std::string_view record);
};

// Records 2 to n + 1: one invoice.
struct InvoicePostingEntry {
  // Written blank by invoice printing.
  static constexpr FieldSpec kEntryFlag{"EntryFlag", 1, 1, FieldForm::kText};
  // Five zero-padded digits, as printed on the invoice and stored in the order header.
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 2, 5, FieldForm::kText};
  // Positions of the order header (SOHDR), the salesperson (ARSALESP) and the territory
  // (ARLEVEL): four bytes as the record manager gave them, or kNoPosition.
  static constexpr FieldSpec kHeaderPosition{"HeaderPosition", 7, 4, FieldForm::kText};
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 11, 5, FieldForm::kText};
  static constexpr FieldSpec kSalespersonPosition{"SalespersonPosition", 16, 4, FieldForm::kText};
  static constexpr FieldSpec kTerritoryPosition{"TerritoryPosition", 20, 4, FieldForm::kText};
  // The terms code's days (ARDEFLTS positions 21-22 as stored); 0 when the code is not on file.
  static constexpr FieldSpec kTermsDays{"TermsDays", 24, 2, FieldForm::kInt2};
  // Freight, line extensions and line taxes, as printed; the line taxes of all four levels.
  static constexpr FieldSpec kInvoiceTotal{"InvoiceTotal", 26, 8, FieldForm::kReal8};
  static constexpr FieldSpec kInvoiceTaxTotal{"InvoiceTaxTotal", 34, 8, FieldForm::kReal8};
  static constexpr FieldSpec kOrderNumber{"OrderNumber", 42, 5, FieldForm::kText};
  // 47-82: blank.
  static constexpr FieldSpec kFields[] = {
      kEntryFlag,         kInvoiceNumber, kHeaderPosition, kCustomerKey,     kSalespersonPosition,
      kTerritoryPosition, kTermsDays,     kInvoiceTotal,   kInvoiceTaxTotal, kOrderNumber};
  static constexpr RecordLayout kLayout{"InvoicePostingEntry", kPostingRecordLength, kFields};

  std::string entryFlag = " ";
  std::string invoiceNumber = "     ";
  std::string headerPosition = std::string(kNoPosition);
  std::string customerKey = "     ";
  std::string salespersonPosition = std::string(kNoPosition);
  std::string territoryPosition = std::string(kNoPosition);
  std::int16_t termsDays = 0;
  double invoiceTotal = 0;
  double invoiceTaxTotal = 0;
  std::string orderNumber = "     ";

  std::string Pack() const;
  static InvoicePostingEntry Unpack(std::string_view record);
  // What invoice printing writes: a flag blank (or "P", posted) and an invoice number of five
  // digits. Bytes that are neither are no entry, whatever else they hold.
  bool IsEntry() const;
};

// The entries of a run as a reader finds them. A print pass writes whole records and a count
// they bear out; a file cut short or overwritten holds fewer entries than its control record
// declares, or records that are no entries, and is damaged.
struct PostingRun {
  InvoicePostingControl control;
  int declared = 0;  // the control record's count, as it stands
  struct Numbered {
    int n;  // entry n is record n + 1
    InvoicePostingEntry entry;
  };
  std::vector<Numbered> entries;  // the whole entries among the declared, in order
  bool damaged = false;
};

// The file through the record reads and writes of the program that has it open. Reads and
// writes fail as the program's file services do (run-time errors for its error trap).
class PostingFile {
 public:
  using ReadRecord = std::function<std::string(long recordNumber)>;
  using WriteRecord = std::function<void(long recordNumber, const std::string& record)>;

  PostingFile(ReadRecord read, WriteRecord write)
      : read_(std::move(read)), write_(std::move(write)) {}

  InvoicePostingControl ReadControl() const;
  void WriteControl(const InvoicePostingControl& control);
  // Entry n of the run (n from 1): record n + 1.
  InvoicePostingEntry ReadEntry(int n) const;
  void WriteEntry(int n, const InvoicePostingEntry& entry);
  // The control record and the entries it declares, of a file of `fileSize` bytes. An empty
  // file (no print pass wrote it) is a run of no invoice.
  PostingRun ReadRun(long fileSize) const;

 private:
  ReadRecord read_;
  WriteRecord write_;
};

}  // namespace so::records
