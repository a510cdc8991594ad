/*
 * Checks the purge decision and the entry of its dates against tables of worked cases. The
 * decision cases build an order header in memory, hand it to PurgeReasonFor with a pair of limit
 * dates and compare the reason, so no order file is needed. Many rows set a date exactly on a
 * limit, or on both sides of the turn of the century, where a wrong comparison would show.
 */
#include "purge/purge_rules.h"

#include <gtest/gtest.h>

#include "frame/record_layout.h"
#include "records/order_records.h"

namespace so::purge {
namespace {

using records::OrderHeader;

// Packs two fields into `status`: "Np" gives order status "N" and print status "p", while "S"
// alone leaves the print status as the blank record has it.
std::string Header(std::string_view status, std::string_view orderDate,
                   std::string_view cancelDate = "") {
  std::string header = OrderHeader::kLayout.BlankRecord();
  frame::PutText(header, OrderHeader::kOrderNumber, "00901");
  frame::PutText(header, OrderHeader::kOrderStatus, status.substr(0, 1));
  if (status.size() > 1) frame::PutText(header, OrderHeader::kPrintStatus, status.substr(1, 1));
  frame::PutText(header, OrderHeader::kOrderDate, orderDate);
  // A case without a cancel date relies on this field reading back as six blanks, which the rules
  // take as no cancel date; other content would go on to the date comparison.
  frame::PutText(header, OrderHeader::kCancelDate, cancelDate);
  return header;
}

struct RuleCase {
  const char* what;
  const char* status;  // order status and print status
  const char* orderDate;
  const char* cancelDate;
  const char* purgeThru;
  const char* cancellation;
  PurgeReason expected;
};

TEST(PurgeRules, TheFirstRuleThatAppliesDecides) {
  using enum PurgeReason;
  // The third row shows why order matters: the shipped order of 060192 is past the purge-thru
  // date, yet its cancel date of 010191 is tested earlier and makes it cancelled. The rows with
  // print status "p" would be purged but for the check that comes before all others; "P" does not
  // match it. Compared as plain text, "123190" would sort after "010191", so the year-end rows
  // hold only with calendar comparison.
  const RuleCase cases[] = {
      {"cancel date before the cancellation date, open order", "NN", "060191", "063091", "123190",
       "123191", kCancelled},
      {"cancel date on the cancellation date, back order", "BN", "060191", "123191", "123190",
       "123191", kCancelled},
      {"cancel date on a shipped order dated after the purge-thru date", "S", "060192", "010191",
       "123191", "123191", kCancelled},
      {"cancel date after the cancellation date", "NN", "060191", "010192", "123191", "123191",
       kKept},
      {"shipped, dated after the purge-thru date", "S", "010192", "", "123191", "123191", kKept},
      {"shipped, dated on the purge-thru date", "S", "123191", "", "123191", "010180",
       kFullyShipped},
      {"cancelled, dated after the cancellation date, no cancel date", "C", "070191", "", "123191",
       "063091", kKept},
      {"cancelled, dated on the cancellation date", "C", "063091", "", "010180", "063091",
       kCancelled},
      {"an open order is not purged by its date alone", "NN", "010185", "", "123191", "123191",
       kKept},
      {"a back order neither", "B", "010185", "", "123191", "123191", kKept},
      {"12/31/90 is before a purge-thru date of 01/01/91", "S", "123190", "", "010191", "010180",
       kFullyShipped},
      {"01/05/00 is after a purge-thru date of 12/31/99", "S", "010500", "", "123199", "010180",
       kKept},
      {"12/31/99 is before a cancellation date of 01/05/00", "NN", "060199", "123199", "010180",
       "010500", kCancelled},
      {"01/05/00 is after a cancellation date of 12/31/99", "NN", "060199", "010500", "010180",
       "123199", kKept},
      {"01/05/27 is after 12/31/99 as well", "C", "010527", "", "123199", "123199", kKept},
      {"invoice printed, not posted: kept whatever its cancel date", "Np", "060191", "063091",
       "123191", "123191", kKept},
      {"invoice printed, not posted: kept whatever its status", "Sp", "060191", "", "123191",
       "123191", kKept},
      {"work order printed is no invoice", "NP", "060191", "063091", "123191", "123191",
       kCancelled},
  };
  for (const RuleCase& c : cases) {
    // Both members are strings, so exchanging them would compile; the purge-thru date comes first.
    PurgeDates dates{c.purgeThru, c.cancellation};
    EXPECT_EQ(PurgeReasonFor(Header(c.status, c.orderDate, c.cancelDate), dates), c.expected)
        << c.what;
  }
}

TEST(PurgeDateEntry, AnEnteredDateIsADayOfTheCalendarInEightCharacters) {
  struct Case {
    const char* text;
    bool valid;
  };
  // "12 31 91" has digits in all six places and is refused only by the calendar check, whereas
  // "1/5/1991" has the right length but fails on the slash in its second place. "02/29/00" is
  // valid because 2000 was a leap year.
  const Case cases[] = {
      {"12/31/99", true},  {"01/05/00", true},  {"02/29/00", true},  {"02/29/92", true},
      {"12-31-91", true},  {"02/29/91", false}, {"02/30/91", false}, {"04/31/91", false},
      {"13/01/91", false}, {"00/10/91", false}, {"10/00/91", false}, {"1/5/91", false},
      {"12/31/9", false},  {"", false},         {"1/5/1991", false}, {"12/31/9A", false},
      {"12 31 91", false}, {"12/3191 ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEnteredDate(c.text), c.valid) << c.text;
  EXPECT_EQ(RecordDate("12/31/99"), "123199");
  EXPECT_EQ(RecordDate("01-05-00"), "010500");
}

}  // namespace
}  // namespace so::purge
