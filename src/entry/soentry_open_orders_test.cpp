// The open orders' quantity of each item and location that order entry keeps: made from the
// stored orders at sign-on, moved by every save (Add, Change of status, location, quantities,
// items or number, Delete) in the same unit as the order, and taken off the quantity available
// shown for a line. After each step the kept figures are checked against the scan of the
// stored orders.
#include <gtest/gtest.h>

#include "open_orders_check.h"
#include "platform/recman/recman.h"
#include "soentry_fixture.h"

namespace so::entry {
namespace {

using so::testing::CompanyOrderFiles;
using so::testing::OpenOrderMismatches;
using so::testing::StoredOrder;
using testing::EntryCompany;
using testing::KeyStep;

// Orders of every status at both locations, written straight into the files. Open ("NN"):
// dock lines 10 + 2 + 3 and fenders 1.5 at MAIN, dock lines 5 at NORTH. A printed work order,
// a quote, a shipped order and a back order hold more, which does not count.
const std::vector<StoredOrder> kOrdersOnFile = {
    {"00001",
     "NN",
     "MAIN",
     "00100",
     {{"ROPE-NYL-50", "10"}, {"FENDER-M", "1.5"}, {"ROPE-NYL-50", "2"}}},
    {"00002", "NN", "NORTH", "00400", {{"ROPE-NYL-50", "5"}}},
    {"00003", "NP", "MAIN", "00100", {{"ROPE-NYL-50", "7"}}},
    {"00004", "QN", "MAIN", "00100", {{"ROPE-NYL-50", "4"}}},
    {"00005", "NN", "MAIN", "00200", {{"ROPE-NYL-50", "3"}, {"", ""}}},
    {"00006", "S ", "MAIN", "00100", {{"ROPE-NYL-50", "20"}}},
    {"00007", "BN", "MAIN", "00100", {{"FENDER-M", "6"}}},
};

std::string Mismatches(const EntryCompany& company) {
  std::string text;
  for (const std::string& mismatch :
       OpenOrderMismatches(company.DataFile("SOOPEN").parent_path())) {
    text += mismatch + "\n";
  }
  return text;
}

struct Figure {
  const char* item;
  const char* location;
  double quantity;
};

// The kept figures are the ones worked out by hand, and agree with the scan.
void ExpectKept(const EntryCompany& company, std::initializer_list<Figure> figures) {
  CompanyOrderFiles files(company.DataFile("SOOPEN").parent_path());
  for (const Figure& figure : figures) {
    EXPECT_EQ(files.KeptOpenQuantity(figure.item, figure.location), figure.quantity)
        << figure.item << " at " << figure.location;
  }
  EXPECT_EQ(Mismatches(company), "");
}

// The orders on file, written past the programs: the sign-on builds the figures from them.
void StoreOrdersOnFile(const EntryCompany& company) {
  CompanyOrderFiles(company.DataFile("SOHDR").parent_path()).Write(kOrdersOnFile);
}

TEST(OpenOrderQuantities, TheDemoCompanyIsMadeWithThemBuilt) {
  EntryCompany company;
  EXPECT_EQ(Mismatches(company), "");
}

TEST(OpenOrderQuantities, TheSignOnBuildsThemFromTheStoredOrders) {
  // A company from before the file has none; an empty one is not built yet.
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "no file" : "an empty file");
    EntryCompany company;
    StoreOrdersOnFile(company);
    if (missing) {
      ASSERT_EQ(recman::RemoveRecordFile(company.DataFile("SOOPEN")), recman::kSuccess);
    }
    ASSERT_EQ(Mismatches(company), "SOOPEN is not built\n");
    company.Station("")->Run();
    ExpectKept(company, {{"ROPE-NYL-50", "MAIN", 15},
                         {"ROPE-NYL-50", "NORTH", 5},
                         {"FENDER-M", "MAIN", 1.5},
                         {"FENDER-M", "NORTH", 0},
                         {"WINCH-200", "MAIN", 0}});
  }
}

// One line: the item, its quantity, and Enter through the other columns to the next line.
std::string Line(const std::string& item, const std::string& quantity) {
  return item + "{Enter}" + quantity + "{Enter}{Enter}{Enter}{Enter}{Enter}";
}
// A new order of customer 00100 (location MAIN), its number proposed, its dates by default.
std::string NewOrder(const std::string& lines) {
  return "{F2}{Alt+A}100{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+2}" + lines + "{Alt+1}{F1}";
}
// The order read by its number and changed.
std::string Change(const std::string& number, const std::string& keys) {
  return "{F2}{PgDn}{PgDn}" + number + "{Alt+I}{F1}{Alt+C}" + keys + "{F1}";
}
// From the customer number to the status, and to the location.
constexpr char kToStatus[] = "{PgDn}{PgDn}{Enter}{Enter}";
constexpr char kToLocation[] = "{PgDn}{PgDn}{PgDn}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

TEST(OpenOrderQuantities, EverySaveMovesThemWithTheOrder) {
  EntryCompany company;
  StoreOrdersOnFile(company);
  std::unique_ptr<testing::EntryStation> station;
  auto kept = [&](std::initializer_list<Figure> figures) {
    return [&company, &station, figures] {
      SCOPED_TRACE(station->Dump());
      ExpectKept(company, figures);
    };
  };
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + NewOrder(Line("ROPE-NYL-50", "4") + Line("FENDER-M", "1"))},
      {kept({{"ROPE-NYL-50", "MAIN", 19}, {"FENDER-M", "MAIN", 2.5}}),
       // More dock lines; the fenders become winches.
       Change("00101", "{Alt+2}{Enter}6{Alt+1}{Alt+2}{Down}WINCH-200{Enter}3{Enter}{Alt+1}")},
      {kept({{"ROPE-NYL-50", "MAIN", 21}, {"FENDER-M", "MAIN", 1.5}, {"WINCH-200", "MAIN", 3}}),
       Change("00101", "{PgDn}{PgDn}00150")},
      {kept({{"ROPE-NYL-50", "MAIN", 21}, {"WINCH-200", "MAIN", 3}}),
       Change("00150", std::string(kToLocation) + "NORTH{Enter}")},
      {kept({{"ROPE-NYL-50", "MAIN", 15},
             {"ROPE-NYL-50", "NORTH", 11},
             {"WINCH-200", "MAIN", 0},
             {"WINCH-200", "NORTH", 3}}),
       // A quote is no open order.
       Change("00150", std::string(kToStatus) + "QN{Enter}")},
      {kept({{"ROPE-NYL-50", "NORTH", 5}, {"WINCH-200", "NORTH", 0}}),
       NewOrder(Line("ROPE-NYL-50", "8"))},
      {kept({{"ROPE-NYL-50", "MAIN", 23}}), "{F2}{PgDn}{PgDn}00102{Alt+I}{F1}{Alt+D}{F1}"},
      {kept({{"ROPE-NYL-50", "MAIN", 15}}),
       // The dock lines at MAIN: 120 on hand, 15 committed, 15 on open orders.
       "{F2}100{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+2}ROPE-NYL-50{Enter}"},
  });
  station->Run();
  EXPECT_EQ(company.Records("SOHDR").size(), 8u) << station->Dump();
  EXPECT_NE(station->Line(23).find("QUAN:      120  AVAIL:       90"), std::string::npos)
      << station->Dump();
}

TEST(OpenOrderQuantities, ASaveStoppedByALockWritesNeitherTheOrderNorTheFigures) {
  // Another station holds the figure of the dock lines at MAIN: the save of a change stops at
  // it, and nothing of the unit stays; Enter after the lock is gone runs it once, whole.
  EntryCompany company;
  StoreOrdersOnFile(company);
  auto other = company.Other("SOOPEN");
  std::unique_ptr<testing::EntryStation> station;
  station = company.Station(std::vector<KeyStep>{
      {nullptr, "{Enter}" + NewOrder(Line("ROPE-NYL-50", "4"))},
      {[&] { ASSERT_EQ(other->Read("ROPE-NYL-50       MAIN ", true), recman::kSuccess); },
       Change("00101", "{Alt+2}{Enter}6{Alt+1}")},
      {[&] {
         EXPECT_TRUE(station->Showed("LOCK ACTIVE")) << station->Dump();
         ExpectKept(company, {{"ROPE-NYL-50", "MAIN", 19}});
         other->Unlock();
       },
       "{Enter}"},
  });
  station->Run();
  ExpectKept(company, {{"ROPE-NYL-50", "MAIN", 21}});
}

}  // namespace
}  // namespace so::entry
