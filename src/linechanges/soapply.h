// SOAPPLY, the line adjustment update: works off the pending line changes of SOTRAN. Its
// PRINT & POST OPTIONS offer the listing of every pending change ("ORDER LINE ADJUSTMENT
// LISTING") and the posting, which applies each change to its order - the quantities of the
// matching line, or a new line - moves the committed quantity of the item at the order's
// location (of a kit's components, through IVBOM), creates the item's inventory records
// when the receivables options ask for that, and deletes the change.
//
// Each change is applied as one unit: its line, the kept open-order quantities, the
// commitments, the records created and the delete of the change are written together or not
// at all. A change that cannot be applied whole (an update conflict, a write refused, a
// quantity too large for its line) stays in SOTRAN; the posting goes on with the next one and
// says at the end how many stayed. A change whose order is not on file stays as well.
#pragma once

#include <optional>
#include <string>

#include "frame/program.h"
#include "lib/open_orders.h"
#include "linechanges/line_change_rules.h"
#include "reportout/output_selection.h"
#include "reportout/page_control.h"

namespace so::linechanges {

inline constexpr int kApplySlotControl = 13;    // ARONE
inline constexpr int kApplySlotChanges = 14;    // SOTRAN
inline constexpr int kApplySlotLocations = 19;  // IVLOC (inventory interface on)
inline constexpr int kApplySlotKits = 20;       // IVBOM, when the file is there
inline constexpr int kApplySlotItems = 21;      // IVMAST (inventory interface on)
inline constexpr int kApplySlotHeaders = 16;    // SOHDR, as the menu left it open
inline constexpr int kApplySlotLines = 17;      // SOLIN

inline constexpr std::string_view kApplyTitle = "PROCESS LINE ITEM CHANGES";
inline constexpr std::string_view kListingTitle = "ORDER LINE ADJUSTMENT LISTING";
inline constexpr std::string_view kOptionsTitle = "PRINT & POST OPTIONS";
inline constexpr std::string_view kPrintItem = "PRINT LINE ITEM CHANGES";
inline constexpr std::string_view kPostItem = "POST LINE ITEM CHANGES";
inline constexpr std::string_view kMissingOrder = "ORDER HEADER NOT ON FILE";
inline constexpr std::string_view kNoChanges = "NO ADJUSTMENT TRANSACTIONS ON FILE";

class LineAdjustmentUpdate : public frame::Program {
 public:
  explicit LineAdjustmentUpdate(rt::Station& station);

 protected:
  void Main() override;
  void ReleasePrinterAtExit() override { page_.ReleasePrinter(); }

 private:
  void AdjustmentSetup();
  // The pick list, until the user leaves it or posts.
  void PrintPostOptions();
  // The listing (posting false) or the posting of every pending change.
  void PostAdjustments(bool posting);
  // The order of a change read when it is not the one before: the customer text and the
  // location; false when the order is not on file.
  bool ReadOrder(const std::string& orderNumber);
  void ListChange(const Adjustment& change, bool newOrder);
  void EndListing();

  // ----- One change, inside its unit (soapply_posting.cpp).
  // Applies the change held in the buffer of the SOTRAN slot and deletes it; false when it
  // stays on file.
  bool ApplyAdjustment(const Adjustment& change);
  void ApplyLineChange(const Adjustment& change);
  void CommitInventory(const Adjustment& change);
  // True when the item is a kit: its components' commitments were moved.
  bool CommitKitComponents(const Adjustment& change);
  void AddMissingInventory(const Adjustment& change);
  // The committed quantity of the item location in the slot's buffer moved by `quantity`.
  void MoveCommitment(double quantity);
  // A status that must be 0 for the change to be applied whole.
  void Require(int status);

  bool FillShipped() const;

  reportout::PageControl page_;
  reportout::OutputSelection output_;
  lib::KeptOpenOrders kept_;
  bool kits_ = false;                                   // IVBOM is there
  char createMissingItems_ = 'N';                       // "R0" letter 7
  std::string newItemPriceCode_ = std::string(5, ' ');  // "R0" letters 8-12
  bool listingToView_ = false;  // a listing went to the screen or a file since the options
  int notApplied_ = 0;          // changes the posting left on file

  // The order of the changes being worked on.
  std::optional<std::string> orderNumber_;
  bool orderFound_ = false;
  std::string customer_;
  std::string location_ = std::string(5, ' ');
};

}  // namespace so::linechanges
