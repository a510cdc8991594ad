#include "purge/soclean.h"

#include "frame/codec.h"
#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "purge/recap.h"
#include "records/inventory.h"
#include "records/order_records.h"

namespace so::purge {
namespace {

using records::ItemLocation;
using records::KitComponent;
using records::OrderHeader;
using records::OrderLine;

constexpr int kHeaderKey = 2;  // order status and print status first
constexpr int kLineKey = 0;    // the order number
constexpr int kItemLocationKey = 0;
constexpr int kKitKey = 0;

constexpr int kDateLength = 8;
// How long "INVALID DATE" stays, in pause counts (about a second).
constexpr int kInvalidDatePause = 100000;

// The key of an item at a location in IVLOC.
std::string ItemLocationKey(std::string_view item, std::string_view location) {
  return text::Padded(item, ItemLocation::kItemKey.length) +
         text::Padded(location, ItemLocation::kLocation.length);
}

}  // namespace

PurgeOrders::PurgeOrders(rt::Station& station)
    : Program(station, std::string(kProgramTitle)),
      openOrders_(station,
                  [this](int slot, int operation, std::string& key, int keyNumber) {
                    return BtrieveCall(slot, operation, key, keyNumber);
                  }),
      page_(station, common_) {}

void PurgeOrders::Main() {
  OpenInventoryFiles();
  if (!AskDates()) return;
  ScanOrders();
}

// ----- Start.

void PurgeOrders::OpenInventoryFiles() {
  inventory_ = common_.IVInterface == "Y";
  if (inventory_) OpenWithLength(kSlotItemLocations, "IVLOC", ItemLocation::kLength);
  // A company without kits has no IVBOM: the lines are then released item by item.
  common_.FileName[kSlotKitComponents] = "IVBOM";
  DataFilePath(kSlotKitComponents);
  kits_ = st_.FilePresent(common_.FilePath[kSlotKitComponents] + "\\IVBOM");
  common_.FilePath[kSlotKitComponents].clear();
  common_.FileName[kSlotKitComponents].clear();
  if (kits_) OpenWithLength(kSlotKitComponents, "IVBOM", KitComponent::kLength);
  common_.FileBuffer[kSlotHeaders] = OrderHeader::kLayout.BlankRecord();
}

void PurgeOrders::OpenWithLength(int slot, const std::string& name, int recordLength) {
  common_.FileName[slot] = name;
  common_.FileState[slot] = frame::kStateToOpen;
  OpenDataFile(slot);
  ownFiles_.push_back(slot);
  // Records of the lengths the purge knows, whatever length the file gives.
  common_.StatRecLen[slot] = recordLength;
  common_.RecLen[slot] = recordLength;
  common_.FileBuffer[slot] = std::string(static_cast<std::size_t>(recordLength), ' ');
}

bool PurgeOrders::AskDates() {
  for (;;) {
    st_.ClearMessageWindow();
    ShowMessageLine("<Esc> = Return to Menu");
    ShowMessageWindow("WARNING - THIS PROGRAM PURGES THE ORDER FILE");
    const std::optional<std::string> purgeThru = AskDate("PURGE THRU DATE: ", 17);
    if (!purgeThru) return false;
    ShowMessageLine("<Esc> = Re-Enter Selections");
    const std::optional<std::string> cancellation = AskDate("CANCELLATION DATE: ", 19);
    if (!cancellation) continue;  // both dates again
    dates_ = {RecordDate(*purgeThru), RecordDate(*cancellation)};
    purgeThruEntered_ = *purgeThru;
    return true;
  }
}

std::optional<std::string> PurgeOrders::AskDate(const std::string& prompt, int row) {
  for (;;) {
    const rt::MessageWindowAnswer answer =
        AskMessageWindow(prompt, kDateLength, common_.SessionDate, row, 0);
    if (answer.key == frame::kEsc) return std::nullopt;
    if (IsEnteredDate(answer.answer)) return answer.answer;
    ColourPairReverse();
    PrintAt(row + 1, 1, "INVALID DATE");
    ColourPairNormal();
    st_.Pause(kInvalidDatePause);
    PrintAt(row + 1, 1, std::string(12, ' '));
  }
}

// ----- The scan.

void PurgeOrders::ScanOrders() {
  std::string& header = common_.FileBuffer[kSlotHeaders];
  // The key of the header read last: a purged header's key is where the scan goes on from.
  std::string key;
  int status = BtrieveCall(kSlotHeaders, recman::kGetFirst + recman::kNoWaitLock, key, kHeaderKey);
  while (status == recman::kSuccess) {
    // A locked read finds a header no other station holds; it is let go at once, since the
    // order's own unit takes the lock it purges under. A kept order is never held while the scan
    // goes on, nor while the purge waits for the user (the output, the abort, the viewer after).
    std::string none;
    BtrieveCall(kSlotHeaders, recman::kUnlock, none, kHeaderKey);
    // Until the recap is open there is nothing to abort: an Esc typed before then reaches the
    // output selection, which leaves without purging.
    if (recapStarted_ && page_.CheckAbortPrint()) {
      recapEnded_ = true;
      nextProgram_ = common_.SystemCode + "MENU";
      transferFlag_ = "N";
      return;
    }
    PurgeReason reason = PurgeReasonFor(header, dates_);
    if (reason == PurgeReason::kKept) {
      status = BtrieveCall(kSlotHeaders, recman::kGetNext, key, kHeaderKey);
      continue;
    }
    if (!recapStarted_ && !StartRecap()) return;
    ShowMessageWindow("Purging Order: ");
    PrintAt(13, 50, frame::GetText(header, OrderHeader::kOrderNumber));
    page_.ShowAbortHint();
    if (PurgeOrder(reason)) {
      ++purgedCount_;
      PrintRecapLines({RecapDetailLine(header, reason)});
    }
    status = BtrieveCall(kSlotHeaders, recman::kGetNext + recman::kNoWaitLock, key, kHeaderKey);
  }
  if (recapStarted_) {
    FinishRecap(false);
  } else {
    NothingToPurge();
  }
}

bool PurgeOrders::PurgeOrder(PurgeReason& reason) {
  std::string& header = common_.FileBuffer[kSlotHeaders];
  const std::string scanned = header;
  std::string none;
  BtrieveCall(kSlotHeaders, recman::kGetPosition, none, kHeaderKey);
  const std::string position = header.substr(0, recman::kPositionLength);
  bool purged = false;
  const bool done = RunUnit(kSlotHeaders, [&] {
    purged = false;
    // The header again, by its position and under its lock: the order as it stands now is the
    // one that goes (after a kept order the scan reads without a lock), and a unit run again
    // after a lock starts from it.
    header = scanned;
    header.replace(0, recman::kPositionLength, position);
    std::string key;
    int status = st_.BtrieveRequest(recman::kGetDirect + recman::kNoWaitLock, key, kHeaderKey,
                                    header, kSlotHeaders);
    if (status == recman::kRecordLocked || status == recman::kFileLocked) {
      header = scanned;
      header.replace(0, recman::kPositionLength, position);
      status = BtrieveCall(kSlotHeaders, recman::kGetDirect + recman::kNoWaitLock, key, kHeaderKey);
    }
    if (status == recman::kInvalidRecordAddress) return;  // removed meanwhile
    if (status != recman::kSuccess) {
      FatalBtrieveError(kSlotHeaders, recman::kGetDirect + recman::kNoWaitLock, key, kHeaderKey,
                        status);
    }
    reason = PurgeReasonFor(header, dates_);
    if (reason == PurgeReason::kKept) return;
    const std::string record = header;
    const std::vector<std::string> lines = PurgeLines(
        frame::GetText(record, OrderHeader::kOrderNumber),
        frame::GetText(record, OrderHeader::kLocation), inventory_ && ReleasesCommitments(reason));
    openOrders_.Apply(lib::OrderContribution(record, lines), {});
    RequireWritten(kSlotHeaders, recman::kDelete,
                   BtrieveCall(kSlotHeaders, recman::kDelete, key, kHeaderKey), key);
    header = record;
    purged = true;
  });
  if (!done || !purged) header = scanned;
  return done && purged;
}

std::vector<std::string> PurgeOrders::PurgeLines(const std::string& orderNumber,
                                                 const std::string& location, bool release) {
  std::vector<std::string> lines;
  const std::string& line = common_.FileBuffer[kSlotLines];
  std::string key = orderNumber;
  int status = BtrieveCall(kSlotLines, recman::kGetEqual + recman::kNoWaitLock, key, kLineKey);
  while (status == recman::kSuccess && key.compare(0, orderNumber.size(), orderNumber) == 0) {
    lines.push_back(line);
    const std::string item = frame::GetText(line, OrderLine::kItemKey);
    const double remaining = frame::GetNumber(line, OrderLine::kQtyRemaining);
    std::string none;
    RequireWritten(kSlotLines, recman::kDelete,
                   BtrieveCall(kSlotLines, recman::kDelete, none, kLineKey), key);
    if (release) ReleaseCommitment(item, location, remaining);
    status = BtrieveCall(kSlotLines, recman::kGetNext + recman::kNoWaitLock, key, kLineKey);
  }
  return lines;
}

// ----- Commitments.

void PurgeOrders::ReleaseCommitment(const std::string& item, const std::string& location,
                                    double quantity) {
  std::string key = ItemLocationKey(item, location);
  // An item not kept at the location holds nothing there, a kit's components included.
  if (BtrieveCall(kSlotItemLocations, recman::kGetEqual + recman::kNoWaitLock, key,
                  kItemLocationKey) != recman::kSuccess) {
    return;
  }
  const std::vector<Component> components = kits_ ? KitComponents(item) : std::vector<Component>{};
  if (components.empty()) {
    LowerCommitted(quantity);
    return;
  }
  // A kit is committed through its components; its own record stays as it is.
  for (const Component& component : components) {
    key = ItemLocationKey(component.item, location);
    if (BtrieveCall(kSlotItemLocations, recman::kGetEqual + recman::kNoWaitLock, key,
                    kItemLocationKey) != recman::kSuccess) {
      continue;
    }
    LowerCommitted(component.quantityPerKit * quantity);
  }
}

std::vector<PurgeOrders::Component> PurgeOrders::KitComponents(const std::string& item) {
  std::vector<Component> components;
  const std::string& record = common_.FileBuffer[kSlotKitComponents];
  const std::string kit = text::Padded(item, KitComponent::kKitItem.length);
  std::string key = kit + std::string(KitComponent::kComponentItem.length, ' ');
  int status = BtrieveCall(kSlotKitComponents, recman::kGetGreaterOrEqual, key, kKitKey);
  while (status == recman::kSuccess && frame::GetText(record, KitComponent::kKitItem) == kit) {
    components.push_back({frame::GetText(record, KitComponent::kComponentItem),
                          frame::GetNumber(record, KitComponent::kQuantityPerKit)});
    status = BtrieveCall(kSlotKitComponents, recman::kGetNext, key, kKitKey);
  }
  return components;
}

void PurgeOrders::LowerCommitted(double quantity) {
  std::string& record = common_.FileBuffer[kSlotItemLocations];
  const double committed = frame::GetNumber(record, ItemLocation::kCommittedQty);
  frame::PutNumber(record, ItemLocation::kCommittedQty, frame::RoundTo(committed - quantity, 100));
  std::string key;
  RequireWritten(kSlotItemLocations, recman::kUpdate,
                 BtrieveCall(kSlotItemLocations, recman::kUpdate, key, kItemLocationKey), key);
}

void PurgeOrders::RequireWritten(int slot, int operation, int status, const std::string& key) {
  if (status != recman::kSuccess) FatalBtrieveError(slot, operation, key, 0, status);
}

// ----- The recap.

bool PurgeOrders::StartRecap() {
  output_ = {};
  output_.title = title_;
  CallOutputSelection([&] { reportout::OutputSelect(st_, common_, output_); });
  if (output_.choice == 0) return false;
  page_.TakeOutput(output_);
  page_.ReportWidth = kRecapWidth;
  page_.HeadingTitle = kRecapTitle;
  page_.RangeTextBegin = std::string(kRecapRangeText) + purgeThruEntered_;
  page_.HeadingLine1 = kRecapColumnHeading;
  page_.PrintPageHeading();
  recapStarted_ = true;
  // The viewer shows the recap after screen or disk output.
  if (output_.destination != reportout::kPrinter) {
    nextProgram_ = common_.SystemCode + "SHELL";
    transferFlag_ = "Y";
  }
  return true;
}

void PurgeOrders::PrintRecapLines(const std::vector<std::string>& lines) {
  if (!page_.RoomFor(static_cast<int>(lines.size()))) page_.PrintPageHeading();
  for (const std::string& line : lines) page_.PrintLine(line);
}

void PurgeOrders::FinishRecap(bool stopped) {
  recapEnded_ = true;
  std::vector<std::string> lines = RecapTotalLines(purgedCount_);
  if (stopped) lines.emplace_back(kRecapStoppedText);
  PrintRecapLines(lines);
  page_.SendClosingPrinterCodes(true);
}

void PurgeOrders::ExitSteps() {
  // Left with the recap open - Esc at "LOCK ACTIVE", a fatal status - the purge ends the recap
  // with the totals so far and a line that says it stopped, so that the recap shows what was
  // purged. A recap that can no longer be written (the error that left) stays as it is.
  if (recapStarted_ && !recapEnded_) {
    try {
      FinishRecap(true);
    } catch (const rt::RunTimeError&) {
    }
  }
  Program::ExitSteps();
}

void PurgeOrders::NothingToPurge() {
  ShowMessageWindow("NO ORDERS ON FILE TO PURGE");
  ShowMessageLine("<Esc> = Return to Menu");
  WaitForOneOf({frame::kEsc});
}

}  // namespace so::purge
