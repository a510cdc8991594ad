// SOCLEAN, the purge of completed and cancelled orders: asks for a purge-thru date and a
// cancellation date, walks the order headers in status order and removes every order the rules
// name (purge_rules.h) with its lines, gives a cancelled order's committed quantities back to the
// inventory (a kit's through its components), and lists each order purged on the "PURGED ORDERS
// RECAP" (recap.h), to the output chosen at the first order to purge.
//
// Each order goes in one atomic unit, its lines and their releases before its header, with the
// kept open-order quantities it counted in: a station that stops in the middle, a lock the user
// abandons or a refused write leaves the order whole with its commitments, never lines without
// a header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"
#include "lib/open_orders.h"
#include "purge/purge_rules.h"
#include "reportout/output_selection.h"
#include "reportout/page_control.h"

namespace so::purge {

inline constexpr std::string_view kProgramTitle = "PURGE COMPLETED ORDERS";

// The slots of the purge: the order files as the menu left them open, and the inventory files
// it opens itself.
inline constexpr int kSlotHeaders = 16;        // SOHDR, read by key 2
inline constexpr int kSlotLines = 17;          // SOLIN, read by key 0
inline constexpr int kSlotItemLocations = 19;  // IVLOC, with the inventory interface on
inline constexpr int kSlotKitComponents = 20;  // IVBOM, when the file exists

class PurgeOrders : public frame::Program {
 public:
  explicit PurgeOrders(rt::Station& station);

 protected:
  void Main() override;
  // A purge left with its recap open ends the recap first (FinishRecap).
  void ExitSteps() override;
  void ReleasePrinterAtExit() override { page_.ReleasePrinter(); }

 private:
  struct Component {
    std::string item;
    double quantityPerKit = 0;
  };

  // IVLOC when the inventory interface is on, IVBOM when it exists.
  void OpenInventoryFiles();
  // Opens a file by name in its own directory with the record length given (no Stat).
  void OpenWithLength(int slot, const std::string& name, int recordLength);
  // The two dates; false when the user leaves (Esc at the first).
  bool AskDates();
  // An entered date, asked again until it is one; nothing on Esc.
  std::optional<std::string> AskDate(const std::string& prompt, int row);

  void ScanOrders();
  // Removes the order the scan stands on in one unit; false when nothing was removed (the order
  // changed meanwhile so that it stays, or the unit was refused). `reason` becomes the reason of
  // the order as it stood when it went.
  bool PurgeOrder(PurgeReason& reason);
  // The order's lines, each deleted and, with `release`, its remaining quantity given back; the
  // lines as they were stored.
  std::vector<std::string> PurgeLines(const std::string& orderNumber, const std::string& location,
                                      bool release);
  // The committed quantity of the item at the location lowered by the quantity, or each
  // component's by its quantity per kit times the quantity.
  void ReleaseCommitment(const std::string& item, const std::string& location, double quantity);
  std::vector<Component> KitComponents(const std::string& item);
  // The item location record read into the slot: its committed quantity lowered and stored.
  void LowerCommitted(double quantity);
  // A write that did not happen: the unit is given up (the frame reports it).
  void RequireWritten(int slot, int operation, int status, const std::string& key);

  // ----- The recap.
  // The output selection and the first page; false when the user leaves it with Esc.
  bool StartRecap();
  void PrintRecapLines(const std::vector<std::string>& lines);
  // The totals so far and, for a purge that stops before the end of the scan, the line that
  // says so; then the page fed out.
  void FinishRecap(bool stopped);
  void NothingToPurge();

  lib::KeptOpenOrders openOrders_;
  PurgeDates dates_;
  std::string purgeThruEntered_;  // as typed, for the recap's heading
  bool inventory_ = false;        // IVInterface "Y": commitments are released
  bool kits_ = false;             // IVBOM is there
  int purgedCount_ = 0;
  reportout::OutputSelection output_;
  reportout::PageControl page_;
  bool recapStarted_ = false;
  bool recapEnded_ = false;  // its totals printed, or its print aborted
};

}  // namespace so::purge
