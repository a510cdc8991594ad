// The receivables files the application shares: the control file ARONE with its record
// kinds, the files the menu opens for the other programs (file slots 1-12), the files that
// invoice posting writes besides (payments, invoice and line history, sold serials) and the
// country names of the labels. Only the positions this application reads or writes are
// named; the rest belongs to the receivables application. Where no program fixes a record
// length, the length chosen here leaves room after the last position used (noted at each
// file).
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"
#include "records/order_records.h"

namespace so::records {

using frame::DataFileSpec;
using frame::FieldForm;
using frame::FieldSpec;
using frame::KeyDefinition;
using frame::KeySegment;
using frame::KeyType;
using frame::RecordLayout;

// ----- ARONE: the receivables control file, 255-byte records keyed by their kind (1-2).
inline constexpr int kControlRecordLength = 255;
// Shared by the control file layouts below, because the kind is also the file's key (kKindKey,
// positions 1-2). The kind has to be known before a layout is applied, since the bytes from 3 on
// differ by kind: position 3 starts an integer in "R0" and the company name in "R8".
inline constexpr FieldSpec kRecordKind{"Kind", 1, 2, FieldForm::kText};

// "R0": receivables options.
struct ArOptions {
  // The key value that finds this record. The file's key is unique, so there is at most one
  // options record.
  static constexpr std::string_view kKind = "R0";
  static constexpr FieldSpec kDescriptionOption{"DescriptionOption", 3, 2, FieldForm::kInt2};
  static constexpr FieldSpec kInventoryCommissions{"InventoryCommissions", 5, 1, FieldForm::kText};
  // "Y": posting writes an inventory transaction for every costed portion of a line.
  static constexpr FieldSpec kInventoryHistoryFlag{"InventoryHistoryFlag", 6, 1, FieldForm::kText};
  // This letter and the price code after it travel to posting in the control record of SOBOOK.TMP,
  // where they lie at 9 and 10-14 instead of 7 and 8-12. Their lengths, 1 and 5, have to agree in
  // both layouts, or the price code would be cut or padded on the way.
  static constexpr FieldSpec kCreateMissingItems{"CreateMissingItems", 7, 1, FieldForm::kText};
  // The price code given to item location records created for missing items.
  static constexpr FieldSpec kNewItemPriceCode{"NewItemPriceCode", 8, 5, FieldForm::kText};
  // The layout is built from this list, so a field declared above has to be entered here as well
  // to be part of it.
  static constexpr FieldSpec kFields[] = {kRecordKind,           kDescriptionOption,
                                          kInventoryCommissions, kInventoryHistoryFlag,
                                          kCreateMissingItems,   kNewItemPriceCode};
  static constexpr RecordLayout kLayout{"ArOptions", kControlRecordLength, kFields};
};

// "LI": the columns of the invoice line. Entries 1 (item key) and 2 (description) have a
// column and a print mode letter, entries 3-8 (quantities ordered, back-ordered and shipped,
// unit price, extension, tax mark) a column each; a column below 1 leaves the entry off.
struct InvoiceLayout {
  static constexpr std::string_view kKind = "LI";
  // Counts the integer columns below: item, description and the six entries without a mode letter.
  static constexpr int kColumnEntries = 8;
  // Entries 1 and 2 take three bytes, column and mode, and so start at 3 and 6. Entries 3-8 take
  // two bytes from position 9: entry n starts at 9 + 2 * (n - 3), which puts the shipped quantity,
  // entry 5, at 13 and the tax mark, entry 8, at 19.
  static constexpr FieldSpec kItemColumn{"ItemColumn", 3, 2, FieldForm::kInt2};
  static constexpr FieldSpec kItemMode{"ItemMode", 5, 1, FieldForm::kText};
  static constexpr FieldSpec kDescriptionColumn{"DescriptionColumn", 6, 2, FieldForm::kInt2};
  static constexpr FieldSpec kDescriptionMode{"DescriptionMode", 8, 1, FieldForm::kText};
  // A two-byte integer can also hold zero and negative values, so the test for a column below 1
  // has to come before the value is used as a place on the line.
  static constexpr FieldSpec kOrderedColumn{"OrderedColumn", 9, 2, FieldForm::kInt2};
  static constexpr FieldSpec kBackOrderedColumn{"BackOrderedColumn", 11, 2, FieldForm::kInt2};
  static constexpr FieldSpec kShippedColumn{"ShippedColumn", 13, 2, FieldForm::kInt2};
  static constexpr FieldSpec kPriceColumn{"PriceColumn", 15, 2, FieldForm::kInt2};
  static constexpr FieldSpec kExtensionColumn{"ExtensionColumn", 17, 2, FieldForm::kInt2};
  static constexpr FieldSpec kTaxMarkColumn{"TaxMarkColumn", 19, 2, FieldForm::kInt2};
  static constexpr FieldSpec kFields[] = {kRecordKind,        kItemColumn,      kItemMode,
                                          kDescriptionColumn, kDescriptionMode, kOrderedColumn,
                                          kBackOrderedColumn, kShippedColumn,   kPriceColumn,
                                          kExtensionColumn,   kTaxMarkColumn};
  static constexpr RecordLayout kLayout{"InvoiceLayout", kControlRecordLength, kFields};
};

// "R8": the company and the interface options.
struct Company {
  static constexpr std::string_view kKind = "R8";
  // Name and address are 50 characters wide here, while the ship-to name and address lines have
  // 30; moving one into the other can lose 20 characters.
  static constexpr FieldSpec kCompanyName{"CompanyName", 3, 50, FieldForm::kText};
  static constexpr FieldSpec kCompanyAddr{"CompanyAddr", 53, 50, FieldForm::kText};
  static constexpr FieldSpec kCity{"City", 103, 20, FieldForm::kText};
  static constexpr FieldSpec kState{"State", 123, 2, FieldForm::kText};
  static constexpr FieldSpec kZip{"Zip", 125, 9, FieldForm::kText};
  static constexpr FieldSpec kIVInterface{"IVInterface", 134, 1, FieldForm::kText};
  // The options with a number in their name carry their position in the record, as 136, 139 and
  // 140 do below. Name and position have to change together.
  static constexpr FieldSpec kOption135{"Option135", 135, 1, FieldForm::kText};
  static constexpr FieldSpec kOption136{"Option136", 136, 1, FieldForm::kText};
  static constexpr FieldSpec kLineHistory{"LineHistory", 137, 1, FieldForm::kText};
  static constexpr FieldSpec kGLInterface{"GLInterface", 138, 1, FieldForm::kText};
  static constexpr FieldSpec kOption139{"Option139", 139, 1, FieldForm::kText};
  static constexpr FieldSpec kOption140{"Option140", 140, 1, FieldForm::kText};
  // Positions 141 and 142 lie between the option before and this one and have no name here. A
  // program that rewrites the company record has to keep them as they were read.
  static constexpr FieldSpec kGLAccountSource{"GLAccountSource", 143, 1, FieldForm::kText};
  static constexpr FieldSpec kTaxRule{"TaxRule", 144, 1, FieldForm::kText};
  // The three limits fill 145-150 without a gap, and the first of the four ten-character texts
  // follows at 151. A wider limit would run into its neighbour.
  static constexpr FieldSpec kAgeLimit1{"AgeLimit1", 145, 2, FieldForm::kInt2};
  static constexpr FieldSpec kAgeLimit2{"AgeLimit2", 147, 2, FieldForm::kInt2};
  static constexpr FieldSpec kAgeLimit3{"AgeLimit3", 149, 2, FieldForm::kInt2};
  static constexpr FieldSpec kText1{"Text1", 151, 10, FieldForm::kText};
  static constexpr FieldSpec kText2{"Text2", 161, 10, FieldForm::kText};
  static constexpr FieldSpec kText3{"Text3", 171, 10, FieldForm::kText};
  static constexpr FieldSpec kText4{"Text4", 181, 10, FieldForm::kText};
  // "1" when the data files are in the current format; anything else asks for conversion.
  static constexpr FieldSpec kConversionMark{"ConversionMark", 255, 1, FieldForm::kText};
  // The conversion mark is the last byte of the 255. It is therefore the first thing lost when the
  // record is handled at a shorter length, and a record without its "1" asks for the data files to
  // be converted.
  static constexpr FieldSpec kFields[] = {
      kRecordKind,  kCompanyName,     kCompanyAddr, kCity,        kState,         kZip,
      kIVInterface, kOption135,       kOption136,   kLineHistory, kGLInterface,   kOption139,
      kOption140,   kGLAccountSource, kTaxRule,     kAgeLimit1,   kAgeLimit2,     kAgeLimit3,
      kText1,       kText2,           kText3,       kText4,       kConversionMark};
  static constexpr RecordLayout kLayout{"Company", kControlRecordLength, kFields};
};

// "R9" (the next numbers) is NextNumbers in records/entry_files.h.

// "GL": the link to the ledger.
struct GlLink {
  static constexpr std::string_view kKind = "GL";
  // Three characters at 38-40. The bytes from 3 to 37 have no name here, so an update has to start
  // from the record as read and not from a blank one.
  static constexpr FieldSpec kLedgerCompany{"LedgerCompany", 38, 3, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kRecordKind, kLedgerCompany};
  static constexpr RecordLayout kLayout{"GlLink", kControlRecordLength, kFields};
};

// ----- ARCUST: customers. 400 bytes (the last position used is 372).
struct Customer {
  static constexpr int kLength = 400;
  // The bill-to block, 1-184, lies as in the order header.
  static constexpr FieldSpec kCustomerKey = OrderHeader::kCustomerKey;
  // Taking these fields from the order header keeps the two layouts together: a change there moves
  // the same field here. The keys of the file do not follow, because kCode5Key (1-5) and
  // kCustomerKey1 (6-35) state their positions as numbers.
  static constexpr FieldSpec kBillName = OrderHeader::kBillName;
  static constexpr FieldSpec kBillAddress1 = OrderHeader::kBillAddress1;
  static constexpr FieldSpec kBillAddress2 = OrderHeader::kBillAddress2;
  static constexpr FieldSpec kBillAddress3 = OrderHeader::kBillAddress3;
  static constexpr FieldSpec kBillCity = OrderHeader::kBillCity;
  static constexpr FieldSpec kBillState = OrderHeader::kBillState;
  static constexpr FieldSpec kBillZip = OrderHeader::kBillZip;
  static constexpr FieldSpec kBillCountry = OrderHeader::kBillCountry;
  static constexpr FieldSpec kBillAttention = OrderHeader::kBillAttention;
  // Covers the fields above as one piece, which lets the 184 bytes move between customer and order
  // header in one step. It is not in kFields, where it would describe the same bytes a second
  // time.
  static constexpr FieldSpec kBillTo = OrderHeader::kBillTo;  // the whole block, 1-184
  // The federal and provincial sales tax numbers of a Canadian customer.
  static constexpr FieldSpec kFstNumber{"FstNumber", 243, 20, FieldForm::kText};
  static constexpr FieldSpec kPstNumber{"PstNumber", 263, 15, FieldForm::kText};
  // The check code right behind the limit decides whether the limit is looked at, so the amount
  // alone does not tell whether a customer is checked.
  static constexpr FieldSpec kCreditLimit{"CreditLimit", 329, 8, FieldForm::kReal8};
  // "N" no check, "Y" the limit only, "1"-"4" aging from that bucket on, then the limit.
  static constexpr FieldSpec kCreditCheckCode{"CreditCheckCode", 337, 1, FieldForm::kText};
  static constexpr FieldSpec kFlag338{"Flag338", 338, 1, FieldForm::kText};
  static constexpr FieldSpec kFlag339{"Flag339", 339, 1, FieldForm::kText};
  static constexpr FieldSpec kFlag340{"Flag340", 340, 1, FieldForm::kText};
  // The codes from here on also stand in the ship-to record, in the same order. Tax code to
  // location lie 95 positions lower there (341 and 246, 353 and 258), but territory, salesperson
  // and comments lie 98 lower, because the customer has the three bytes of ShipToKey in between.
  // The run can therefore not be copied between the two records as one block.
  static constexpr FieldSpec kTaxCode{"TaxCode", 341, 4, FieldForm::kText};
  static constexpr FieldSpec kTermsCode{"TermsCode", 345, 1, FieldForm::kText};
  static constexpr FieldSpec kFobCode{"FobCode", 346, 1, FieldForm::kText};
  static constexpr FieldSpec kShipViaCode{"ShipViaCode", 347, 1, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 348, 5, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 353, 5, FieldForm::kText};
  // Customer key and ship-to key together make key 0 of ARSHIP: customer "00100" and ship-to "A01"
  // give "00100A01". Both parts have to keep their full width, blanks included, or the key would
  // shift.
  static constexpr FieldSpec kShipToKey{"ShipToKey", 358, 3, FieldForm::kText};
  static constexpr FieldSpec kTerritory{"Territory", 361, 5, FieldForm::kText};
  static constexpr FieldSpec kSalesperson{"Salesperson", 366, 5, FieldForm::kText};
  static constexpr FieldSpec kCommentsKey{"CommentsKey", 371, 2, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {
      kCustomerKey, kBillName,        kBillAddress1, kBillAddress2,  kBillAddress3, kBillCity,
      kBillState,   kBillZip,         kBillCountry,  kBillAttention, kFstNumber,    kPstNumber,
      kCreditLimit, kCreditCheckCode, kFlag338,      kFlag339,       kFlag340,      kTaxCode,
      kTermsCode,   kFobCode,         kShipViaCode,  kCustomerClass, kLocation,     kShipToKey,
      kTerritory,   kSalesperson,     kCommentsKey};
  static constexpr RecordLayout kLayout{"Customer", kLength, kFields};
};

// ----- ARCUSTH: customer balances, 200 bytes; 20 amounts (8-byte reals) from 24 on.
struct CustomerBalance {
  static constexpr int kLength = 200;
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 1, 5, FieldForm::kText};
  // Ends at 11, while the aging date starts at 18. The six bytes between the two dates have no
  // name here and have to survive an update.
  static constexpr FieldSpec kLastInvoiceDate{"LastInvoiceDate", 6, 6, FieldForm::kDate};
  static constexpr FieldSpec kAgingDate{"AgingDate", 18, 6, FieldForm::kDate};
  // Amount n starts at 24 + 8 * (n - 1). The year's sales are amount 6 and start at 24 + 40 = 64;
  // amount 20 starts at 176 and ends at 183, inside the 200 bytes.
  static constexpr FieldSpec kBalance1{"Balance1", 24, 8, FieldForm::kReal8};  // current
  static constexpr FieldSpec kBalance2{"Balance2", 32, 8, FieldForm::kReal8};
  static constexpr FieldSpec kBalance3{"Balance3", 40, 8, FieldForm::kReal8};
  static constexpr FieldSpec kBalance4{"Balance4", 48, 8, FieldForm::kReal8};
  // From here to 151 the amounts come in pairs, the period's figure followed directly by the
  // year's: sales at 56 and 64, tax at 104 and 112. The year's position is the period's plus 8.
  static constexpr FieldSpec kSalesPeriod{"SalesPeriod", 56, 8, FieldForm::kReal8};
  static constexpr FieldSpec kSalesYear{"SalesYear", 64, 8, FieldForm::kReal8};
  static constexpr FieldSpec kOtherSalesPeriod{"OtherSalesPeriod", 72, 8, FieldForm::kReal8};
  static constexpr FieldSpec kOtherSalesYear{"OtherSalesYear", 80, 8, FieldForm::kReal8};
  static constexpr FieldSpec kDiscountsPeriod{"DiscountsPeriod", 88, 8, FieldForm::kReal8};
  static constexpr FieldSpec kDiscountsYear{"DiscountsYear", 96, 8, FieldForm::kReal8};
  static constexpr FieldSpec kTaxPeriod{"TaxPeriod", 104, 8, FieldForm::kReal8};
  static constexpr FieldSpec kTaxYear{"TaxYear", 112, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFreightPeriod{"FreightPeriod", 120, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFreightYear{"FreightYear", 128, 8, FieldForm::kReal8};
  static constexpr FieldSpec kInvoicesPeriod{"InvoicesPeriod", 136, 8, FieldForm::kReal8};
  static constexpr FieldSpec kInvoicesYear{"InvoicesYear", 144, 8, FieldForm::kReal8};
  // The last four amounts are named by their rank, from which the position follows: amount 17
  // starts at 24 + 16 * 8 = 152.
  static constexpr FieldSpec kAmount17{"Amount17", 152, 8, FieldForm::kReal8};
  static constexpr FieldSpec kAmount18{"Amount18", 160, 8, FieldForm::kReal8};
  static constexpr FieldSpec kAmount19{"Amount19", 168, 8, FieldForm::kReal8};
  static constexpr FieldSpec kAmount20{"Amount20", 176, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {
      kCustomerKey,    kLastInvoiceDate, kAgingDate,      kBalance1,     kBalance2,
      kBalance3,       kBalance4,        kSalesPeriod,    kSalesYear,    kOtherSalesPeriod,
      kOtherSalesYear, kDiscountsPeriod, kDiscountsYear,  kTaxPeriod,    kTaxYear,
      kFreightPeriod,  kFreightYear,     kInvoicesPeriod, kInvoicesYear, kAmount17,
      kAmount18,       kAmount19,        kAmount20};
  static constexpr RecordLayout kLayout{"CustomerBalance", kLength, kFields};
};

// ----- ARTRAN (open items) and ARTRANH (their history): 128 bytes (the last position used
// is 106).
struct OpenItem {
  static constexpr int kLength = 128;
  // The document's own number, while ApplyTo names the document it counts against. Keys 0 and 3
  // compare customer, ApplyTo and then this field, so the documents applied to one invoice of a
  // customer lie next to each other in those orders.
  static constexpr FieldSpec kDocument{"Document", 1, 5, FieldForm::kText};
  // The value "ONACT" of the on-account payments fills the five characters exactly. A reader that
  // walks through these payments has to stop when either the customer or this field changes.
  static constexpr FieldSpec kApplyTo{"ApplyTo", 6, 5, FieldForm::kText};
  static constexpr FieldSpec kTerritory{"Territory", 11, 5, FieldForm::kText};
  static constexpr FieldSpec kSalesperson{"Salesperson", 16, 5, FieldForm::kText};
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 21, 5, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 26, 5, FieldForm::kText};
  static constexpr FieldSpec kOrderNumber{"OrderNumber", 31, 5, FieldForm::kText};
  static constexpr FieldSpec kShipToKey{"ShipToKey", 36, 3, FieldForm::kText};
  // Stands at 44 although the ship-to key ends at 38; the five bytes between them have no name
  // here.
  static constexpr FieldSpec kTransactionType{"TransactionType", 44, 1, FieldForm::kText};
  static constexpr FieldSpec kInvoiceDate{"InvoiceDate", 45, 6, FieldForm::kDate};
  static constexpr FieldSpec kDueDate{"DueDate", 51, 6, FieldForm::kDate};
  // A signed integer like the TermsDays of the posting entry, where a negative value asks for a
  // due date rule and is no number of days. The sign has to be looked at before the value is added
  // to a date.
  static constexpr FieldSpec kTermsDays{"TermsDays", 57, 2, FieldForm::kInt2};
  // Six reals follow each other without a gap from here to 106, the end of the positions in use:
  // the tax is the fourth and starts at 59 + 3 * 8 = 83.
  static constexpr FieldSpec kInvoiceTotal{"InvoiceTotal", 59, 8, FieldForm::kReal8};
  static constexpr FieldSpec kDiscountTotal{"DiscountTotal", 67, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFreight{"Freight", 75, 8, FieldForm::kReal8};
  static constexpr FieldSpec kTax{"Tax", 83, 8, FieldForm::kReal8};
  static constexpr FieldSpec kCost{"Cost", 91, 8, FieldForm::kReal8};
  static constexpr FieldSpec kCommission{"Commission", 99, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {
      kDocument,     kApplyTo,       kTerritory,       kSalesperson, kCustomerKey, kCustomerClass,
      kOrderNumber,  kShipToKey,     kTransactionType, kInvoiceDate, kDueDate,     kTermsDays,
      kInvoiceTotal, kDiscountTotal, kFreight,         kTax,         kCost,        kCommission};
  static constexpr RecordLayout kLayout{"OpenItem", kLength, kFields};
};

// ----- ARCLASS: customer classes, 128 bytes (the last position used is 99).
struct CustomerClassRecord {
  static constexpr int kLength = 128;
  static constexpr FieldSpec kCode{"Code", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 6, 30, FieldForm::kText};
  // The accounts are eight characters each but do not form an unbroken row: 68-75 after the
  // payments account and 84-91 after the freight account, each the width of one account, have no
  // name here. Stepping from one account to the next by 8 would land on them.
  static constexpr FieldSpec kSalesAccount{"SalesAccount", 52, 8, FieldForm::kText};
  static constexpr FieldSpec kPaymentsAccount{"PaymentsAccount", 60, 8, FieldForm::kText};
  static constexpr FieldSpec kFreightAccount{"FreightAccount", 76, 8, FieldForm::kText};
  static constexpr FieldSpec kDiscountAccount{"DiscountAccount", 92, 8, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {
      kCode, kDescription, kSalesAccount, kPaymentsAccount, kFreightAccount, kDiscountAccount};
  static constexpr RecordLayout kLayout{"CustomerClassRecord", kLength, kFields};
};

// ----- ARLEVEL: territories, 64 bytes (the last position used is 59).
struct PriceLevel {
  // The TerritoryPosition of a posting entry is the position of a record of this file, or the
  // no-position marker.
  static constexpr int kLength = 64;
  static constexpr FieldSpec kCode{"Code", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kDescription{"Description", 6, 30, FieldForm::kText};
  static constexpr FieldSpec kPeriodSales{"PeriodSales", 36, 8, FieldForm::kReal8};
  static constexpr FieldSpec kYearSales{"YearSales", 44, 8, FieldForm::kReal8};
  // Has the same place, 52-59, as the sales account of a customer class. The bytes in front
  // differ: 36-51 are two sales amounts here and have no name there.
  static constexpr FieldSpec kSalesAccount{"SalesAccount", 52, 8, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kCode, kDescription, kPeriodSales, kYearSales,
                                          kSalesAccount};
  static constexpr RecordLayout kLayout{"PriceLevel", kLength, kFields};
};

// ----- ARSALESP: salespersons, 80 bytes (the last position used is 74).
struct SalespersonRecord {
  static constexpr int kLength = 80;
  static constexpr FieldSpec kCode{"Code", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kName{"Name", 6, 30, FieldForm::kText};
  // The SalespersonPosition of a posting entry leads to this record. The two sales amounts stand
  // at 59 and 67 here but at 36 and 44 in a territory, so code that adds a sale to both files
  // needs each file's own fields.
  static constexpr FieldSpec kPeriodSales{"PeriodSales", 59, 8, FieldForm::kReal8};
  static constexpr FieldSpec kYearSales{"YearSales", 67, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kCode, kName, kPeriodSales, kYearSales};
  static constexpr RecordLayout kLayout{"SalespersonRecord", kLength, kFields};
};

// ----- ARSHIP: ship-to addresses, 300 bytes (the last position used is 274).
struct ShipTo {
  static constexpr int kLength = 300;
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 1, 5, FieldForm::kText};
  // Follows the customer key without a gap, which lets key 0 take both as one segment, positions
  // 1-8. The key is unique, so two customers may use the same ship-to key but one customer may not
  // use it twice.
  static constexpr FieldSpec kShipToKey{"ShipToKey", 6, 3, FieldForm::kText};
  // Key 1 covers exactly these 30 characters, 9-38, and allows duplicates, since addresses may
  // share a name.
  static constexpr FieldSpec kShipName{"ShipName", 9, 30, FieldForm::kText};
  static constexpr FieldSpec kShipAddress1{"ShipAddress1", 39, 30, FieldForm::kText};
  static constexpr FieldSpec kShipAddress2{"ShipAddress2", 69, 30, FieldForm::kText};
  static constexpr FieldSpec kShipAddress3{"ShipAddress3", 99, 30, FieldForm::kText};
  static constexpr FieldSpec kShipCity{"ShipCity", 129, 15, FieldForm::kText};
  static constexpr FieldSpec kShipState{"ShipState", 144, 2, FieldForm::kText};
  static constexpr FieldSpec kShipZip{"ShipZip", 146, 9, FieldForm::kText};
  static constexpr FieldSpec kShipCountry{"ShipCountry", 155, 3, FieldForm::kText};
  static constexpr FieldSpec kShipAttention{"ShipAttention", 158, 30, FieldForm::kText};
  // The address ends at 187, and the 58 bytes from 188 to 245 have no name here. From this field
  // on the codes run to 274 without a gap.
  static constexpr FieldSpec kTaxCode{"TaxCode", 246, 4, FieldForm::kText};
  static constexpr FieldSpec kTermsCode{"TermsCode", 250, 1, FieldForm::kText};
  static constexpr FieldSpec kFobCode{"FobCode", 251, 1, FieldForm::kText};
  static constexpr FieldSpec kShipViaCode{"ShipViaCode", 252, 1, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 253, 5, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 258, 5, FieldForm::kText};
  static constexpr FieldSpec kTerritory{"Territory", 263, 5, FieldForm::kText};
  static constexpr FieldSpec kSalesperson{"Salesperson", 268, 5, FieldForm::kText};
  static constexpr FieldSpec kCommentsKey{"CommentsKey", 273, 2, FieldForm::kText};
  // The address, ShipName through ShipAttention (9-187), as the order header's ship-to address.
  static constexpr FieldSpec kShipAddress =
      frame::FieldBlock("ShipAddress", kShipName, kShipAttention);
  // ShipAddress is left out because it covers the bytes 9-187 of fields that are already in the
  // list.
  static constexpr FieldSpec kFields[] = {
      kCustomerKey,   kShipToKey, kShipName,  kShipAddress1, kShipAddress2,
      kShipAddress3,  kShipCity,  kShipState, kShipZip,      kShipCountry,
      kShipAttention, kTaxCode,   kTermsCode, kFobCode,      kShipViaCode,
      kCustomerClass, kLocation,  kTerritory, kSalesperson,  kCommentsKey};
  static constexpr RecordLayout kLayout{"ShipTo", kLength, kFields};
};

// ----- ARPRICE: price tables by customer class and price code, 200 bytes (the last
// position used is 189). Ten quantity breaks of 17 bytes from position 20.
struct PriceTable {
  static constexpr int kLength = 200;
  // Has to agree with the breaks written out in kFields below; a program that goes by these
  // numbers and one that goes by the field names would otherwise read different bytes.
  static constexpr int kBreakCount = 10;
  // Break b starts at 20 + 17 * (b - 1). Inside it the quantity takes 8 bytes, the kind letter 1
  // and the adjustment 8. Break 3 thus starts at 54, with its letter at 62 and its adjustment at
  // 63; break 10 starts at 173 and ends at 189.
  static constexpr int kBreakStart = 20, kBreakSize = 17;
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 1, 5, FieldForm::kText};
  // Class and code together are the unique key 0, positions 1-10, so there is one table for a pair
  // of them.
  static constexpr FieldSpec kPriceCode{"PriceCode", 6, 5, FieldForm::kText};
  // "$": an amount; any other letter: a percentage.
  static constexpr FieldSpec kBaseKind{"BaseKind", 11, 1, FieldForm::kText};
  // Kind letter and real lie together at 11-19, the same nine-byte shape that a break has behind
  // its quantity. The first break follows directly at 20.
  static constexpr FieldSpec kBaseAdjustment{"BaseAdjustment", 12, 8, FieldForm::kReal8};
  // clang-format off
  static constexpr FieldSpec kFields[] = {
      kCustomerClass, kPriceCode, kBaseKind, kBaseAdjustment,
      {"Break1Quantity", 20, 8, FieldForm::kReal8}, {"Break1Kind", 28, 1, FieldForm::kText},
      {"Break1Adjustment", 29, 8, FieldForm::kReal8},
      {"Break2Quantity", 37, 8, FieldForm::kReal8}, {"Break2Kind", 45, 1, FieldForm::kText},
      {"Break2Adjustment", 46, 8, FieldForm::kReal8},
      {"Break3Quantity", 54, 8, FieldForm::kReal8}, {"Break3Kind", 62, 1, FieldForm::kText},
      {"Break3Adjustment", 63, 8, FieldForm::kReal8},
      {"Break4Quantity", 71, 8, FieldForm::kReal8}, {"Break4Kind", 79, 1, FieldForm::kText},
      {"Break4Adjustment", 80, 8, FieldForm::kReal8},
      {"Break5Quantity", 88, 8, FieldForm::kReal8}, {"Break5Kind", 96, 1, FieldForm::kText},
      {"Break5Adjustment", 97, 8, FieldForm::kReal8},
      {"Break6Quantity", 105, 8, FieldForm::kReal8}, {"Break6Kind", 113, 1, FieldForm::kText},
      {"Break6Adjustment", 114, 8, FieldForm::kReal8},
      {"Break7Quantity", 122, 8, FieldForm::kReal8}, {"Break7Kind", 130, 1, FieldForm::kText},
      {"Break7Adjustment", 131, 8, FieldForm::kReal8},
      {"Break8Quantity", 139, 8, FieldForm::kReal8}, {"Break8Kind", 147, 1, FieldForm::kText},
      {"Break8Adjustment", 148, 8, FieldForm::kReal8},
      {"Break9Quantity", 156, 8, FieldForm::kReal8}, {"Break9Kind", 164, 1, FieldForm::kText},
      {"Break9Adjustment", 165, 8, FieldForm::kReal8},
      {"Break10Quantity", 173, 8, FieldForm::kReal8}, {"Break10Kind", 181, 1, FieldForm::kText},
      {"Break10Adjustment", 182, 8, FieldForm::kReal8},
  };
  // clang-format on
  static constexpr RecordLayout kLayout{"PriceTable", kLength, kFields};
};

// ----- ARSPECL: special prices, 64 bytes (the last position used is 48). A negative price
// is a fixed price.
struct SpecialPrice {
  static constexpr int kLength = 64;
  // Item, location and customer class, 18 + 5 + 5 = 28 characters, are the whole of the unique key
  // 0. Parts shorter than their width need their blanks, or the parts behind them would shift in
  // the key.
  static constexpr FieldSpec kItemKey{"ItemKey", 1, 18, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 19, 5, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 24, 5, FieldForm::kText};
  // The dates are not part of the key. Two prices for the same item, location and class can
  // therefore not be on file together, even when their periods do not overlap.
  static constexpr FieldSpec kStartDate{"StartDate", 29, 6, FieldForm::kDate};
  static constexpr FieldSpec kEndDate{"EndDate", 35, 6, FieldForm::kDate};
  static constexpr FieldSpec kPrice{"Price", 41, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kItemKey,   kLocation, kCustomerClass,
                                          kStartDate, kEndDate,  kPrice};
  static constexpr RecordLayout kLayout{"SpecialPrice", kLength, kFields};
};

// ----- ARCMNT: standard comments, 64 bytes (the last position used is 62).
struct Comment {
  static constexpr int kLength = 64;
  // Two characters, the same width as the CommentsKey of a customer and of a ship-to address,
  // which name a record of this file.
  static constexpr FieldSpec kCommentsKey{"CommentsKey", 1, 2, FieldForm::kText};
  static constexpr FieldSpec kLine1{"Line1", 3, 30, FieldForm::kText};
  static constexpr FieldSpec kLine2{"Line2", 33, 30, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kCommentsKey, kLine1, kLine2};
  static constexpr RecordLayout kLayout{"Comment", kLength, kFields};
};

// ----- ARDIST: ledger distributions, 64 bytes (the last position used is 33).
struct Distribution {
  static constexpr int kLength = 64;
  // Key 0 covers this number and allows duplicates, because an invoice may have several
  // distributions, such as revenue, tax and freight.
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 1, 5, FieldForm::kText};
  // "R" revenue, "T" tax, "F" freight, "D" discount.
  static constexpr FieldSpec kType{"Type", 6, 1, FieldForm::kText};
  static constexpr FieldSpec kAccount{"Account", 7, 8, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 15, 5, FieldForm::kText};
  static constexpr FieldSpec kInvoiceDate{"InvoiceDate", 20, 6, FieldForm::kDate};
  // The amount says nothing about its kind; the letter in Type has to be read with it, since a
  // discount and a revenue have the same form here.
  static constexpr FieldSpec kAmount{"Amount", 26, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kInvoiceNumber, kType,        kAccount,
                                          kCustomerClass, kInvoiceDate, kAmount};
  static constexpr RecordLayout kLayout{"Distribution", kLength, kFields};
};

// ----- ARSELECT: payments taken with an order, 80 bytes (posting opens it with 70, but the
// record it builds reaches 74; the file holds it whole). Key 0 = customer (11-15) + invoice
// (6-10) + the flag (63), unique: one payment of each kind per invoice.
struct Payment {
  static constexpr int kLength = 80;
  // The check number, or the payment reference of a prepayment.
  static constexpr FieldSpec kDocument{"Document", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 6, 5, FieldForm::kText};
  // Comes first in key 0 although it stands behind the invoice number in the record, so the
  // payments of a customer lie together in key order.
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 11, 5, FieldForm::kText};
  static constexpr FieldSpec kAccount{"Account", 16, 8, FieldForm::kText};   // payments account
  // Starts at 39 although the account ends at 23; the 15 bytes between them have no name here.
  static constexpr FieldSpec kBalance{"Balance", 39, 8, FieldForm::kReal8};  // invoice - payment
  static constexpr FieldSpec kAmount{"Amount", 47, 8, FieldForm::kReal8};
  static constexpr FieldSpec kAmount55{"Amount55", 55, 8, FieldForm::kReal8};  // 0
  // "N" the check taken with the order, "Y" the payment entered at its selection.
  static constexpr FieldSpec kFlag63{"Flag63", 63, 1, FieldForm::kText};
  static constexpr FieldSpec kOrderNumber{"OrderNumber", 64, 5, FieldForm::kText};
  // The last field, 69-74. A record cut at 70 would keep just its first two characters, the month
  // of an MMDDYY date.
  static constexpr FieldSpec kOrderDate{"OrderDate", 69, 6, FieldForm::kDate};
  static constexpr FieldSpec kFields[] = {kDocument,    kInvoiceNumber, kCustomerKey, kAccount,
                                          kBalance,     kAmount,        kAmount55,    kFlag63,
                                          kOrderNumber, kOrderDate};
  static constexpr RecordLayout kLayout{"Payment", kLength, kFields};
};

// ----- ARINVHST: invoice history, one record per invoice, 125 bytes; key 0 = the invoice
// number (1-5), unique.
struct InvoiceHistory {
  // The location ends at 124, so one byte of the record is left without a name.
  static constexpr int kLength = 125;
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 6, 5, FieldForm::kText};
  static constexpr FieldSpec kInvoiceDate{"InvoiceDate", 11, 6, FieldForm::kDate};
  static constexpr FieldSpec kRequestDate{"RequestDate", 17, 6, FieldForm::kDate};
  static constexpr FieldSpec kShipDate{"ShipDate", 23, 6, FieldForm::kDate};
  static constexpr FieldSpec kBuyer{"Buyer", 29, 15, FieldForm::kText};
  static constexpr FieldSpec kCustomerPO{"CustomerPO", 44, 15, FieldForm::kText};
  // Terms, FOB point and ship-via are kept as 15-character texts and not as the one-letter codes
  // of the customer. A later change to a code's text does not reach the invoices already in
  // history.
  static constexpr FieldSpec kTermsDescription{"TermsDescription", 59, 15, FieldForm::kText};
  static constexpr FieldSpec kFobDescription{"FobDescription", 74, 15, FieldForm::kText};
  static constexpr FieldSpec kShipViaDescription{"ShipViaDescription", 89, 15, FieldForm::kText};
  static constexpr FieldSpec kTerritory{"Territory", 104, 5, FieldForm::kText};
  static constexpr FieldSpec kSalesperson{"Salesperson", 109, 5, FieldForm::kText};
  static constexpr FieldSpec kCustomerClass{"CustomerClass", 114, 5, FieldForm::kText};
  static constexpr FieldSpec kTransactionType{"TransactionType", 119, 1, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 120, 5, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {
      kInvoiceNumber, kCustomerKey, kInvoiceDate,      kRequestDate,     kShipDate,
      kBuyer,         kCustomerPO,  kTermsDescription, kFobDescription,  kShipViaDescription,
      kTerritory,     kSalesperson, kCustomerClass,    kTransactionType, kLocation};
  static constexpr RecordLayout kLayout{"InvoiceHistory", kLength, kFields};
};

// ----- ARLINH: line history, one record per posted line, 120 bytes with the unit cost at
// 110-117; older files are 110 bytes long and end before it. Key 0 = the invoice number
// (1-5), duplicates allowed: the lines of an invoice in the order posted.
struct LineHistoryRecord {
  static constexpr int kLength = 120;
  // The account ends at 109, so a record of this length reaches no further than the first byte of
  // UnitCost. A reader has to know which form it has before it takes a cost from the record.
  static constexpr int kShortLength = 110;
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kLocation{"Location", 6, 5, FieldForm::kText};
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 11, 5, FieldForm::kText};
  static constexpr FieldSpec kItemKey{"ItemKey", 16, 18, FieldForm::kText};
  // 40 characters at 34-73, the widest field of the record; the price follows directly at 74.
  static constexpr FieldSpec kDescription{"Description", 34, 40, FieldForm::kText};
  static constexpr FieldSpec kUnitPrice{"UnitPrice", 74, 8, FieldForm::kReal8};
  static constexpr FieldSpec kQtyOrdered{"QtyOrdered", 82, 8, FieldForm::kReal8};
  static constexpr FieldSpec kQtyShipped{"QtyShipped", 90, 8, FieldForm::kReal8};
  static constexpr FieldSpec kTaxCode{"TaxCode", 98, 4, FieldForm::kText};
  static constexpr FieldSpec kAccount{"Account", 102, 8, FieldForm::kText};
  static constexpr FieldSpec kUnitCost{"UnitCost", 110, 8, FieldForm::kReal8};
  static constexpr FieldSpec kFields[] = {kInvoiceNumber, kLocation,  kCustomerKey, kItemKey,
                                          kDescription,   kUnitPrice, kQtyOrdered,  kQtyShipped,
                                          kTaxCode,       kAccount,   kUnitCost};
  // Describes the long form. The fields up to the account, which ends at 109, lie at the same
  // positions in the short one.
  static constexpr RecordLayout kLayout{"LineHistoryRecord", kLength, kFields};
};

// ----- ARSERIAL: serial and lot numbers sold, 80 bytes (older files are 60 bytes long).
// Key 0 = item + serial number (6-43), duplicates allowed (a lot sold more than once).
struct SoldSerial {
  static constexpr int kLength = 80;
  // A record of this length ends inside PurchaseReference: it holds 55-60, that is 6 of its 22
  // characters, and none of the quantity at 77-80.
  static constexpr int kShortLength = 60;
  static constexpr FieldSpec kCustomerKey{"CustomerKey", 1, 5, FieldForm::kText};
  static constexpr FieldSpec kItemKey{"ItemKey", 6, 18, FieldForm::kText};
  // Item and serial number lie side by side here, 6-23 and 24-43, so one key segment of 18 + 20 =
  // 38 characters covers both. In APSERIAL the serial number starts at 29, so the two fields have
  // to be copied one by one and not as a block.
  static constexpr FieldSpec kSerialNumber{"SerialNumber", 24, 20, FieldForm::kText};
  static constexpr FieldSpec kInvoiceDate{"InvoiceDate", 44, 6, FieldForm::kDate};
  static constexpr FieldSpec kInvoiceNumber{"InvoiceNumber", 50, 5, FieldForm::kText};
  // The purchased serial's positions 1-5 and 49-65, blank when it was not found.
  static constexpr FieldSpec kPurchaseReference{"PurchaseReference", 55, 22, FieldForm::kText};
  // Uses the last four bytes of the record, so the 80 bytes leave no room behind it. It is a
  // 4-byte real like the quantity in APSERIAL, unlike the 8-byte quantities of the line history.
  static constexpr FieldSpec kQuantity{"Quantity", 77, 4, FieldForm::kReal4};
  static constexpr FieldSpec kFields[] = {kCustomerKey, kItemKey,       kSerialNumber,
                                          kInvoiceDate, kInvoiceNumber, kPurchaseReference,
                                          kQuantity};
  static constexpr RecordLayout kLayout{"SoldSerial", kLength, kFields};
};

// ----- ARCNTRY: country names, 32 bytes (the last position used is 23); key 0 = the
// country code (1-3).
struct Country {
  static constexpr int kLength = 32;
  // Three characters, as wide as the ship-to record's country, which can therefore be used as the
  // key without padding.
  static constexpr FieldSpec kCountryCode{"CountryCode", 1, 3, FieldForm::kText};
  static constexpr FieldSpec kName{"Name", 4, 20, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kCountryCode, kName};
  static constexpr RecordLayout kLayout{"Country", kLength, kFields};
};

// ----- The files' keys.
namespace detail {
// Has to cover the same bytes as kRecordKind; the key states its position as numbers and does not
// follow a change of the field.
inline constexpr KeySegment kKindKey[] = {{1, 2, KeyType::kText}};
// The values are the key's number, its segments and whether duplicates are allowed; here they are
// not, so a kind has one record.
inline constexpr KeyDefinition kKindKeys[] = {{0, kKindKey, false, false}};
// Used by the key lists of nine files whose records start with a five-character code or number,
// from customers to line history. A change for one file would change the others as well, so a file
// that needs something else gets its own segment.
inline constexpr KeySegment kCode5Key[] = {{1, 5, KeyType::kText}};
// Serves the files with a single unique key on their code: customer balances, customer classes,
// territories and salespersons.
inline constexpr KeyDefinition kCode5Keys[] = {{0, kCode5Key, false, false}};
// The 30 positions after the customer's own key. Duplicates are allowed, so a search by this key
// may find several customers with the same value, and a reader has to go on until the value
// changes.
inline constexpr KeySegment kCustomerKey1[] = {{6, 30, KeyType::kText}};
inline constexpr KeyDefinition kCustomerKeys[] = {{0, kCode5Key, false, false},
                                                  {1, kCustomerKey1, true, true}};
// The order of the segments, not their place in the record, decides the sorting: customer (21-25),
// then apply-to (6-10), then document (1-5). A search value has to be put together in that order:
// customer "00100", apply-to "01200" and document "01200" give "001000120001200".
inline constexpr KeySegment kOpenItemKey0[] = {
    {21, 5, KeyType::kText}, {6, 5, KeyType::kText}, {1, 5, KeyType::kText}};
// The order number at 31-35. Several open items may carry the same one, so the first hit need not
// be the only one.
inline constexpr KeySegment kOpenItemKey2[] = {{31, 5, KeyType::kText}};
// The same segments as key 0 in an array of their own, so a change to one key leaves the other as
// it is.
inline constexpr KeySegment kOpenItemKey3[] = {
    {21, 5, KeyType::kText}, {6, 5, KeyType::kText}, {1, 5, KeyType::kText}};
// Key 2: the order number; key 3: the customer, the apply-to document and the document (the
// on-account payments of a customer are read from customer + "ONACT").
inline constexpr KeyDefinition kOpenItemKeys[] = {{0, kOpenItemKey0, true, true},
                                                  {1, kCode5Key, true, true},
                                                  {2, kOpenItemKey2, true, true},
                                                  {3, kOpenItemKey3, true, true}};
// Joins customer and ship-to key. As the customer comes first, the addresses of one customer
// follow each other, and a reader stops when the first five characters change.
inline constexpr KeySegment kShipToKey0[] = {{1, 8, KeyType::kText}};
inline constexpr KeySegment kShipToKey1[] = {{9, 30, KeyType::kText}};
inline constexpr KeyDefinition kShipToKeys[] = {{0, kShipToKey0, false, false},
                                                {1, kShipToKey1, true, true}};
// Customer class (1-5) before price code (6-10), so the tables of one class lie together.
inline constexpr KeySegment kPriceKey0[] = {{1, 10, KeyType::kText}};
inline constexpr KeyDefinition kPriceKeys[] = {{0, kPriceKey0, false, false}};
// Ends at 28, just before the start date. Lengthening it would bring the dates into the key and
// allow several prices for the same item, location and class.
inline constexpr KeySegment kSpecialKey0[] = {{1, 28, KeyType::kText}};
inline constexpr KeyDefinition kSpecialKeys[] = {{0, kSpecialKey0, false, false}};
// The same positions as kKindKey but a segment of its own, as comments and control records have
// nothing else in common.
inline constexpr KeySegment kCommentKey0[] = {{1, 2, KeyType::kText}};
inline constexpr KeyDefinition kCommentKeys[] = {{0, kCommentKey0, false, false}};
// Takes the same segment as kCode5Keys but allows duplicates. With the unique list an invoice
// could have no more than one distribution.
inline constexpr KeyDefinition kDistributionKeys[] = {{0, kCode5Key, true, true}};
// Customer, invoice and flag make an 11-character key: customer "00100", invoice "01200" and flag
// "N" give "0010001200N". The flag has to be the last part, so that the payments of one invoice
// lie together.
inline constexpr KeySegment kPaymentKey0[] = {
    {11, 5, KeyType::kText}, {6, 5, KeyType::kText}, {63, 1, KeyType::kText}};
inline constexpr KeyDefinition kPaymentKeys[] = {{0, kPaymentKey0, false, false}};
// Unique, while the line history below allows duplicates on the same five characters: an invoice
// has one header in history and as many lines as were posted.
inline constexpr KeyDefinition kInvoiceHistoryKeys[] = {{0, kCode5Key, false, false}};
inline constexpr KeyDefinition kLineHistoryKeys[] = {{0, kCode5Key, true, false}};
// Starts at 6, behind the customer key. A search by item and serial number therefore finds a sale
// whoever the customer was; the customer has to be read from the record.
inline constexpr KeySegment kSoldSerialKey0[] = {{6, 38, KeyType::kText}};
inline constexpr KeyDefinition kSoldSerialKeys[] = {{0, kSoldSerialKey0, true, false}};
inline constexpr KeySegment kCountryKey0[] = {{1, 3, KeyType::kText}};
inline constexpr KeyDefinition kCountryKeys[] = {{0, kCountryKey0, false, false}};
}  // namespace detail

// The specifications from here on join a file's name, record length and key list. The lengths come
// from the record types, so a longer record is changed in one place.
inline constexpr DataFileSpec kAroneFile{"ARONE", kControlRecordLength, detail::kKindKeys};
inline constexpr DataFileSpec kArcustFile{"ARCUST", Customer::kLength, detail::kCustomerKeys};
// Open items and their history share length and keys, so a record can go from one file to the
// other byte for byte and is found by the same key numbers there.
inline constexpr DataFileSpec kArtranFile{"ARTRAN", OpenItem::kLength, detail::kOpenItemKeys};
inline constexpr DataFileSpec kArtranhFile{"ARTRANH", OpenItem::kLength, detail::kOpenItemKeys};
// Keyed by the customer's five characters like key 0 of ARCUST, so one key value leads to both the
// customer and the balances.
inline constexpr DataFileSpec kArcusthFile{"ARCUSTH", CustomerBalance::kLength, detail::kCode5Keys};
inline constexpr DataFileSpec kArclassFile{"ARCLASS", CustomerClassRecord::kLength,
                                           detail::kCode5Keys};
inline constexpr DataFileSpec kArlevelFile{"ARLEVEL", PriceLevel::kLength, detail::kCode5Keys};
inline constexpr DataFileSpec kArsalespFile{"ARSALESP", SalespersonRecord::kLength,
                                            detail::kCode5Keys};
inline constexpr DataFileSpec kArshipFile{"ARSHIP", ShipTo::kLength, detail::kShipToKeys};
inline constexpr DataFileSpec kArpriceFile{"ARPRICE", PriceTable::kLength, detail::kPriceKeys};
inline constexpr DataFileSpec kArspeclFile{"ARSPECL", SpecialPrice::kLength, detail::kSpecialKeys};
inline constexpr DataFileSpec kArcmntFile{"ARCMNT", Comment::kLength, detail::kCommentKeys};
inline constexpr DataFileSpec kArdistFile{"ARDIST", Distribution::kLength,
                                          detail::kDistributionKeys};

// The length is Payment::kLength, 80, and not the 70 posting opens the file with; at 70 the order
// date would not fit.
inline constexpr DataFileSpec kArselectFile{"ARSELECT", Payment::kLength, detail::kPaymentKeys};
inline constexpr DataFileSpec kArinvhstFile{"ARINVHST", InvoiceHistory::kLength,
                                            detail::kInvoiceHistoryKeys};
// Shares its name and keys with kArlinhShortFile below, so the record length is what tells the two
// specifications apart.
inline constexpr DataFileSpec kArlinhFile{"ARLINH", LineHistoryRecord::kLength,
                                          detail::kLineHistoryKeys};
inline constexpr DataFileSpec kArserialFile{"ARSERIAL", SoldSerial::kLength,
                                            detail::kSoldSerialKeys};
// The older, shorter forms of the two files, as sites may still hold them.
inline constexpr DataFileSpec kArlinhShortFile{"ARLINH", LineHistoryRecord::kShortLength,
                                               detail::kLineHistoryKeys};
// The key ends at 43 and so lies whole inside the 60 bytes, which is why the short and the long
// form can use the same key list.
inline constexpr DataFileSpec kArserialShortFile{"ARSERIAL", SoldSerial::kShortLength,
                                                 detail::kSoldSerialKeys};
// The unique code at 1-3 is the whole key, so a country found by its code needs no further
// reading.
inline constexpr DataFileSpec kArcntryFile{"ARCNTRY", Country::kLength, detail::kCountryKeys};

}  // namespace so::records
