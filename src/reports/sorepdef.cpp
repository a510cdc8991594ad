// The report menu's flow: start, the cycle of sequence, set list and parameter screen, the
// actions on the stored sets, starting the report, and the exit that hands the report channel
// on.
#include "reports/sorepdef.h"

#include <algorithm>

#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/error_window.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "platform/text/text.h"
#include "records/order_files.h"
#include "reports/parameter_screen.h"

namespace so::reports {
namespace {

namespace su = rt::startup;
using records::ReportParameterSet;

constexpr std::string_view kProgramName = "SOREPDEF";
constexpr std::string_view kIndexBuilder = "SOSORTX";
constexpr std::string_view kLegend =
    "<F1>=Process, <F2>=Clear Screen, <F9>-<F10>=Select Action, <Esc>=Return to Menu";
constexpr std::string_view kSequenceTitle = "     SEQUENCE BY:     ";
constexpr std::string_view kSetListTitle = "SELECTION:";
constexpr int kSequenceRedrawRow = 8, kSequenceRedrawColumn = 10;
constexpr int kKeyPart = 10;  // characters of a field's value in a search key

std::string MaintenanceLine() {
  const std::string rule(4, '\xC4');
  return rule + "MAINTENANCE" + rule;
}

std::string SequenceLegend() {
  return "<Home>,<End>,<\x18>,<\x19>=Move Window;   <Enter>=Select;   <Esc>=Return to Menu";
}

std::string SetListLegend() {
  return "<Home>,<End>,<PgUp>,<PgDn>,<\x18>,<\x19>=Move Window;   <Enter>=Select;   <Esc>=Exit";
}

}  // namespace

ReportMenu::ReportMenu(rt::Station& station)
    : FieldEntryProgram(station, std::string(kProgramName)),
      report_(station.Block<ReportCommon>()),
      tables_(kMaxParameterField) {}

void ReportMenu::Main() {
  Start();
  for (;;) Cycle();
}

void ReportMenu::Start() {
  // The menu item leaves the report number as its function code; a report program that
  // transfers back finds it there still.
  R().ReportNumber = StartupByte(su::kFunctionCode);
  const ReportEntry& entry = SelectReport(static_cast<int>(R().ReportNumber));
  reportNumber_ = entry.number;
  reportCode_ = frame::ZeroPadNumber(R().ReportNumber, 2) + " ";
  R().ReportTitle = std::string(entry.title);
  R().ReportProgram = std::string(entry.program);
  R().ReportNumberCopy = entry.number;
  if (entry.dataFileNo != 0) R().DataFileNo = entry.dataFileNo;
  R().ReportCaller = std::string(kProgramName);
  pitchLetter_ = std::string(entry.pitchLetter);
  actionWords_ = kReportActionWords;
  actionWordColumns_ = kReportActionColumns;
  actionChoice_ = 1;
  today_ = frame::TodayDate(std::chrono::system_clock::now());

  if (reportNumber_ >= 2 && common_.IVInterface == "Y") {
    common_.FileName[kLocationsSlot] = "IVLOCD";
    common_.FileState[kLocationsSlot] = frame::kStateToOpen;
    OpenDataFile(kLocationsSlot);
    locationsOpen_ = true;
  }
  common_.FileName[kParamsSlot] = "SOPARAMS";
  common_.FileState[kParamsSlot] = frame::kStateToOpen;
  OpenDataFile(kParamsSlot);
  recordArea_.assign(ReportParameterSet::kLength, ' ');

  choices_ = ReadSortChoices(reportNumber_);
  ReadParameterFields(reportNumber_, tables_);
  baseTitle_ = R().ReportTitle;
  legends_ = {"", std::string(kLegend)};
}

void ReportMenu::Cycle() {
  runFlag_ = false;
  adjusted_ = false;
  screenShown_ = false;
  shownSet_.clear();
  // The report's own table each cycle: a previous choice may have split and resized it.
  ReadParameterFields(reportNumber_, tables_);
  if (choices_.size() > 1) {
    if (!ChooseSortSequence()) LeaveFor(common_.SystemCode + "MENU");
  } else {
    choice_ = 1;
  }
  reportCode_[2] = static_cast<char>('0' + choice_ % 10);
  const SortChoice& sort = choices_[static_cast<std::size_t>(choice_ - 1)];
  ApplySortChoice(reportNumber_, choice_, sort, R(), tables_);
  SetScreen(tables_, 1, false, true);

  if (PickParameterSet() == SetPick::kAgain) return;
  if (choices_.size() > 1) R().ReportTitle = baseTitle_ + " BY: " + sort.name;
  if (runFlag_) {
    reports::ValuesFromBuffer(tables_, LineBuffer(1), R());
    ProcessParameters();
  }

  if (!adjusted_) AdjustForReport(reportNumber_, choice_, tables_);
  adjusted_ = true;
  SetScreen(tables_, 1, false, true);
  BlankBuffers();
  PaintScreen();
  screenShown_ = true;
  if (R().SortSequence == choice_) {
    ShowParameterValues();  // the set chosen, or the values of the last cycle of this choice
  } else {
    R().SortSequence = choice_;
  }
  ParameterKeyLoop();
}

bool ReportMenu::ChooseSortSequence() {
  st_.ClearMessageWindow();
  ShowMessageLine(SequenceLegend(), 3);
  std::string state = sequenceState_;
  const int picked =
      reportout::PickList(st_, MenuList(std::string(kSequenceTitle), SortChoiceNames()), state);
  if (picked == 0) return false;
  sequenceState_ = state;
  choice_ = picked;
  return true;
}

ReportMenu::SetPick ReportMenu::PickParameterSet() {
  promptField_ = 0;
  // Every stored set of this report and sequence; the list scrolls however many there are.
  std::vector<std::string> records;
  std::vector<std::string> descriptions;
  std::string key = reportCode_ + "   ";
  int status = ParamsCall(recman::kGetGreaterOrEqual, key, 0);
  while (status == recman::kSuccess && key.compare(0, 3, reportCode_) == 0) {
    const std::string& record = common_.FileBuffer[kParamsSlot];
    records.push_back(record);
    descriptions.push_back(
        text::TrimRight(frame::GetText(record, ReportParameterSet::kDescription)));
    status = ParamsCall(recman::kGetNext, key, 0);
  }
  // Listing is not reading a set: Next and Prior have nothing to go on from yet.
  accessKey_.clear();
  accessKeyNumber_ = 0;
  if (records.empty()) return SetPick::kScreen;

  descriptions.push_back(MaintenanceLine());
  st_.ClearMessageWindow();
  ShowMessageLine(SetListLegend(), 3);
  if (!sequenceState_.empty()) {
    // The sequence chosen shows behind the sets.
    reportout::PickListRedraw(st_, kSequenceRedrawRow, kSequenceRedrawColumn,
                              std::string(kSequenceTitle), SortChoiceNames(), sequenceState_);
  }
  std::string state;
  const int picked =
      reportout::PickList(st_, MenuList(std::string(kSetListTitle), descriptions), state);
  if (picked == 0) {
    if (choices_.size() < 2) LeaveFor(common_.SystemCode + "MENU");
    R().SortSequence = choice_;
    return SetPick::kAgain;
  }
  if (picked > static_cast<int>(records.size())) {
    R().SortSequence = 0;  // the maintenance line: the screen with blank fields
    return SetPick::kScreen;
  }

  const std::string& chosen = records[static_cast<std::size_t>(picked - 1)];
  key = frame::GetText(chosen, ReportParameterSet::kReportCode) +
        frame::GetText(chosen, ReportParameterSet::kParamKey);
  if (ParamsCall(recman::kGetEqual, key, 0) != recman::kSuccess) {
    // Gone since it was listed (another station deleted it).
    R().SortSequence = 0;
    ShowMessage(std::string(kRecordNotFound));
    return SetPick::kScreen;
  }
  recordArea_ = common_.FileBuffer[kParamsSlot];
  shownSet_ = recordArea_;
  shownSet_.resize(ReportParameterSet::kLength, ' ');
  UnpackParameterSet(tables_, recordArea_, R());
  for (int f = kFirstAskedField; f <= tables_.lastField && promptField_ == 0; ++f) {
    if (!R().ParamValue[f].empty() && R().ParamValue[f][0] == '!') promptField_ = f;
  }
  R().SortSequence = choice_;
  if (promptField_ == 0) RunStoredSet();
  return SetPick::kScreen;
}

void ReportMenu::RunStoredSet() {
  AdjustForReport(reportNumber_, choice_, tables_);
  adjusted_ = true;
  SetScreen(tables_, 1, false, true);
  std::string& buffer = LineBuffer(1);
  buffer = "I" + recordArea_;
  buffer.resize(static_cast<std::size_t>(tables_.bufferLength), ' ');
  // The ranges are checked as when the user leaves them; a date "@" becomes today.
  processing_ = true;
  bool passed = true;
  for (int kind = 1; kind <= kRangeBounds && passed; ++kind) {
    // A bound that holds a "!" anywhere is still to be asked for: the screen opens with it.
    passed = BoundText(kind).find('!') == std::string::npos && EditParameterField(kind);
  }
  processing_ = false;
  runFlag_ = passed;
}

void ReportMenu::ParameterKeyLoop() {
  for (;;) {
    savedKey_ = accessKey_;
    savedKeyNumber_ = accessKeyNumber_;
    ShowTitleLine();
    ShowKeyMarkers();
    FieldEntryLoop();
    reports::ValuesFromBuffer(tables_, LineBuffer(1), R());
    if (lastKey_ == console::kKeyEsc) {
      if (choices_.size() < 2) LeaveFor(common_.SystemCode + "MENU");
      R().ReportTitle = baseTitle_;
      st_.CursorOn(false);
      return;
    }
    RunAction(LineBuffer(1)[0]);
  }
}

void ReportMenu::RunAction(char letter) {
  if (letter == 'O') ProcessParameters();
  switch (letter) {
    case 'N':
    case 'P':
      NextOrPrior(letter);
      return;
    case 'F':
    case 'L':
      FirstOrLast(letter);
      return;
    case 'A':
      Add();
      return;
    case 'C':
      Change();
      return;
    case 'D':
      Delete();
      return;
    default:
      Inquire();
      return;
  }
}

// ----- Actions on the stored sets.

int ReportMenu::ParamsCall(int operation, std::string& key, int keyNumber) {
  const int status = BtrieveCall(kParamsSlot, operation, key, keyNumber);
  accessKey_ = key;
  accessKeyNumber_ = keyNumber;
  return status;
}

std::string ReportMenu::BufferReportCode() const {
  std::string buffer = common_.FileBuffer[kParamsSlot];
  buffer.resize(ReportParameterSet::kLength, ' ');
  return frame::GetText(buffer, ReportParameterSet::kReportCode);
}

ReportMenu::InquiryKey ReportMenu::BuildInquiryKey() {
  InquiryKey inquiry;
  inquiry.key = reportCode_ + FieldText(2, 1);
  for (int f = 2; f <= LastField(); ++f) {
    const std::string text = FieldText(f, 1);
    if (IsBlank(text)) continue;
    inquiry.field = f;
    inquiry.keyNumber = Field(f).fieldKeyNumber;
    inquiry.key = reportCode_ + text.substr(0, kKeyPart);
    break;
  }
  inquiryField_ = inquiry.field;
  return inquiry;
}

void ReportMenu::NextOrPrior(char letter) {
  std::string key = savedKey_;
  const int keyNumber = savedKeyNumber_;
  if (IsBlank(key)) {
    ShowMessage(std::string(kNoKeyGiven));
    return;
  }
  const bool next = letter == 'N';
  const int status = ParamsCall(next ? recman::kGetNext : recman::kGetPrevious, key, keyNumber);
  if (status != recman::kSuccess || BufferReportCode() != reportCode_) {
    // Past the sets of this report and sequence: back onto the last one of them.
    if (status != recman::kEndOfFile) {
      ParamsCall(next ? recman::kGetPrevious : recman::kGetNext, key, keyNumber);
    }
    ShowEndOfKey(next ? kEndOfKey : kStartOfKey);
    return;
  }
  ShowStoredSet(common_.FileBuffer[kParamsSlot]);
}

void ReportMenu::FirstOrLast(char letter) {
  const InquiryKey inquiry = BuildInquiryKey();
  const bool last = letter == 'L';
  std::string key = reportCode_ + std::string(30, last ? 'z' : ' ');
  const int status = ParamsCall(last ? recman::kGetLessOrEqual : recman::kGetGreaterOrEqual, key,
                                std::max(0, inquiry.keyNumber));
  if (status == recman::kEndOfFile ||
      (status == recman::kSuccess && BufferReportCode() != reportCode_)) {
    ShowEndOfKey(kEndOfKey);
  } else if (status == recman::kSuccess) {
    ShowStoredSet(common_.FileBuffer[kParamsSlot]);
  } else {
    ShowStatus(status);
  }
}

void ReportMenu::Inquire() {
  const InquiryKey inquiry = BuildInquiryKey();
  if (inquiry.keyNumber < 0) {
    ShowMessage(std::string(kNoKeyGiven));
    return;
  }
  std::string key = inquiry.key;
  const int status = ParamsCall(recman::kGetGreaterOrEqual, key, inquiry.keyNumber);
  if (status == recman::kEndOfFile) {
    ShowMessage(std::string(kRecordNotFound));
    return;
  }
  if (status != recman::kSuccess) {
    ShowStatus(status);
    return;
  }
  const std::string sought = text::TrimRight(inquiry.key);
  if (key.compare(0, sought.size(), sought) != 0 ||
      BufferReportCode().compare(0, 2, reportCode_, 0, 2) != 0) {
    ShowMessage(std::string(kRecordNotFound));
    return;
  }
  ShowStoredSet(common_.FileBuffer[kParamsSlot]);
}

void ReportMenu::Add() {
  std::string record = PackParameterSet(tables_, R());
  if (IsBlank(R().ParamValue[2])) {
    ShowMessage("INVALID " + Field(2).fieldLabel);
    return;
  }
  frame::PutText(record, ReportParameterSet::kReportCode, reportCode_);
  recordArea_ = record;
  common_.FileBuffer[kParamsSlot] = record;
  std::string key = reportCode_ + R().ParamValue[2];
  const int status = ParamsCall(recman::kInsert, key, 0);
  if (status != recman::kSuccess) {
    ShowStatus(status);
    return;
  }
  shownSet_ = record;
}

void ReportMenu::Change() {
  // Only the set shown is changed; a PARAM KEY typed over its own is refused by the record
  // manager (the key may not change).
  if (!RereadShownSet()) {
    ShowMessage(std::string(kNoKeyGiven));
    return;
  }
  std::string record = PackParameterSet(tables_, R());
  frame::PutText(record, ReportParameterSet::kReportCode, reportCode_);
  recordArea_ = record;
  common_.FileBuffer[kParamsSlot] = record;
  std::string key = savedKey_;
  const int status = ParamsCall(recman::kUpdate, key, savedKeyNumber_);
  accessKey_ = savedKey_;
  accessKeyNumber_ = savedKeyNumber_;
  if (status == recman::kKeyNotFound || status == recman::kInvalidPositioning ||
      status == recman::kKeyNotModifiable) {
    ShowStatus(status);
  } else if (status == recman::kSuccess && !LastCallNotWritten()) {
    shownSet_ = record;
  }
}

void ReportMenu::Delete() {
  // Only the set shown, and only while the screen names it by its PARAM KEY: a look-up that
  // found nothing leaves the file on another set, which the user has not seen.
  if (!RereadShownSet() ||
      R().ParamValue[2] != frame::GetText(shownSet_, ReportParameterSet::kParamKey)) {
    ShowMessage(std::string(kNoKeyGiven));
    return;
  }
  std::string key = savedKey_;
  const int status = ParamsCall(recman::kDelete, key, savedKeyNumber_);
  accessKey_ = savedKey_;
  accessKeyNumber_ = savedKeyNumber_;
  if (status != recman::kSuccess) {
    ShowStatus(status);
    return;
  }
  if (!LastCallNotWritten()) shownSet_.clear();
}

bool ReportMenu::RereadShownSet() {
  if (shownSet_.empty()) return false;
  std::string key = frame::GetText(shownSet_, ReportParameterSet::kReportCode) +
                    frame::GetText(shownSet_, ReportParameterSet::kParamKey);
  if (BtrieveCall(kParamsSlot, recman::kGetEqual, key, 0) != recman::kSuccess) return false;
  std::string record = common_.FileBuffer[kParamsSlot];
  record.resize(ReportParameterSet::kLength, ' ');
  return record == shownSet_;
}

void ReportMenu::ShowStoredSet(const std::string& record) {
  recordArea_ = record;
  shownSet_ = record;
  shownSet_.resize(ReportParameterSet::kLength, ' ');
  UnpackParameterSet(tables_, record, R());
  ShowParameterValues();
}

void ReportMenu::ShowMessage(const std::string& text) {
  const int length = static_cast<int>(text.size());
  ColourPairNormal();
  PrintAt(25, 1, text + std::string(static_cast<std::size_t>(std::max(0, 79 - length)), ' '));
  PrintAt(25, length + (53 - length) / 2 + 1, "<ENTER> = Continue ");
  WaitForOneOf({frame::kEnter});
  PrintAt(25, 1, std::string(79, ' '));
}

void ReportMenu::ShowStatus(int status) {
  ShowMessage(lib::BtrieveErrorText(status));
}

void ReportMenu::ShowEndOfKey(std::string_view text) {
  ShowMessage(std::string(text) + text::TrimRight(Field(inquiryField_).fieldLabel) +
              std::string(kQuoteMark));
}

// ----- Starting the report.

void ReportMenu::ProcessParameters() {
  // A date bound given as "@" is today's date.
  for (int f = 2; f + 2 <= tables_.lastField; ++f) {
    if (tables_.fields[f].fieldKind != kKindDateMonth || R().ParamValue[f].empty() ||
        R().ParamValue[f][0] != '@') {
      continue;
    }
    // Today's MMDDYY into the date's month, day and year fields.
    R().ParamValue[f] = today_.substr(0, 2);
    R().ParamValue[f + 1] = today_.substr(2, 2);
    R().ParamValue[f + 2] = today_.substr(4, 2);
  }
  for (int level = 1; level <= kSortLevels; ++level) {
    if (R().SortType[level] == kSortTypeUnkeyedText) R().SortType[level] = fieldentry::kTypeText;
  }
  if (!SelectOutput()) LeaveFor(common_.SystemCode + "MENU");
  R().ReportNumber = R().ReportNumberCopy;
  // The report channel goes with the transfer: the report program (or, first, the index
  // builder) prints on it and closes it.
  keepReportChannel_ = true;
  LeaveFor(R().SortKeyNo[1] >= 0 ? R().ReportProgram : std::string(kIndexBuilder));
}

void ReportMenu::LeaveFor(const std::string& program) {
  nextProgram_ = program;
  transferFlag_ = program == common_.SystemCode + "MENU" ? "N" : "Y";
  ExitRoutine();
}

void ReportMenu::ExitSteps() {
  // The report menu's own exit: no transfer text, and a report channel that goes to the
  // report program neither closed nor its printer released.
  const bool reentered = exiting_;
  exiting_ = true;
  ColourPairNormal();
  if (!reentered) {
    CloseDataFile(kParamsSlot);
    if (locationsOpen_) CloseDataFile(kLocationsSlot);
    std::string dir = common_.FilePath[0] + common_.SessionDir;
    dir.push_back('\0');
    BtrieveCall(0, recman::kSetDirectory, dir, 0);
  }
  st_.Locate(23, 1);
  st_.CursorOn(false);
  st_.CloseAllChannels(keepReportChannel_ ? st_.ReportChannel() : 0);
}

}  // namespace so::reports
