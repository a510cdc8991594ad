/*
 * Checks the file and layout tables against each other and against the record manager's rules for
 * a file definition. The first tests walk both tables whole, so a new row is covered without a
 * change here. The key test works from its own list of cases and compares keys with fields byte by
 * byte; a new file needs a case added there. The remaining tests cover the short history files,
 * the layout look-up and the lock codes.
 */
#include "records/all_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/recman/definition.h"
#include "records/entry_files.h"
#include "records/inventory.h"
#include "records/order_files.h"
#include "records/payables.h"
#include "records/receivables.h"
#include "records/system_files.h"

namespace so::records {
namespace {

TEST(AllFiles, EveryFileHasAValidDefinitionAndEveryNameIsListedOnce) {
  std::set<std::string> names;
  for (const DataFileEntry& entry : AllDataFiles()) {
    // insert reports false in second when the name is already in the set, so a file listed twice
    // fails here under its own name.
    EXPECT_TRUE(names.insert(std::string(entry.spec->name)).second) << entry.spec->name;
    EXPECT_EQ(recman::Validate(frame::ToFileDefinition(*entry.spec)), recman::kSuccess)
        << entry.spec->name;
  }
}

// Only the way from layout to file is checked: a file without any layout row would pass.
TEST(AllFiles, EveryLayoutIsSoundAndFitsItsFile) {
  for (const RecordKindLayout& entry : AllRecordLayouts()) {
    EXPECT_TRUE(frame::LayoutProblems(*entry.layout).empty()) << entry.layout->name;
    const DataFileEntry* file = nullptr;
    for (const DataFileEntry& candidate : AllDataFiles()) {
      // The loop runs on after a match, which does no harm while each name is listed once.
      if (candidate.spec->name == entry.file) file = &candidate;
    }
    // The pointer is followed on the next line, so a missing file has to end the test here.
    ASSERT_NE(file, nullptr) << entry.file << " has a layout but is not among the files";
    // Layouts that share a file must all have its one record length, as CodeTable and
    // TaxBracketTable do in ARDEFLTS with 140.
    EXPECT_EQ(entry.layout->recordLength, file->spec->recordLength) << entry.layout->name;
  }
}

// The record positions a key or a run of fields covers, in key order.
std::vector<int> Bytes(const frame::KeyDefinition& key) {
  std::vector<int> bytes;
  // Segments need not touch: the IVBOM key of 1-18 and 24-41 gives those 36 positions and leaves
  // out 19-23.
  for (const frame::KeySegment& segment : key.segments) {
    for (int i = 0; i < segment.length; ++i) bytes.push_back(segment.position + i);
  }
  return bytes;
}

// The fields must be given in key order, since the positions are not sorted. Flat positions make
// the division into segments irrelevant: the IVCOST key is one segment of 29 bytes, yet it equals
// item (18), location (5) and receipt date (6) taken one after another.
std::vector<int> Bytes(std::initializer_list<frame::FieldSpec> fields) {
  std::vector<int> bytes;
  for (const frame::FieldSpec& field : fields) {
    for (int i = 0; i < field.length; ++i) bytes.push_back(field.position + i);
  }
  return bytes;
}

TEST(AllFiles, EachKeyBeginsWithTheFieldsItsFileIsReadBy) {
  struct Case {
    const frame::DataFileSpec* file;
    int key;
    std::vector<int> fields;
  };
  // The fields may be just the front of a key: IVBOM is read by kit item alone, although its key
  // goes on with the component.
  const Case cases[] = {
      {&kIvMastFile, 0, Bytes({Item::kItemKey})},
      {&kIvMastFile, 1, Bytes({Item::kDescription})},
      {&kIvLocFile, 0, Bytes({ItemLocation::kItemKey, ItemLocation::kLocation})},
      {&kIvLocdFile, 0, Bytes({LocationRecord::kLocation})},
      {&kIvBomFile, 0, Bytes({KitComponent::kKitItem})},
      {&kIvCostFile, 0,
       Bytes({CostLayer::kItemKey, CostLayer::kLocation, CostLayer::kReceiptDate})},
      {&kIvPdHstFile, 0, Bytes({PeriodHistory::kItemKey, PeriodHistory::kLocation})},
      {&kIvTranhFile, 0, Bytes({InventoryTransaction::kItemKey, InventoryTransaction::kLocation})},
      {&kArcusthFile, 0, Bytes({CustomerBalance::kCustomerKey})},
      {&kArshipFile, 0, Bytes({ShipTo::kCustomerKey, ShipTo::kShipToKey})},
      {&kArclassFile, 0, Bytes({CustomerClassRecord::kCode})},
      {&kArsalespFile, 0, Bytes({SalespersonRecord::kCode})},
      {&kArlevelFile, 0, Bytes({PriceLevel::kCode})},
      {&kArRecurFile, 0, Bytes({RecurringEntry::kCode})},
      {&kArTaxFile, 0, Bytes({SalesTax::kTaxCode})},
      {&kArDefaultsFile, 0, Bytes({CodeTable::kTermsCode})},
      {&kArDefaultsFile, 1, Bytes({CodeTable::kFobCode})},
      {&kArDefaultsFile, 2, Bytes({CodeTable::kShipViaCode})},
      {&kArDefaultsFile, 3, Bytes({TaxBracketTable::kBracketCode})},
      {&kArselectFile, 0,
       Bytes({Payment::kCustomerKey, Payment::kInvoiceNumber, Payment::kFlag63})},
      {&kArinvhstFile, 0, Bytes({InvoiceHistory::kInvoiceNumber})},
      {&kArlinhFile, 0, Bytes({LineHistoryRecord::kInvoiceNumber})},
      {&kArserialFile, 0, Bytes({SoldSerial::kItemKey, SoldSerial::kSerialNumber})},
      {&kArcntryFile, 0, Bytes({Country::kCountryCode})},
      {&kSoserFile, 0, Bytes({OrderSerial::kOrderNumber})},
      {&kSotranFile, 0, Bytes({LineChange::kOrderNumber})},
      {&kApserialFile, 1, Bytes({PurchasedSerial::kItemKey, PurchasedSerial::kSerialNumber})},
      {&kApserialFile, 2, Bytes({PurchasedSerial::kSerialNumber})},
  };
  for (const Case& c : cases) {
    // Ends the test before the index below could run past the file's keys.
    ASSERT_LT(c.key, static_cast<int>(c.file->keys.size())) << c.file->name << " key " << c.key;
    const frame::KeyDefinition& key = c.file->keys[static_cast<size_t>(c.key)];
    // A key's number must equal its index in the array, because the cases pick keys by index.
    EXPECT_EQ(key.number, c.key) << c.file->name;
    std::vector<int> bytes = Bytes(key);
    // Cuts the key to the length of the expected fields, so IVBOM's 36 positions become 18. A key
    // shorter than the fields keeps its own length, and the comparison then fails on size.
    bytes.resize(std::min(bytes.size(), c.fields.size()));
    EXPECT_EQ(bytes, c.fields) << c.file->name << " key " << c.key;
  }
}

// These two specs are not in the table behind AllDataFiles, so the first test does not reach them.
TEST(AllFiles, TheOlderShortFormsOfTheHistoryFilesKeepTheirKeys) {
  for (const frame::DataFileSpec* file : {&kArlinhShortFile, &kArserialShortFile}) {
    EXPECT_EQ(recman::Validate(frame::ToFileDefinition(*file)), recman::kSuccess) << file->name;
  }
}

TEST(AllFiles, ARecordKindIsFoundByFileAndKindInAnyCase) {
  // Makes sure the row exists before the next line follows the result of the same look-up in
  // capitals.
  ASSERT_TRUE(FindRecordLayout("arone", "r8").has_value());
  EXPECT_EQ(FindRecordLayout("ARONE", "R8")->layout->name, "Company");
  EXPECT_EQ(FindRecordLayout("ARCUST", "")->layout->name, "Customer");
  // ARONE is a known file, but each of its rows has a kind, so an empty one finds nothing.
  EXPECT_FALSE(FindRecordLayout("ARONE", "").has_value());
  EXPECT_FALSE(FindRecordLayout("NOFILE", "").has_value());
}

// The vectors are compared place by place, so a repeated code fails and so does a changed order;
// the list is not ascending, as 2 comes before 0.
TEST(LockCodes, EachCodeOfTheGroupsOnceInTheOrderMet) {
  EXPECT_EQ(LockCodes(), (std::vector<int>{2, 0, 40, 60, 62}));
}

}  // namespace
}  // namespace so::records
