/*
 * Prints address labels for the orders of a sequence. Main takes the parameters, opens the lookup
 * files it needs and reads the first order before anything is printed; on a printer it then offers
 * alignment labels. For each order that passes the filters it fills label_, which LabelLines turns
 * into text and PrintLabel writes, followed by the spacing. label_ holds the placeholder patterns
 * until the first order overwrites them, so the alignment offer has to come before the loop.
 * Whether the country file exists changes the layout throughout.
 */
#include "reports/sotags.h"

#include "frame/codec.h"
#include "frame/data_path.h"
#include "lib/address.h"
#include "lib/names.h"
#include "platform/recman/recman.h"
#include "records/inventory.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "reportout/output_selection.h"
#include "reports/parameter_screen.h"
#include "reports/picture.h"

namespace so::reports {
namespace {

using records::OrderHeader;

constexpr int kIndexSlot = 14;
constexpr int kHeadersSlot = 16;    // SOHDR, the data file
constexpr int kLocationsSlot = 19;  // IVLOCD
// The country names. (Slot 18, where the labels once kept them, holds the order serial file
// the menu leaves open.)
constexpr int kCountriesSlot = 20;

// Columns count from 1, so 31 characters stand before the text placed here.
constexpr int kDateColumn = 32;
constexpr char kIndent[] = "        ";

// The comparison is exact: "Usa" or "US" counts as a foreign code, is looked up in the country
// file and gets no hyphen in its ZIP code.
bool UnitedStates(std::string_view country) {
  return IsBlank(country) || country == "USA" || country == "usa";
}

// A blank attention field gives an empty line, not a bare "ATTN: ", so the slot still counts as
// blank.
std::string AttentionLine(std::string_view attention) {
  return IsBlank(attention) ? std::string() : "ATTN: " + std::string(attention);
}

}  // namespace

LabelValues AlignmentLabel(bool countryFile) {
  LabelValues label;
  label.orderNumber = "<ORD>";
  label.customerPO = "< CUSTOMER PO >";
  // Six digits fit the MMDDYY form and print as "99/99/99".
  label.orderDate = label.cancelDate = label.requestDate = "999999";
  label.location = "< LOCATION DESCRIPTION  >";
  label.name = "<   CUSTOMER  NAME           >";
  label.address1 = "<   CUSTOMER  ADDRESS 1      >";
  label.address2 = "<   CUSTOMER  ADDRESS 2      >";
  label.address3 = "<   CUSTOMER  ADDRESS 3      >";
  label.cityLine =
      countryFile ? "<   CITY, ST ZIP-CODE        >" : "<   CITY, ST ZIP-CODE ,CNTRY >";
  if (countryFile) label.countryLine = "<   COUNTRY NAME             >";
  label.attention = "ATTN: <   ATTENTION TO:            >";
  return label;
}

void TakeShipTo(std::string_view header, bool countryFile, std::string_view countryName,
                LabelValues& label) {
  auto field = [&](const frame::FieldSpec& spec) { return frame::GetText(header, spec); };
  const std::string country = field(OrderHeader::kShipCountry);
  // Only a U.S. code is hyphenated, such as 03253-1234; a foreign one such as K1N5W8 keeps its
  // form and loses just its trailing blanks.
  const std::string zip = UnitedStates(country) ? lib::HyphenatedZip(field(OrderHeader::kShipZip))
                                                : TrimRight(field(OrderHeader::kShipZip));
  label.name = lib::TurnedName(field(OrderHeader::kShipName));
  label.address1 = field(OrderHeader::kShipAddress1);
  label.address2 = field(OrderHeader::kShipAddress2);
  label.address3 = field(OrderHeader::kShipAddress3);
  if (countryFile) {
    label.cityLine = lib::CityLineOf(field(OrderHeader::kShipCity), field(OrderHeader::kShipState),
                                     zip, std::nullopt);
    // A code without a name in the file is printed itself, and so is "USA"; a blank country leaves
    // the line blank.
    label.countryLine =
        UnitedStates(country) || countryName.empty() ? country : std::string(countryName);
  } else {
    label.cityLine = lib::CityLineOf(field(OrderHeader::kShipCity), field(OrderHeader::kShipState),
                                     zip, country);
    label.countryLine.clear();
  }
  label.attention = AttentionLine(field(OrderHeader::kShipAttention));
  // Must come last, because it moves the city, country and attention lines set above.
  CompactAddress(countryFile, label);
}

void CompactAddress(bool countryFile, LabelValues& label) {
  const std::string blank(30, ' ');
  // Afterwards address 3 is blank and address 2 is not, so the one-blank branch below closes the
  // remaining gap: blank, "A3", "CITY" becomes "A3", "CITY", blank.
  if (IsBlank(label.address2) && !IsBlank(label.address3)) {
    label.address2 = label.address3;
    label.address3 = blank;
  }
  if (IsBlank(label.address2)) {
    // Both blank: the city line (and the country) take their places, the attention line
    // comes up to the city line's.
    label.address2 = label.cityLine;
    if (countryFile) {
      label.address3 = label.countryLine;
      label.countryLine.clear();
    }
    label.cityLine = label.attention;
    label.attention.clear();
  } else if (IsBlank(label.address3)) {
    // One slot is free, so the lines move up by one, each copied before its own slot is
    // overwritten. The attention line keeps its place.
    label.address3 = label.cityLine;
    if (countryFile) {
      label.cityLine = label.countryLine;
      label.countryLine = blank;
    } else {
      label.cityLine = blank;
    }
  }
}

// The number of lines depends on the flags and the country file, never on the order's data: blank
// slots are written as lines too. With all flags and the country file it is 11, so successive
// labels keep the same height.
std::vector<std::string> LabelLines(const LabelValues& label, const LabelFlags& flags,
                                    bool countryFile) {
  std::vector<std::string> lines;
  // 13 is the width of "ORDER : " and a five-digit number. With the 18 blanks added below, "P.O.:
  // " starts in column 32 with or without the order number.
  std::string line = flags.orderNumber ? "ORDER : " + label.orderNumber : std::string(13, ' ');
  const std::string po = TrimRight(label.customerPO);
  if (flags.customerPO && !po.empty()) line += std::string(18, ' ') + "P.O.: " + po;
  lines.push_back(line);
  // The flags alone decide whether the row exists; a blank date leaves its part of it empty.
  if (flags.orderDate || flags.cancelDate) {
    line.clear();
    if (flags.orderDate && !IsBlank(label.orderDate))
      line = "DATE  : " + SlashedDate(label.orderDate);
    if (flags.cancelDate && !IsBlank(label.cancelDate)) {
      line = PlacedAt(line, kDateColumn, "CANCEL : " + SlashedDate(label.cancelDate));
    }
    lines.push_back(line);
  }
  if (flags.requestDate || flags.location) {
    line.clear();
    if (flags.location && !label.location.empty()) line = "SOURCE: " + label.location;
    if (flags.requestDate && !IsBlank(label.requestDate)) {
      line = PlacedAt(line, kDateColumn, "REQUEST: " + SlashedDate(label.requestDate));
    }
    lines.push_back(line);
  }
  lines.emplace_back();
  for (const std::string* slot :
       {&label.name, &label.address1, &label.address2, &label.address3, &label.cityLine}) {
    lines.push_back(kIndent + *slot);
  }
  if (countryFile) lines.push_back(kIndent + label.countryLine);
  lines.push_back(kIndent + label.attention);
  return lines;
}

ShippingLabels::ShippingLabels(rt::Station& station)
    : ReportProgram(station, station.Block<ReportCommon>().ReportTitle) {}

void ShippingLabels::Main() {
  TakeReportOutput();
  page_.Labels = true;
  const int sequence = static_cast<int>(R().SortSequence);
  // A date sequence splits each of the two bounds into three fields, six in place of two, so every
  // later parameter lies 4 further on: the spacing moves from 6 to 10.
  shift_ = sequence >= 3 && sequence <= 5 ? 4 : 0;
  const auto& v = R().ParamValue;
  spacing_ = static_cast<int>(R().ParamNumber[6 + shift_]);
  labelsPerOrder_ = static_cast<int>(R().ParamNumber[7 + shift_]);
  orderType_ = v[8 + shift_].substr(0, 1);  // the letter of the order type asked for
  flags_.orderDate = IsYes(v[9 + shift_]);
  flags_.cancelDate = IsYes(v[10 + shift_]);
  flags_.requestDate = IsYes(v[11 + shift_]);
  flags_.customerPO = IsYes(v[12 + shift_]);
  // Without the inventory interface the flag is off, so the location file is neither opened nor
  // read.
  flags_.location = IsYes(v[13 + shift_]) && common_.IVInterface == "Y";
  flags_.orderNumber = IsYes(v[14 + shift_]);

  if (ReadsIndex()) OpenReportIndex(kIndexSlot);
  if (flags_.location) OpenOwnFile(kLocationsSlot, std::string(records::kIvLocdFile.name));
  const std::string countries(records::kArcntryFile.name);
  countryFile_ = st_.FilePresent(
      frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), countries) + "\\" +
      countries);
  if (countryFile_) OpenOwnFile(kCountriesSlot, countries);
  // The patterns depend on countryFile_, so they can be set only now.
  label_ = AlignmentLabel(countryFile_);

  int status = FirstRecord(kHeadersSlot);
  if (status != recman::kSuccess) {
    ShowMessageWindow("NO RECORDS");
    ShowMessageLine("<Enter>=Return to Menu");
    WaitForOneOf({frame::kEnter});
    return;
  }
  if (page_.OutputDest == reportout::kPrinter && !OfferAlignment()) return;

  // Set once an order lies within the ranges, before its order type is looked at.
  bool passed = false;
  bool aborted = false;
  int range = kInRange;
  // The first order has already been read above. Testing for an abort and reading on at the head
  // of the loop lets every "continue" below pass through both.
  for (bool first = true; !aborted; first = false) {
    if (!first) {
      if (page_.CheckAbortPrint()) {
        const bool feed = page_.OutputDest != reportout::kScreen;
        if (feed) page_.FeedToPageEnd();
        LeaveForReportMenu();
        ViewOutputWhenPrinted(feed);
        return;
      }
      // The orders come in sequence, so one beyond the level 1 range ends the run; one that is
      // merely out of range is skipped.
      if (range == kBeyondRange) break;
      status = NextRecord(kHeadersSlot);
      if (status != recman::kSuccess) break;
    }
    const std::string header = common_.FileBuffer[kHeadersSlot];
    range = TestLevelOneRange(header);
    if (range != kInRange) continue;
    // Date sequences have a second range. An order outside it is only skipped, since a later date
    // may hold one that fits.
    if (shift_ != 0 && TestRange(R(), 2, RangeField(R(), 2, header)) != kInRange) continue;
    passed = true;
    const char orderStatus = header[OrderHeader::kOrderStatus.position - 1];
    // Any letter other than B, N and Q, such as A, lets every order through. The comparisons come
    // first, so an empty order type is never indexed.
    if ((orderType_ == "B" || orderType_ == "N" || orderType_ == "Q") &&
        orderType_[0] != orderStatus) {
      continue;
    }

    label_.orderNumber = frame::GetText(header, OrderHeader::kOrderNumber);
    label_.customerPO = TrimRight(frame::GetText(header, OrderHeader::kCustomerPO));
    label_.orderDate = frame::GetText(header, OrderHeader::kOrderDate);
    label_.cancelDate = frame::GetText(header, OrderHeader::kCancelDate);
    label_.requestDate = frame::GetText(header, OrderHeader::kRequestDate);
    TakeShipTo(header, countryFile_, CountryName(frame::GetText(header, OrderHeader::kShipCountry)),
               label_);
    if (flags_.location) {
      label_.location = LocationDescription(frame::GetText(header, OrderHeader::kLocation));
    }

    // A parameter of 0 takes the count stored in the order, and an order whose own count is 0 gets
    // no label.
    const int labels = labelsPerOrder_ != 0
                           ? labelsPerOrder_
                           : static_cast<int>(frame::GetNumber(header, OrderHeader::kLabelCount));
    for (int n = 1; n <= labels; ++n) {
      PrintLabel();
      aborted = page_.CheckAbortPrint();
      Spacing();
      if (aborted) {
        // As after an abort between orders: the report menu comes back (output that is not
        // the printer goes to the viewer instead, as far as it was printed).
        LeaveForReportMenu();
        // Leaves only the loop over the labels; the aborted flag then ends the outer loop, and the
        // closing steps below still run.
        break;
      }
    }
  }

  // Reached with orders in the file but none within both ranges; an unsuccessful first read has
  // returned earlier.
  if (!passed) page_.PrintLine("NO RECORDS");
  Spacing();
  page_.SendClosingPrinterCodes(true);
  ViewOutputWhenPrinted(true);
}

// Asks again until N or Esc, so Y can be repeated until the labels are lined up. Any other reply,
// an empty one included, repeats the question.
bool ShippingLabels::OfferAlignment() {
  for (;;) {
    st_.ClearMessageWindow();
    ShowMessageLine("<ESC> = Return to Menu");
    const rt::MessageWindowAnswer answer = AskMessageWindow("Print alignment label ? (Y/N) ", 1);
    if (answer.key == frame::kEsc) {
      // The printer was set up for the labels: it is set back.
      Trap([&] { page_.SendClosingPrinterCodes(false); });
      // Main returns on false, before any order is printed.
      return false;
    }
    const char reply = answer.answer.empty() ? ' ' : answer.answer[0];
    if (reply == 'Y' || reply == 'y') {
      // label_ still holds the patterns here.
      PrintLabel();
      Spacing();
      // On a spooled printer it prints now, not with the whole run.
      TrapPrintJob([&] { page_.SendAlignmentJob(); });
    } else if (reply == 'N' || reply == 'n') {
      st_.ClearMessageWindow();
      PrintAt(13, 1, std::string(80, ' '));
      page_.ShowAbortHint();
      return true;
    }
  }
}

// The lines go straight to the report channel and are not counted by page_, so feeding to the page
// end after labels puts out a full 66 lines.
void ShippingLabels::PrintLabel() {
  for (const std::string& line : LabelLines(label_, flags_, countryFile_)) {
    reportout::WriteReportLine(st_, line);
  }
}

void ShippingLabels::Spacing() {
  for (int n = 0; n < spacing_; ++n) reportout::WriteReportLine(st_);
}

std::string ShippingLabels::LocationDescription(std::string_view location) {
  std::string key(location);
  // A location that is not found gives an empty text, and LabelLines then leaves out "SOURCE: "
  // altogether. At most 8 + 20 = 28 characters are used, which keeps clear of the request date in
  // column 32.
  if (BtrieveCall(kLocationsSlot, recman::kGetEqual, key, 0) != recman::kSuccess) return {};
  // The labels show the first 20 characters of the description.
  return frame::GetText(common_.FileBuffer[kLocationsSlot],
                        records::LocationRecord::kDescription.position, 20);
}

std::string ShippingLabels::CountryName(std::string_view code) {
  // Without the country file its slot is not open, so the call below must not be made. An empty
  // result makes TakeShipTo print the code.
  if (!countryFile_ || UnitedStates(code)) return {};
  std::string key(code);
  if (BtrieveCall(kCountriesSlot, recman::kGetEqual, key, 0) != recman::kSuccess) return {};
  return frame::GetText(common_.FileBuffer[kCountriesSlot], records::Country::kName);
}

}  // namespace so::reports
