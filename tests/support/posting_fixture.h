// The posting tests' company and stations: the demo company with orders written as invoice
// printing leaves them (selected, printed, numbered) and the hand-over file SOBOOK.TMP that
// lists them in a station's work directory; stations that start at SOBOOK; and the dumps of the
// files posting writes, to compare whole runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/codec.h"
#include "frame/record_layout.h"
#include "lib/invoice_lines.h"
#include "platform/dos/files.h"
#include "platform/recman/recman.h"
#include "platform/runtime/settings.h"
#include "posting/sobook.h"
#include "records/order_records.h"
#include "records/posting_file.h"
#include "soentry_fixture.h"
#include "tool.h"

namespace so::posting::testing {

using entry::testing::KeyStep;
using entry::testing::SteppedDriver;

// A definition of the demo company's data changed before it is built: the first `from` of
// its data texts becomes `to`.
inline std::function<void(demo::Definitions&)> DemoChange(std::string from, std::string to) {
  return [from, to](demo::Definitions& definitions) {
    for (auto& [origin, text] : definitions.data) {
      const std::size_t at = text.find(from);
      if (at == std::string::npos) continue;
      text.replace(at, from.size(), to);
      return;
    }
    ADD_FAILURE() << "no " << from << " in the demo's data";
  };
}

// Field name and value: text as it stands, a number for the binary fields.
using Fields = std::vector<std::pair<std::string, std::string>>;

// A record of the layout with the fields given; every other position blank, binary fields 0.
inline std::string MakeRecord(const frame::RecordLayout& layout, const Fields& fields) {
  std::string record = layout.BlankRecord();
  for (const frame::FieldSpec& field : layout.fields) {
    if (frame::FormLength(field.form) != 0 && field.form != frame::FieldForm::kDate) {
      frame::PutNumber(record, field, 0);
    }
  }
  for (const auto& [name, value] : fields) {
    const frame::FieldSpec& field = layout.Field(name);
    if (frame::FormLength(field.form) != 0 && field.form != frame::FieldForm::kDate) {
      frame::PutNumber(record, field, std::stod(value));
    } else {
      frame::PutText(record, field, value);
    }
  }
  return record;
}

// The header of an order as invoice printing leaves it: Harbour Marine's order with its
// ship-to and codes, selected and printed under the invoice number, dated by selection for
// the sign-on date of the tests (12/31/26). `more` overrides or adds fields.
inline std::string PrintedHeader(const std::string& order, const std::string& invoice,
                                 const Fields& more = {}) {
  Fields fields = {{"CustomerKey", "00100"},
                   {"BillName", "HARBOUR MARINE SUPPLY"},
                   {"BillAddress1", "14 WHARF STREET"},
                   {"BillCity", "PORTSMOUTH"},
                   {"BillState", "NH"},
                   {"BillZip", "03801"},
                   {"BillCountry", "USA"},
                   {"ShipToKey", "001"},
                   {"ShipName", "HARBOUR MARINE - DOCK 3"},
                   {"ShipCity", "PORTSMOUTH"},
                   {"OrderNumber", order},
                   {"SelectFlag", "S"},
                   {"OrderStatus", "N"},
                   {"PrintStatus", "p"},
                   {"OrderDate", "121526"},
                   {"RequestDate", "122026"},
                   {"Location", "MAIN"},
                   {"Territory", "EAST"},
                   {"Salesperson", "JD"},
                   {"TermsCode", "1"},
                   {"FobCode", "1"},
                   {"ShipViaCode", "1"},
                   {"CustomerClass", "RETL"},
                   {"SecondAmount", "1"},
                   {"ShipDate", "122826"},
                   {"InvoiceNumber", invoice},
                   {"InvoiceDate", "122826"},
                   {"DueDate", "012727"},
                   {"LabelCount", "1"},
                   {"CompleteFlag", "Y"}};
  for (const auto& field : more) {
    bool replaced = false;
    for (auto& given : fields) {
      if (given.first == field.first) {
        given.second = field.second;
        replaced = true;
      }
    }
    if (!replaced) fields.push_back(field);
  }
  return MakeRecord(records::OrderHeader::kLayout, fields);
}

struct LineSpec {
  std::string item;
  std::string description;
  std::string price;
  std::string ordered;
  std::string remaining;
  std::string shipped;
  std::string taxCode;
  std::string account;
  std::string type;
  std::string cost;
};

// An order line: the item and its texts as order entry stores them.
inline LineSpec Line(std::string item, std::string description, std::string price,
                     std::string ordered, std::string remaining, std::string shipped,
                     std::string taxCode = "NH", std::string account = "40000000",
                     std::string type = "S", std::string cost = "") {
  return {std::move(item),      std::move(description), std::move(price),   std::move(ordered),
          std::move(remaining), std::move(shipped),     std::move(taxCode), std::move(account),
          std::move(type),      std::move(cost)};
}

inline std::string PrintedLine(const std::string& order, const LineSpec& line) {
  return MakeRecord(records::OrderLine::kLayout, {{"OrderNumber", order},
                                                  {"ItemKey", line.item},
                                                  {"Description", line.description},
                                                  {"UnitPrice", line.price},
                                                  {"QtyOrdered", line.ordered},
                                                  {"QtyRemaining", line.remaining},
                                                  {"TaxCode", line.taxCode},
                                                  {"AccountPart1", line.account.substr(0, 4)},
                                                  {"AccountPart2", line.account.substr(4)},
                                                  {"QtyShipped", line.shipped},
                                                  {"ItemType", line.type},
                                                  {"UnitCost", line.cost}});
}

// The files of a company directory through a record manager of the test's own.
class CompanyFiles {
 public:
  explicit CompanyFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

  // Inserts a record; its position.
  std::string Insert(const std::string& file, const std::string& record) {
    recman::PositionBlock& pos = Open(file);
    std::string key(255, ' ');
    std::string data = record;
    EXPECT_EQ(engine_.Request(recman::kInsert, key, 0, data, pos), recman::kSuccess) << file;
    std::string position(4, '\0');
    engine_.Request(recman::kGetPosition, key, 0, position, pos);
    return position.substr(0, 4);
  }
  // The record with key `key` of key number `keyNumber`, or nothing.
  std::optional<std::string> Find(const std::string& file, const std::string& key,
                                  int keyNumber = 0) {
    std::string buffer = key;
    buffer.resize(255, ' ');
    std::string data(4096, ' ');
    if (engine_.Request(recman::kGetEqual, buffer, keyNumber, data, Open(file)) != 0) {
      return std::nullopt;
    }
    return data;
  }
  // Changes the record with key `key` (key 0) in place.
  void Change(const std::string& file, const std::string& key,
              const std::function<void(std::string&)>& change) {
    recman::PositionBlock& pos = Open(file);
    std::string buffer = key;
    buffer.resize(255, ' ');
    std::string data(4096, ' ');
    ASSERT_EQ(engine_.Request(recman::kGetEqual, buffer, 0, data, pos), recman::kSuccess) << key;
    change(data);
    ASSERT_EQ(engine_.Request(recman::kUpdate, buffer, 0, data, pos), recman::kSuccess) << key;
  }
  // Every record in the order of key 0.
  std::vector<std::string> All(const std::string& file) {
    std::vector<std::string> records;
    std::string key(255, ' ');
    std::string data(4096, ' ');
    recman::PositionBlock& pos = Open(file);
    for (int status = engine_.Request(recman::kGetFirst, key, 0, data, pos); status == 0;
         status = engine_.Request(recman::kGetNext, key, 0, data, pos)) {
      records.push_back(data);
    }
    return records;
  }
  recman::Engine& Engine() { return engine_; }
  recman::PositionBlock& Open(const std::string& file) {
    auto found = open_.find(file);
    if (found != open_.end()) return *found->second;
    auto pos = std::make_unique<recman::PositionBlock>();
    std::string path = (directory_ / file).string();
    path.push_back('\0');
    std::string owner;
    EXPECT_EQ(engine_.Request(recman::kOpen, path, 0, owner, *pos), recman::kSuccess) << file;
    return *open_.emplace(file, std::move(pos)).first->second;
  }

 private:
  std::filesystem::path directory_;
  recman::Engine engine_;
  std::map<std::string, std::unique_ptr<recman::PositionBlock>> open_;
};

// The files posting writes, whose dumps tell one run from another.
inline const std::vector<std::string>& PostedFiles() {
  static const std::vector<std::string> files = {
      "ARCUST",   "ARTRAN", "ARCUSTH", "ARLEVEL", "ARSALESP", "ARSHIP",   "ARDIST",   "ARONE",
      "ARSELECT", "SOHDR",  "SOLIN",   "SOSER",   "IVLOC",    "IVTRANH",  "IVPDHST",  "ARLINH",
      "IVCOST",   "IVMAST", "ARRECUR", "ARTAX",   "ARINVHST", "ARSERIAL", "APSERIAL", "SOOPEN"};
  return files;
}

// Every record of the files posting writes, in key order, as the recman tool dumps them.
inline std::string CompanyDump(const std::filesystem::path& directory) {
  std::string dump;
  for (const std::string& file : PostedFiles()) {
    if (!recman::IsRecordFile(directory / file)) continue;
    std::ostringstream out, err;
    std::istringstream in;
    tools::RunRecmanTool({"dump", (directory / file).string(), "--key", "0"}, in, out, err);
    const std::string text = out.str();
    dump += "== " + file + "\n" + text.substr(text.find('\n') + 1);
  }
  return dump;
}

// SOBOOK.TMP in a work directory, as a print pass leaves it.
inline void WritePostingFile(const std::filesystem::path& workDirectory,
                             const std::vector<InvoicePostingEntry>& entries,
                             const std::string& createMissingItems = "N") {
  std::filesystem::create_directories(workDirectory);
  dos::RandomFile file = dos::RandomFile::Open(workDirectory / "SOBOOK.TMP", kPostingRecordLength);
  InvoicePostingControl control;
  control.invoiceCount = static_cast<int>(entries.size());
  control.printRunDate = "123126";
  control.createMissingItems = createMissingItems;
  control.newItemPriceCode = "A    ";
  file.Write(1, control.Pack());
  for (std::size_t n = 0; n < entries.size(); ++n) {
    file.Write(static_cast<long>(n) + 2, entries[n].Pack());
  }
}

inline std::vector<InvoicePostingEntry> ReadPostingFile(
    const std::filesystem::path& workDirectory) {
  dos::RandomFile file = dos::RandomFile::Open(workDirectory / "SOBOOK.TMP", kPostingRecordLength);
  const InvoicePostingControl control = InvoicePostingControl::Unpack(file.Read(1));
  std::vector<InvoicePostingEntry> entries;
  for (int n = 1; n <= control.invoiceCount; ++n) {
    entries.push_back(InvoicePostingEntry::Unpack(file.Read(n + 1)));
  }
  return entries;
}

// The demo company, signed on as MANAGER, for posting.
class PostingCompany : public entry::testing::EntryCompany {
 public:
  explicit PostingCompany(const std::function<void(demo::Definitions&)>& adjust = {})
      : EntryCompany("MANAGER", "", adjust) {}

  std::filesystem::path Company() const { return Root() / "C" / "KESTROVA" / "CO1"; }
  std::filesystem::path WorkDirectory(int station = 1) const {
    return Root() / "C" / "KESTROVA" / ("STN00" + std::to_string(station));
  }
  CompanyFiles& Files() {
    if (!files_) files_ = std::make_unique<CompanyFiles>(Company());
    return *files_;
  }
  // Closes the test's own handles, so that nothing of the test stands in a run's way.
  void CloseFiles() { files_.reset(); }

  // Writes an order as printed; the entry that lists it, with the invoice totals as the
  // invoice billed them unless the test gives its own.
  InvoicePostingEntry WriteOrder(const std::string& header, const std::vector<LineSpec>& lines,
                                 bool printFullyShipped = true) {
    const std::string order = frame::GetText(header, records::OrderHeader::kOrderNumber);
    InvoicePostingEntry entry;
    entry.invoiceNumber = frame::GetText(header, records::OrderHeader::kInvoiceNumber);
    entry.customerKey = frame::GetText(header, records::OrderHeader::kCustomerKey);
    entry.orderNumber = order;
    entry.headerPosition = Files().Insert("SOHDR", header);
    std::vector<std::string> records;
    for (const LineSpec& line : lines) {
      records.push_back(PrintedLine(order, line));
      Files().Insert("SOLIN", records.back());
    }
    const std::optional<std::string> terms =
        Files().Find("ARDEFLTS", frame::GetText(header, records::OrderHeader::kTermsCode), 0);
    entry.termsDays = terms ? frame::GetInt2(*terms, 21) : 0;
    CompanyTaxFiles taxes(Files());
    // The demo company prints fully shipped lines (order option 7).
    InvoiceLineRules rules;
    rules.printFullyShipped = printFullyShipped;
    const InvoiceLines billed = ComputeInvoiceLines(
        taxes, records, frame::GetNumber(header, records::OrderHeader::kSecondAmount), rules);
    entry.invoiceTotal =
        billed.InvoiceTotal(frame::GetNumber(header, records::OrderHeader::kFreight));
    entry.invoiceTaxTotal = billed.taxTotal;
    return entry;
  }

  // SOBOOK.TMP in the station's work directory, as a print pass leaves it.
  void WritePostingFile(const std::vector<InvoicePostingEntry>& entries, int station = 1,
                        const std::string& createMissingItems = "N") {
    testing::WritePostingFile(WorkDirectory(station), entries, createMissingItems);
  }
  std::vector<InvoicePostingEntry> ReadPostingFile(int station = 1) {
    return testing::ReadPostingFile(WorkDirectory(station));
  }

 private:
  // The company's tax codes and bracket tables, for the money an invoice bills.
  class CompanyTaxFiles : public lib::TaxFiles {
   public:
    explicit CompanyTaxFiles(CompanyFiles& files) : files_(files) {}
    std::optional<std::string> ReadTaxCode(std::string_view code) override {
      return files_.Find("ARTAX", std::string(code));
    }
    std::optional<std::string> ReadBracketTable(std::string_view code) override {
      return files_.Find("ARDEFLTS", std::string(code), 3);
    }

   private:
    CompanyFiles& files_;
  };

  std::unique_ptr<CompanyFiles> files_;
};

// A copy of a company's whole tree, with the station settings of the copy.
struct CompanyCopy {
  explicit CompanyCopy(const std::filesystem::path& from) {
    std::filesystem::copy(from, dir.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    settings = rt::LoadSettings(dir.Path() / "so.settings");
  }
  std::filesystem::path Company() const { return dir.Path() / "C" / "KESTROVA" / "CO1"; }
  std::filesystem::path Work() const { return dir.Path() / "C" / "KESTROVA" / "STN001"; }
  so::testing::TempDir dir;
  rt::StationSettings settings;
};

// A station of the company that starts at a program (SOBOOK, as `so SOBOOK` does) instead of
// the menu.
class PostingStation {
 public:
  PostingStation(const rt::StationSettings& settings, const rt::ProgramRegistry& programs,
                 std::vector<KeyStep> steps, int number = 1)
      : programs_(programs) {
    auto driver = std::make_unique<SteppedDriver>(std::move(steps));
    driver_ = driver.get();
    station_ = std::make_unique<rt::Station>(settings, std::move(driver), &programs_);
    station_->SetPauseScale(0);
    station_->SetDirectories("STN00" + std::to_string(number), "MANAGER", number);
    sysmgr::FillStartupBlock(*station_, "123126");
    sysmgr::RegisterStandIns(*station_);
  }
  PostingStation(PostingCompany& company, std::vector<KeyStep> steps, int number = 1)
      : PostingStation(company.Settings(), company.Programs(), std::move(steps), number) {}
  PostingStation(PostingCompany& company, const std::string& keys, int number = 1)
      : PostingStation(company, std::vector<KeyStep>{{nullptr, keys}}, number) {}

  // Runs the program and whatever follows, until the keys run out.
  void Run(const std::string& first = "SOBOOK") {
    try {
      sysmgr::RunSession(*station_, programs_, first);
    } catch (const console::ScriptExhausted&) {
    }
  }
  rt::Station& Station() { return *station_; }
  console::HeadlessDriver& Driver() { return driver_->Inner(); }
  bool Showed(const std::string& text) const { return driver_->Inner().Showed(text); }
  std::string Dump() const { return driver_->Inner().Dump(); }

 private:
  const rt::ProgramRegistry& programs_;
  SteppedDriver* driver_ = nullptr;
  std::unique_ptr<rt::Station> station_;
};

}  // namespace so::posting::testing
