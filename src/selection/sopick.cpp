// Order selection's command loop: the screens through the field loop, and the action chosen
// on the action bar carried out when the loop ends on the order screen.
#include "selection/sopick.h"

#include "frame/codec.h"
#include "lib/error_window.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/order_records.h"
#include "selection/selection_rules.h"

namespace so::selection {

// block_ is a reference to the station's selection block, so what is written through S() changes
// the shared block and not a copy.
OrderSelection::OrderSelection(rt::Station& station)
    : FieldEntryProgram(station, std::string(kProgramTitle)),
      block_(station.Block<SelectionCommon>()) {}

// The command loop has no break or return of its own; the program ends only through a call in it
// that does not come back, such as the exit on Esc.
void OrderSelection::Main() {
  // Every way out of the program - the preparation step failing to open a file included -
  // closes what the preparation step opened; the menu's files stay open.
  ownFiles_ = {kSlotWorkLines, kSlotWorkSerials, kSlotPurchased, kSlotArDefaults, kSlotArTax};
  PrepareOrderSelection();
  StartOrderSelection();
  OrderCommandLoop();
}

// Copies the block's settings into the engine's members, so the block has to be prepared before
// this runs.
void OrderSelection::StartOrderSelection() {
  headerFront_ = std::string(kHeaderFrontLength, ' ');
  headerBack_ = std::string(kHeaderBackLength, ' ');
  roundingFactor_ = S().DisplayScale;
  // Element 0 is a filler, which lets the words be numbered from 1 as in the block.
  actionWords_.assign(1, "");
  actionWordColumns_.assign(1, 0);
  for (int word = 1; word <= S().ActionWordCount; ++word) {
    actionWords_.push_back(S().ActionWord[word]);
    actionWordColumns_.push_back(S().ActionWordColumn[word]);
  }
  // A choice kept in the block survives: 6 stays 6, while 0 becomes 3, Inquire.
  actionChoice_ = S().ActionChoice < 1 ? kActionChoiceInquire : S().ActionChoice;
  screenNo_ = 1;
  savedKeyNumber_ = 0;
  rememberedKeyNumber_ = 0;
  currentKeyNumber_ = 0;
}

// Each pass paints if asked, runs the field loop, and then either goes round again for a repaint
// or carries out one action.
void OrderSelection::OrderCommandLoop() {
  bool paint = true;
  for (;;) {
    if (paint) {
      PaintOrderScreen(screenNo_);
      // Painting alone does not bring back the field values, so a requested repaint writes them
      // again, with the status lines on screen 1.
      if (repaint_) {
        repaint_ = false;
        ShowAllFieldValues(screenNo_);
        if (screenNo_ == 1) ShowSelectionStatus();
      }
      paint = false;
    }
    if (screenNo_ == 1) MarkKeyFields();
    LineSelectionLoop();
    S().ActionChoice = actionChoice_;
    // The field loop ended to have a screen painted, not to run a command, so the action letter is
    // left alone.
    if (repaint_) {
      paint = true;
      continue;
    }
    // The action letter is field 1, the first character of the order screen's buffer.
    actionLetter_ = S().Rows[1][0];
    ShowMessageLine("");
    if (lastKey_ == console::kKeyEsc) ExitRoutine();
    switch (actionLetter_) {
      case 'S':
      case 'U':
        SelectOrUnselect(actionLetter_);
        break;
      case 'N':
      case 'P':
        Browse(actionLetter_);
        break;
      case 'F':
      case 'L':
        FirstOrLast(actionLetter_);
        break;
      default:
        Inquire();
        break;
    }
    screenNo_ = 1;
  }
}

// ----- The commands.

OrderSelection::InquiryKey OrderSelection::BuildInquiryKey() {
  const lib::ScreenFieldTables& tables = S().Screens.header;
  // The first field that is not blank decides the key. With the order number blank and a customer
  // typed, the result is field 3 with key number 1; with only a freight amount it is key number
  // -1, which callers refuse.
  for (int field = kFieldOrderNumber; field <= tables.lastField; ++field) {
    const std::string text = FieldText(field, 1);
    if (text::TrimRight(text).empty()) continue;
    return {text, tables.fields[field].fieldKeyNumber, field};
  }
  // With all fields blank, the blank order number is used on key 0, so Inquire finds the lowest
  // order number.
  return {FieldText(kFieldOrderNumber, 1), 0, kFieldOrderNumber};
}

// Finds the first order whose key begins with what was typed. "AB" accepts a customer key "ABLE";
// if the next higher key is "ACME", the order counts as not found.
void OrderSelection::Inquire() {
  const InquiryKey inquiry = BuildInquiryKey();
  if (inquiry.keyNumber == -1) {
    ShowMessageAndWait(S().NoKeyGivenText);
    return;
  }
  // Kept apart from key, which holds the found record's key after the read.
  const std::string typed = text::TrimRight(inquiry.key);
  std::string key = inquiry.key;
  const int status = BtrieveCall(kSlotHeaders, recman::kGetGreaterOrEqual, key, inquiry.keyNumber);
  if (status == recman::kEndOfFile ||
      (status == recman::kSuccess && key.compare(0, typed.size(), typed) != 0)) {
    ShowMessageAndWait(S().RecordNotFoundText);
    return;
  }
  if (status != recman::kSuccess) {
    ShowStatusText(status);
    return;
  }
  LoadAndShow('I', inquiry.keyNumber, key);
}

// Steps from the order last read, along the key it was read by, whatever the fields now contain.
void OrderSelection::Browse(char letter) {
  if (text::TrimRight(savedKey_).empty()) {
    ShowMessageAndWait(S().NoKeyGivenText);
    return;
  }
  // Next and Previous start from the file's current position, so that must first be the order on
  // screen.
  ReestablishPosition();
  // The read works on a copy, so savedKey_ still names the shown order if there is no further
  // record.
  std::string key = savedKey_;
  const int status = BtrieveCall(
      kSlotHeaders, letter == 'N' ? recman::kGetNext : recman::kGetPrevious, key, savedKeyNumber_);
  if (status == recman::kSuccess) {
    LoadAndShow(letter, savedKeyNumber_, key);
    return;
  }
  if (status == recman::kEndOfFile) {
    int field = kFieldOrderNumber;
    const lib::ScreenFieldTables& tables = S().Screens.header;
    // Looks for the first field on the key in use, whose label goes into the message: key 1 stops
    // at field 3 and gives "END OF KEY - 'CUSTOMER'".
    for (int f = kFieldOrderNumber; f <= tables.lastField; ++f) {
      if (tables.fields[f].fieldKeyNumber == savedKeyNumber_) {
        field = f;
        break;
      }
    }
    ShowMessageAndWait((letter == 'N' ? S().EndOfKeyText : S().StartOfKeyText) +
                       text::TrimRight(tables.fields[field].fieldLabel) + S().QuoteMarkText);
    return;
  }
  ShowStatusText(status);
}

// Stays on the key of the last read; before any read, the filled-in field chooses the key, and its
// text is otherwise ignored.
void OrderSelection::FirstOrLast(char letter) {
  int keyNumber = savedKeyNumber_;
  if (text::TrimRight(savedKey_).empty()) {
    const InquiryKey inquiry = BuildInquiryKey();
    if (inquiry.keyNumber == -1) {
      ShowMessageAndWait(S().NoKeyGivenText);
      return;
    }
    keyNumber = inquiry.keyNumber;
  }
  std::string key;
  const int status = BtrieveCall(kSlotHeaders, letter == 'L' ? recman::kGetLast : recman::kGetFirst,
                                 key, keyNumber);
  if (status != recman::kSuccess) {
    ShowStatusText(status);
    return;
  }
  LoadAndShow(letter, keyNumber, key);
}

void OrderSelection::SelectOrUnselect(char letter) {
  // Only the order on screen: its number in field 2, as it was loaded.
  if (!orderLoaded_ || FieldText(kFieldOrderNumber, 1) != orderNumber_) {
    ShowMessageAndWait(S().RecordNotFoundText);
    return;
  }
  // An empty status means the write was abandoned and the reason already shown; the order is then
  // simply shown again.
  const std::optional<int> status = WriteSelection(letter);
  if (status && (*status == recman::kKeyNotFound || *status == recman::kInvalidPositioning ||
                 *status == recman::kKeyNotModifiable)) {
    ShowStatusText(*status);
    return;
  }
  ShowOrder(letter);
}

// Does nothing until an order has been loaded and its four-byte position kept.
void OrderSelection::ReestablishPosition() {
  if (headerPosition_.size() != recman::kPositionLength) return;
  std::string& buffer = common_.FileBuffer[kSlotHeaders];
  // Get Direct takes the record position from the start of the data buffer, so it is put there
  // just before the request.
  buffer.replace(0, recman::kPositionLength, headerPosition_);
  std::string key = savedKey_;
  st_.BtrieveRequest(recman::kGetDirect, key, savedKeyNumber_, buffer, kSlotHeaders);
}

void OrderSelection::LoadAndShow(char letter, int keyNumber, const std::string& key) {
  // Has to come before savedKeyNumber_ changes: going from key 0 to key 1, MarkKeyFields passes 0
  // and 1 to ShowTitle.
  rememberedKeyNumber_ = savedKeyNumber_;
  savedKey_ = key;
  savedKeyNumber_ = keyNumber;
  S().CurrentKey = key;
  S().CurrentKeyNumber = keyNumber;
  currentKeyNumber_ = keyNumber;
  // Takes the header from the slot's buffer, where the caller's read left it, so no other header
  // read may come between.
  LoadOrderForSelection();
  screenNo_ = 1;
  ShowOrder(letter);
}

void OrderSelection::ShowOrder(char letter) {
  UseScreen(1);
  if (letter == 'I' || letter == 'F' || letter == 'L' || letter == 'P' || letter == 'N') {
    // May fill the payment reference and amount, so it runs before the values are shown. After
    // Select or Unselect it is skipped.
    OnAccountTotal();
  }
  ShowAllFieldValues(1);
  LookUpShipVia(false);
  ClearSerialFlags();
  ShowSelectionStatus();
}

void OrderSelection::MarkKeyFields() {
  ShowTitle(rememberedKeyNumber_, currentKeyNumber_);
}

// ----- The status lines and messages.

void OrderSelection::ShowSelectionStatus() {
  const frame::SessionCommon& c = common_;
  // Skips element 0, as the status codes count from 1.
  const std::span<const std::string> codes(c.StatusCodes.data() + 1,
                                           static_cast<std::size_t>(c.StatusCodeCount));
  const std::string status = OrderStatusText(statusPair_, codes);
  const std::string selection = selectFlag_ == records::kSelected ? "SELECTED" : "UNSELECTED";
  ColourPairReverse();
  PrintAt(22, 2, FillStatusMask(kStatusMask, status, freight_ * multiplier_));
  PrintAt(23, 2, FillStatusMask(kTotalMask, selection, (orderTotal_ + freight_) * multiplier_));
  // Corner, 77 line characters and corner fill columns 1 to 79, matching the side bars on the two
  // rows below.
  PrintAt(21, 1, "\xDA" + std::string(77, '\xC4') + "\xBF");
  for (int row : {22, 23}) {
    PrintAt(row, 1, "\xB3");
    PrintAt(row, 79, "\xB3");
  }
  ColourPairNormal();
}

// Unlike WaitOnMessage, this makes the order screen the current one afterwards.
void OrderSelection::ShowMessageAndWait(std::string_view message) {
  WaitOnMessage(message);
  screenNo_ = 1;
}

void OrderSelection::WaitOnMessage(std::string_view message) {
  const int length = static_cast<int>(message.size());
  ColourPairReverse();
  // Padding to 79 columns covers older text: "RECORD NOT FOUND" has 16 characters and gets 63
  // blanks. The max keeps a longer message from giving a negative count.
  PrintAt(
      25, 1,
      std::string(message) + std::string(static_cast<std::size_t>(std::max(0, 79 - length)), ' '));
  const int column = fieldentry::PressEnterColumn(length);
  PrintAt(25, column, std::string(fieldentry::kPressEnter));
  // Puts the cursor on the last character of the prompt.
  st_.Locate(25, column + static_cast<int>(fieldentry::kPressEnter.size()) - 1);
  Signal();
  WaitForOneOf({frame::kEnter});
  ColourPairNormal();
  // Blanked only after the normal colours are back, so no reverse bar stays on the row.
  PrintAt(25, 1, std::string(79, ' '));
}

void OrderSelection::ShowStatusText(int status) {
  ShowMessageAndWait(lib::BtrieveErrorText(status));
}

}  // namespace so::selection
