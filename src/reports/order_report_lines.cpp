/*
 * Turns the fixed-position fields of an order header, with descriptions and totals supplied by the
 * caller, into the text lines of a printed order. The address blocks are gathered as candidate
 * lines and closed up over the blank ones, while the order block is laid out by picture strings
 * whose fields are filled strictly from left to right. The functions keep no state between calls
 * and print nothing; they only return strings, so the caller decides the order on the page.
 */
#include "reports/order_report_lines.h"

#include <algorithm>
#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/address.h"
#include "lib/names.h"
#include "lib/numfmt.h"
#include "records/ledger.h"
#include "records/order_records.h"
#include "reports/parameter_screen.h"
#include "reports/picture.h"

namespace so::reports {
namespace {

using records::OrderHeader;

constexpr int kBlockWidth = 35;
constexpr int kReportWidth = 132;

std::string Field(std::string_view header, const frame::FieldSpec& field) {
  return frame::GetText(header, field);
}

// The block's lines with the blank ones left out, the first six kept, each 35 wide.
AddressBlock Compacted(const std::vector<std::string>& lines) {
  AddressBlock block;
  std::size_t n = 0;
  for (const std::string& line : lines) {
    // Later lines move up over a blank one. Block offers seven candidates for six places, so when
    // all seven have text the last one, the attention line, is left out.
    if (IsBlank(line) || n == block.size()) continue;
    block[n] = line.substr(0, kBlockWidth);
    // Cutting and padding together make each line exactly 35 characters, and the loop below gives
    // unused places the same width.
    block[n].resize(kBlockWidth, ' ');
    ++n;
  }
  for (; n < block.size(); ++n) block[n] = std::string(kBlockWidth, ' ');
  return block;
}

// Holds references, so the field descriptions must outlive it. Both users fill it by position; a
// change in the order of the members has to be made in their lists too.
struct AddressFields {
  const frame::FieldSpec& key;
  const frame::FieldSpec& name;
  const frame::FieldSpec& address1;
  const frame::FieldSpec& address2;
  const frame::FieldSpec& address3;
  const frame::FieldSpec& city;
  const frame::FieldSpec& state;
  const frame::FieldSpec& zip;
  const frame::FieldSpec& country;
  const frame::FieldSpec& attention;
};

AddressBlock Block(std::string_view header, const AddressFields& f, bool hyphenZip) {
  const std::string country = Field(header, f.country);
  const std::string zip =
      hyphenZip ? lib::HyphenatedZip(Field(header, f.zip)) : TrimRight(Field(header, f.zip));
  return Compacted({Field(header, f.key), lib::TurnedName(Field(header, f.name)),
                    Field(header, f.address1), Field(header, f.address2), Field(header, f.address3),
                    lib::CityLineOf(Field(header, f.city), Field(header, f.state), zip, country),
                    Field(header, f.attention)});
}

// The leading dash joins the text to the two-character status that OrderBlock prints directly
// before it. The longest text, "-INVOICE PRNTD", just fills its 14-column picture field; a longer
// one would not fit.
std::string PrintStatusText(char printStatus) {
  switch (printStatus) {
    case records::kPrintWorkOrderPrinted:
      return "-ORDER PRNTD";
    case records::kPrintInvoicePrinted:
      return "-INVOICE PRNTD";
    case records::kPrintWorkOrderNotPrinted:
      return "-NOT PRINTED";
    default:
      return "";
  }
}

// Field positions count from 1, hence the - 1. A header too short to reach the field gives a
// blank, which keeps the index inside the view.
char Letter(std::string_view header, const frame::FieldSpec& field) {
  return header.size() >= static_cast<std::size_t>(field.position) ? header[field.position - 1]
                                                                   : ' ';
}

}  // namespace

std::string ReportItemKey(std::string_view itemKey) {
  const bool digits = std::all_of(itemKey.begin(), itemKey.end(),
                                  [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
  const double value = frame::NumberTextValue(itemKey);
  // A key with a letter in it, or one worth 0 such as "000", is returned unchanged. The upper
  // limit keeps the number within the 15 places of the picture used below.
  if (!digits || !(value > 0.005 && value < 999999999999999.0)) return std::string(itemKey);
  std::string number = lib::FormatNumber(value, "###############");
  number.erase(0, number.find_first_not_of(' '));
  // The min keeps the unsigned subtraction from wrapping round if the number were ever longer than
  // 18 characters.
  return std::string(18 - std::min<std::size_t>(18, number.size()), ' ') + number;
}

AddressBlock SoldToBlock(std::string_view header) {
  static const AddressFields fields{OrderHeader::kCustomerKey,  OrderHeader::kBillName,
                                    OrderHeader::kBillAddress1, OrderHeader::kBillAddress2,
                                    OrderHeader::kBillAddress3, OrderHeader::kBillCity,
                                    OrderHeader::kBillState,    OrderHeader::kBillZip,
                                    OrderHeader::kBillCountry,  OrderHeader::kBillAttention};
  return Block(header, fields, true);
}

AddressBlock ShipToBlock(std::string_view header) {
  static const AddressFields fields{OrderHeader::kShipToKey,    OrderHeader::kShipName,
                                    OrderHeader::kShipAddress1, OrderHeader::kShipAddress2,
                                    OrderHeader::kShipAddress3, OrderHeader::kShipCity,
                                    OrderHeader::kShipState,    OrderHeader::kShipZip,
                                    OrderHeader::kShipCountry,  OrderHeader::kShipAttention};
  // A Canadian postal code keeps its own form.
  return Block(header, fields, Field(header, OrderHeader::kShipCountry) != "CAN");
}

std::string StatusBanner(char orderStatus) {
  std::string banner;
  switch (orderStatus) {
    case records::kStatusBackOrder:
      banner = "- B A C K O R D E R -";
      break;
    case records::kStatusCancelled:
      banner = "- C A N C E L -";
      break;
    case records::kStatusNew:
      banner = "- N E W   O R D E R -";
      break;
    case records::kStatusQuote:
      banner = "- Q U O T E -";
      break;
    case records::kStatusShipped:
      banner = "- S H I P P E D -";
      break;
    default:
      // Returns before the centring, so no blanks are added; OrderBlock still pushes the empty
      // string and keeps its count of seven lines.
      return "";
  }
  return std::string(static_cast<std::size_t>(frame::CentreColumn(kReportWidth, banner)), ' ') +
         banner;
}

std::vector<std::string> OrderBlock(std::string_view header, const OrderDescriptions& codes,
                                    const OrderMoney& money) {
  auto text = [&](const frame::FieldSpec& field) -> PictureValue { return Field(header, field); };
  auto date = [&](const frame::FieldSpec& field) -> PictureValue {
    return PictureDate{Field(header, field)};
  };
  const double freight = frame::GetNumber(header, OrderHeader::kFreight);
  std::vector<std::string> lines;
  lines.push_back(StatusBanner(Letter(header, OrderHeader::kOrderStatus)));
  lines.emplace_back();
  // In this line and the three after it the six values must stand in the order of the picture's
  // fields. The labels are padded so that the amounts end in the same column, 131.
  lines.push_back(
      FormatPicture("ORDER NO: \\   \\  ORDERED  : \\\\/\\\\/\\\\ BUYER : \\             \\ LOC  : "
                    "\\             \\ TERMS   : \\             \\ FREIGHT  :########.##",
                    {text(OrderHeader::kOrderNumber), date(OrderHeader::kOrderDate),
                     text(OrderHeader::kBuyer), codes.location, codes.terms, freight}));
  lines.push_back(
      FormatPicture("INVOICE : \\   \\  REQUESTED: \\\\/\\\\/\\\\ P.O.  : \\             \\ TERR : "
                    "\\             \\ FOB     : \\             \\ TAX      :########.##",
                    {text(OrderHeader::kInvoiceNumber), date(OrderHeader::kRequestDate),
                     text(OrderHeader::kCustomerPO), codes.territory, codes.fob, money.tax}));
  lines.push_back(FormatPicture(
      "B/O NO. : \\  \\   CANCELLED: \\\\/\\\\/\\\\ CHK NO: \\   \\           SALES: "
      "\\             \\ SHIP VIA: \\             \\ DISCOUNT :########.##",
      {text(OrderHeader::kBackOrderNumber), date(OrderHeader::kCancelDate),
       text(OrderHeader::kCheckNumber), codes.salesperson, codes.shipVia, money.discount}));
  // The order total is the line total plus freight. The line total already holds the taxes, so
  // money.tax is not added again: lines of 107.00 with 7.00 tax in them and 5.00 freight give
  // 112.00.
  lines.push_back(
      FormatPicture("SELECTED: !      INVOICE  : \\\\/\\\\/\\\\ CHK AMT:#########.##    CLASS: "
                    "\\             \\ COMMENT : \\  \\            ORD TOTAL:########.##",
                    {text(OrderHeader::kSelectFlag), date(OrderHeader::kInvoiceDate),
                     frame::GetNumber(header, OrderHeader::kCheckAmount), codes.customerClass,
                     text(OrderHeader::kCommentsKey), money.lineTotal + freight}));
  // The picture fills 58 columns and 62 blanks follow, so the 11 signs stand in columns 121 to
  // 131, right under the order total of the line above.
  lines.push_back(
      FormatPicture(
          "STAT: \\\\\\            \\ AGE: \\\\/\\\\/\\\\ COM OVRD:########.## ",
          {frame::GetText(header, OrderHeader::kStatusPair),
           PrintStatusText(Letter(header, OrderHeader::kPrintStatus)), date(OrderHeader::kDueDate),
           frame::GetNumber(header, OrderHeader::kCommissionOverride)}) +
      std::string(62, ' ') + "===========");
  return lines;
}

std::string LineColumnHeading() {
  const std::string heading =
      "ITEM-KEY            DESCRIPTION                              ORDERED REMAINING UNIT PRICE  "
      "  EXTENDED TAX  ACCOUNT            ";
  return CentredOn(133, heading);
}

std::string LineColumnRule() {
  return CentredOn(133, std::string(kReportWidth, '-'));
}

std::string AccountText(std::string_view account, bool ledgerInterface,
                        const std::optional<std::string>& chartDescription) {
  using records::ChartAccount;
  std::string dashed(account.substr(0, ChartAccount::kPartLength));
  dashed += "-";
  // The min matters for an account shorter than one half: substr throws when it starts past the
  // end, whereas starting at the end gives an empty second half, as in "12-".
  dashed += account.substr(std::min<std::size_t>(ChartAccount::kPartLength, account.size()),
                           ChartAccount::kPartLength);
  std::string text = dashed;
  if (ledgerInterface) text = chartDescription ? *chartDescription : dashed + " NOT FOUND";
  // Pads a short text and cuts a chart description longer than 20. A dashed account of 9
  // characters with " NOT FOUND" takes 19 and still fits.
  text.resize(20, ' ');
  return text;
}

}  // namespace so::reports
