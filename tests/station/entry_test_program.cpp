/*
 * Implements a small entry form as a subclass of the field-entry engine. Main builds a code file
 * and the screen tables, then alternates between the engine's entry loop and showing the result
 * until Esc. CheckField and ValidateScreen supply the form's own rules, while the inherited common
 * block and the code slot connect file creation, opening and look-up.
 */
#include "entry_test_program.h"

#include "fieldentry/field_entry.h"
#include "lib/order_screens.h"
#include "lib/screen_defs.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"

namespace so::testing {
namespace {

constexpr int kCodeSlot = 6;
constexpr const char* kCodeFile = "TESTCODE";

// Field 1 is the mode letter; 2 the code, 3 the name, 4 the quantity, 5-7 the date, 8 a note.
constexpr std::string_view kDefinition = R"(
8, 1,  2, 8
"CODE    ",  6,  4,  3, 3,  0, 0
"NAME    ",  8,  4, 20, 3, -1, 0
"QUANTITY", 10,  4,  9, 4, -1, 0
"DATE    ", 12,  4,  2, 5, -1, 0
"",         12, 15,  2, 3, -1, 1
"",         12, 18,  2, 3, -1, 1
"NOTE    ", 14,  4, 10, 3, -1, 0
)";

class EntryTestProgram : public fieldentry::FieldEntryProgram {
 public:
  explicit EntryTestProgram(rt::Station& station)
      : FieldEntryProgram(station, "ENTRY TEST"), tables_(8) {}

 protected:
  void Main() override {
    // Must come first: CreateCodeFile builds its path from the drive and directories set here.
    SignOn();
    CreateCodeFile();
    common_.FileName[kCodeSlot] = kCodeFile;
    // CreateCodeFile has closed the file again, so the slot is marked for opening before
    // OpenDataFile uses it.
    common_.FileState[kCodeSlot] = frame::kStateToOpen;
    OpenDataFile(kCodeSlot);
    SetUpScreen();
    PaintScreen();
    for (;;) {
      FieldEntryLoop();
      if (lastKey_ == console::kKeyEsc) break;
      if (processed_) ShowEntered();
    }
    CloseDataFile(kCodeSlot);
    EndProgram();
  }

  void CheckField(int field) override {
    if (field != 2) return;
    fieldentry::LookUpSpec spec;
    spec.file = kCodeSlot;
    // The description follows the three-character code in the record: BBBBravo gives Bravo. Offset
    // 5 leaves two blanks after the code, shown as "BBB  Bravo".
    spec.descriptionPosition = 4;
    spec.descriptionLength = 15;
    spec.descriptionOffset = 5;
    LookUpField(spec);
  }

  int ValidateScreen() override {
    if (text::TrimRight(FieldText(3, 1)).empty()) {
      Signal();
      // The result is the number of the field to return to, here the name; 0 accepts the form.
      return 3;
    }
    return 0;
  }

 private:
  void SignOn() {
    common_.AppList = rt::kApplicationList;
    common_.SessionDir = st_.Settings().homeDirectory;
    common_.SubDir = {"\\" + st_.Settings().companyCode, "\\" + st_.GetDirectoryA(),
                      "\\" + st_.GetDirectoryB()};
    common_.FilePath[0] = std::string(1, st_.GetCurrentDrive()) + ":";
    frame::FillStatusTexts(common_);
  }

  // Three codes; made again on every run so the test starts from a known file.
  void CreateCodeFile() {
    recman::FileDefinition definition;
    definition.recordLength = 20;
    definition.keys.push_back({{{1, 3, recman::SegmentType::kText}}, false, false});
    std::string path =
        common_.FilePath[0] + common_.SessionDir + common_.SubDir[0] + "\\" + kCodeFile;
    // Btrieve requests take the file name in the key buffer, ended by a zero byte.
    path.push_back('\0');
    std::string data = recman::EncodeStat(definition, 0);
    st_.BtrieveRequest(recman::kCreate, path, 0, data, kCodeSlot);
    std::string owner;
    st_.BtrieveRequest(recman::kOpen, path, 0, owner, kCodeSlot);
    for (const char* record : {"AAAAlpha", "BBBBravo", "CCCCharlie"}) {
      std::string r = record;
      // Records have a fixed length of 20, so AAAAlpha, 8 characters, gets 12 blanks.
      r.resize(20, ' ');
      std::string key(30, ' ');
      st_.BtrieveRequest(recman::kInsert, key, 0, r, kCodeSlot);
    }
    std::string key;
    st_.BtrieveRequest(recman::kClose, key, 0, data, kCodeSlot);
  }

  void SetUpScreen() {
    lib::ScreenDefinitionReader reader(kDefinition);
    // The mode letter is not in kDefinition, so field 1 is filled by hand and the definition's
    // seven entries follow as fields 2 to 8.
    lib::ScreenField& mode = tables_.fields[1];
    mode.fieldLabel = std::string(lib::kActionBar);
    mode.fieldRow = lib::kModeLetterRow;
    mode.labelColumn = lib::kModeLetterLabelColumn;
    mode.entryColumn = lib::kModeLetterEntryColumn;
    mode.fieldLength = 1;
    mode.fieldType = 3;
    mode.bufferOffset = 1;
    lib::ReadScreenGroups(reader, tables_);
    lib::RunningPosition running{1, 1};
    lib::ReadHeaderFieldDefs(reader, tables_, lib::kOptionsFieldRows, running);
    tables_.firstField = 2;
    SetScreen(tables_, 1, false, true);
    screenTitle_ = "ENTRY TEST";
    legends_ = {"", "<F1>=Process, <F2>=Clear Screen, <F7>,<F8>=Browse codes, <Esc>=Leave"};
    // The action word tables are read from index 1 up to and including the count.
    for (int word = 1; word <= lib::kActionWordCount; ++word) {
      actionWords_.emplace_back(lib::kActionWord[word]);
      actionWordColumns_.push_back(lib::kActionWordColumn[word]);
    }
  }

  void ShowEntered() {
    const std::string text =
        std::string("PROCESSED: ") + LineBuffer(1)[0] + " " + text::TrimRight(FieldText(2, 1)) +
        " " + text::TrimRight(FieldText(3, 1)) + " " + text::TrimRight(FieldText(4, 1)) + " " +
        FieldText(5, 1) + "/" + FieldText(6, 1) + "/" + FieldText(7, 1);
    ColourPairNormal();
    // Blanks fill the text to 76 characters so that a shorter result covers a longer earlier one:
    // 35 characters get 41 blanks. The min keeps the unsigned subtraction from wrapping when the
    // text is longer.
    PrintAt(20, 4, text + std::string(76 - std::min<std::size_t>(76, text.size()), ' '));
  }

  lib::ScreenFieldTables tables_;
};

}  // namespace

void RegisterEntryTestProgram(rt::ProgramRegistry& programs) {
  // Each start constructs a new program object, which lives until Run returns, so no form state
  // carries over between starts.
  programs.Add("SOTESTENTRY", [](rt::Station& s) { EntryTestProgram(s).Run(); });
}

}  // namespace so::testing
