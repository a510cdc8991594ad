// The invoice printing tests' company: the demo company with its orders selected for
// invoicing (demo/data/invoicing_orders.txt) and no others, changed where a test asks; the key
// scripts of a run from the menu; and readers of what a run wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/codec.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "records/posting_file.h"
#include "soentry_fixture.h"

namespace so::invoicing::testing {

using entry::testing::EntryCompany;
using entry::testing::EntryStation;
using entry::testing::KeyStep;

inline constexpr char kOrdersText[] = "invoicing_orders.txt";

// ----- Changing the definitions before the company is built.

// The record of `section` ("[SOHDR]") in a data text whose lines hold `match` ("OrderNumber =
// 00601"): `field` set to `value` (added when the record has none; removed for an empty value).
inline void SetField(std::string& text, const std::string& section, const std::string& match,
                     const std::string& field, const std::string& value) {
  std::size_t at = 0;
  while ((at = text.find(section + "\n", at)) != std::string::npos) {
    std::size_t end = text.find("\n\n", at);
    if (end == std::string::npos) end = text.size();
    std::string record = text.substr(at, end - at);
    if (("\n" + record + "\n").find("\n" + match + "\n") == std::string::npos) {
      at = end;
      continue;
    }
    std::istringstream lines(record);
    std::string line, edited;
    bool set = false;
    while (std::getline(lines, line)) {
      if (line.rfind(field + " =", 0) == 0) {
        if (!value.empty()) edited += field + " = " + value + "\n";
        set = true;
        continue;
      }
      edited += line + "\n";
    }
    if (!set && !value.empty()) edited += field + " = " + value + "\n";
    edited.pop_back();
    text.replace(at, end - at, edited);
    return;
  }
  ADD_FAILURE() << "no " << section << " holding " << match;
}

// The data text of that origin.
inline std::string& DataText(demo::Definitions& definitions, const std::string& origin) {
  for (auto& [name, text] : definitions.data) {
    if (name == origin) return text;
  }
  ADD_FAILURE() << "no data text " << origin;
  static std::string none;
  return none;
}

// The records of `section` in that data text removed.
inline void RemoveRecords(std::string& text, const std::string& section) {
  std::size_t at;
  while ((at = text.find(section + "\n")) != std::string::npos) {
    std::size_t end = text.find("\n\n", at);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
}

using Adjust = std::function<void(demo::Definitions&)>;

// Order header fields of the demo's invoicing orders.
inline Adjust OrderField(const std::string& order, const std::string& field,
                         const std::string& value) {
  return [=](demo::Definitions& d) {
    SetField(DataText(d, kOrdersText), "[SOHDR]", "OrderNumber = " + order, field, value);
  };
}
// Only these of the demo's invoicing orders are selected.
inline Adjust OnlySelected(std::vector<std::string> orders) {
  return [=](demo::Definitions& d) {
    for (const char* order : {"00601", "00602", "00603", "00604", "00605"}) {
      if (std::find(orders.begin(), orders.end(), order) != orders.end()) continue;
      SetField(DataText(d, kOrdersText), "[SOHDR]", std::string("OrderNumber = ") + order,
               "SelectFlag", "U");
    }
  };
}
// The next invoice number of "R9".
inline Adjust NextInvoiceNumber(const std::string& number) {
  return [=](demo::Definitions& d) {
    SetField(DataText(d, "control.txt"), "[ARONE R9]", "NextOrderNumber = 101", "NextInvoiceNumber",
             number);
  };
}
// No column table "LI": the invoice line in its default columns.
inline Adjust WithoutColumnTable() {
  return [](demo::Definitions& d) { RemoveRecords(DataText(d, "invoicing.txt"), "[ARONE LI]"); };
}
// A plain file of the company's data (SOSHIP, ARALLOW, ARWEIGHT).
inline Adjust CompanyFile(const std::string& name, const std::string& content) {
  return [=](demo::Definitions& d) { d.texts.push_back({"COMPANY", name, content}); };
}
// The demo's sample of that file (demo/samples), which `make run` does not install.
inline Adjust SampleFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(SO_DEMO_SOURCE_DIR) / "samples" / name, std::ios::binary);
  if (!in) ADD_FAILURE() << "no sample " << name;
  std::stringstream content;
  content << in.rdbuf();
  return CompanyFile(name, content.str());
}

// More orders to invoice: copies of 00605 (a line of rigging service, paid by check) under the
// numbers from `first` on.
inline Adjust MoreOrders(int first, int count) {
  return [=](demo::Definitions& d) {
    std::string& text = DataText(d, kOrdersText);
    const std::size_t at = text.find("[SOHDR]\nCustomerKey = 00500");
    std::string copy = text.substr(at);
    for (int n = first; n < first + count; ++n) {
      std::string number = std::to_string(n);
      number.insert(0, 5 - number.size(), '0');
      std::string order = copy;
      for (std::size_t p; (p = order.find("00605")) != std::string::npos;) {
        order.replace(p, 5, number);
      }
      text += "\n" + order;
    }
  };
}

// The headless driver whose polls for a waiting key see none before the n-th: a key typed
// while the pass is at its n-th order.
class PollCountingDriver final : public console::Driver {
 public:
  PollCountingDriver(std::string_view keys, int seenAtPoll) : seenAt_(seenAtPoll) {
    inner_.KeepHistory(true);
    inner_.QueueKeys(keys);
  }
  void Present(const console::Screen& screen) override { inner_.Present(screen); }
  std::optional<console::KeyEvent> ReadKey(int timeoutMs) override {
    return inner_.ReadKey(timeoutMs);
  }
  bool KeyPressed() override { return ++polls_ >= seenAt_ && inner_.KeyPressed(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }
  void Bell() override { inner_.Bell(); }
  void DropTypeAhead() override { inner_.DropTypeAhead(); }
  console::HeadlessDriver& Inner() { return inner_; }

 private:
  console::HeadlessDriver inner_;
  int polls_ = 0;
  int seenAt_;
};

// ----- The company.

class InvoiceCompany {
 public:
  // The orders of the demo's data text `ordersText` and no others.
  explicit InvoiceCompany(std::vector<Adjust> adjust = {}, const std::string& settings = "",
                          const std::string& ordersText = kOrdersText)
      : company_("MANAGER", settings, [&](demo::Definitions& d) {
          // The invoicing orders and no others, whatever the demo holds besides.
          std::erase_if(d.data, entry::testing::HoldsOrders);
          for (auto& text : demo::LoadDefinitions(SO_DEMO_SOURCE_DIR).data) {
            if (text.first == ordersText) d.data.push_back(text);
          }
          for (const Adjust& a : adjust) a(d);
        }) {}

  EntryCompany& Company() { return company_; }
  const EntryCompany& Company() const { return company_; }

  // A station that signs on and types the keys of each step in turn, the next step's when the
  // program waits for a key: a pass checks the keyboard for an abort between two orders, and
  // sees only the keys of the step it runs in.
  std::unique_ptr<EntryStation> Run(const std::vector<std::string>& steps, int number = 1) {
    std::vector<KeyStep> keySteps;
    for (const std::string& keys : steps) keySteps.push_back({nullptr, keys});
    auto station = company_.Station(std::move(keySteps), number);
    station->Run();
    return station;
  }

  // Station 1 on a driver of the test's own, signed on until its keys run out.
  void RunOn(std::unique_ptr<console::Driver> driver) {
    rt::Station station(company_.Settings(), std::move(driver), &company_.Programs());
    station.SetPauseScale(0);
    station.SetDirectories("STN001", "MANAGER", 1);
    sysmgr::FillStartupBlock(station, "123126");
    sysmgr::RegisterStandIns(station);
    try {
      sysmgr::RunSession(station, company_.Programs(), "SOMENU");
    } catch (const console::ScriptExhausted&) {
    }
  }

  std::string WorkFile(const std::string& name, int station = 1) const {
    std::ifstream in(WorkPath(name, station), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path WorkPath(const std::string& name, int station = 1) const {
    return company_.Root() / "C" / "KESTROVA" / ("STN00" + std::to_string(station)) / name;
  }

  // The stored header of an order.
  std::string Header(const std::string& order) const {
    for (const std::string& header : company_.Records("SOHDR")) {
      if (frame::GetText(header, records::OrderHeader::kOrderNumber) == order) return header;
    }
    return {};
  }
  // Print status and invoice number of an order: "p01001".
  std::string Mark(const std::string& order) const {
    const std::string header = Header(order);
    if (header.empty()) return "gone";
    return frame::GetText(header, records::OrderHeader::kPrintStatus) +
           frame::GetText(header, records::OrderHeader::kInvoiceNumber);
  }
  double NextInvoice() const {
    for (const std::string& record : company_.Records("ARONE", 0, 255)) {
      if (record.compare(0, 2, "R9") == 0) {
        return frame::GetNumber(record, records::NextNumbers::kNextInvoiceNumber);
      }
    }
    return -1;
  }

  // The hand-over file as the run left it.
  records::InvoicePostingControl Control(int station = 1) const {
    return records::InvoicePostingControl::Unpack(WorkFile("SOBOOK.TMP", station).substr(0, 82));
  }
  std::vector<records::InvoicePostingEntry> Entries(int station = 1) const {
    const std::string file = WorkFile("SOBOOK.TMP", station);
    std::vector<records::InvoicePostingEntry> entries;
    const int count = records::InvoicePostingControl::Unpack(file.substr(0, 82)).invoiceCount;
    for (int n = 1; n <= count && static_cast<std::size_t>(82 * (n + 1)) <= file.size(); ++n) {
      entries.push_back(records::InvoicePostingEntry::Unpack(file.substr(82 * n, 82)));
    }
    return entries;
  }

 private:
  EntryCompany company_;
};

// ----- Key scripts, from the menu.

// The menu's PRINT & POST INVOICES; the next number and the form as offered, or as given.
inline std::string StartKeys(const std::string& number = "", const std::string& form = "") {
  return "P{Enter}" + number + "{Enter}" + form + "{Enter}";
}
// The output selection: DISK under a name, or SCREEN, or the first printer.
inline std::string DiskKeys(const std::string& name = "INV") {
  return "{Down}{Down}{Enter}" + name + "{Enter}";
}
inline constexpr char kScreenKeys[] = "{Down}{Enter}";
// Out of the viewer, then Esc on PRINT & POST OPTIONS and "Y" to the question: the menu.
inline constexpr char kViewerAndLeave[] = "{Esc}{Esc}{Enter}";
inline constexpr char kLeave[] = "{Esc}{Enter}";

// A whole run to disk: every selected order, then back to the menu.
inline std::vector<std::string> DiskRun(const std::string& name = "INV",
                                        const std::string& number = "",
                                        const std::string& form = "") {
  return {StartKeys(number, form) + DiskKeys(name), kViewerAndLeave};
}

// A file written with CR LF line ends as lines; control characters shown as "<27>".
inline std::vector<std::string> ReportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t n = 0; n < text.size(); ++n) {
    const auto c = static_cast<unsigned char>(text[n]);
    if (c == '\r' && n + 1 < text.size() && text[n + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++n;
    } else if (c < 32) {
      line += "<" + std::to_string(c) + ">";
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The invoices a form's output holds, by their first pages, in the order of the output:
// "01001 00601, " for each - the invoice number of the header block's title line (columns
// 53-57, behind page number 1 in 48-50) and the order number two lines below it (67-71).
inline std::string InvoicesOnPaper(const std::string& text) {
  const std::vector<std::string> lines = ReportLines(text);
  auto digits = [](const std::string& line, std::size_t from) {
    return line.size() >= from + 5 &&
           line.substr(from, 5).find_first_not_of("0123456789") == std::string::npos;
  };
  std::string invoices;
  for (std::size_t n = 0; n + 2 < lines.size(); ++n) {
    if (!digits(lines[n], 52) || lines[n].compare(47, 5, "  1  ") != 0 ||
        !digits(lines[n + 2], 66)) {
      continue;
    }
    invoices += lines[n].substr(52, 5) + " " + lines[n + 2].substr(66, 5) + ", ";
  }
  return invoices;
}

// The invoices a form's output holds to their end: "01001 01002 " for the closing lines of
// their totals blocks (comment line 2 in columns 1-30, blanks, the invoice number in columns
// 59-63) with the two empty lines after them.
inline std::string WholeInvoices(const std::string& text) {
  const std::vector<std::string> lines = ReportLines(text);
  std::string invoices;
  for (std::size_t n = 0; n + 2 < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.size() == 63 && line.substr(30, 28) == std::string(28, ' ') &&
        line.substr(58).find_first_not_of("0123456789") == std::string::npos &&
        lines[n + 1].empty() && lines[n + 2].empty()) {
      invoices += line.substr(58) + " ";
    }
  }
  return invoices;
}

}  // namespace so::invoicing::testing
