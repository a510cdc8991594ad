// SOOPTS, options maintenance: the one-record screen of the application's eight options,
// record "R0" of SOONE, on the field-entry engine. The menu item passes the maintenance spec
// number in the start-up block (its function code); the program knows one spec, the options.
// After a save the menu is told to read the options again when it starts (sign-on mode 2).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fieldentry/field_entry.h"
#include "lib/screen_defs.h"

namespace so::options {

inline constexpr int kOptionCount = 8;
inline constexpr int kOptionsSlot = 14;  // SOONE

// The answers each option allows, by option number (element 0 unused): 1 bin number on the
// order form, 2 and 3 long or short order and invoice forms, 4 and 5 the company name on
// them, 6 and 7 fully shipped items on them, 8 shipped filled with remaining on selection.
inline constexpr std::string_view kOptionAnswers[kOptionCount + 1] = {"",   "YN", "LS", "LS", "YN",
                                                                      "YN", "YN", "YN", "YN"};

// A one-file maintenance spec: what the screen edits and where it keeps it.
struct MaintenanceSpec {
  std::string_view title;
  int file;                     // the slot of the file
  std::string_view fileName;    // the file
  std::string_view recordKey;   // the one record edited
  std::string_view definition;  // the screen definition
};

// The maintenance form numbered `number` (the start-up function code); nothing for a
// number this program does not keep.
std::optional<MaintenanceSpec> SelectMaintenanceSpec(int number);

// True when the answer is one of the allowed characters (upper case only; a blank is none).
bool CheckOptionAnswer(char answer, std::string_view allowed);

// The first option (1 to 8) whose answer - character n of `answers` - is not in its list; 0
// when all eight are.
int ValidateOptions(std::string_view answers);

class OptionsMaintenance : public fieldentry::FieldEntryProgram {
 public:
  explicit OptionsMaintenance(rt::Station& station);

 protected:
  void Main() override;
  void CheckField(int field) override;
  int ValidateScreen() override;

 private:
  void EditOptions();
  // Record "R0" read again (without a lock) and shown; blank answers when there is none.
  void ReadOptions();
  void SaveOptions();
  void ShowStatusAndWait(int status);

  lib::ScreenFieldTables tables_;
  bool recordExists_ = false;   // "R0" was read: F1 updates it, else F1 inserts it
  bool processedOnce_ = false;  // F1 was pressed in this run
};

}  // namespace so::options
