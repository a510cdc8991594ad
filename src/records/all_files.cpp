/*
 * Keeps two constant tables, one of data files and one of the record layouts that go into them,
 * and hands them out as read-only spans. Only the file name joins the two: a layout row names its
 * file by text, which must equal the name in that file's spec. The look-up walks the layout table
 * to turn a file name and a record kind into a layout. Nothing here changes at run time, so the
 * calls need no set-up and no order.
 */
#include "records/all_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/inventory.h"
#include "records/ledger.h"
#include "records/open_orders.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "records/payables.h"
#include "records/receivables.h"
#include "records/system_files.h"

namespace so::records {
namespace {

using P = FilePlace;

// The two flags after the place default to false and are told apart by position alone. A single
// true, as for the chart, sets ledgerExtension; false, true sets onlyWithRecords and leaves the
// extension off. A name may stand here only once, because a layout row refers to its file by
// nothing else.
constexpr DataFileEntry kFiles[] = {
    {&kArcustFile, P::kCompany},
    {&kArtranFile, P::kCompany},
    {&kArtranhFile, P::kCompany},
    {&kArcusthFile, P::kCompany},
    {&kArclassFile, P::kCompany},
    {&kArlevelFile, P::kCompany},
    {&kArsalespFile, P::kCompany},
    {&kArshipFile, P::kCompany},
    {&kArpriceFile, P::kCompany},
    {&kArspeclFile, P::kCompany},
    {&kArcmntFile, P::kCompany},
    {&kArdistFile, P::kCompany},
    {&kAroneFile, P::kCompany},
    {&kGloneFile, P::kCompany},
    {&kGlchartFile, P::kCompany, true},
    {&kIvoneFile, P::kCompany},
    {&kSohdrFile, P::kCompany},
    {&kSolinFile, P::kCompany},
    {&kSoserFile, P::kCompany},
    {&kSooneFile, P::kCompany},
    {&kSoparamsFile, P::kCompany},
    {&kSokeysFile, P::kCompany},
    // Built from the company's orders; a sign-on builds it when it is not.
    {&kSoopenFile, P::kCompany},
    {&kLockFile, P::kCompany},
    {&kUtsecFile, P::kUser},
    {&kUtprntrFile, P::kUser},
    // The files of the order entry start-up.
    {&kArRecurFile, P::kCompany},
    {&kArDefaultsFile, P::kCompany},
    {&kArTaxFile, P::kCompany},
    {&kIvMastFile, P::kCompany},
    {&kIvLocFile, P::kCompany},
    {&kIvLocdFile, P::kCompany},
    // The receivables, inventory and payables files of posting, line changes and purge,
    // and the country names of the labels. Those whose presence switches a feature on are
    // made only for a company that has records for them.
    {&kArselectFile, P::kCompany},
    {&kArinvhstFile, P::kCompany, false, true},
    {&kArlinhFile, P::kCompany},
    {&kArserialFile, P::kCompany},
    {&kArcntryFile, P::kCompany, false, true},
    {&kIvBomFile, P::kCompany, false, true},
    {&kIvCostFile, P::kCompany},
    {&kIvPdHstFile, P::kCompany},
    {&kIvTranhFile, P::kCompany},
    {&kApserialFile, P::kCompany, false, true},
    // The pending changes to order lines.
    {&kSotranFile, P::kCompany},
};

// File and kind together identify a row. Both are written in capitals, since the look-up raises
// only its arguments, and the dot that ends GLCHART., UTSEC. and UTPRNTR. is part of the name.
// ARDEFLTS has a row with an empty kind and one with BRACKETS, while ARONE has no row with an
// empty kind. One layout may serve two files, as OpenItem does for ARTRAN and ARTRANH. A new row
// needs its file in kFiles, with a record length equal to the layout's.
constexpr RecordKindLayout kLayouts[] = {
    {"ARONE", ArOptions::kKind, &ArOptions::kLayout},
    {"ARONE", Company::kKind, &Company::kLayout},
    {"ARONE", NextNumbers::kKind, &NextNumbers::kLayout},
    {"ARONE", GlLink::kKind, &GlLink::kLayout},
    {"ARONE", InvoiceLayout::kKind, &InvoiceLayout::kLayout},
    {"ARCUST", "", &Customer::kLayout},
    {"ARCUSTH", "", &CustomerBalance::kLayout},
    {"ARTRAN", "", &OpenItem::kLayout},
    {"ARTRANH", "", &OpenItem::kLayout},
    {"ARCLASS", "", &CustomerClassRecord::kLayout},
    {"ARLEVEL", "", &PriceLevel::kLayout},
    {"ARSALESP", "", &SalespersonRecord::kLayout},
    {"ARSHIP", "", &ShipTo::kLayout},
    {"ARPRICE", "", &PriceTable::kLayout},
    {"ARSPECL", "", &SpecialPrice::kLayout},
    {"ARCMNT", "", &Comment::kLayout},
    {"ARDIST", "", &Distribution::kLayout},
    {"GLONE", GlOptions::kKind, &GlOptions::kLayout},
    {"GLCHART.", "", &ChartAccount::kLayout},
    {"IVONE", InventoryOptions::kKind, &InventoryOptions::kLayout},
    {"SOONE", OrderOptions::kKind, &OrderOptions::kLayout},
    {"SOHDR", "", &OrderHeader::kLayout},
    {"SOLIN", "", &OrderLine::kLayout},
    {"SOSER", "", &OrderSerial::kLayout},
    {"SOPARAMS", "", &ReportParameterSet::kLayout},
    {"SOKEYS", "", &IndexKeyDefinition::kLayout},
    {"SOOPEN", "", &OpenOrderQuantity::kLayout},
    {"LOCKFILE", "", &OptionLock::kLayout},
    {"UTSEC.", "", &Security::kLayout},
    {"UTPRNTR.", "", &Printer::kLayout},
    // The files of the order entry start-up. A bracket table is the kind BRACKETS of the
    // defaults file; its records have no kind field of their own.
    {"ARRECUR", "", &RecurringEntry::kLayout},
    {"ARDEFLTS", "", &CodeTable::kLayout},
    {"ARDEFLTS", "BRACKETS", &TaxBracketTable::kLayout},
    {"ARTAX", "", &SalesTax::kLayout},
    {"IVMAST", "", &Item::kLayout},
    {"IVLOC", "", &ItemLocation::kLayout},
    {"IVLOCD", "", &LocationRecord::kLayout},
    {"ARSELECT", "", &Payment::kLayout},
    {"ARINVHST", "", &InvoiceHistory::kLayout},
    {"ARLINH", "", &LineHistoryRecord::kLayout},
    {"ARSERIAL", "", &SoldSerial::kLayout},
    {"ARCNTRY", "", &Country::kLayout},
    {"IVBOM", "", &KitComponent::kLayout},
    {"IVCOST", "", &CostLayer::kLayout},
    {"IVPDHST", "", &PeriodHistory::kLayout},
    {"IVTRANH", "", &InventoryTransaction::kLayout},
    {"APSERIAL", "", &PurchasedSerial::kLayout},
    {"SOTRAN", "", &LineChange::kLayout},
};

using text::Upper;

}  // namespace

// The span points into the constant table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const DataFileEntry> AllDataFiles() {
  return kFiles;
}

// A file can have several rows, five for ARONE, so a caller that wants every kind of a file must
// walk the whole span.
std::span<const RecordKindLayout> AllRecordLayouts() {
  return kLayouts;
}

// An empty kind is matched like any other text and is no wildcard: GLONE with an empty kind finds
// nothing, because its only row has a kind. The row is returned as a copy whose layout pointer
// leads to a constant, so the result may be kept.
std::optional<RecordKindLayout> FindRecordLayout(std::string_view file, std::string_view kind) {
  std::string wantedFile = Upper(file);
  std::string wantedKind = Upper(kind);
  for (const RecordKindLayout& entry : kLayouts) {
    // The first match wins, so a second row with the same file and kind would never be returned.
    if (entry.file == wantedFile && entry.kind == wantedKind) return entry;
  }
  return std::nullopt;
}

}  // namespace so::records
