// The open orders' quantity of each item and location, kept: made from the stored orders at
// sign-on, and checked against the scan of the stored orders.
#include <gtest/gtest.h>

#include "entry/soentry_fixture.h"
#include "frame/data_file.h"
#include "open_orders_check.h"
#include "platform/recman/recman.h"
#include "records/open_orders.h"

namespace so::entry {
namespace {

using so::testing::CompanyOrderFiles;
using so::testing::OpenOrderMismatches;
using so::testing::StoredOrder;
using testing::EntryCompany;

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

// SOOPEN made again empty, as by hand after orders were loaded past the programs.
void EmptyKeptFile(const EntryCompany& company) {
  recman::Engine engine;
  recman::PositionBlock none;
  std::string path = company.DataFile("SOOPEN").string();
  path.push_back('\0');
  std::string stat = recman::EncodeStat(frame::ToFileDefinition(records::kSoopenFile), 0);
  ASSERT_EQ(engine.Request(recman::kCreate, path, 0, stat, none), recman::kSuccess);
}

// The orders on file, past the programs: SOOPEN emptied, to be built from them at sign-on.
void StoreOrdersOnFile(const EntryCompany& company) {
  CompanyOrderFiles(company.DataFile("SOHDR").parent_path()).Write(kOrdersOnFile);
  EmptyKeptFile(company);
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

}  // namespace
}  // namespace so::entry
