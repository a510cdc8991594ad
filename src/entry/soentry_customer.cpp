// The bill-to customer, the ship-to address and the credit check of an order.
#include "entry/credit_check.h"
#include "entry/soentry.h"
#include "frame/codec.h"
#include "lib/key_text.h"
#include "lib/numfmt.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/receivables.h"

namespace so::entry {
namespace {

using records::Customer;
using records::ShipTo;

using records::OrderHeader;

// The customer's default codes in the order of the header's default codes block.
std::string CustomerDefaults(const std::string& customer) {
  // The pieces are joined without separators and later stored in the header as one block, so both
  // their order and their fixed widths matter. Swapping two of these lines would put one code into
  // another code's field.
  std::string defaults;
  defaults += frame::GetText(customer, Customer::kLocation);
  defaults += frame::GetText(customer, Customer::kTerritory);
  defaults += frame::GetText(customer, Customer::kSalesperson);
  defaults += frame::GetText(customer, Customer::kTermsCode);
  defaults += frame::GetText(customer, Customer::kFobCode);
  defaults += frame::GetText(customer, Customer::kShipViaCode);
  defaults += frame::GetText(customer, Customer::kCommentsKey);
  defaults += frame::GetText(customer, Customer::kCustomerClass);
  return defaults;
}

}  // namespace

// Returns the figures to the values a new object starts with. LookUpCustomer calls this when no
// customer is found, so the credit check cannot go on using the figures of the customer before.
void OrderEntry::ClearCreditFigures() {
  creditCode_ = 'N';
  creditLimit_ = 0;
  creditInUse_ = 0;
  buckets_ = {};
}

void OrderEntry::ReadCreditFigures(std::string_view customerKey) {
  std::string key(customerKey);
  // Cleared before the read, so a customer without a balance record counts as owing nothing and
  // does not keep the last customer's balances.
  buckets_ = {};
  if (BtrieveCall(kSlotBalances, recman::kGetEqual, key, 0) == recman::kSuccess) {
    const std::string& balance = common_.FileBuffer[kSlotBalances];
    buckets_ = {frame::GetNumber(balance, records::CustomerBalance::kBalance1),
                frame::GetNumber(balance, records::CustomerBalance::kBalance2),
                frame::GetNumber(balance, records::CustomerBalance::kBalance3),
                frame::GetNumber(balance, records::CustomerBalance::kBalance4)};
  }
  // Stands outside the test so that the credit in use agrees with the buckets whether or not a
  // record was read.
  creditInUse_ = CreditInUse(buckets_);
}

// Finds the customer, then fills in what hangs on it: bill-to block, default codes, ship-to
// address, tax code and credit figures. With quiet set, the order's header text is left alone and
// nothing moves the cursor; only the members the line screen and the credit check use are
// refreshed.
void OrderEntry::LookUpCustomer(bool byName, bool quiet) {
  const bool browsing = Browsing();
  std::optional<std::string> record;
  if (quiet) {
    std::string key = FieldText(kFieldCustomer, 1);
    if (BtrieveCall(kSlotCustomers, recman::kGetEqual, key, 0) == recman::kSuccess) {
      record = common_.FileBuffer[kSlotCustomers];
    }
  } else {
    OrderLookUp spec;
    spec.file = kSlotCustomers;
    spec.keyNumber = byName ? 1 : 0;
    spec.descriptionPosition = 6;
    spec.descriptionLength = 10;
    spec.showDescription = false;
    spec.field = byName ? kFieldBillName : kFieldCustomer;
    if (byName) {
      spec.key = FieldText(kFieldBillName, 1).substr(0, 10);  // the typed name's first ten
      // A typed name need not be complete: the read takes the first customer whose name sorts at
      // or after it. While browsing, the operation stays 0, which lets the look-up use the
      // browse's own.
      if (!browsing) spec.operation = recman::kGetGreaterOrEqual;
    }
    const fieldentry::LookUpResult found = LookUpCode(spec);
    if (found.found)
      record = found.record;
    else if (!found.emptyKey)
      Signal();
  }
  if (!record) {
    ClearCreditFigures();
    ShowCreditLine();
    return;
  }
  customerTaxCode_ = frame::GetText(*record, Customer::kTaxCode);
  // A starting value only: the ship-to look-up further down puts the address's own tax code here
  // when it has one.
  lineTaxCode_ = customerTaxCode_;
  // Every ship-to look-up starts again from this customer's own codes.
  customerDefaults_ = CustomerDefaults(*record);
  if (!quiet) {
    std::string& header = E().EditBuffer[1];
    records::PutHeaderBufferText(header, OrderHeader::kBillTo,
                                 frame::GetText(*record, Customer::kBillTo));
    ColourPairNormal();
    for (int field = kFieldCustomer; field <= kFieldBillAttention; ++field) {
      ShowFieldValue(field, 1);
    }
    // The ship-to look-up below shows the codes' descriptions.
    records::PutHeaderBufferText(header, OrderHeader::kDefaultCodes, customerDefaults_);
    // The ship-to code the customer record names goes into the field first, because LookUpShipTo
    // takes its code from there and not from a parameter.
    SetFieldText(kFieldShipToCode, 1, frame::GetText(*record, Customer::kShipToKey));
    const int keep = field_;
    LookUpShipTo(false, false, false);
    // The ship-to look-up may move the cursor. While browsing customers it must stay where it was,
    // so that the next browse key works on the same field.
    if (browsing) field_ = keep;
  } else {
    LookUpShipTo(false, true, false);
  }
  creditCode_ = frame::GetText(*record, Customer::kCreditCheckCode)[0];
  creditLimit_ = frame::GetNumber(*record, Customer::kCreditLimit);
  ReadCreditFigures(frame::GetText(*record, Customer::kCustomerKey));
  ShowCreditLine();
  // This has the last word over the field LookUpShipTo chose: the order number (22) when an
  // address was found, else the ship-to code (12).
  if (!quiet && !browsing) field_ = shipToFound_ ? kFieldOrderNumber : kFieldShipToCode;
}

// Works in one of three ways: quiet settles only the line tax code, byName searches by the typed
// name, otherwise the code field decides. The last two then rebuild the ship-to address and the
// default codes from the record found, or from a blank one.
void OrderEntry::LookUpShipTo(bool byName, bool quiet, bool typedInCode) {
  const std::string customer = FieldText(kFieldCustomer, 1);
  const std::string code = lib::KeyBufferPrepare(FieldText(kFieldShipToCode, 1));
  const bool browsing = Browsing();
  std::optional<std::string> record;
  if (quiet) {
    std::string key = customer + code;
    if (!lib::IsAllZeros(code) &&
        BtrieveCall(kSlotShipTo, recman::kGetEqual, key, 0) == recman::kSuccess) {
      record = common_.FileBuffer[kSlotShipTo];
    }
    const std::string tax = record ? frame::GetText(*record, ShipTo::kTaxCode) : "    ";
    // A ship-to address without a tax code of its own, or no address at all, leaves the customer's
    // code in force. The return that follows leaves shipToFound_ and the header untouched.
    lineTaxCode_ = text::IsBlank(tax) ? customerTaxCode_ : tax;
    return;
  }

  bool emptyKey = false;
  if (byName) {
    OrderLookUp spec;
    spec.file = kSlotShipTo;
    spec.keyNumber = 1;
    spec.showDescription = false;
    spec.field = kFieldShipName;
    spec.key = FieldText(kFieldShipName, 1).substr(0, 10);  // the typed name's first ten
    if (!browsing) spec.operation = recman::kGetGreaterOrEqual;
    spec.writeBack = false;
    spec.signalNotFound = false;
    // The name key runs across all customers, so the next name may belong to somebody else.
    // Records begin with the five-character customer key, and one with a different key counts as
    // not found.
    spec.accept = [&](const std::string& r) { return r.compare(0, 5, customer) == 0; };
    const fieldentry::LookUpResult found = LookUpCode(spec);
    // A name that is no ship-to address of the customer stays as typed.
    if (!found.found) {
      if (!found.emptyKey && !browsing) Signal();
      return;
    }
    record = found.record;
  } else if (!browsing && (lib::IsAllZeros(code) || code == "000")) {
    // An empty code or "000" stands for no stored address. Nothing is read, and the steps below
    // blank the address and go back to the customer's codes.
    emptyKey = true;
  } else {
    OrderLookUp spec;
    spec.file = kSlotShipTo;
    spec.keyNumber = 0;
    spec.showDescription = false;
    spec.field = kFieldShipToCode;
    spec.key = customer + code;
    // The key found is customer plus code, and only the part after the five customer characters
    // goes back to the field. For customer "00120" and code "001" the key is "00120001" and the
    // field receives "001".
    spec.keyToField = 5;
    spec.signalNotFound = false;
    spec.accept = [&](const std::string& r) { return r.compare(0, 5, customer) == 0; };
    if (browsing) {
      // Browsing stays within the customer's ship-to addresses.
      spec.customerPrefix = customer;
      if (lib::IsAllZeros(code)) {
        spec.key = browseBackward_ ? customer : customer + "zzz";
        spec.operation = browseBackward_ ? recman::kGetGreaterOrEqual : recman::kGetLessOrEqual;
      }
    }
    const fieldentry::LookUpResult found = LookUpCode(spec);
    if (found.found) record = found.record;
  }
  shipToFound_ = record.has_value();
  // Without a record the same steps run on a blank one: the address is cleared, no code is
  // overridden and the tax code falls back to the customer's. The code in the field is put into
  // the blank record so that it survives.
  std::string shipTo = record ? *record : records::ShipTo::kLayout.BlankRecord();
  if (!record) frame::PutText(shipTo, ShipTo::kShipToKey, FieldText(kFieldShipToCode, 1));

  std::string& header = E().EditBuffer[1];
  SetFieldText(kFieldShipToCode, 1, frame::GetText(shipTo, ShipTo::kShipToKey));
  records::PutHeaderBufferText(header, OrderHeader::kShipAddress,
                               frame::GetText(shipTo, ShipTo::kShipAddress));
  ColourPairNormal();
  for (int field = kFieldShipToCode; field <= kFieldShipAttention; ++field) {
    ShowFieldValue(field, 1);
  }
  // The customer's codes go in again before the overrides. Otherwise, after a ship-to with its own
  // terms, a second one with blank terms would keep those of the first.
  records::PutHeaderBufferText(header, OrderHeader::kDefaultCodes, customerDefaults_);
  auto override = [&](const frame::FieldSpec& from, const frame::FieldSpec& to) {
    const std::string value = frame::GetText(shipTo, from);
    // Only a code the address really has replaces the customer's; a blank one means the customer's
    // stands.
    if (!text::IsBlank(value)) records::PutHeaderBufferText(header, to, value);
  };
  override(ShipTo::kLocation, OrderHeader::kLocation);
  override(ShipTo::kTerritory, OrderHeader::kTerritory);
  override(ShipTo::kSalesperson, OrderHeader::kSalesperson);
  override(ShipTo::kTermsCode, OrderHeader::kTermsCode);
  override(ShipTo::kFobCode, OrderHeader::kFobCode);
  override(ShipTo::kShipViaCode, OrderHeader::kShipViaCode);
  override(ShipTo::kCommentsKey, OrderHeader::kCommentsKey);
  override(ShipTo::kCustomerClass, OrderHeader::kCustomerClass);
  const std::string tax = frame::GetText(shipTo, ShipTo::kTaxCode);
  lineTaxCode_ = text::IsBlank(tax) ? customerTaxCode_ : tax;
  // Must follow the overrides, since it looks up the codes as they now stand in the header.
  ValidateCodeFields();
  if (browsing) return;
  if (shipToFound_) {
    field_ = kFieldOrderNumber;
  } else if (!typedInCode && lastKey_ == frame::kEnter && checkedField_ == kFieldShipToCode) {
    // The cursor goes on to the name, where an address can be typed by hand, only when Enter was
    // pressed in the ship-to code field itself and the caller did not set typedInCode. In other
    // cases it stays on the code.
    field_ = kFieldShipName;
  } else {
    field_ = kFieldShipToCode;
  }
  (void)emptyKey;
}

void OrderEntry::CopyBillToAddress() {
  // Only Enter on a blank ship-to name asks for the copy; a name already there is never
  // overwritten.
  if (lastKey_ != frame::kEnter || !text::IsBlank(FieldText(kFieldShipName, 1))) return;
  std::string& header = E().EditBuffer[1];
  records::PutHeaderBufferText(header, OrderHeader::kShipAddress,
                               records::GetHeaderBufferText(header, OrderHeader::kBillAddress));
  ColourPairNormal();
  for (int field = kFieldShipName; field <= kFieldShipAttention; ++field) {
    ShowFieldValue(field, 1);
  }
  field_ = kFieldOrderNumber;
}

void OrderEntry::ShowCreditLine() {
  // The line screen uses row 23 for the item's quantities, so the credit line may be drawn on the
  // header screen only.
  if (screenNo_ != 1) return;
  ColourPairNormal();
  // With figures as wide as their 13-character pictures the pieces come to 20 + 13 + 26 + 13 + 7 =
  // 79 characters, which covers whatever stood on the row before.
  PrintAt(23, 1,
          "       CREDIT LIMIT:" + lib::FormatNumber(creditLimit_, "##,###,###.##") +
              "            CREDIT IN USE:" + lib::FormatNumber(creditInUse_, "##,###,###.##") +
              "       ");
}

bool OrderEntry::RunCreditCheck() {
  CreditCheckInput input;
  input.checkFlag = creditCheckFlag_;
  input.code = creditCode_;
  input.creditLimit = creditLimit_;
  input.creditInUse = creditInUse_;
  input.buckets = buckets_;
  input.ageLimits = {common_.AgeLimit[1], common_.AgeLimit[2], common_.AgeLimit[3]};
  // The check uses the running total, so the order's lines must have been added up before this
  // method is called.
  input.orderTotal = orderTotal_;
  const CreditCheckQuestions questions = CreditCheck(input);
  bool abort = false;
  for (const std::optional<CreditQuestion>& question : {questions.aging, questions.limit}) {
    // The aging question comes before the limit question, and an abort at the first skips the
    // second.
    if (!question || abort) continue;
    ColourPairNormal();
    // Blanked for each question, so that a shorter second question leaves no end of the first one
    // behind it.
    PrintAt(23, 1, std::string(79, ' '));
    ColourPairAccent1();
    PrintAt(23, 21, question->firstText);
    ColourPairAccent2();
    // The parts follow each other without a gap: after a first text of 10 characters the variable
    // text starts at column 21 + 10 = 31.
    PrintAt(23, 21 + static_cast<int>(question->firstText.size()), question->variableText);
    ColourPairAccent1();
    PrintAt(23, 21 + static_cast<int>(question->firstText.size() + question->variableText.size()),
            std::string(kAbortPrompt));
    for (;;) {
      const rt::MessageWindowAnswer answer = AskMessageWindow("", 1, "Y", 23, 58);
      const CreditAnswer reading = ReadCreditAnswer(answer.answer);
      if (reading == CreditAnswer::kRefused) {
        // An answer that is neither yes nor no to the prompt is asked for again; the loop ends
        // only with a valid one.
        Signal();
        continue;
      }
      abort = reading == CreditAnswer::kAbort;
      break;
    }
  }
  ShowFreightTaxLine();
  return abort;
}

}  // namespace so::entry
