// Invoice printing's driver: the set-up (flag and text files, the invoice options of the
// receivables control file, the next invoice number, the form length), the options after a
// pass with their reprint range, and the hand-over to posting.
#include "invoicing/sobill.h"

#include <algorithm>
#include <cctype>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/key_text.h"
#include "lib/open_orders.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"
#include "records/receivables.h"
#include "reportout/pick_list.h"

namespace so::invoicing {
namespace {

using records::ArOptions;
using records::NextNumbers;

constexpr std::string_view kEscToMenu = "<Esc> = Return to Menu";
constexpr std::string_view kReprint = "REPRINT INVOICES";
constexpr std::string_view kPostAll = "POST ALL INVOICES";
// The pauses of the old counted loops: the number confirmed, and the empty range's message.
constexpr int kNumberPause = 50'000;
constexpr int kRangePause = 5'000;
// The form question goes under the message window that shows the number.
constexpr int kFormRow = 17;

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Invoice numbers in order, a run of consecutive ones as its first and last ("01001-01005,
// 01007"), in lines of at most `width` characters; at most `maxLines` of them, the last
// saying how many runs did not fit when some do not.
std::vector<std::string> NumberRuns(std::vector<std::string> numbers, std::size_t width,
                                    std::size_t maxLines) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::string> runs;
  for (std::size_t n = 0; n < numbers.size();) {
    std::size_t last = n;
    while (last + 1 < numbers.size() && AllDigits(numbers[last]) && AllDigits(numbers[last + 1]) &&
           std::stol(numbers[last + 1]) == std::stol(numbers[last]) + 1) {
      ++last;
    }
    runs.push_back(last == n ? numbers[n] : numbers[n] + "-" + numbers[last]);
    n = last + 1;
  }
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string item = runs[r] + (r + 1 < runs.size() ? "," : "");
    if (!lines.empty() && lines.back().size() + 1 + item.size() <= width) {
      lines.back() += " " + item;
      continue;
    }
    if (lines.size() + 1 == maxLines) {
      lines.push_back("... and " + std::to_string(runs.size() - r) + " more");
      break;
    }
    lines.push_back(item);
  }
  return lines;
}

}  // namespace

InvoicePrinting::InvoicePrinting(rt::Station& station)
    : Program(station, std::string(kProgramTitle)), page_(station, common_) {
  page_.AbortFeeds = false;
}

void InvoicePrinting::Main() {
  ColourPairNormal();
  ClearScreen();
  if (!SetUp()) return;
  if (!NormalPass()) return;
  PrintAndPostOptions();
}

// ----- Set-up.

char InvoicePrinting::OrderOption(int option) const {
  // The common block keeps the eight order options in the order 1, 8, 2, 3, 6, 7, 4, 5.
  static constexpr int kPlace[] = {0, 0, 2, 3, 6, 7, 4, 5, 1};
  const std::string& options = common_.SOOption;
  const auto place = static_cast<std::size_t>(kPlace[option]);
  return place < options.size() ? options[place] : ' ';
}

void InvoicePrinting::OpenOwnRecordFile(int slot, std::string_view name) {
  OpenRecordFile(slot, name);
  ownFiles_.push_back(slot);
}

bool InvoicePrinting::DataFilePresent(int slot, const std::string& name) {
  const bool found = FindDataFile(slot, name).found;
  common_.FileName[slot].clear();
  return found;
}

bool InvoicePrinting::SetUp() {
  lineRules_.shippedLinesOnly = DataFilePresent(kSlotTextFiles, "SOSHIP");
  lineRules_.printFullyShipped = OrderOption(7) == 'Y';
  ReadTextFileSettings();
  OpenOwnRecordFile(kSlotArOne, "ARONE");
  // An order's unit marks its header, moves the next number in "R9" on and keeps the
  // open-order figures: all in one transaction only when the files are with the orders.
  if (!FilesWithTheOrders(kSlotHeaders, {kSlotArOne, lib::kSlotOpenOrders}, "NOTHING PRINTED",
                          "printed")) {
    return false;
  }
  ReadInvoiceOptions();
  if (!CommissionWarning()) return false;
  if (!AskInvoiceNumberAndForm()) return false;

  if (OrderOption(5) == 'Y') {
    form_.companyLines = {common_.CompanyName, common_.CompanyAddr, common_.CompanyCityLine};
  }
  form_.levelNames = common_.ArTexts;
  form_.weightCaption = weightCaption_;
  OpenOwnRecordFile(kSlotTax, "ARTAX");
  OpenOwnRecordFile(kSlotDefaults, "ARDEFLTS");
  OpenPlainFile(kSlotPostingFile, records::kPostingFileName, records::kPostingRecordLength);
  ownFiles_.push_back(kSlotPostingFile);
  return true;
}

void InvoicePrinting::ReadTextFileSettings() {
  // Plain text files of the company data: their items one after another, separated by commas
  // or line ends.
  auto readItems = [&](const std::string& name, int count) {
    std::vector<std::string> items;
    const std::string path = FindDataFile(kSlotTextFiles, name).path;
    common_.FileName[kSlotTextFiles].clear();
    Trap([&] {
      items.clear();
      st_.OpenText(kSlotTextFiles, path, dos::TextMode::kInput);
      dos::TextFile& file = st_.Text(kSlotTextFiles);
      for (int n = 0; n < count && !file.Eof(); ++n) items.push_back(file.ReadItem());
      st_.CloseChannel(kSlotTextFiles);
    });
    items.resize(static_cast<std::size_t>(count));
    return items;
  };
  if (DataFilePresent(kSlotTextFiles, "ARALLOW")) {
    const std::vector<std::string> items = readItems("ARALLOW", 4);
    AllowanceColumn allowance;
    allowance.start = static_cast<int>(frame::NumberTextValue(items[0]));
    allowance.length = static_cast<int>(frame::NumberTextValue(items[1]));
    allowance.column = static_cast<int>(frame::NumberTextValue(items[2]));
    allowance.mode = items[3].empty() ? ' ' : static_cast<char>(std::toupper(items[3][0]));
    allowance_ = allowance;
  }
  if (common_.IVInterface == "Y" && DataFilePresent(kSlotTextFiles, "ARWEIGHT")) {
    weightCaption_ = readItems("ARWEIGHT", 1)[0];
    OpenOwnRecordFile(kSlotItems, "IVMAST");
  }
}

std::optional<std::string> InvoicePrinting::ReadControlRecord(std::string_view kind) {
  std::string key(kind);
  if (BtrieveCall(kSlotArOne, recman::kGetEqual, key, 0) != recman::kSuccess) return std::nullopt;
  std::string record = common_.FileBuffer[kSlotArOne];
  record.resize(records::kControlRecordLength, ' ');
  return record;
}

void InvoicePrinting::ReadInvoiceOptions() {
  form_.layout = BuildInvoiceLayout(ReadControlRecord(records::InvoiceLayout::kKind), allowance_);
  if (const std::optional<std::string> options = ReadControlRecord(ArOptions::kKind)) {
    createMissingItems_ = frame::GetText(*options, ArOptions::kCreateMissingItems);
    newItemPriceCode_ = frame::GetText(*options, ArOptions::kNewItemPriceCode);
  }
}

bool InvoicePrinting::CommissionWarning() {
  const std::optional<std::string> options = ReadControlRecord(ArOptions::kKind);
  if (!options) return true;
  const bool commissions = frame::GetText(*options, ArOptions::kInventoryCommissions) == "Y";
  const bool history = frame::GetText(*options, ArOptions::kInventoryHistoryFlag) == "Y";
  // The inventory option "retain history transactions" (IVONE "R0" 135).
  const bool retained = common_.IVOption[1] == "Y";
  if (!commissions || (history && retained)) return true;
  // A window the width of the screen: the first line is longer than the message window.
  ColourPairNormal();
  DrawScreenBox(11, 1, 80, 11);
  PrintAt(13, 2, " Warning - Inventory Commissions IS Activated but the Inventory History IS NOT");
  PrintAt(15, 2, "Check the appropriate settings in the following options:");
  PrintAt(17, 2, "     1) Post Line Item History to Inv - INVENTORY INTERFACE      ");
  PrintAt(18, 2, "     2) Retain History Transactions   - NAME & OPTIONS (Inv Menu)");
  PrintAt(19, 2, "     3) Inventory Commissions         - INVENTORY INTERFACE      ");
  ShowMessageLine("Press <Enter> to Proceed -or- <Esc> to Abort");
  const int key = WaitForOneOf({frame::kEnter, frame::kEsc});
  ClearScreen();
  ShowMessageLine("");
  return key == frame::kEnter;
}

bool InvoicePrinting::AskInvoiceNumberAndForm() {
  for (;;) {
    // The next number as stored ("R9", no lock), offered for the user to confirm or change.
    std::string stored = "00000";
    if (const std::optional<std::string> numbers = ReadControlRecord(NextNumbers::kKind)) {
      stored = frame::ZeroPadNumber(frame::GetNumber(*numbers, NextNumbers::kNextInvoiceNumber), 5);
    }
    ShowMessageLine(std::string(kEscToMenu));
    std::string number;
    for (;;) {
      const rt::MessageWindowAnswer answer =
          AskMessageWindow("Enter next INVOICE NO.  ", 5, stored);
      if (answer.key == frame::kEsc) return false;
      // A number the invoices can carry: digits only (blanks around them allowed).
      const std::string typed = text::Trim(answer.answer);
      if (AllDigits(typed) && frame::NumberTextValue(typed) > 0) {
        number = frame::ZeroPadNumber(typed, 5);
        break;
      }
      st_.RejectKey();
    }
    // The number as the first invoice will carry it, in the place of the answer.
    ColourPairNormal();
    PrintAt(13, 50, number);
    st_.Pause(kNumberPause);
    nextInvoiceCounter_ = frame::NumberTextValue(number);

    ShowMessageLine("<Esc> = Re-Enter Selections");
    const std::string form(1, OrderOption(3));
    for (;;) {
      const rt::MessageWindowAnswer answer =
          AskMessageWindow("Short or Long forms? (S/L) ", 1, form, kFormRow, 1, true);
      if (answer.key == frame::kEsc) break;
      const char letter = answer.answer.empty() ? ' ' : answer.answer[0];
      if (letter == 'S' || letter == 'L') {
        form_.bodyLines = letter == 'S' ? kShortFormBodyLines : kLongFormBodyLines;
        PrintAt(kFormRow, 1, std::string(80, ' '));
        ShowMessageLine("");
        return true;
      }
    }
    PrintAt(kFormRow, 1, std::string(80, ' '));
  }
}

// ----- After a pass.

void InvoicePrinting::InvoicesNotPrinted() {
  std::vector<std::string> lines = {"These invoices have their numbers and are marked printed,",
                                    "but did not reach the printer:", ""};
  for (const std::string& line : NumberRuns(jobInvoices_, 60, 8)) lines.push_back(line);
  lines.insert(lines.end(), {"", "REPRINT INVOICES prints them again."});
  st_.Notice("INVOICES NOT PRINTED", lines, "<Enter>=Continue", {frame::kEnter});
}

void InvoicePrinting::RunViewer() {
  if (output_.destination == reportout::kPrinter || printedCount_ == 0 || !pagesProduced_) return;
  st_.RunAndReturn(common_.StatusText[0]);
}

void InvoicePrinting::PrintAndPostOptions() {
  bool viewer = true;
  for (;;) {
    if (viewer) RunViewer();
    viewer = false;
    ShowMessageWindow("");
    ColourPairNormal();
    ClearScreen();
    ShowMessageLine(std::string(kEscToMenu));
    reportout::PickListSpec list;
    list.rows = 10;
    list.style = -reportout::kPickListNormal;
    list.title = "PRINT & POST OPTIONS";
    list.items = {std::string(kReprint)};
    if (printedCount_ > 0) list.items.push_back(std::string(kPostAll));
    std::string state(reportout::kNoPickListState);
    const int choice = reportout::PickList(st_, list, state);
    if (choice == 0) {
      for (;;) {
        const rt::MessageWindowAnswer answer =
            AskMessageWindow("Cancel? (Y/N) ", 1, "Y", 22, 1, true);
        if (answer.answer == "Y") return;
        if (answer.answer == "N") break;
      }
      continue;
    }
    if (choice == 1) {
      viewer = ReprintRange();
      continue;
    }
    // Posting reads the hand-over file; the exit closes it and the other files first.
    transferFlag_ = "Y";
    CloseOutput();
    nextProgram_ = std::string(kPostingProgram);
    return;
  }
}

bool InvoicePrinting::ReprintRange() {
  for (;;) {
    firstInvoiceDone_ = false;
    ShowMessageLine("<Esc> = Re-enter Range");
    // A number right-aligned in five characters and prepared as a key ("12" is "00012").
    auto prepared = [](const std::string& answer) {
      std::string text = answer.substr(0, 5);
      text.insert(0, 5 - text.size(), ' ');
      return lib::KeyBufferPrepare(text);
    };
    const rt::MessageWindowAnswer begin =
        AskMessageWindow("Enter Beginning Invoice Number ", 5, "", 18, 23, true);
    if (begin.key == frame::kEsc) return false;
    const std::string first = begin.answer.empty() ? "     " : prepared(begin.answer);
    PrintAt(18, 54, begin.answer.empty() ? "<< FIRST >>" : first);
    for (;;) {
      const rt::MessageWindowAnswer end =
          AskMessageWindow("Enter Ending    Invoice Number ", 5, "", 19, 23, true);
      if (end.key == frame::kEsc) break;
      const std::string last = end.answer.empty() ? "zzzzz" : prepared(end.answer);
      PrintAt(19, 54, end.answer.empty() ? "<< LAST >>" : last);
      if (ReprintPass(first, last)) {
        CloseOutput();
        return true;
      }
      ColourPairNormal();
      PrintAt(21, 1, std::string(80, ' '));
      PrintAt(21, 1, "NO INVOICES IN SPECIFIED RANGE ");
      st_.Pause(kRangePause);
      return true;
    }
    PrintAt(18, 1, std::string(80, ' '));
  }
}

}  // namespace so::invoicing
