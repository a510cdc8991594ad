// The open-order quantity of an item at a location, kept rather than counted: the QtyOrdered
// of every line of every open order (status code "NN", header positions 373-374) of that
// location, summed. The quantity available of an order line takes it off; reading it is one
// record, however many orders - open or closed - are on file.
//
// The figures live in SOOPEN (records/open_orders.h) in the company directory, beside the
// order files, so that they are written in the same transaction as the orders. The menu opens
// it at sign-on in kSlotOpenOrders with the order files and, when it is missing or not yet
// built, builds it from the stored orders in one unit; every program then finds it open.
//
// The rule for every program that writes order headers or lines - a new order, a status or
// location change, lines changed, added or removed, an order deleted or purged: inside the
// atomic unit that writes them, apply the order's contribution as it is stored before the
// writes (read or checked inside the unit) and as it is written:
//
//   lib::KeptOpenOrders kept(st_, [this](int slot, int operation, std::string& key,
//                                       int keyNumber) {
//     return BtrieveCall(slot, operation, key, keyNumber);
//   });
//   RunUnit(kSlotHeaders, [&] {
//     ...the writes...
//     kept.Apply(lib::OrderContribution(storedHeader, storedLines),
//                lib::OrderContribution(writtenHeader, writtenLines));
//   });
//
// A new order has no "before" ({}), a deleted one no "after" ({}); a status change alone takes
// both from the same lines. Only the figures that move are written. The check that recomputes
// them from the orders is tests/support/open_orders_check.h.
#pragma once

#include <compare>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/station.h"

namespace so::lib {

// The slot SOOPEN is open in for every program; the slots of the order headers and lines.
inline constexpr int kSlotOpenOrders = 40;
inline constexpr int kSlotOrderHeaders = 16;
inline constexpr int kSlotOrderLines = 17;

struct ItemAtLocation {
  std::string itemKey;   // 18 characters, as in the order line
  std::string location;  // 5 characters, as in the order header
  auto operator<=>(const ItemAtLocation&) const = default;
};
// Item and location (both blank padded to their length).
ItemAtLocation AtLocation(std::string_view itemKey, std::string_view location);

using OpenQuantities = std::map<ItemAtLocation, double>;

// An open order: status code "NN".
bool IsOpenOrder(std::string_view header);

// What one order (its header and lines as stored) adds to the kept figures: nothing unless it
// is open; otherwise its lines' QtyOrdered by item, at the order's location. Lines without an
// item key are left out: no item is asked for by a blank key.
OpenQuantities OrderContribution(std::string_view header, std::span<const std::string> lines);

// The records of SOOPEN built with these figures: one for each figure other than 0, and the
// mark of a built file (for whoever makes a company's files with its orders).
std::vector<std::string> BuiltRecords(const OpenQuantities& figures);

class KeptOpenOrders {
 public:
  // The record manager call of the program that reads or changes the figures: its BtrieveCall,
  // on the buffers of the station's common block.
  using RecordCall = std::function<int(int slot, int operation, std::string& key, int keyNumber)>;

  KeptOpenOrders(rt::Station& station, RecordCall call);

  // The kept quantity of the item at the location; 0 when its open orders hold none.
  double OpenQuantity(std::string_view itemKey, std::string_view location);

  // Moves the kept figures from what the orders held before to what they hold after. Only
  // inside the caller's atomic unit, so that the figures and the orders are written together.
  void Apply(const OpenQuantities& before, const OpenQuantities& after);

  // ----- Making the file: the menu at sign-on.
  // The DOS path of SOOPEN in the company directory.
  std::string FilePath() const;
  bool FilePresent() const;
  // Creates SOOPEN empty unless it is there: inside a unit, so that of two stations signing on
  // at once only the first creates it. Before the file is opened in kSlotOpenOrders.
  void CreateIfMissing();
  // Whether the figures have been built from the stored orders.
  bool Built();
  // Builds every figure from the stored orders (the slots of the order files) and marks the
  // file built; nothing when another station built it first. Inside a unit.
  void Build();

 private:
  std::string& Buffer();

  rt::Station& station_;
  RecordCall call_;
};

}  // namespace so::lib
