// The line adjustment update: its set-up, the PRINT & POST OPTIONS, and the run over the
// pending changes that lists them or posts them.
#include "linechanges/soapply.h"

#include "frame/codec.h"
#include "frame/data_path.h"
#include "lib/names.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "reportout/pick_list.h"

namespace so::linechanges {
namespace {

namespace keys = console;
using records::OrderHeader;

}  // namespace

LineAdjustmentUpdate::LineAdjustmentUpdate(rt::Station& station)
    : Program(station, std::string(kApplyTitle)),
      page_(station, common_),
      kept_(station, [this](int slot, int operation, std::string& key, int keyNumber) {
        return BtrieveCall(slot, operation, key, keyNumber);
      }) {}

void LineAdjustmentUpdate::Main() {
  AdjustmentSetup();
  PrintPostOptions();
}

bool LineAdjustmentUpdate::FillShipped() const {
  return common_.SOOption.size() > 1 && common_.SOOption[1] == 'Y';
}

void LineAdjustmentUpdate::AdjustmentSetup() {
  ColourPairNormal();
  ClearScreen();
  auto open = [&](int slot, const char* name) {
    common_.FileName[slot] = name;
    common_.FileState[slot] = frame::kStateToOpen;
    ownFiles_.push_back(slot);
    OpenDataFile(slot);
  };
  open(kApplySlotControl, "ARONE");
  std::string key(records::ArOptions::kKind);
  if (BtrieveCall(kApplySlotControl, recman::kGetEqual, key, 0) == recman::kSuccess) {
    const std::string& options = common_.FileBuffer[kApplySlotControl];
    createMissingItems_ = frame::GetText(options, records::ArOptions::kCreateMissingItems)[0];
    newItemPriceCode_ = frame::GetText(options, records::ArOptions::kNewItemPriceCode);
  }
  open(kApplySlotChanges, "SOTRAN");
  if (common_.IVInterface == "Y") {
    open(kApplySlotItems, "IVMAST");
    open(kApplySlotLocations, "IVLOC");
  }
  // The kits are switched on by the presence of their file.
  const std::string kits =
      frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), "IVBOM") + "\\IVBOM";
  kits_ = st_.FilePresent(kits);
  if (kits_) open(kApplySlotKits, "IVBOM");

  page_.ReportWidth = 132;
  page_.HeadingTitle = kListingTitle;
  page_.HeadingLine1 = kListingHeading1;
  page_.HeadingLine2 = kListingHeading2;
}

void LineAdjustmentUpdate::PrintPostOptions() {
  std::string state;
  for (;;) {
    if (listingToView_) {
      // The listing went to the screen or a file: the viewer shows it.
      listingToView_ = false;
      st_.RunAndReturn(common_.StatusText[0]);
    }
    ShowMessageLine("<Esc> = Return to Menu");
    reportout::PickListSpec options;
    options.row = 0;
    options.column = 0;
    options.rows = 10;
    options.style = reportout::kPickListNormal;
    options.title = kOptionsTitle;
    options.items = {std::string(kPrintItem), std::string(kPostItem)};
    const int choice = reportout::PickList(st_, options, state);
    if (choice == 0) return;
    if (choice == 1) {
      PostAdjustments(false);
      continue;
    }
    PostAdjustments(true);
    return;
  }
}

void LineAdjustmentUpdate::PostAdjustments(bool posting) {
  if (posting) {
    ShowMessageWindow("ADJUSTING ORDER: ");
    ShowMessageLine("");
  }
  orderNumber_.reset();
  notApplied_ = 0;
  // The changes are read without a lock: a change is locked only inside the unit that applies
  // it, so that none stays held while the update waits for the user (the output selection,
  // the abort question, "LOCK ACTIVE").
  std::string key;
  int status = BtrieveCall(kApplySlotChanges, recman::kGetFirst, key, 0);
  if (status != recman::kSuccess) {
    // Nothing to do: a listing says so, a posting returns to the menu at once.
    if (!posting) {
      ShowMessageWindow(std::string(kNoChanges));
      ShowMessageLine("<Esc> = Return to  Menu");
      WaitForOneOf({keys::kKeyEsc});
    }
    ExitRoutine();
  }
  if (!posting) {
    output_ = {};
    output_.title = title_;
    output_.pitchLetter = "W";
    CallOutputSelection([&] { reportout::OutputSelect(st_, common_, output_); });
    if (output_.choice == 0) ExitRoutine();
    page_.TakeOutput(output_);
    page_.FirstPageDone = false;
    page_.AbortRequested = false;
    page_.PrintPageHeading();
  }
  while (status == recman::kSuccess) {
    const Adjustment change =
        DecodeAdjustment(common_.FileBuffer[kApplySlotChanges], FillShipped());
    const bool newOrder = !orderNumber_ || *orderNumber_ != change.orderNumber;
    if (newOrder) ReadOrder(change.orderNumber);
    if (posting) {
      if (newOrder) PrintAt(13, 50, change.orderNumber);
      if (orderFound_ && !ApplyAdjustment(change)) ++notApplied_;
    } else {
      ListChange(change, newOrder);
      if (page_.CheckAbortPrint()) break;
    }
    status = BtrieveCall(kApplySlotChanges, recman::kGetNext, key, 0);
  }
  if (!posting) {
    EndListing();
    return;
  }
  if (notApplied_ > 0) {
    st_.AlertSignal();
    ShowMessageWindow(std::to_string(notApplied_) +
                      (notApplied_ == 1 ? " LINE CHANGE WAS" : " LINE CHANGES WERE") +
                      " NOT APPLIED: LEFT ON FILE");
    ShowMessageLine("<Enter>=Continue");
    WaitForOneOf({keys::kKeyEnter});
  }
  ExitRoutine();
}

bool LineAdjustmentUpdate::ReadOrder(const std::string& orderNumber) {
  orderNumber_ = orderNumber;
  std::string key = orderNumber;
  orderFound_ = BtrieveCall(kApplySlotHeaders, recman::kGetEqual, key, 0) == recman::kSuccess;
  if (!orderFound_) {
    customer_ = kMissingOrder;
    location_ = std::string(5, ' ');
    return false;
  }
  const std::string& header = common_.FileBuffer[kApplySlotHeaders];
  customer_ = lib::TurnedName(frame::GetText(header, OrderHeader::kBillName));
  customer_.erase(customer_.find_last_not_of(' ') + 1);
  location_ = frame::GetText(header, OrderHeader::kLocation);
  return true;
}

void LineAdjustmentUpdate::ListChange(const Adjustment& change, bool newOrder) {
  if (newOrder) {
    if (!page_.RoomFor(1)) page_.PrintPageHeading();
    page_.PrintLine(ListingOrderLine(change.orderNumber, customer_));
  }
  if (!page_.RoomFor(1)) page_.PrintPageHeading();
  page_.PrintLine(ListingChangeLine(change));
}

void LineAdjustmentUpdate::EndListing() {
  // A confirmed abort has sent the closing codes already.
  if (!page_.AbortRequested) page_.SendClosingPrinterCodes(true);
  Trap([&] { page_.CloseReportOutput(); });
  listingToView_ =
      !page_.AbortRequested && page_.FirstPageDone && output_.destination != reportout::kPrinter;
  page_.FirstPageDone = false;
  // The printer is released: the exit has none to release.
  page_.OutputDest = 0;
}

}  // namespace so::linechanges
