// Each invoice posted once: runs over the same hand-over file, two stations listing one order,
// entries that no longer match their order, money that changed since printing, a lock held at
// another station, and files the unit could not write together.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>

#include "platform/dos/files.h"
#include "posting_fixture.h"
#include "records/inventory.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "records/tax_records.h"

namespace so::posting {
namespace {

using namespace testing;
using records::OrderHeader;

// Harbour Marine's order 00701 of bolts and dock lines, printed as invoice 01001, and
// Northwind's 00702 of paint as 01002; their entries.
std::vector<InvoicePostingEntry> WriteTwoOrders(PostingCompany& company) {
  std::vector<InvoicePostingEntry> entries;
  entries.push_back(company.WriteOrder(
      PrintedHeader("00701", "01001"),
      {Line("BOLT-SS-025", "STAINLESS BOLT 1/4 INCH", ".45", "100", "100", "100"),
       Line("ROPE-NYL-50", "NYLON DOCK LINE 50 FT", "19.99", "10", "10", "6")}));
  entries.push_back(company.WriteOrder(
      PrintedHeader("00702", "01002",
                    {{"CustomerKey", "00200"}, {"ShipToKey", ""}, {"CustomerClass", "WHSL"}}),
      {Line("PAINT-AF-GAL", "ANTIFOULING PAINT GALLON", "79.95", "4", "4", "4", "ENV")}));
  company.CloseFiles();
  return entries;
}

std::string StatusOf(PostingCompany& company, const std::string& order) {
  const std::optional<std::string> header = company.Files().Find("SOHDR", order);
  return header ? header->substr(372, 2) : "--";
}

class PostingOnce : public ::testing::Test {
 protected:
  explicit PostingOnce(const std::function<void(demo::Definitions&)>& adjust = {})
      : company_(adjust) {}
  void SetUp() override { entries_ = WriteTwoOrders(company_); }
  std::string Dump() { return CompanyDump(company_.Company()); }
  std::string Status(const std::string& order) { return StatusOf(company_, order); }

  PostingCompany company_;
  std::vector<InvoicePostingEntry> entries_;
};

TEST_F(PostingOnce, ASecondRunOverTheSameFileWritesNothing) {
  company_.WritePostingFile(entries_);
  PostingStation(company_, "").Run();
  EXPECT_EQ(Status("00701"), "BN");
  for (const InvoicePostingEntry& entry : company_.ReadPostingFile()) {
    EXPECT_EQ(entry.entryFlag, "P") << "posted entries are marked";
  }
  const std::string posted = Dump();
  PostingStation again(company_, "");
  again.Run();
  EXPECT_EQ(Dump(), posted);
  EXPECT_FALSE(again.Showed("INVOICES NOT POSTED")) << "marked entries are passed over";
}

TEST_F(PostingOnce, AnEntryWhoseInvoiceWasPostedIsLeftAloneMarkedAndNotListed) {
  // A run stopped between an invoice's unit and the mark of its entry: the order no longer
  // waits, and the invoice's open item and history on file tell that it was posted.
  company_.WritePostingFile(entries_);
  PostingStation(company_, "").Run();
  const std::string posted = Dump();
  company_.WritePostingFile(entries_);
  PostingStation again(company_, "");
  again.Run();
  EXPECT_EQ(Dump(), posted);
  EXPECT_FALSE(again.Showed("INVOICES NOT POSTED")) << again.Dump();
  for (const InvoicePostingEntry& entry : company_.ReadPostingFile()) {
    EXPECT_EQ(entry.entryFlag, "P") << entry.invoiceNumber;
  }
}

// A posted order whose records do not bear out the posting of the entry's invoice: the entry
// is listed as the order tells it, whatever invoice of that number is on file.
struct NotShownPosted {
  const char* what;
  const char* file;
  const char* key;
  std::function<void(std::string&)> change;
};

TEST_F(PostingOnce, AnOrderNoLongerWaitingIsListedUnlessItsInvoiceIsOnFile) {
  const NotShownPosted cases[] = {
      {"the open item is another order's", "ARTRAN", "001000100101001",
       [](std::string& item) { frame::PutText(item, records::OpenItem::kOrderNumber, "00799"); }},
      {"the invoice history is another customer's", "ARINVHST", "01001",
       [](std::string& history) {
         frame::PutText(history, records::InvoiceHistory::kCustomerKey, "00999");
       }},
  };
  company_.WritePostingFile({entries_[0]});
  PostingStation(company_, "").Run();
  for (const NotShownPosted& c : cases) {
    std::string original;
    company_.Files().Change(c.file, c.key, [&](std::string& record) {
      original = record;
      c.change(record);
    });
    company_.CloseFiles();
    const std::string changed = Dump();
    company_.WritePostingFile({entries_[0]});
    PostingStation again(company_, "{Enter}");
    again.Run();
    EXPECT_TRUE(again.Showed("01001    00701  ORDER NOT AWAITING POSTING")) << c.what << "\n"
                                                                            << again.Dump();
    EXPECT_EQ(Dump(), changed) << c.what;
    EXPECT_EQ(company_.ReadPostingFile()[0].entryFlag, " ") << c.what;
    // The record as posting wrote it, for the next case.
    company_.Files().Change(c.file, c.key, [&](std::string& record) { record = original; });
    company_.CloseFiles();
  }
}

TEST_F(PostingOnce, TwoStationsListingOneOrderPostItOnce) {
  company_.WritePostingFile({entries_[0]}, 1);
  company_.WritePostingFile(entries_, 2);
  PostingStation(company_, "", 1).Run();
  const std::string onceBy1 = Dump();
  PostingStation second(company_, "", 2);
  second.Run();
  // The invoice the first station posted is on file: the second passes it over in silence.
  EXPECT_FALSE(second.Showed("INVOICES NOT POSTED")) << second.Dump();
  EXPECT_EQ(Status("00702"), "S ") << "the second station posts what the first did not";
  // What the second station wrote is the other invoice alone: its open item.
  int items = 0;
  for (const std::string& item : company_.Files().All("ARTRAN")) {
    if (item.compare(0, 5, "01001") == 0) ++items;
  }
  EXPECT_EQ(items, 1);
  EXPECT_NE(Dump(), onceBy1);
}

TEST_F(PostingOnce, AnEntryThatNoLongerMatchesItsOrderIsListedAndPassedOver) {
  InvoicePostingEntry reprinted = entries_[0];
  reprinted.invoiceNumber = "01099";  // the order shows 01001
  InvoicePostingEntry gone = entries_[1];
  gone.headerPosition = std::string("\x40\x42\x0F\x00", 4);  // no record there
  InvoicePostingEntry none = entries_[1];
  none.headerPosition = std::string(kNoPosition);
  company_.WritePostingFile({reprinted, gone, none});
  const std::string before = Dump();
  PostingStation station(company_, "{Enter}");
  station.Run();
  EXPECT_EQ(Dump(), before);
  EXPECT_TRUE(station.Showed("01099    00701  ORDER NOT AWAITING POSTING")) << station.Dump();
  EXPECT_TRUE(station.Showed("01002    00702  ORDER NOT FOUND"));
}

TEST_F(PostingOnce, MoneyThatChangedSincePrintingLeavesTheInvoiceUnposted) {
  // The state rate went up after the invoices were printed, and a line of the paint order
  // was changed; both stay printed and unposted for a new print.
  company_.Files().Change("ARTAX", "NH", [](std::string& tax) {
    frame::PutNumber(tax, records::TaxLevel::At(1, records::TaxLevel::kRate), 5.5);
  });
  InvoicePostingEntry paint = entries_[1];
  paint.invoiceTotal += 1;
  company_.CloseFiles();
  company_.WritePostingFile({entries_[0], paint});
  const std::string before = Dump();
  PostingStation station(company_, "{Enter}");
  station.Run();
  EXPECT_EQ(Dump(), before);
  EXPECT_TRUE(station.Showed("01001    00701  TOTAL DIFFERS FROM THE INVOICE")) << station.Dump();
  EXPECT_TRUE(station.Showed("01002    00702  TOTAL DIFFERS FROM THE INVOICE"));
  EXPECT_EQ(Status("00701"), "Np");
}

// A hand-over file that does not hold what a print pass wrote: a total that is not a number
// leaves its invoice listed and the others post; a file cut, overwritten or with a count its
// entries do not bear out posts the whole entries it holds and says that it is damaged, with
// the entries read against the count declared, before the list of the invoices not posted.
struct HandOverCase {
  const char* what;
  // Changes the file as a print pass left it.
  std::function<void(const std::filesystem::path&)> file;
  const char* damage;  // the line of the notice with the counts; nullptr: none
  std::vector<std::string> listed;
  const char* status701;  // status and print status after the run
  const char* status702;
};

// `bytes` random bytes (of a fixed seed) at `offset` of the file.
void Scramble(const std::filesystem::path& file, long offset, std::size_t bytes) {
  std::mt19937 random(1231);
  std::string noise(bytes, ' ');
  for (char& c : noise) c = static_cast<char>(random());
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(offset);
  out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

void SetCount(const std::filesystem::path& file, int count) {
  dos::RandomFile random = dos::RandomFile::Open(file, kPostingRecordLength);
  InvoicePostingControl control = InvoicePostingControl::Unpack(random.Read(1));
  control.invoiceCount = count;
  random.Write(1, control.Pack());
}

// A real field of entry n that is not a number (no entry can be packed with one).
void PutNotANumber(const std::filesystem::path& file, int n, const frame::FieldSpec& field) {
  dos::RandomFile random = dos::RandomFile::Open(file, kPostingRecordLength);
  std::string record = random.Read(n + 1);
  frame::PutReal8(record, field.position, std::numeric_limits<double>::quiet_NaN());
  random.Write(n + 1, record);
}

TEST(PostingHandOver, ADamagedFilePostsItsWholeEntriesAndSaysItIsDamaged) {
  const HandOverCase cases[] = {
      {"a total that is not a number",
       [](const std::filesystem::path& f) {
         PutNotANumber(f, 1, InvoicePostingEntry::kInvoiceTotal);
       },
       nullptr,
       {"01001    00701  TOTAL DIFFERS FROM THE INVOICE"},
       "Np",
       "S "},
      {"a tax total that is not a number",
       [](const std::filesystem::path& f) {
         PutNotANumber(f, 2, InvoicePostingEntry::kInvoiceTaxTotal);
       },
       nullptr,
       {"01002    00702  TAX DIFFERS FROM THE INVOICE"},
       "BN",
       "Np"},
      // 82 bytes of control, 82 of the first entry, and the second cut after its order number.
      {"cut inside the second entry",
       [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 82 + 82 + 46); },
       "it declares 2 invoices, of which 1 could be read.",
       {},
       "BN",
       "Np"},
      {"the first entry overwritten",
       [](const std::filesystem::path& f) { Scramble(f, 82, 82); },
       "it declares 2 invoices, of which 1 could be read.",
       {},
       "Np",
       "S "},
      {"garbage over the whole file",
       [](const std::filesystem::path& f) { Scramble(f, 0, 3 * 82); },
       "of which 0 could be read.",
       {},
       "Np",
       "Np"},
      {"a count of -1",
       [](const std::filesystem::path& f) { SetCount(f, -1); },
       "it declares -1 invoices, of which 0 could be read.",
       {},
       "Np",
       "Np"},
      {"a count past the entries",
       [](const std::filesystem::path& f) { SetCount(f, 5); },
       "it declares 5 invoices, of which 2 could be read.",
       {},
       "BN",
       "S "},
  };
  // Each case on a company of its own. Posted, 00701 is a back order "BN" (6 of its 10 dock
  // lines shipped), 00702 is fully shipped, "S "; left unposted, either stays printed, "Np".
  for (const HandOverCase& c : cases) {
    PostingCompany company;
    company.WritePostingFile(WriteTwoOrders(company));
    c.file(company.WorkDirectory() / "SOBOOK.TMP");
    PostingStation station(company, "{Enter}{Enter}");
    station.Run();
    const std::string screen = station.Dump();
    EXPECT_FALSE(station.Showed("PROGRAM STOPPED")) << c.what << "\n" << screen;
    EXPECT_EQ(station.Showed("HAND-OVER FILE DAMAGED"), c.damage != nullptr) << c.what << screen;
    if (c.damage) {
      EXPECT_TRUE(station.Showed(c.damage)) << c.what << "\n" << screen;
    }
    EXPECT_EQ(station.Showed("INVOICES NOT POSTED"), !c.listed.empty()) << c.what;
    for (const std::string& line : c.listed) {
      EXPECT_TRUE(station.Showed(line)) << c.what << "\n" << screen;
    }
    EXPECT_EQ(StatusOf(company, "00701"), c.status701) << c.what;
    EXPECT_EQ(StatusOf(company, "00702"), c.status702) << c.what;
  }
}

// Another station holds the bolts at the main warehouse while the run posts them.
class PostingLocked : public PostingOnce {
 protected:
  std::unique_ptr<entry::testing::OtherStation> HoldBolts() {
    auto other = company_.Other("IVLOC");
    EXPECT_EQ(other->Read("BOLT-SS-025       MAIN ", true), 0);
    return other;
  }
};

TEST_F(PostingLocked, EnterAfterTheLockIsReleasedPostsTheInvoice) {
  company_.WritePostingFile({entries_[0]});
  const std::string before = Dump();
  std::unique_ptr<entry::testing::OtherStation> other = HoldBolts();
  std::string whileLocked;
  PostingStation station(company_, {{nullptr, ""},
                                    {[&] {
                                       // The dialogue waits with nothing of the unit written.
                                       whileLocked = Dump();
                                       other.reset();
                                     },
                                     "{Enter}"}});
  station.Run();
  EXPECT_TRUE(station.Showed("LOCK ACTIVE"));
  EXPECT_EQ(whileLocked, before);
  EXPECT_EQ(Status("00701"), "BN");
  EXPECT_FALSE(station.Showed("INVOICES NOT POSTED"));
}

TEST_F(PostingLocked, EscLeavesTheInvoiceUnpostedAndTheRunGoesOn) {
  company_.WritePostingFile(entries_);
  std::unique_ptr<entry::testing::OtherStation> other = HoldBolts();
  PostingStation station(company_, "{Esc}{Enter}");
  station.Run();
  EXPECT_TRUE(station.Showed("01001    00701  IN USE AT ANOTHER STATION")) << station.Dump();
  EXPECT_EQ(Status("00701"), "Np");
  EXPECT_EQ(Status("00702"), "S ");
  other.reset();
  // The next run posts it.
  PostingStation(company_, "").Run();
  EXPECT_EQ(Status("00701"), "BN");
}

// Any record the invoice's unit writes, held at another station: the run asks, Esc leaves the
// invoice unposted and listed with nothing of it written, and the next run posts it. A record
// both invoices write (the salesperson's, the territory's) holds both.
struct HeldRecord {
  const char* file;
  const char* key;
  bool bothInvoices;
};

class PostingHeld : public PostingOnce, public ::testing::WithParamInterface<HeldRecord> {};

TEST_P(PostingHeld, EscLeavesTheInvoiceUnpostedUntilTheNextRun) {
  const HeldRecord& held = GetParam();
  company_.WritePostingFile(entries_);
  const std::string before = Dump();
  auto other = company_.Other(held.file);
  ASSERT_EQ(other->Read(held.key, true), 0);
  PostingStation station(company_, held.bothInvoices ? "{Esc}{Esc}{Enter}" : "{Esc}{Enter}");
  station.Run();
  EXPECT_TRUE(station.Showed("LOCK ACTIVE")) << station.Dump();
  EXPECT_TRUE(station.Showed("01001    00701  IN USE AT ANOTHER STATION")) << station.Dump();
  EXPECT_EQ(Status("00701"), "Np");
  if (held.bothInvoices) {
    EXPECT_EQ(Dump(), before) << "nothing of either invoice is written";
  } else {
    EXPECT_EQ(Status("00702"), "S ");
  }
  other.reset();
  PostingStation(company_, "").Run();
  EXPECT_EQ(Status("00701"), "BN");
  EXPECT_EQ(Status("00702"), "S ");
}

INSTANTIATE_TEST_SUITE_P(
    Records, PostingHeld,
    ::testing::Values(HeldRecord{"SOHDR", "00701", false}, HeldRecord{"ARCUSTH", "00100", false},
                      HeldRecord{"ARTAX", "NH", false}, HeldRecord{"ARSALESP", "JD", true},
                      HeldRecord{"ARLEVEL", "EAST", true},
                      HeldRecord{"IVCOST", "BOLT-SS-025       MAIN 011306", false}));

// The inventory files on a drive of their own (the demo builder makes them there): a unit
// could not write them with the order.
class PostingApart : public PostingOnce {
 protected:
  PostingApart()
      : PostingOnce([](demo::Definitions& definitions) {
          definitions.settings += "\ndrive.D = D\ndrive.table = CC CC CC DD\n";
        }) {}
};

TEST_F(PostingApart, FilesInAnotherDirectoryPostNothing) {
  company_.WritePostingFile(entries_);
  const std::string before = Dump();
  PostingStation station(company_, "{Esc}");
  station.Run();
  EXPECT_TRUE(station.Showed("NOTHING POSTED")) << station.Dump();
  EXPECT_TRUE(station.Showed("IVLOC is in D:\\KESTROVA\\CO1,"));
  EXPECT_EQ(Dump(), before);
}

}  // namespace
}  // namespace so::posting
