#include "records/inventory.h"

#include <gtest/gtest.h>

#include <string>

namespace so::records {
namespace {

// The period helper and the written-out table describe one record: a slip in either puts a
// period's figures on another period's bytes.
TEST(PeriodHistory, ThePeriodHelperAndTheTableAgreeOnEveryField) {
  for (int period = 1; period <= PeriodHistory::kPeriods; ++period) {
    for (const FieldSpec& field :
         {PeriodHistory::kQuantity, PeriodHistory::kAmount, PeriodHistory::kValue}) {
      const FieldSpec placed = PeriodHistory::At(period, field);
      const FieldSpec& listed =
          PeriodHistory::kLayout.Field("Period" + std::to_string(period) + std::string(field.name));
      EXPECT_EQ(placed.position, listed.position) << listed.name;
      EXPECT_EQ(placed.length, listed.length) << listed.name;
      EXPECT_EQ(placed.form, listed.form) << listed.name;
    }
  }
  for (int n = 1; n <= PeriodHistory::kDates; ++n) {
    EXPECT_EQ(PeriodHistory::Date(n).name, "Date" + std::to_string(n));
    EXPECT_EQ(PeriodHistory::Date(n).position, 24 + 6 * (n - 1));
  }
  EXPECT_EQ(PeriodHistory::At(1, PeriodHistory::kQuantity).position, 60);
  EXPECT_EQ(PeriodHistory::At(PeriodHistory::kYearPeriod, PeriodHistory::kValue).End(), 511);
}

}  // namespace
}  // namespace so::records
