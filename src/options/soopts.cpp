#include "options/soopts.h"

#include "lib/error_window.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "records/order_files.h"

namespace so::options {
namespace {

namespace su = rt::startup;

constexpr int kMaxField = 100;
constexpr int kSignOnModeReadOptions = 2;
constexpr int kKeyLength = 2;
constexpr int kAbortPause = 150000;  // counts of 10 microseconds

// The options screen: one group of the eight options; each a field row of seven items: label,
// row, label column, length, type, key number, continuation flag.
constexpr std::string_view kOptionsDefinition = R"definition(
8, 1, 1, 8
"Print BIN NUMBER on order form (Y/N)            ",  7, 10, 1, 3, -1, 0
"LONG or SHORT order form (L/S)                  ",  9, 10, 1, 3, -1, 0
"LONG or SHORT invoice form (L/S)                ", 10, 10, 1, 3, -1, 0
"Print COMPANY NAME on order form (Y/N)          ", 12, 10, 1, 3, -1, 0
"Print COMPANY NAME on invoice form (Y/N)        ", 13, 10, 1, 3, -1, 0
"Print FULLY SHIPPED items on order form (Y/N)   ", 15, 10, 1, 3, -1, 0
"Print FULLY SHIPPED items on invoice form (Y/N) ", 16, 10, 1, 3, -1, 0
"Fill SHIPPED with REMAINING when selecting (Y/N)", 18, 10, 1, 3, -1, 0
)definition";

constexpr std::string_view kLegend = "<F1> = Process, <F2> = Clear Screen, <Esc> = Return to Menu";

}  // namespace

std::optional<MaintenanceSpec> SelectMaintenanceSpec(int number) {
  if (number != 1) return std::nullopt;
  return MaintenanceSpec{"OPTIONS MAINTENANCE", kOptionsSlot, "SOONE", records::OrderOptions::kKind,
                         kOptionsDefinition};
}

bool CheckOptionAnswer(char answer, std::string_view allowed) {
  return answer != ' ' && allowed.find(answer) != std::string_view::npos;
}

int ValidateOptions(std::string_view answers) {
  for (int option = 1; option <= kOptionCount; ++option) {
    const char answer = option <= static_cast<int>(answers.size()) ? answers[option - 1] : ' ';
    if (!CheckOptionAnswer(answer, kOptionAnswers[option])) return option;
  }
  return 0;
}

OptionsMaintenance::OptionsMaintenance(rt::Station& station)
    : FieldEntryProgram(station, "FILE MAINTENANCE"), tables_(kMaxField) {}

void OptionsMaintenance::Main() {
  const std::optional<MaintenanceSpec> spec = SelectMaintenanceSpec(StartupByte(su::kFunctionCode));
  if (!spec) {
    ColourPairNormal();
    ClearScreen();
    PrintAt(1, 1, "*** INVALID SPEC FILE ASSIGNMENT ***");
    PrintAt(3, 1, "ABORTING");
    st_.Pause(kAbortPause);  // long enough to be read before the menu comes back
    ExitRoutine();
  }
  screenTitle_ = std::string(spec->title);
  common_.FileName[spec->file] = std::string(spec->fileName);
  common_.FileState[spec->file] = frame::kStateToOpen;
  OpenDataFile(spec->file);
  ownFiles_ = {spec->file};

  lib::ScreenDefinitionReader reader(spec->definition);
  lib::ReadScreenGroups(reader, tables_);
  lib::RunningPosition running;
  lib::ReadHeaderFieldDefs(reader, tables_, lib::kOptionsFieldRows, running);
  tables_.firstField = 1;
  SetScreen(tables_, 1, false, false);
  legends_ = {"", std::string(kLegend)};
  PaintScreen();
  ReadOptions();
  EditOptions();
}

void OptionsMaintenance::ReadOptions() {
  std::string key(records::OrderOptions::kKind);
  const int status = BtrieveCall(kOptionsSlot, recman::kGetEqual, key, 0);
  recordExists_ = status == recman::kSuccess;
  // The answers are the eight characters after the key; without the record, blanks.
  std::string text(kOptionCount, ' ');
  if (recordExists_) {
    text = common_.FileBuffer[kOptionsSlot].substr(kKeyLength, kOptionCount);
    text.resize(kOptionCount, ' ');
  }
  UnpackRecordFields(text);
  ShowFieldValues(1);
}

void OptionsMaintenance::EditOptions() {
  for (;;) {
    FieldEntryLoop();
    ShowMessageLine("");
    if (lastKey_ == console::kKeyEsc) {
      // The menu reads the options again when something may have changed them.
      if (processedOnce_) SetStartupByte(su::kSignOnMode, kSignOnModeReadOptions);
      ExitRoutine();
    }
    processedOnce_ = true;
    ValuesFromBuffer(1);
    if (ReadOnlyUser()) {
      AccessDeniedMessage();
      continue;
    }
    SaveOptions();
  }
}

void OptionsMaintenance::SaveOptions() {
  std::string answers(kOptionCount, ' ');
  PackRecordFields(answers);
  std::string record = std::string(records::OrderOptions::kKind) + answers;
  record.resize(records::OrderOptions::kLength, ' ');
  common_.FileBuffer[kOptionsSlot] = record;
  std::string key(records::OrderOptions::kKind);
  const int status =
      BtrieveCall(kOptionsSlot, recordExists_ ? recman::kUpdate : recman::kInsert, key, 0);
  if (status == recman::kSuccess && !LastCallNotWritten()) {
    recordExists_ = true;
    return;
  }
  // Not written: another station changed the options (the frame has said so) or made or
  // removed the record since it was read. The options as they now stand are read again, so
  // that the next F1 writes over what the clerk has seen.
  if (status != recman::kSuccess) ShowStatusAndWait(status);
  ReadOptions();
}

void OptionsMaintenance::ShowStatusAndWait(int status) {
  Signal();
  ShowMessageLine(lib::BtrieveErrorText(status) + "   <Enter>=Continue");
  WaitForOneOf({frame::kEnter});
  ShowMessageLine("");
}

void OptionsMaintenance::CheckField(int field) {
  // No option has a look-up: F7 and F8 are refused by the engine.
  if (Browsing() || field < 1 || field > kOptionCount) return;
  if (!CheckOptionAnswer(FieldText(field, 1)[0], kOptionAnswers[field])) RefuseField();
}

int OptionsMaintenance::ValidateScreen() {
  std::string answers;
  for (int option = 1; option <= kOptionCount; ++option) answers += FieldText(option, 1);
  const int wrong = ValidateOptions(answers);
  if (wrong != 0) Signal();
  return wrong;
}

}  // namespace so::options
