// Order entry's main loop: the two screens through the field loop, and the mode chosen on the
// action bar carried out when the loop ends with a command.
#include "entry/soentry.h"

#include "entry/order_number.h"
#include "entry/sostart.h"
#include "frame/codec.h"
#include "frame/dates.h"
#include "lib/error_window.h"
#include "lib/key_text.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/order_records.h"

namespace so::entry {
namespace {

// Change or Delete of an order that was never read (or is gone), or right after an Add has
// cleared its lines from the screen: nothing sound to write.
constexpr std::string_view kInquireFirst = "NO ORDER READ - INQUIRE THE ORDER FIRST";

}  // namespace

// The callback captures this, so the object must stay at its address for as long as openOrders_
// may call it. Its reads go through BtrieveCall like those of the main loop.
OrderEntry::OrderEntry(rt::Station& station)
    : FieldEntryProgram(station, std::string(lib::kProgramTitle)),
      entry_(station.Block<EntryCommon>()),
      openOrders_(station, [this](int slot, int operation, std::string& key, int keyNumber) {
        return BtrieveCall(slot, operation, key, keyNumber);
      }) {}

void OrderEntry::Main() {
  // The files the start-up opened are closed at the exit; the menu's stay open.
  ownFiles_ = {kSlotWorkLines,  kSlotOptionFiles, 21,          kSlotArOne,
               kSlotArDefaults, kSlotArTax,       kSlotArRecur};
  if (common_.IVInterface == "Y") {
    ownFiles_.insert(ownFiles_.end(), {kSlotItems, kSlotItemLocations, kSlotLocations});
  }
  RunOrderMaintenance();
}

// Sets the starting state, then repeats: paint if asked, let the clerk edit, carry out the
// command. The loop has no break, so it is left only through a call that does not come back, as on
// Esc.
void OrderEntry::RunOrderMaintenance() {
  ResetOrderTotals();
  creditCheckFlag_ = 1;
  readKeyNumber_ = 1;
  savedKeyNumber_ = 1;
  currentKeyNumber_ = 1;
  rememberedKeyNumber_ = 1;
  // Empty in two cases: start-up saw no next number, or the number is not a whole one from 0 to
  // 99999.
  proposal_ =
      E().NextOrderNumberSeen ? ProposedOrderNumber(*E().NextOrderNumberSeen) : std::nullopt;
  roundingFactor_ = 100000;
  // Element 0 is a filler, so that the first push_back lands at index 1 and both lists keep the
  // numbering of E().ActionWord.
  actionWords_.assign(1, "");
  actionWordColumns_.assign(1, 0);
  for (int word = 1; word <= E().ActionWordCount; ++word) {
    actionWords_.push_back(E().ActionWord[word]);
    actionWordColumns_.push_back(E().ActionWordColumn[word]);
  }
  actionChoice_ = E().ActionChoice < 1 ? 1 : E().ActionChoice;
  // The header is only lengthened, never cut, and keeps its text. The line buffers below are
  // brought to their exact length. Fields are read at fixed places, so a short buffer must not
  // reach the editor.
  if (E().EditBuffer[1].size() < static_cast<std::size_t>(lib::kHeaderBufferLength)) {
    E().EditBuffer[1].resize(lib::kHeaderBufferLength, ' ');
  }
  for (int line = 2; line <= kEditBufferCount; ++line) {
    E().EditBuffer[line].resize(lib::kLineBufferLength, ' ');
  }
  if (E().PageCount[2] < 1) E().PageCount[2] = 1;
  E().CurrentPage[2] = 1;
  screenNo_ = 1;

  bool paint = true;
  for (;;) {
    if (paint) {
      UseScreen(screenNo_);
      PaintEntryFrame(screenNo_);
      // Standard comments are loaded on the first visit to the line screen only. A written Add
      // sets commentFlag_ back to 0, so the next order gets them again.
      if (screenNo_ == 2 && commentFlag_ == 0) {
        commentFlag_ = 1;
        LoadStandardComments();
      }
      // paint redraws the frame; repaint_ asks for the field values as well. It is cleared here,
      // or the test after EditOrderScreens would loop back without ever reaching Dispatch.
      if (repaint_) {
        repaint_ = false;
        ShowAllFieldValues(screenNo_);
        if (screenNo_ == 1) ValidateCodeFields();
      }
      if (screenNo_ == 1) ShowFreightTaxLine();
    }
    paint = false;
    EditOrderScreens();
    const std::string& header = E().EditBuffer[1];
    orderDateYymmdd_ =
        frame::ToYYMMDD(records::GetHeaderBufferText(header, records::OrderHeader::kOrderDate));
    orderLocation_ = records::GetHeaderBufferText(header, records::OrderHeader::kLocation);
    customerClass_ = records::GetHeaderBufferText(header, records::OrderHeader::kCustomerClass);
    if (repaint_) {
      paint = true;
      continue;
    }
    // Copied out of the buffer, since header is a reference and the commands may refill
    // EditBuffer[1] while they run.
    const char mode = header[0];
    ShowMessageLine("");
    if (lastKey_ == console::kKeyEsc) ExitRoutine();
    paint = Dispatch(mode);
  }
}

// Carries out one action letter and returns true when the main loop must redraw the frame; only a
// written Add does so. Add, Change and Delete are closed to a read-only user before anything is
// touched; browsing and inquiry stay open.
bool OrderEntry::Dispatch(char mode) {
  if ((mode == 'A' || mode == 'C' || mode == 'D') && ReadOnlyUser()) {
    AccessDeniedMessage();
    return false;
  }
  switch (mode) {
    case 'A': {
      const int status = SaveOrder(recman::kInsert);
      // Success alone does not mean the order was written: with saveNotWritten_ set, the screen
      // and its lines stay as they are for the clerk to go on with.
      if (status == recman::kSuccess && !saveNotWritten_) {
        BlankWorkFile();
        for (int line = 2; line <= kEditBufferCount; ++line) {
          E().EditBuffer[line].assign(lib::kLineBufferLength, ' ');
        }
        E().PageCount[2] = 1;
        E().CurrentPage[2] = 1;
        commentFlag_ = 0;
        linesOnScreenAreOrders_ = false;
        // The lines are gone from the screen, and their money from the totals.
        orderTotal_ = taxTotal_ = extension_ = 0;
        discountRow_ = discountPage_ = 0;
        secondAmount_ = 1;
        screenNo_ = 1;
        repaint_ = true;
        return true;
      }
      if (status != recman::kSuccess) ShowStatusMessage(status);
      return false;
    }
    case 'C':
    case 'D': {
      // Delete removes the order read only while the screen still names it: a number typed
      // over its own names another order, one this screen has not read. (Change takes a new
      // number along: the order is renumbered.)
      const bool read = !savedPosition_.empty() && linesOnScreenAreOrders_;
      // With 00042 read and 00043 typed over it, D is refused here while C goes on to SaveOrder.
      if (!read ||
          (mode == 'D' && FieldText(kFieldOrderNumber, 1) !=
                              frame::GetText(loadedHeader_, records::OrderHeader::kOrderNumber))) {
        ShowMessageAndWait(std::string(kInquireFirst));
        return false;
      }
      const int status = SaveOrder(mode == 'C' ? recman::kUpdate : recman::kDelete);
      // Restored before the status is tested, so after a failed save, too, Next and Previous
      // follow the key the order was read by.
      readKeyNumber_ = savedKeyNumber_;
      if (status != recman::kSuccess) {
        ShowStatusMessage(status);
        return false;
      }
      if (mode == 'D' && !saveNotWritten_) {
        // The order is gone: nothing is left to change or delete until the next read.
        savedPosition_.clear();
        savedFirstLinePosition_.clear();
      }
      screenNo_ = 1;
      return false;
    }
    case 'N':
    case 'P':
      Browse(mode);
      return false;
    case 'F':
    case 'L':
      FirstOrLast(mode);
      return false;
    // Any other letter, a blank included, is an inquiry.
    default:
      Inquire();
      return false;
  }
}

// Looks an order up by the beginning of a key: it reads the first record at or above the typed
// text and accepts it only if its key starts with that text. Typed "123" finds "12345", but not
// "12400".
void OrderEntry::Inquire() {
  const InquiryKey inquiry = BuildInquiryKey();
  if (inquiry.keyNumber == -1) {
    ShowMessageAndWait(E().NoKeyGivenText);
    return;
  }
  const std::string typed = text::TrimRight(inquiry.key);
  std::string key = inquiry.key;
  const int status = BtrieveCall(kSlotHeaders, recman::kGetGreaterOrEqual, key, inquiry.keyNumber);
  if (status == recman::kEndOfFile) {
    ShowMessageAndWait(E().RecordNotFoundText);
    return;
  }
  if (status != recman::kSuccess) {
    ShowStatusMessage(status);
    return;
  }
  // If the inquiry field is blank, typed is empty and the comparison holds for whatever key was
  // found.
  if (key.compare(0, typed.size(), typed) != 0) {
    ShowMessageAndWait(E().RecordNotFoundText);
    return;
  }
  // The key members change only once a record is accepted, so a failed inquiry leaves the order
  // shown and its key path in force. The old key number is saved first because MarkKeyFields
  // passes both to ShowTitle.
  rememberedKeyNumber_ = readKeyNumber_;
  readKeyNumber_ = inquiry.keyNumber;
  savedKeyNumber_ = readKeyNumber_;
  currentKey_ = key;
  ShowRecordAfterRead();
}

void OrderEntry::Browse(char mode) {
  if (text::TrimRight(currentKey_).empty()) {
    ShowMessageAndWait(E().NoKeyGivenText);
    return;
  }
  // Get Next and Get Previous start from the file's current position, which a failed inquiry may
  // have moved; without this step they would step from the wrong record.
  ReestablishPosition();
  std::string key = currentKey_;
  const int operation = mode == 'N' ? recman::kGetNext : recman::kGetPrevious;
  const int status = BtrieveCall(kSlotHeaders, operation, key, readKeyNumber_);
  if (status == recman::kSuccess) {
    currentKey_ = key;
    ShowRecordAfterRead();
    return;
  }
  if (status == recman::kEndOfFile) {
    const int field = readKeyNumber_ == 0 ? kFieldOrderNumber : kFieldCustomer;
    // The label as stored, its blanks kept.
    ShowMessageAndWait((mode == 'N' ? E().EndOfKeyText : E().StartOfKeyText) +
                       E().Screens.header.fields[field].fieldLabel + E().QuoteMarkText);
    return;
  }
  ShowStatusMessage(status);
}

// Keeps the current key path when an order has been read; otherwise the first filled inquiry field
// chooses the path. The key starts empty because Get First and Get Last need no value and return
// the one found.
void OrderEntry::FirstOrLast(char mode) {
  int keyNumber = readKeyNumber_;
  if (text::TrimRight(currentKey_).empty()) {
    const InquiryKey inquiry = BuildInquiryKey();
    if (inquiry.keyNumber == -1) {
      ShowMessageAndWait(E().NoKeyGivenText);
      return;
    }
    keyNumber = inquiry.keyNumber;
  }
  std::string key;
  const int status =
      BtrieveCall(kSlotHeaders, mode == 'L' ? recman::kGetLast : recman::kGetFirst, key, keyNumber);
  if (status != recman::kSuccess) {
    ShowStatusMessage(status);
    return;
  }
  rememberedKeyNumber_ = readKeyNumber_;
  readKeyNumber_ = keyNumber;
  savedKeyNumber_ = keyNumber;
  currentKey_ = key;
  ShowRecordAfterRead();
}

void OrderEntry::ReestablishPosition() {
  // After a Delete the saved position no longer names a record. The skip lasts until the next
  // order is shown, when ShowRecordAfterRead sets lastOperation_ to kGetEqual.
  if (savedPosition_.empty() || lastOperation_ == recman::kDelete) return;
  std::string& buffer = common_.FileBuffer[kSlotHeaders];
  // Get Direct takes the record's position from the first bytes of the data buffer, so it must be
  // put there before the call.
  buffer.replace(0, recman::kPositionLength, savedPosition_);
  std::string key = currentKey_;
  BtrieveCall(kSlotHeaders, recman::kGetDirect, key, readKeyNumber_);
}

// Shared end of every successful read. The order matters: MarkKeyFields needs the new
// currentKeyNumber_, and LoadOrder must fill the buffers before their values are shown and
// checked.
void OrderEntry::ShowRecordAfterRead() {
  currentKeyNumber_ = readKeyNumber_;
  MarkKeyFields();
  LoadOrder();
  screenNo_ = 1;
  ShowAllFieldValues(1);
  ValidateCodeFields();
  LookUpCustomer(false, true);
  ShowFreightTaxLine();
  lastOperation_ = recman::kGetEqual;
}

void OrderEntry::MarkKeyFields() {
  ShowTitle(rememberedKeyNumber_, currentKeyNumber_);
}

// The first field that is not blank wins, in field order: with both customer and class filled in,
// the customer is used and the class ignored.
OrderEntry::InquiryKey OrderEntry::BuildInquiryKey() {
  for (int field = kFieldCustomer; field <= kFieldClass; ++field) {
    const std::string text = FieldText(field, 1);
    if (text::TrimRight(text).empty()) continue;
    return {text, E().Screens.header.fields[field].fieldKeyNumber, field};
  }
  return {FieldText(kFieldCustomer, 1), 0, kFieldCustomer};
}

// Holds the program until Enter, then blanks row 25 and sets screenNo_ to 1. ShowRefusal also
// waits, but leaves the screen number alone and puts the key legend back.
void OrderEntry::ShowMessageAndWait(const std::string& message) {
  message_ = message;
  const int length = static_cast<int>(message.size());
  ColourPairReverse();
  // Padded to 79 columns to cover older text. The max matters: for a message of 85 characters, -6
  // cast to size_t would ask for a huge string.
  PrintAt(25, 1, message + std::string(static_cast<std::size_t>(std::max(0, 79 - length)), ' '));
  PrintAt(25, fieldentry::PressEnterColumn(length), std::string(fieldentry::kPressEnter));
  Signal();
  WaitForOneOf({frame::kEnter});
  ColourPairNormal();
  PrintAt(25, 1, std::string(79, ' '));
  screenNo_ = 1;
}

void OrderEntry::ShowRefusal(std::string_view reason) {
  Signal();
  st_.MessageLine(1, std::string(reason) + "   " + std::string(fieldentry::kPressEnter));
  WaitForOneOf({frame::kEnter});
  ShowKeyLegend(legendNumber_);
}

void OrderEntry::ShowStatusMessage(int status) {
  ShowMessageAndWait(lib::BtrieveErrorText(status));
}

// Dispatch does not call this after an Add but clears a shorter list of its own, so a total added
// here is not reset there.
void OrderEntry::ResetOrderTotals() {
  ForgetOrderReads();
  orderTotal_ = 0;
  taxTotal_ = 0;
  freight_ = 0;
  extension_ = 0;
  secondAmount_ = 1;
  discountRow_ = 0;
  discountPage_ = 0;
  takenOut_ = false;
  ClearCreditFigures();
}

}  // namespace so::entry
