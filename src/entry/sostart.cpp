#include "entry/sostart.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "entry/entry_common.h"
#include "frame/codec.h"
#include "lib/order_screens.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"
#include "records/entry_files.h"

namespace so::entry {
namespace {

// The value of a text that is a number and nothing else (blanks around it allowed).
std::optional<double> StrictNumber(const std::string& text) {
  const std::string trimmed = text::Trim(text);
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

OrderEntryStart::OrderEntryStart(rt::Station& station)
    : Program(station, std::string(lib::kProgramTitle)) {}

void OrderEntryStart::Main() {
  EntryCommon& e = st_.Block<EntryCommon>();
  const bool inventory = common_.IVInterface == "Y";
  // Closed again only when the start-up ends early (an error): the exit returns to the menu.
  ownFiles_ = {kSlotWorkLines,  kSlotOptionFiles, kSlotArOne,
               kSlotArDefaults, kSlotArTax,       kSlotArRecur};
  if (inventory)
    ownFiles_.insert(ownFiles_.end(), {kSlotItems, kSlotItemLocations, kSlotLocations});

  // The fixed values and texts.
  e.ScreenWidth = lib::kScreenWidth;
  e.PercentBase = lib::kPercentBase;
  e.RoundingFactor = lib::kDefaultRoundingFactor;
  e.DividerText = lib::DividerText();
  e.LinesPerScreen = lib::kLinesPerScreen;
  e.EditBufferBase = lib::kEditBufferBase;
  e.PercentOnText = lib::kPercentOnText;
  e.DiscountLineText = lib::kDiscountLineText;
  e.AmountMask = lib::kAmountMask;
  e.StateLabelText = lib::kStateLabelText;
  e.CountryLabelText = lib::kCountryLabelText;
  e.EscToMenuText = lib::kEscToMenuText;
  e.RecordNotFoundText = lib::kRecordNotFoundText;
  e.NoKeyGivenText = lib::kNoKeyGivenText;
  e.EndOfKeyText = lib::kEndOfKeyText;
  e.StartOfKeyText = lib::kStartOfKeyText;
  e.QuoteMarkText = lib::kQuoteMarkText;
  for (int screen = 1; screen <= 2; ++screen) e.ScreenTitle[screen] = lib::kScreenTitle[screen];

  // The cost column option, and the frame and heading that go with it.
  e.CostOption = LoadCostOption();
  const bool costColumn = e.CostOption > 0;
  for (int line = 1; line <= 8; ++line)
    e.LineFrameText[line] = lib::LineFrameText(line, costColumn);
  e.ColumnHeading[2] = lib::ColumnHeading(costColumn);

  // The action bar and the key legends.
  for (int word = 1; word <= lib::kActionWordCount; ++word) {
    e.ActionWord[word] = lib::kActionWord[word];
    e.ActionWordColumn[word] = lib::kActionWordColumn[word];
  }
  e.ActionWordCount = lib::kActionWordCount;
  e.ActionChoice = lib::kActionChoiceAdd;
  e.ActionBar = lib::kActionBar;
  for (int screen = 1; screen <= 2; ++screen) e.ScreenLegend[screen] = lib::kScreenLegend[screen];

  // The screen field tables of both screens.
  e.Screens = lib::BuildOrderEntryScreens(costColumn);

  OpenRecordFile(kSlotArOne, "ARONE");
  ReadNextOrderNumber();
  OpenRecordFile(kSlotArRecur, "ARRECUR");
  CheckArBlank();
  OpenRecordFile(kSlotArDefaults, "ARDEFLTS");
  OpenRecordFile(kSlotArTax, "ARTAX");
  if (inventory) {
    OpenRecordFile(kSlotItems, "IVMAST");
    OpenRecordFile(kSlotItemLocations, "IVLOC");
    OpenRecordFile(kSlotLocations, "IVLOCD");
  }
  WriteBlankWorkLines();

  e.HeaderBufferLength = lib::kHeaderBufferLength;
  e.EditBuffer[1] = std::string(lib::kHeaderBufferLength, ' ');
  e.LineBufferLength = lib::kLineBufferLength;
  for (int line = 2; line <= kEditBufferCount; ++line) {
    e.EditBuffer[line] = std::string(lib::kLineBufferLength, ' ');
  }
  e.ScreenNo = 1;

  ReadRoundingFactor();

  // Everything stays open for order entry.
  ownFiles_.clear();
  nextProgram_ = kOrderEntryProgram;
  transferFlag_ = "Y";
}

int OrderEntryStart::LoadCostOption() {
  const int slot = kSlotOptionFiles;
  for (const char* name : {"SOCOST.", "SOCOST"}) {
    if (!FindDataFile(slot, name).found) continue;
    OpenPlainFile(slot, name, 1);
    GetRecord(slot, 1);
    const char letter = common_.FileBuffer[slot].empty() ? ' ' : common_.FileBuffer[slot][0];
    CloseDataFile(slot);
    switch (letter) {
      case 'A':
        return 1;
      case 'L':
        return 2;
      case 'S':
        return 3;
      default:
        return 4;
    }
  }
  common_.FileName[slot].clear();
  return 0;
}

void OrderEntryStart::ReadNextOrderNumber() {
  EntryCommon& e = st_.Block<EntryCommon>();
  std::string key(records::NextNumbers::kKind);
  const int status = BtrieveCall(kSlotArOne, recman::kGetEqual, key, 0);
  const std::string& record = common_.FileBuffer[kSlotArOne];
  // Without "R9" there is no number to propose.
  e.NextOrderNumberSeen.reset();
  if (status == recman::kSuccess &&
      static_cast<int>(record.size()) >= records::NextNumbers::kNextOrderNumber.End()) {
    e.NextOrderNumberSeen =
        frame::GetReal4(record, records::NextNumbers::kNextOrderNumber.position);
  }
}

void OrderEntryStart::CheckArBlank() {
  EntryCommon& e = st_.Block<EntryCommon>();
  e.ArBlankPresent = 0;
  const std::string path =
      common_.FilePath[0] + common_.SessionDir + common_.SubDir[0] + "\\ARBLANK";
  try {
    st_.OpenText(kSlotOptionFiles, path, dos::TextMode::kInput);
    st_.CloseChannel(kSlotOptionFiles);
    e.ArBlankPresent = 1;
  } catch (const rt::RunTimeError&) {
    // Not there (or not readable): the flag stays 0.
  }
}

void OrderEntryStart::WriteBlankWorkLines() {
  EntryCommon& e = st_.Block<EntryCommon>();
  const int slot = kSlotWorkLines;
  OpenPlainFile(slot, kWorkLineFileName, kWorkLineRecordLength);
  // The record area is the first 110 bytes of each record; the rest belongs to no field.
  common_.RecLen[slot] = records::EntryWorkLine::kLength;
  common_.FileBuffer[slot] = records::EntryWorkLine::kLayout.BlankRecord();
  e.WorkLineBuffer[2] = common_.FileBuffer[slot];
  e.PageCount[2] = 1;
  e.CurrentPage[2] = 1;
  for (int record = 1; record <= lib::kWorkFileLines; ++record) PutRecord(slot, record);
}

void OrderEntryStart::ReadRoundingFactor() {
  EntryCommon& e = st_.Block<EntryCommon>();
  const int slot = kSlotOptionFiles;
  const FoundFile file = FindDataFile(slot, "ARROUND");
  common_.FileName[slot].clear();
  if (!file.found) return;
  std::string item;
  Trap([&] {
    item.clear();
    st_.OpenText(slot, file.path, dos::TextMode::kInput);
    try {
      if (!st_.Text(slot).Eof()) item = st_.Text(slot).ReadItem();
    } catch (...) {
      st_.CloseChannel(slot);
      throw;
    }
    st_.CloseChannel(slot);
  });
  // A first value of 0 or one that is no number keeps the factor 100: prices are divided by
  // the factor when they are rounded.
  const std::optional<double> value = StrictNumber(item);
  if (value && *value != 0) e.RoundingFactor = std::fabs(*value);
}

}  // namespace so::entry
