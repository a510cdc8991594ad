// The purge through its screens: the demo company with the orders each test writes, the menu's
// PURGE ORDERS item and the dates typed at its prompts.
#include <gtest/gtest.h>

#include "purge_fixture.h"

namespace so::purge {
namespace {

using testing::ComponentText;
using testing::LineText;
using testing::Order;
using testing::OrderText;

// Joins the given orders into one data text, each followed by a single SVC-RIGGING line of
// quantity 1, so that the line file can be checked for the same survivors as the header file.
std::string Orders(const std::vector<Order>& orders) {
  std::string text;
  for (const Order& order : orders) {
    text += OrderText(order) + LineText(order.number, "SVC-RIGGING", "1");
  }
  return text;
}

TEST(PurgeScan, EveryOrderTheRulesNameGoesWithItsLinesOneAfterAnotherInStatusOrder) {
  // With both dates 12/31/26. In status order: three "C", one "NN" with a cancel date and one
  // without, one "Np", four "S".
  auto company = testing::Company(Orders({
                                      {"00201", "C", "060191"},
                                      {"00202", "C", "123126"},
                                      {"00203", "C", "010127"},
                                      {"00204", "NN", "010126", "063026"},
                                      {"00205", "NN", "010126"},
                                      {"00206", "S", "123199"},
                                      {"00207", "S", "010500"},
                                      {"00208", "S", "010127"},
                                      {"00209", "S", "060126"},
                                      {"00210", "Np", "060191", "063091"},
                                  }) +
                                  LineText("00201", "BOLT-SS-025", "5"));
  auto station = company->Station(testing::PurgeKeys());
  station->Run();
  // Both limits are inclusive: 00202, dated 12/31/26 itself, goes, while 00203 and 00208, dated
  // one day later, stay. 00205 stays because it has no cancel date, and 00210 stays on its status
  // Np although its cancel date of 06/30/91 has passed.
  EXPECT_EQ(testing::OrderNumbers(*company),
            (std::vector<std::string>{"00203", "00205", "00208", "00210"}))
      << station->Dump();
  // 00201 has two lines, so its number would turn up here if the purge deleted only the first line
  // it found.
  EXPECT_EQ(testing::LineOrderNumbers(*company),
            (std::vector<std::string>{"00203", "00205", "00208", "00210"}));
  // 00204 was open: the kept open-order quantities lose its line.
  EXPECT_EQ(company->OpenOrderMismatches(), "");
}

// One row of the release table. The order must be gone in every row; only the committed quantities
// left behind tell the rows apart.
struct ReleaseCase {
  const char* what;
  bool interfaceOn;
  std::string data;  // order 00301 at MAIN, its lines, the components of the tests' kit
  // Committed at MAIN afterwards of BOLT-SS-025 (400 before), ROPE-NYL-50 (15) and the tests'
  // kit KIT-TEST (0).
  double bolts, ropes, kits;
};

TEST(PurgeRelease, ACancelledOrderGivesBackWhatItsLinesStillHold) {
  const std::string cancelled = OrderText(Order("00301", "C", "060191"));
  // Three of these kits hold 3 x 2 = 6 ropes, so a release takes ROPE-NYL-50 from 15 to 9.
  const std::string kit = ComponentText("KIT-TEST", "ROPE-NYL-50", "2") +
                          ComponentText("KIT-TEST", "BOLT-SS-025", "0.333");
  const std::string kitLine = LineText("00301", "KIT-TEST", "3");
  // Where a kit is released, its own committed quantity must stay 0; lowering it like a plain item
  // would leave -3. CLEAT-SS-6 has no record at MAIN, so its line and its component are skipped
  // while the kit's rope still drops by 3 x 1, to 12. KIT-DOCK has no record there either, and the
  // release returns before its components are read, so the ropes stay at 15 instead of falling to
  // 9.
  const ReleaseCase cases[] = {
      {"a plain item", true, cancelled + LineText("00301", "BOLT-SS-025", "40"), 360, 15, 0},
      // 400 - 3 x 0.333 = 399.001, to cents.
      {"a kit through its components", true, cancelled + kitLine + kit, 399, 9, 0},
      {"two lines of one item", true,
       cancelled + LineText("00301", "ROPE-NYL-50", "2.5") + LineText("00301", "ROPE-NYL-50", "4"),
       400, 8.5, 0},
      {"an item and a component not kept at the location are passed over", true,
       "[IVMAST]\nItemKey = CLEAT-SS-6\n" + cancelled + LineText("00301", "CLEAT-SS-6", "4") +
           kitLine + ComponentText("KIT-TEST", "CLEAT-SS-6", "4") +
           ComponentText("KIT-TEST", "ROPE-NYL-50", "1"),
       400, 12, 0},
      {"a kit not kept at the location gives nothing back through its components", true,
       "[IVMAST]\nItemKey = KIT-DOCK\nLineType = K\n" + cancelled +
           LineText("00301", "KIT-DOCK", "3") + ComponentText("KIT-DOCK", "ROPE-NYL-50", "2"),
       400, 15, 0},
      {"the inventory interface off", false,
       cancelled + LineText("00301", "BOLT-SS-025", "40") + kitLine + kit, 400, 15, 0},
      {"a fully shipped order holds nothing", true,
       OrderText(Order("00301", "S", "060191")) + LineText("00301", "BOLT-SS-025", "40"), 400, 15,
       0},
  };
  for (const ReleaseCase& c : cases) {
    testing::Adjust interfaceOff;
    if (!c.interfaceOn) {
      // With the flag at N the purge neither opens IVLOC nor releases anything, but it still
      // deletes the order and its lines.
      interfaceOff = [](demo::Definitions& definitions) {
        for (auto& [origin, text] : definitions.data) {
          const std::size_t at = text.find("IVInterface = Y");
          if (at != std::string::npos) text.replace(at, 15, "IVInterface = N");
        }
      };
    }
    auto company = testing::Company(testing::TestKitText() + c.data, "", interfaceOff);
    auto station = company->Station(testing::PurgeKeys());
    station->Run();
    EXPECT_TRUE(testing::OrderNumbers(*company).empty()) << c.what << "\n" << station->Dump();
    EXPECT_TRUE(testing::LineOrderNumbers(*company).empty()) << c.what;
    // Exact comparison of doubles works here because LowerCommitted rounds to hundredths before it
    // stores the quantity.
    EXPECT_EQ(testing::Committed(*company, "BOLT-SS-025", "MAIN"), c.bolts) << c.what;
    EXPECT_EQ(testing::Committed(*company, "ROPE-NYL-50", "MAIN"), c.ropes) << c.what;
    EXPECT_EQ(testing::Committed(*company, "KIT-TEST", "MAIN"), c.kits) << c.what;
  }
}

TEST(PurgeDates, AnInvalidDateIsAskedAgainAndEscGoesBackOneStep) {
  // Shipped orders of 06/01/90 and 06/01/91: a purge-thru date of 12/31/90 takes the first.
  const std::string data =
      OrderText(Order("00401", "S", "060190")) + OrderText(Order("00402", "S", "060191"));
  struct Case {
    const char* what;
    const char* keys;  // at the date prompts; the recap goes to disk when an order goes
    bool invalid;      // "INVALID DATE" was shown
    std::vector<std::string> left;
  };
  // The prompts offer the session date, so {Del*8} clears it before a short or empty entry, and a
  // bare {Enter} accepts it. An invalid date repeats only its own prompt. In the leap day row the
  // year 00 has to count as 2000: both orders then fall before the date and go. In the row with
  // Esc at the second prompt, the 12/31/90 typed afterwards must replace the date accepted first,
  // or 00402 would go too.
  const Case cases[] = {
      {"no 30th of February", "02/30/91{Enter}12/31/90{Enter}{Enter}", true, {"00402"}},
      {"no 13th month", "13/01/91{Enter}12/31/90{Enter}{Enter}", true, {"00402"}},
      {"too short", "{Del*8}1/5/91{Enter}12/31/90{Enter}{Enter}", true, {"00402"}},
      {"empty", "{Del*8}{Enter}12/31/90{Enter}{Enter}", true, {"00402"}},
      {"no 29th of February in 2027 for the cancellation date",
       "12/31/90{Enter}02/29/27{Enter}{Enter}",
       true,
       {"00402"}},
      {"the 29th of February of 2000", "02/29/00{Enter}{Enter}", false, {}},
      {"Esc at the cancellation date asks for both again",
       "{Enter}{Esc}12/31/90{Enter}{Enter}",
       false,
       {"00402"}},
      {"Esc at the purge-thru date leaves", "{Esc}", false, {"00401", "00402"}},
  };
  for (const Case& c : cases) {
    auto company = testing::Company(data);
    // The output selection appears only once an order is found to purge, so its keys are supplied
    // only when fewer than two orders are to be left.
    auto station =
        company->Station(testing::PurgeKeys(c.keys, c.left.size() < 2 ? testing::kToDisk : ""));
    station->Run();
    EXPECT_EQ(station->Showed("INVALID DATE"), c.invalid) << c.what << "\n" << station->Dump();
    EXPECT_EQ(testing::OrderNumbers(*company), c.left) << c.what;
  }
}

TEST(PurgeEnd, NothingToPurgeSaysSoAndWaitsForEsc) {
  // Dated one day after the default purge-thru date, the order is kept, so the scan ends without a
  // recap having been started.
  auto company = testing::Company(OrderText(Order("00501", "S", "010127")));
  // Declared before it is assigned because the check in the second key step captures it by
  // reference and uses it while the station runs.
  std::unique_ptr<entry::testing::EntryStation> station;
  station = company->Station(std::vector<testing::KeyStep>{
      {nullptr, testing::PurgeKeys(testing::kDefaultDates, "")},
      {[&] {
         // This runs while the purge is still waiting at its message. The {Enter} that follows
         // must be ignored, since only Esc ends the wait.
         EXPECT_TRUE(station->Showed("NO ORDERS ON FILE TO PURGE")) << station->Dump();
         EXPECT_FALSE(station->Showed("OUTPUT SELECTION"));
         EXPECT_NE(station->Line(25).find("<Esc> = Return to Menu"), std::string::npos);
       },
       "{Enter}{Esc}"},
  });
  station->Run();
  // Esc went back to the menu, which shows its items again.
  EXPECT_NE(station->Dump().find("PURGE ORDERS"), std::string::npos) << station->Dump();
  EXPECT_EQ(testing::OrderNumbers(*company), (std::vector<std::string>{"00501"}));
}

TEST(PurgeDemo, TheDemoCompanysOrdersGoAsTheirDatesSay) {
  struct Case {
    const char* dates;  // the keys at the two prompts
    std::vector<std::string> left;
    double bolts, ropes;  // committed at MAIN afterwards: 400 and 15 before
  };
  // The first row gives back 66 bolts and 9 ropes, the second the same 66 bolts but only 4 ropes.
  // The other 5 ropes are therefore held by orders among 00902, 00904 and 00906, which the earlier
  // dates leave on file.
  const Case cases[] = {
      // The sign-on date, 12/31/26, at both prompts.
      {"{Enter}{Enter}", {"00908", "00909", "00910"}, 334, 6},
      // 01/05/00 comes after 12/31/99.
      {"12/31/99{Enter}12/31/99{Enter}",
       {"00902", "00904", "00906", "00908", "00909", "00910"},
       334,
       11},
  };
  for (const Case& c : cases) {
    testing::EntryCompany company("MANAGER", "", testing::WithDemoText("purge.txt"));
    auto station = company.Station(testing::PurgeKeys(c.dates));
    station->Run();
    EXPECT_EQ(testing::OrderNumbers(company), c.left) << c.dates << "\n" << station->Dump();
    EXPECT_EQ(testing::Committed(company, "BOLT-SS-025", "MAIN"), c.bolts) << c.dates;
    EXPECT_EQ(testing::Committed(company, "ROPE-NYL-50", "MAIN"), c.ropes) << c.dates;
    EXPECT_EQ(testing::Committed(company, "KIT-ANCHOR", "MAIN"), 0) << c.dates;
    // The kept open-order quantities must still agree with the orders on file, since each purge
    // unit takes out what its order had counted in.
    EXPECT_EQ(company.OpenOrderMismatches(), "") << c.dates;
  }
}

}  // namespace
}  // namespace so::purge
