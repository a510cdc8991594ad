// Order selection's tests' company: the demo company with its orders to select (order
// entry's company with the demo orders), headless stations that come to ORDER SELECTION from
// the menu, and ways to read and put the company's records and the screen.
#pragma once

#include <string>
#include <vector>

#include "frame/codec.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/order_files.h"
#include "records/order_records.h"
#include "soentry_fixture.h"

namespace so::selection::testing {

using entry::testing::EntryStation;
using entry::testing::KeyStep;

// From the menu to ORDER SELECTION, its second item.
inline constexpr char kToSelection[] = "{Down}{Enter}";

// Inquire of an order by its number, typed over the order number field.
inline std::string Inquire(const std::string& order) {
  return "{Alt+I}" + order + "{F1}";
}

// Select from the order number, the ship date defaulting to the sign-on's (12/31/26).
inline constexpr char kSelectSignOnDate[] = "{Alt+S}{Enter}{Enter}{Enter}{F1}";

// A field's text without its trailing blanks.
inline std::string Text(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

// The characters of the screen shown last (CP437) at a row and column.
inline std::string At(EntryStation& station, int row, int column, int length) {
  std::string line = station.Driver().Line(row);
  line.resize(80, ' ');
  return line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

class SelectionCompany : public entry::testing::EntryCompany {
 public:
  explicit SelectionCompany(const std::string& settings = "", const std::string& user = "MANAGER",
                            const std::function<void(demo::Definitions&)>& adjust = {})
      : EntryCompany(user, settings, adjust, true) {}

  // The records of a file that belong to an order (the order number at positions 1-5 for
  // lines and serial records, 367-371 for headers), in key 0's order.
  std::vector<std::string> OfOrder(const std::string& file, const std::string& order,
                                   std::size_t length) const {
    std::vector<std::string> found;
    const std::size_t at = file == "SOHDR" ? 366 : 0;
    for (const std::string& record : Records(file, 0, length)) {
      if (record.compare(at, 5, order) == 0) found.push_back(record);
    }
    return found;
  }
  std::string Header(const std::string& order) const {
    const std::vector<std::string> headers = OfOrder("SOHDR", order, records::OrderHeader::kLength);
    return headers.empty() ? std::string() : headers.front();
  }
  std::vector<std::string> Lines(const std::string& order) const {
    return OfOrder("SOLIN", order, records::OrderLine::kLength);
  }
  std::vector<std::string> Serials(const std::string& order) const {
    return OfOrder("SOSER", order, records::OrderSerial::kLength);
  }

  // A record put into a company file, as another station would.
  void Insert(const std::string& file, std::string record) const {
    recman::Engine engine;
    recman::PositionBlock pos;
    std::string path = DataFile(file).string();
    path.push_back('\0');
    std::string owner, key(255, ' '), none;
    engine.Request(recman::kOpen, path, 0, owner, pos);
    engine.Request(recman::kInsert, key, 0, record, pos);
    engine.Request(recman::kClose, none, 0, none, pos);
  }
};

}  // namespace so::selection::testing
