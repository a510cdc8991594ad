// The money of the order on screen: a line's amounts added to or taken out of the totals, its
// tax through the shared sales-tax calculation, the totals box and the bottom line, freight,
// and the discount line that takes a percentage off the lines above it.
#include <cmath>
#include <vector>

#include "entry/soentry.h"
#include "entry/sostart.h"
#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/line_amounts.h"
#include "lib/numfmt.h"
#include "lib/pricing.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"

namespace so::entry {
namespace {

constexpr double kCents = 100;

using records::EntryWorkLine;

// A field of a line row (a work line); empty when the row does not hold it.
std::string_view Column(std::string_view row, const frame::FieldSpec& field) {
  if (static_cast<int>(row.size()) < field.End()) return {};
  return row.substr(static_cast<std::size_t>(field.position - 1),
                    static_cast<std::size_t>(field.length));
}

std::string ItemKeyOf(std::string_view row) {
  return std::string(Column(row, EntryWorkLine::kItemKey));
}
std::string_view TaxCodeOf(std::string_view row) {
  return Column(row, EntryWorkLine::kTaxCode);
}

// The discount line's text: the first 20 characters of its description.
constexpr frame::FieldSpec kDiscountText{"DiscountText", EntryWorkLine::kDescription.position, 20,
                                         frame::FieldForm::kText};

}  // namespace

double OrderEntry::ComputeExtension(std::string_view row, int lineSign) {
  lib::LineAmountTexts texts{
      Column(row, EntryWorkLine::kItemKey), Column(row, EntryWorkLine::kDescription),
      Column(row, EntryWorkLine::kUnitPrice), Column(row, EntryWorkLine::kQtyRemaining)};
  return lib::ComputeExtension(texts, lineSign);
}

void OrderEntry::ShowLineTaxCode(std::string_view row, bool quiet) {
  // The line's tax itself is in the whole order's totals; here its code is named.
  const std::optional<std::string> record = ReadTaxCode(TaxCodeOf(row));
  if (!record || static_cast<int>(record->size()) < records::SalesTax::kLength) {
    taxMessage_ = std::string(kTaxNotFound);
  } else {
    taxMessage_ = frame::GetText(*record, records::SalesTax::kDescription);
  }
  if (quiet) return;
  ColourPairNormal();
  PrintAt(22, 1, taxMessage_);
}

// A line's tax is computed again at every change of it: the records of a code are read once
// for the order on screen.
std::optional<std::string> OrderEntry::ReadTaxCode(std::string_view taxCode) {
  auto found = taxCodes_.find(taxCode);
  if (found == taxCodes_.end()) {
    std::string key(taxCode);
    std::optional<std::string> record;
    if (BtrieveCall(kSlotArTax, recman::kGetEqual, key, 0) == recman::kSuccess) {
      record = common_.FileBuffer[kSlotArTax];
    }
    found = taxCodes_.emplace(std::string(taxCode), record).first;
  }
  return found->second;
}

std::optional<std::string> OrderEntry::ReadBracketTable(std::string_view tableCode) {
  auto found = bracketTables_.find(tableCode);
  if (found == bracketTables_.end()) {
    std::string key(tableCode);
    std::optional<std::string> record;
    if (BtrieveCall(kSlotArDefaults, recman::kGetEqual, key, 3) == recman::kSuccess) {
      record = common_.FileBuffer[kSlotArDefaults];
    }
    found = bracketTables_.emplace(std::string(tableCode), record).first;
  }
  return found->second;
}

void OrderEntry::RecalculateLine(int line, int lineSign, bool taxOnly, bool quiet) {
  const std::string row = RowText(line);
  const int record = (E().CurrentPage[2] - 1) * kRowsPerPage + line;
  if (lib::IsDiscountLine(ItemKeyOf(row))) {
    // The discount line changes the tax of every line above it: the totals are those of the
    // whole order with it, or - when it goes - without it, the lines above it taxed in full.
    if (lineSign > 0) {
      RebuildOrderTotals();
      extension_ = ComputeExtension(row, 1);
    } else {
      discountRow_ = 0;
      discountPage_ = 0;
      secondAmount_ = 0;
      // An order stored with a second discount line keeps the other one, and its fraction.
      for (int other = 1; other <= WorkRecords(); ++other) {
        const std::string text = OrderRow(other);
        if (other == record || !lib::IsDiscountLine(ItemKeyOf(text))) continue;
        discountRow_ = (other - 1) % kRowsPerPage + 1;
        discountPage_ = (other - 1) / kRowsPerPage + 1;
        secondAmount_ =
            lib::ReadDiscountLine(Column(text, EntryWorkLine::kDescription)).percentage / 100;
        break;
      }
      RebuildOrderTotals(record);
      extension_ = 0;
    }
    ShowTotalsBox();
    return;
  }
  // The totals are always the whole order's by the rule that every program computes them with,
  // so that whatever a line holds (a description only, a returned quantity, a new item key)
  // counts here as it will on the invoice and in the books. A line taken out while its columns
  // change counts without its amounts (only without its tax while its tax code changes) until
  // it is added again.
  RebuildOrderTotals(lineSign < 0 ? record : 0, taxOnly);
  if (!taxOnly) extension_ = lineSign < 0 ? 0 : ComputeExtension(row, 1);
  if (taxOnly || !text::IsBlank(TaxCodeOf(row))) ShowLineTaxCode(row, quiet);
  if (!quiet) ShowTotalsBox();
}

void OrderEntry::RefreshOrderTotals() {
  if (takenOut_) return;  // the line being changed is added again when its column is left
  RebuildOrderTotals();
  ShowTotalsBox();
}

std::string OrderEntry::OrderRow(int record) {
  const int page = (record - 1) / kRowsPerPage + 1;
  return page == E().CurrentPage[2] ? RowText((record - 1) % kRowsPerPage + 1)
                                    : ReadWorkLine(record);
}

void OrderEntry::RebuildOrderTotals(int leaveOut, bool leaveOutTaxOnly) {
  std::vector<lib::OrderLineAmount> lines;
  for (int record = 1; record <= WorkRecords(); ++record) {
    if (record == leaveOut && !leaveOutTaxOnly) continue;
    const std::string row = OrderRow(record);
    lines.push_back({ComputeExtension(row, 1), std::string(TaxCodeOf(row)),
                     lib::IsDiscountLine(ItemKeyOf(row)),
                     record == leaveOut || lib::IsDescriptionOnly<records::EntryWorkLine>(row)});
  }
  const lib::OrderTotals totals = lib::ComputeOrderTotals(*this, secondAmount_, lines);
  orderTotal_ = totals.orderTotal;
  taxTotal_ = totals.taxTotal;
}

void OrderEntry::ShowTotalsBox() {
  if (screenNo_ != 2) return;
  // Drawn again only when a figure changed or the screen was painted anew.
  const std::array<double, 4> figures{extension_, freight_, taxTotal_, orderTotal_};
  if (boxShown_ && figures == boxFigures_) return;
  boxShown_ = true;
  boxFigures_ = figures;
  const std::string mask = E().AmountMask.empty() ? "##,###,###.##" : E().AmountMask;
  ColourPairReverse();
  PrintAt(21, 33, "EXTENSION:" + lib::FormatNumber(extension_, mask));
  PrintAt(22, 33, "FREIGHT:  " + lib::FormatNumber(freight_, mask));
  PrintAt(23, 33, "TAX TOTAL:" + lib::FormatNumber(taxTotal_, mask));
  PrintAt(21, 57, "SUB TOTAL:" + lib::FormatNumber(orderTotal_ - taxTotal_, mask));
  PrintAt(22, 57, std::string(23, ' '));
  PrintAt(23, 57, "ORD TOTAL:" + lib::FormatNumber(orderTotal_ + freight_, mask));
  ColourPairNormal();
}

void OrderEntry::ShowFreightTaxLine() {
  if (screenNo_ != 1) return;
  ColourPairReverse();
  PrintAt(23, 1,
          " FREIGHT:" + lib::FormatNumber(freight_, "###,###.##") +
              "       TAX TOTAL:" + lib::FormatNumber(taxTotal_, "###,###.##") +
              "      ORDER TOTAL: " + lib::FormatNumber(orderTotal_ + freight_, "##,###,###.##") +
              " ");
  ColourPairNormal();
}

void OrderEntry::EnterFreight() {
  boxShown_ = false;
  ColourPairReverse();
  PrintAt(21, 33, std::string(23, ' '));
  PrintAt(23, 33, std::string(23, ' '));
  const rt::MessageWindowAnswer answer = AskMessageWindow("FREIGHT:  ", 13, "", 22, 33);
  if (answer.key != frame::kEsc) freight_ = frame::NumberTextValue(answer.answer);
  extension_ = 0;
  ShowTotalsBox();
}

void OrderEntry::MakeDiscountLine() {
  std::string& row = E().EditBuffer[line_ + 1];
  if (!text::IsBlank(row.substr(0, records::EntryWorkLine::kLength)) || discountRow_ != 0) {
    Signal();
    return;
  }
  const int page = E().CurrentPage[2];
  // The value of every line above: the earlier pages, then the rows above on this page.
  std::vector<double> values;
  auto value = [&](const std::string& text) {
    if (lib::IsDiscountLine(ItemKeyOf(text))) return;
    values.push_back(
        frame::RoundTo(frame::NumberTextValue(Column(text, EntryWorkLine::kQtyRemaining)) *
                           frame::NumberTextValue(Column(text, EntryWorkLine::kUnitPrice)),
                       kCents));
  };
  for (int n = 1; n <= (page - 1) * kRowsPerPage; ++n) value(ReadWorkLine(n));
  for (int r = 1; r < line_; ++r) value(RowText(r));
  const lib::DiscountStep start = lib::StartDiscountLine(lib::DiscountBase(values));
  if (start.Refused()) {
    ShowRefusal(start.refusal);
    return;
  }
  frame::PutText(row, EntryWorkLine::kItemKey, E().DiscountLineText);
  frame::PutText(row, kDiscountText, start.description);
  ColourPairNormal();
  ShowFieldValue(lib::kLineColumnItemKey, line_);
  ShowFieldValue(lib::kLineColumnDescription, line_);

  const lib::ScreenField& description = Field(lib::kLineColumnDescription);
  const rt::MessageWindowAnswer answer = AskMessageWindow(
      "", 5, "", FieldScreenRow(lib::kLineColumnDescription, line_), description.entryColumn);
  const lib::DiscountStep percent = lib::SetDiscountPercentage(start.description, answer.answer);
  if (answer.key == frame::kEsc || percent.Refused()) {
    row.replace(0, records::EntryWorkLine::kLength,
                std::string(records::EntryWorkLine::kLength, ' '));
    ClearLineValues(line_);
    if (percent.Refused()) ShowRefusal(percent.refusal);
    return;
  }
  frame::PutText(row, kDiscountText, percent.description);
  discountRow_ = line_;
  discountPage_ = page;
  ColourPairNormal();
  ShowLineValues(line_);
  // The order's totals are those of the order as it will be stored and loaded again: the
  // lines above the discount line taxed at 1 - the discount fraction.
  secondAmount_ = lib::ReadDiscountLine(percent.description).percentage / 100;
  RebuildOrderTotals();
  extension_ = ComputeExtension(row, 1);
  ShowTotalsBox();
  for (int r = 1; r <= kRowsPerPage; ++r) ShowLineValues(r);
}

}  // namespace so::entry
