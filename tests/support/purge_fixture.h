// The purge tests' company and key scripts: the demo company (without its own orders unless a
// test asks for them) with the orders a test writes as data text, and the keys that take a
// station from the menu into the purge.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/codec.h"
#include "frame/record_layout.h"
#include "platform/text/text.h"
#include "records/inventory.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace so::purge::testing {

using entry::testing::EntryCompany;
using entry::testing::KeyStep;

using Adjust = std::function<void(demo::Definitions&)>;

// An `adjust` of the company: a data text of the test's added to the demo's definitions.
inline Adjust WithData(std::string text) {
  return [text](demo::Definitions& definitions) { definitions.data.push_back({"test.txt", text}); };
}
// An `adjust` of the company: one of the demo's own data texts that the test company leaves
// out (its old orders, "purge.txt").
inline Adjust WithDemoText(std::string origin) {
  return [origin](demo::Definitions& definitions) {
    for (auto& text : demo::LoadDefinitions(SO_DEMO_SOURCE_DIR).data) {
      if (text.first == origin) definitions.data.push_back(std::move(text));
    }
  };
}
// The demo company with a data text of the test's, signed on as MANAGER.
inline std::unique_ptr<EntryCompany> Company(const std::string& data,
                                             const std::string& settings = "",
                                             const Adjust& more = {}) {
  return std::make_unique<EntryCompany>("MANAGER", settings, [&](demo::Definitions& definitions) {
    WithData(data)(definitions);
    if (more) more(definitions);
  });
}

// From the top menu to MAINTENANCE, PURGE ORDERS.
inline constexpr char kToPurge[] = "M{Enter}P{Enter}";
// Both dates left at the sign-on date, 12/31/26.
inline constexpr char kDefaultDates[] = "{Enter}{Enter}";
// The recap to the disk file RECAP.OUT, in the station's work directory.
inline constexpr char kToDisk[] = "{Down*2}{Enter}RECAP{Enter}";
// Into the purge, the dates, and the recap to disk.
inline std::string PurgeKeys(const std::string& dates = kDefaultDates,
                             const std::string& output = kToDisk) {
  return kToPurge + dates + output;
}

// An order header as data text.
struct Order {
  Order(std::string number_, std::string status_, std::string orderDate_,
        std::string cancelDate_ = "")
      : number(std::move(number_)),
        status(std::move(status_)),
        orderDate(std::move(orderDate_)),
        cancelDate(std::move(cancelDate_)) {}
  std::string number;
  std::string status;  // order status and print status
  std::string orderDate;
  std::string cancelDate;  // empty: none
  std::string location = "MAIN";
  std::string billName = "HARBOUR MARINE SUPPLY";
};
inline std::string OrderText(const Order& order) {
  return "[SOHDR]\nOrderNumber = " + order.number +
         "\nCustomerKey = 00100\nBillName = " + order.billName +
         "\nOrderStatus = " + order.status.substr(0, 1) +
         (order.status.size() > 1 ? "\nPrintStatus = " + order.status.substr(1, 1) : "") +
         "\nOrderDate = " + order.orderDate +
         (order.cancelDate.empty() ? "" : "\nCancelDate = " + order.cancelDate) +
         "\nLocation = " + order.location + "\n";
}
// An order line as data text.
inline std::string LineText(const std::string& number, const std::string& item,
                            const std::string& remaining) {
  return "[SOLIN]\nOrderNumber = " + number + "\nItemKey = " + item +
         "\nQtyOrdered = " + remaining + "\nQtyRemaining = " + remaining + "\n";
}
// A kit of the tests' own, kept at MAIN with nothing committed; the demo's kits have their
// components already.
inline constexpr char kTestKit[] = "KIT-TEST";
inline std::string TestKitText() {
  return "[IVMAST]\nItemKey = KIT-TEST\nDescription = TEST KIT\nLineType = K\n"
         "[IVLOC]\nItemKey = KIT-TEST\nLocation = MAIN\n";
}
// A component of a kit as data text.
inline std::string ComponentText(const std::string& kit, const std::string& component,
                                 const std::string& perKit) {
  return "[IVBOM]\nKitItem = " + kit + "\nComponentItem = " + component +
         "\nQuantityPerKit = " + perKit + "\n";
}

// A file of the station's work directory (the recap written to disk is RECAP.OUT).
inline std::filesystem::path WorkFile(const EntryCompany& company, const std::string& name) {
  return company.Root() / "C" / "KESTROVA" / "STN001" / name;
}

// The lines of a report file, without their CR LF.
inline std::vector<std::string> ReportLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  for (std::istringstream stream(text.str()); std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The order numbers of the headers on file, in order number order.
inline std::vector<std::string> OrderNumbers(const EntryCompany& company) {
  std::vector<std::string> numbers;
  for (const std::string& header : company.Records("SOHDR")) {
    numbers.push_back(frame::GetText(header, records::OrderHeader::kOrderNumber));
  }
  return numbers;
}

// The order numbers of the lines on file, one per line.
inline std::vector<std::string> LineOrderNumbers(const EntryCompany& company) {
  std::vector<std::string> numbers;
  for (const std::string& line : company.Records("SOLIN", 0, records::OrderLine::kLength)) {
    numbers.push_back(frame::GetText(line, records::OrderLine::kOrderNumber));
  }
  return numbers;
}

// The committed quantity of an item at a location; nothing when the item is not kept there.
inline std::optional<double> Committed(const EntryCompany& company, std::string_view item,
                                       std::string_view location) {
  using records::ItemLocation;
  for (const std::string& record : company.Records("IVLOC", 0, ItemLocation::kLength)) {
    if (text::TrimRight(frame::GetText(record, ItemLocation::kItemKey)) == item &&
        text::TrimRight(frame::GetText(record, ItemLocation::kLocation)) == location) {
      return frame::GetNumber(record, ItemLocation::kCommittedQty);
    }
  }
  return std::nullopt;
}

}  // namespace so::purge::testing
