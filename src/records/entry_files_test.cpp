/*
 * Pins the layouts, record lengths and last field positions of the order entry start-up files to
 * fixed numbers. A changed position or length therefore fails here and must be changed on purpose
 * in both places.
 */
#include "records/entry_files.h"

#include <gtest/gtest.h>

#include "frame/codec.h"

namespace so::records {
namespace {

TEST(EntryFileLayouts, LieInsideTheirRecordsWithoutOverlap) {
  for (const RecordLayout* layout :
       {&NextNumbers::kLayout, &RecurringEntry::kLayout, &CodeTable::kLayout,
        &TaxBracketTable::kLayout, &SalesTax::kLayout, &Item::kLayout, &ItemLocation::kLayout,
        &LocationRecord::kLayout}) {
    // CheckLayout reports a bad layout by throwing; the expectation lets the loop go on to the
    // other layouts.
    EXPECT_NO_THROW(frame::CheckLayout(*layout)) << layout->name;
  }
}

TEST(EntryFileLayouts, RecordLengthsAreTheOnesTheStartUpExpects) {
  struct Case {
    const DataFileSpec* file;
    int length;
  };
  // The start-up opens IVLOC with 230 and IVLOCD with 50, but a record-manager file's length
  // is the one it reports; the files are 240 and 40 bytes long.
  const Case cases[] = {{&kArRecurFile, 60}, {&kArDefaultsFile, 140}, {&kArTaxFile, 180},
                        {&kIvMastFile, 150}, {&kIvLocFile, 240},      {&kIvLocdFile, 40}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.file->recordLength, c.length) << c.file->name;
    recman::FileDefinition definition = frame::ToFileDefinition(*c.file);
    EXPECT_EQ(recman::Validate(definition), recman::kSuccess) << c.file->name;
  }
}

// The last tax level ends at 174 of 180 bytes. The last bracket ends at 140, the full record, so
// one more bracket would need a longer ARDEFLTS record, which CodeTable shares.
TEST(EntryFileLayouts, TheLastTaxLevelAndTheLastBracketEndInsideTheirRecords) {
  EXPECT_EQ(TaxLevel::At(1, TaxLevel::kCode).position, 35);
  EXPECT_EQ(TaxLevel::At(SalesTax::kLevels, TaxLevel::kAccumulated).End(), 174);
  EXPECT_EQ(TaxBracketTable::At(TaxBracketTable::kBrackets, TaxBracketTable::kTax).End(),
            kArDefaultsLength);
  EXPECT_EQ(TaxBracketTable::kLength, kArDefaultsLength);
}

}  // namespace
}  // namespace so::records
