// The field-entry engine driven headless by key scripts: a maintenance form with the action bar,
// a plain one-record form without it, and a grid of lines.
#include "fieldentry/field_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "frame/codec.h"
#include "lib/order_screens.h"
#include "platform/console/headless_driver.h"
#include "platform/recman/recman.h"
#include "station_fixture.h"

namespace so::fieldentry {
namespace {

// Field 1 is the mode letter (set by the form); 2 a code looked up in CODES; 3 a name; 4 an
// integer; 5 a double; 6-8 a date; 9 a note. Two groups: 2-5 and 6-9.
constexpr std::string_view kMaintenanceDefinition = R"(
9, 2,  2, 5,  6, 9
"CODE     ",  6,  1,  3, 3,  0, 0, 1
"NAME     ",  7,  1, 10, 3, -1, 0, 0
"QTY      ",  8,  1,  6, 1, -1, 0, 0
"PRICE    ",  9,  1,  9, 4, -1, 0, 0
"DATE     ", 10,  1,  2, 5, -1, 0, 0
"",          10, 13,  2, 3, -1, 1, 0
"",          10, 16,  2, 3, -1, 1, 0
"NOTE     ", 11,  1,  5, 3, -1, 0, 0
)";

// Eight one-character answers, one group without boxes.
constexpr std::string_view kPlainDefinition = R"(
8, -1, 1, 8
"ONE  ",  5, 10, 1, 3, -1, 0
"TWO  ",  6, 10, 1, 3, -1, 0
"THREE",  7, 10, 1, 3, -1, 0
"FOUR ",  8, 10, 1, 3, -1, 0
"FIVE ",  9, 10, 1, 3, -1, 0
"SIX  ", 10, 10, 1, 3, -1, 0
"SEVEN", 11, 10, 1, 3, -1, 0
"EIGHT", 12, 10, 1, 3, -1, 0
)";

// Three columns from row 5: an item (4), a description of 10 showing 5 whose hidden part lies
// over the quantity column (3).
constexpr std::string_view kGridDefinition = R"(
3
5,  1,  4, 3,  0, 0
5,  6, 10, 3, 11, 5
5, 12,  3, 4,  0, 0
)";

constexpr int kCodesSlot = 5;

enum class FormKind { kMaintenance, kPlain, kGrid };

struct KeyTrace {
  int field;
  int line;
  int position;
  std::string row5;  // the screen's row 5 when the key was read
};

class TestForm : public FieldEntryProgram {
 public:
  TestForm(rt::Station& station, FormKind kind)
      : FieldEntryProgram(station, "TEST FORM"), kind_(kind) {
    SetUp();
  }

  // Runs the form: it paints, calls `prepare`, and runs the loop once.
  void RunForm() {
    try {
      Run();
    } catch (const rt::TransferControl&) {
    }
  }

  std::function<void(TestForm&)> prepare;

  // What the run left.
  std::vector<KeyTrace> trace;
  std::vector<int> checked;
  bool processed = false;
  int lastKey = 0;
  std::string buffer;

  // For `prepare` and the tests.
  void Set(int field, std::string_view text, int line = 1) { SetFieldText(field, line, text); }
  std::string Text(int field, int line = 1) { return FieldText(field, line); }
  void ShowAll() {
    for (int line = 1; line <= lineCount_; ++line) ShowLineValues(line);
  }
  // A stored number formatted into its field: the field's text, and whether it fit.
  std::pair<std::string, bool> Formatted(int field, double value) {
    values_.number[field] = value;
    const bool fit = FormatFieldValue(field, 1);
    return {FieldText(field, 1), fit};
  }
  double StoredNumber(int field) const { return values_.number[field]; }

 protected:
  void Main() override {
    if (kind_ == FormKind::kMaintenance) OpenCodes();
    PaintScreen();
    if (prepare) prepare(*this);
    FieldEntryLoop();
    processed = processed_;
    lastKey = lastKey_;
    buffer = LineBuffer(1);
  }

  bool HandleKey(int key) override {
    trace.push_back({field_, line_, position_, st_.Screen().RowText(5)});
    return false;
  }

  void CheckField(int field) override {
    checked.push_back(field);
    if (kind_ != FormKind::kMaintenance) return;
    if (field == 2) {
      LookUpSpec spec;
      spec.file = kCodesSlot;
      spec.descriptionPosition = 4;
      spec.descriptionLength = 15;
      spec.descriptionOffset = 5;
      LookUpField(spec);
    } else if (field == 3 && FieldText(3, 1).starts_with("BAD")) {
      RefuseField();
    }
  }

  int ValidateScreen() override {
    if (kind_ == FormKind::kMaintenance && FieldText(3, line_) == std::string(10, ' ')) {
      Signal();
      return 3;
    }
    return 0;
  }

 private:
  void SetUp() {
    frame::SessionCommon& c = common_;
    c.AppList = rt::kApplicationList;
    c.SessionDir = st_.Settings().homeDirectory;
    c.SubDir = {"\\" + st_.Settings().companyCode, "\\" + st_.GetDirectoryA(),
                "\\" + st_.GetDirectoryB()};
    c.FilePath[0] = std::string(1, st_.GetCurrentDrive()) + ":";
    frame::FillStatusTexts(c);

    lib::ScreenDefinitionReader reader(kind_ == FormKind::kMaintenance ? kMaintenanceDefinition
                                       : kind_ == FormKind::kPlain     ? kPlainDefinition
                                                                       : kGridDefinition);
    if (kind_ == FormKind::kGrid) {
      lib::ReadColumnCount(reader, tables_);
      lib::RunningPosition running{0, 0};
      lib::ReadLineColumnDefs(reader, tables_, lib::ColumnRowForm::kStandard, running);
      tables_.firstField = 1;
      SetScreen(tables_, 3, true, false);
      return;
    }
    lib::ReadScreenGroups(reader, tables_);
    if (kind_ == FormKind::kPlain) {
      lib::RunningPosition running{0, 0};
      lib::ReadHeaderFieldDefs(reader, tables_, lib::kOptionsFieldRows, running);
      tables_.firstField = 1;
      SetScreen(tables_, 1, false, false);
      screenTitle_ = "PLAIN FORM";
      return;
    }
    lib::ScreenField& mode = tables_.fields[1];
    mode.fieldLabel = std::string(lib::kActionBar);
    mode.fieldRow = lib::kModeLetterRow;
    mode.labelColumn = lib::kModeLetterLabelColumn;
    mode.entryColumn = lib::kModeLetterEntryColumn;
    mode.fieldLength = 1;
    mode.fieldType = 3;
    mode.bufferOffset = 1;
    lib::RunningPosition running{1, 1};
    lib::ReadHeaderFieldDefs(reader, tables_, lib::kOrderEntryFieldRows, running);
    tables_.firstField = 2;
    SetScreen(tables_, 1, false, true);
    screenTitle_ = "MAINTENANCE FORM";
    legends_ = {"", "<F1>=Process, <F2>=Clear Screen, <Esc>=Return to Menu"};
    for (int word = 1; word <= lib::kActionWordCount; ++word) {
      actionWords_.emplace_back(lib::kActionWord[word]);
      actionWordColumns_.push_back(lib::kActionWordColumn[word]);
    }
  }

  void OpenCodes() {
    common_.FileName[kCodesSlot] = "CODES";
    common_.FileState[kCodesSlot] = frame::kStateToOpen;
    OpenDataFile(kCodesSlot);
    ownFiles_ = {kCodesSlot};
  }

  FormKind kind_;
  lib::ScreenFieldTables tables_{9};
};

// The code file of the maintenance form: AAA Alpha, BBB Bravo, CCC Charlie.
void CreateCodes(rt::Station& station) {
  recman::FileDefinition definition;
  definition.recordLength = 20;
  definition.keys.push_back({{{1, 3, recman::SegmentType::kText}}, false, false});
  std::string path = "C:\\KESTROVA\\CO1\\CODES";
  path.push_back('\0');
  std::string data = recman::EncodeStat(definition, 0);
  const int slot = 40;
  ASSERT_EQ(station.BtrieveRequest(recman::kCreate, path, 0, data, slot), 0);
  std::string owner;
  ASSERT_EQ(station.BtrieveRequest(recman::kOpen, path, 0, owner, slot), 0);
  for (const char* record :
       {"AAAAlpha              ", "BBBBravo              ", "CCCCharlie            "}) {
    std::string r = std::string(record).substr(0, 20);
    std::string key(30, ' ');
    ASSERT_EQ(station.BtrieveRequest(recman::kInsert, key, 0, r, slot), 0);
  }
  std::string key;
  station.BtrieveRequest(recman::kClose, key, 0, data, slot);
}

class FieldEntryTest : public ::testing::Test {
 protected:
  // A station with the key script and a form of the kind on it.
  TestForm& Start(const std::string& keys, FormKind kind = FormKind::kMaintenance) {
    station_ = std::make_unique<testing::TestStation>(keys);
    CreateCodes(station_->Station());
    form_ = std::make_unique<TestForm>(station_->Station(), kind);
    return *form_;
  }
  // A maintenance form whose code and date hold valid values, so that the checks pass.
  TestForm& StartValid(const std::string& keys) {
    TestForm& form = Start(keys);
    form.prepare = [](TestForm& f) {
      f.Set(2, "AAA");
      f.Set(6, "01");
      f.Set(7, "15");
      f.Set(8, "24");
      f.ShowAll();
    };
    return form;
  }
  int Bells() { return station_->Driver().BellCount(); }
  std::vector<int> Fields(const TestForm& form) {
    std::vector<int> fields;
    for (const KeyTrace& key : form.trace) fields.push_back(key.field);
    return fields;
  }
  std::string Row(int row) { return station_->Row(row); }

  std::unique_ptr<testing::TestStation> station_;
  std::unique_ptr<TestForm> form_;
};

// ----- Typing and the editing keys.

TEST(PressEnterColumn, CentredInTheRoomTheMessageLeavesAndOneBlankAfterItAtTheLeast) {
  struct Case {
    int length, column;
  };
  // length + (80 - length - 27) / 2 + 1, but never before length + 2.
  const Case cases[] = {
      {0, 27},   // 0 + 26 + 1
      {10, 32},  // 10 + 21 + 1
      {51, 53},  // 51 + 1 + 1: column 52 is the blank
      {52, 54},  // 52 + 0 + 1 would touch the message
      {60, 62},  // 60 - 3 + 1 would overwrite its end
  };
  for (const Case& c : cases) EXPECT_EQ(PressEnterColumn(c.length), c.column) << c.length;
}

TEST_F(FieldEntryTest, EditingKeysChangeTheFieldAsTheyShould) {
  struct Case {
    const char* name;
    const char* before;
    const char* keys;  // typed in the name field
    const char* after;
  };
  const Case cases[] = {
      {"overwrite at the first position blanks the rest", "ABC", "X", "X         "},
      {"overwrite later keeps the rest", "ABC", "{Ctrl+Right}X", "AXC       "},
      {"insert shifts right and drops the last", "ABCDEFGHIJ", "{Ins}X", "XABCDEFGHI"},
      {"insert in the middle", "ABC", "{Ins}{Ctrl+Right}X", "AXBC      "},
      {"insert toggled off again", "ABC", "{Ins}{Ins}{Ctrl+Right}X", "AXC       "},
      {"insert ends when the field is left", "ABC", "{Ins}{Right}{Left}X", "X         "},
      {"del removes at the cursor", "ABC", "{Del}", "BC        "},
      {"backspace removes before the cursor", "ABC", "{Ctrl+Right*2}{Backspace}", "AC        "},
      {"backspace at the first position does nothing", "ABC", "{Backspace}", "ABC       "},
      {"ctrl+left at the first position stays", "ABC", "{Ctrl+Left}X", "X         "},
      {"ctrl+right stops at the last position", "ABC", "{Ctrl+Right*20}X", "ABC      X"},
      {"F3 to F6 change nothing", "ABC", "{F3}{F4}{F5}{F6}", "ABC       "},
      {"a control character is refused", "ABC", "{Ctrl+Right}{Ctrl+A}", "ABC       "},
      {"an extended key the engine has no use for is refused", "ABC", "{Ctrl+PgUp}", "ABC       "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestForm& form = StartValid(std::string("{Right}") + c.keys + "{Esc}");
    auto valid = form.prepare;
    form.prepare = [&](TestForm& f) {
      valid(f);
      f.Set(3, c.before);
    };
    form.RunForm();
    EXPECT_EQ(form.buffer.substr(4, 10), c.after);
  }
}

TEST_F(FieldEntryTest, RefusedKeysSoundTheSignalAndStoreNothing) {
  TestForm& form = StartValid("{Right}{Ctrl+A}{Ctrl+PgUp}{Esc}");
  form.RunForm();
  EXPECT_EQ(Bells(), 2);
  EXPECT_EQ(form.buffer.substr(4, 10), std::string(10, ' '));
}

TEST_F(FieldEntryTest, NumberFieldsTakeDigitsBlanksOnePointAndOneSign) {
  struct Case {
    const char* keys;  // from the code field: PRICE (9 characters) is three fields on
    const char* price;
    int bells;
  };
  const Case cases[] = {
      {"12X.5ABC", "12.5     ", 4},
      {"1.2.3", "1.23     ", 1},
      {"-1-2", "-12      ", 1},
      {"5-5", "55       ", 1},
      {"1.5+", "1.5      ", 1},
      {"+5 0", "+5 0     ", 0},
      {"1,5", "15       ", 1},
      {"5{Left}{Right}{Ins}.", ".5       ", 0},
      {"5.5{Left}{Right}{Ctrl+Right}{Ins}.", "5.5      ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestForm& form = StartValid(std::string("{Right}{Right}{Right}") + c.keys + "{Esc}");
    form.RunForm();
    EXPECT_EQ(form.buffer.substr(20, 9), c.price);
    EXPECT_EQ(Bells(), c.bells);
  }
  // An integer field likewise: "2X5" is 25, not 2.
  TestForm& form = StartValid("{Right}{Right}2X5{Esc}");
  form.RunForm();
  EXPECT_EQ(form.buffer.substr(14, 6), "25    ");
  EXPECT_EQ(Bells(), 1);
}

TEST_F(FieldEntryTest, TypingToTheEndOfAFieldMovesOnAndShowsTheLookUp) {
  TestForm& form = Start("BBBJOHN{Enter}{Esc}");
  form.RunForm();
  EXPECT_EQ(form.buffer.substr(1, 3), "BBB");
  EXPECT_EQ(form.buffer.substr(4, 10), "JOHN      ");
  // "BBB" filled the field: the next key was read on the name field, the code was looked up.
  ASSERT_GE(form.trace.size(), 4u);
  EXPECT_EQ(form.trace[3].field, 3);
  EXPECT_EQ(form.trace[3].position, 1);
  EXPECT_NE(Row(6).find("BBB  Bravo"), std::string::npos) << Row(6);
}

// ----- Moving between fields.

TEST_F(FieldEntryTest, CursorKeysMoveBetweenFieldsAndGroups) {
  // From field 2: Enter 3, Down 4, Up 3, Left 2, Left 2 (first field of line 1 again), End 9,
  // Enter 9 and Right 9 and Down 9 (last field: nothing), Home 2, PgDn 6 (next group), PgDn 2
  // (after the last group the first), PgUp 6 (before the first the last), PgUp 2.
  TestForm& form = StartValid(
      "{Enter}{Down}{Up}{Left}{Left}{End}{Enter}{Right}{Down}{Home}{PgDn}{PgDn}{PgUp}{PgUp}"
      "{Esc}");
  form.RunForm();
  EXPECT_EQ(Fields(form), (std::vector<int>{2, 3, 4, 3, 2, 2, 9, 9, 9, 9, 2, 6, 2, 6, 2}));
}

TEST_F(FieldEntryTest, ChecksRunOnArrivalExceptAfterTheCursorAndPageKeys) {
  // The loop's start checks field 1; Right skips the check of 2; Enter checks 3; Home checks the
  // field before the first (1); End the one before the last (8); PgDn and Left check nothing.
  TestForm& form = StartValid("{Right}{Enter}{Home}{End}{PgUp}{Left}{Esc}");
  form.RunForm();
  EXPECT_EQ(form.checked, (std::vector<int>{1, 3, 1, 8}));
}

TEST_F(FieldEntryTest, ARefusedFieldKeepsTheCursorAndTheValue) {
  TestForm& form = StartValid("{Right}BAD{Enter}{Esc}");
  form.RunForm();
  ASSERT_EQ(form.trace.size(), 6u);
  EXPECT_EQ(form.trace[5].field, 3);  // after Enter: still on the name
  EXPECT_EQ(form.buffer.substr(4, 10), "BAD       ");
  EXPECT_EQ(Bells(), 1);
}

TEST_F(FieldEntryTest, ANotFoundCodeReplacesTheOldDescription) {
  TestForm& form = Start("BBB{Left}ZZZ{Esc}");
  form.RunForm();
  EXPECT_EQ(form.buffer.substr(1, 3), "ZZZ");
  // ZZZ filled the code field; arriving at the name it was looked up and refused.
  EXPECT_EQ(form.trace.back().field, 2);
  EXPECT_NE(Row(6).find("ZZZ  ** NOT FOUND **"), std::string::npos) << Row(6);
  EXPECT_EQ(Row(6).find("Bravo"), std::string::npos) << Row(6);
  EXPECT_EQ(Bells(), 1);
}

// ----- Browsing with F7 and F8.

TEST_F(FieldEntryTest, BrowsingFillsTheFieldAndWrapsAtTheEnds) {
  struct Case {
    const char* keys;
    const char* code;
    const char* shown;  // a description shown on the way
  };
  const Case cases[] = {
      {"{F8}", "CCC", "Charlie"},      // forwards from an empty field: the last record
      {"{F8}{F8}", "AAA", "Charlie"},  // and on past the end to the first
      {"{F7}", "AAA", "Alpha"},        // backwards from an empty field: the first record
      {"{F7}{F7}", "CCC", "Alpha"},    // and back past the start to the last
      {"{F8}{F8}{F8}", "BBB", "Alpha"},
      {"B{F8}", "BBB", "Bravo"},  // a partly typed code: the first at or after it
      {"B{F7}", "AAA", "Alpha"},  // the last at or before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestForm& form = Start(std::string(c.keys) + "{Esc}");
    form.RunForm();
    EXPECT_EQ(form.buffer.substr(1, 3), c.code);
    EXPECT_TRUE(station_->Showed(c.shown)) << station_->Dump();
    EXPECT_EQ(form.trace.back().field, 2);  // the cursor stays on the browsed field
    EXPECT_EQ(form.trace.back().position, 1);
    EXPECT_EQ(Bells(), 0);
  }
}

TEST_F(FieldEntryTest, BrowsingAFieldWithoutLookUpIsRefused) {
  TestForm& form = StartValid("{Right}AB{F8}{Esc}");
  form.RunForm();
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(form.trace.back().field, 3);
  EXPECT_EQ(form.trace.back().position, 1);  // back to the start of the field
  EXPECT_EQ(form.buffer.substr(4, 2), "AB");
}

// ----- The action bar.

TEST_F(FieldEntryTest, TheActionBarByAltKeysAndF9F10) {
  struct Case {
    const char* keys;
    char letter;
  };
  const Case cases[] = {
      {"", 'A'},
      {"{F10}", 'C'},
      {"{F10}{F10}", 'D'},
      {"{F9}", 'P'},
      {"{F9}{F10}", 'A'},
      {"{Alt+I}", 'I'},
      {"{Alt+L}", 'L'},
      {"{Alt+I}{Alt+Z}", 'I'},  // a letter that names no word: no change
      {"{Alt+P}{F10}", 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestForm& form = StartValid(std::string(c.keys) + "{Esc}");
    form.RunForm();
    EXPECT_EQ(form.buffer[0], c.letter);
  }
}

TEST_F(FieldEntryTest, TheChosenActionWordIsShownInTheAccentColour) {
  TestForm& form = StartValid("{Alt+I}{Esc}");
  form.RunForm();
  const std::vector<uint8_t> attributes = station_->Driver().Attributes(3);
  const frame::SessionCommon& c = station_->Station().Block<frame::SessionCommon>();
  const uint8_t accent = console::MakeAttribute(c.ColourAccent1, c.ColourNormalBack);
  const uint8_t reverse = console::MakeAttribute(c.ColourNormalBack, c.ColourNormalFore);
  EXPECT_EQ(attributes[33], accent);   // " Inquire " from column 33
  EXPECT_EQ(attributes[12], reverse);  // " Add " is not chosen any more
  EXPECT_NE(Row(3).find(std::string(lib::kActionBar)), std::string::npos);
}

// ----- F1 and F2.

TEST_F(FieldEntryTest, F1WithAFailingValidationGoesToTheFieldInError) {
  TestForm& form = StartValid("{F1}JOHN{F1}");
  form.RunForm();
  ASSERT_EQ(form.trace.size(), 6u);
  EXPECT_EQ(form.trace[1].field, 3);  // the name is required
  EXPECT_TRUE(form.processed);
  EXPECT_EQ(form.lastKey, console::kKeyF1);
  EXPECT_EQ(form.buffer.substr(4, 10), "JOHN      ");
}

TEST_F(FieldEntryTest, F1OutsideAddAndChangeSkipsTheValidation) {
  TestForm& form = StartValid("{Alt+I}{F1}");
  form.RunForm();
  EXPECT_TRUE(form.processed);
  EXPECT_EQ(form.buffer[0], 'I');
}

TEST_F(FieldEntryTest, F1RefusesANumberItsFieldCannotHold) {
  // 40000 reaches the integer field by the cursor keys, which check nothing; F1 does.
  TestForm& form = StartValid("{Right}JOHN{Enter}40000{PgDn}{F1}{Home}{Right}{Right}1{F1}");
  form.RunForm();
  EXPECT_TRUE(form.processed);
  bool refusedAtQuantity = false;
  for (std::size_t i = 1; i < form.trace.size(); ++i) {
    if (form.trace[i - 1].field == 6 && form.trace[i].field == 4) refusedAtQuantity = true;
  }
  EXPECT_TRUE(refusedAtQuantity);
  EXPECT_EQ(form.buffer.substr(14, 6), "1     ");
}

TEST_F(FieldEntryTest, AnIntegerOutsideItsRangeIsRefusedWhenTheFieldIsLeft) {
  TestForm& form = StartValid("{Right}{Right}40000{Enter}32767{Enter}{Esc}");
  form.RunForm();
  ASSERT_EQ(form.trace.size(), 15u);
  EXPECT_EQ(form.trace[8].field, 4);   // 40000: back on the field
  EXPECT_EQ(form.trace[14].field, 5);  // 32767 passes
  EXPECT_EQ(form.buffer.substr(14, 6), "32767 ");
  EXPECT_EQ(Bells(), 1);
}

TEST_F(FieldEntryTest, F2ClearsTheScreenAndStartsAgainAtTheFirstField) {
  TestForm& form = StartValid("{Right}JOHN{F2}{Esc}");
  form.RunForm();
  EXPECT_EQ(form.trace.back().field, 2);
  EXPECT_EQ(form.buffer.substr(1), std::string(39, ' '));
  EXPECT_EQ(form.buffer[0], 'A');  // the action bar put its letter back
  EXPECT_EQ(Row(7).find("JOHN"), std::string::npos) << Row(7);
}

// ----- Dates.

TEST_F(FieldEntryTest, DatesAreCheckedOnTheCalendar) {
  struct Case {
    const char* keys;  // typed from the month part
    const char* date;  // the three parts afterwards
    int lastField;     // where the cursor stood at the last key
  };
  const Case cases[] = {
      {"023024", "023024", 6},                 // 02/30/24 refused: back to the month
      {"022924", "022924", 9},                 // a leap day
      {"022923", "022923", 6},                 // not in 2023
      {"1 1524", "011524", 9},                 // a month typed as 1 and a blank becomes 01
      {"{Enter}{Enter}{Enter}", "000000", 6},  // left blank with Enter: 00/00/00, refused
      {"{Right}{Right}{Right}", "      ", 9},  // left with the cursor keys: not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestForm& form = Start(std::string("{PgDn}") + c.keys + "{Esc}");
    form.prepare = [](TestForm& f) {
      f.Set(2, "AAA");
      f.ShowAll();
    };
    form.RunForm();
    EXPECT_EQ(form.buffer.substr(29, 6), c.date);
    EXPECT_EQ(form.trace.back().field, c.lastField);
  }
}

// ----- Numbers on screen.

TEST_F(FieldEntryTest, StoredNumbersAreRoundedAndShownLeftAligned) {
  struct Case {
    double value;
    const char* text;
    bool fits;
    double stored;
  };
  const Case cases[] = {
      {3.456, "3.46     ", true, 3.46},
      {-12.5, "-12.5    ", true, -12.5},
      {0.0004, "0        ", true, 0},
      {1234567.891, "1234567.9", true, 1234567.89},
      {123456789012.0, "*********", false, 123456789012.0},
  };
  Start("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto [text, fits] = form_->Formatted(5, c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(fits, c.fits);
    EXPECT_DOUBLE_EQ(form_->StoredNumber(5), c.stored);
  }
}

// ----- The plain one-record form (no action bar).

TEST_F(FieldEntryTest, APlainFormStartsAgainAfterItsLastFieldAndEndsWithEsc) {
  // End, Y typed into field 8: the loop starts again at field 1. Enter on the last field does
  // nothing; Down is Enter and Up is Left.
  Start("{End}Y{End}{Enter}{Home}{Down}{Up}{Esc}", FormKind::kPlain);
  form_->RunForm();
  EXPECT_EQ(Fields(*form_), (std::vector<int>{1, 8, 1, 8, 8, 1, 2, 1}));
  EXPECT_EQ(form_->buffer, "       Y");
  EXPECT_EQ(form_->lastKey, console::kKeyEsc);
}

TEST_F(FieldEntryTest, WithoutGroupsPageKeysMoveThreeFields) {
  Start("{PgDn}{PgDn}{PgDn}{PgUp}{Right}{PgUp}{End}{PgUp}{Esc}", FormKind::kPlain);
  form_->RunForm();
  // 1 -> 4 -> 7 -> beyond the last: 1; PgUp from 1 stays; 2 -> 1; 8 -> 5.
  EXPECT_EQ(Fields(*form_), (std::vector<int>{1, 4, 7, 1, 1, 2, 1, 8, 5}));
}

TEST_F(FieldEntryTest, APlainFormRefusesAltKeysAndIgnoresF9AndF10) {
  Start("{Alt+A}{F9}{F10}{Esc}", FormKind::kPlain);
  form_->RunForm();
  EXPECT_EQ(station_->Driver().BellCount(), 1);
  EXPECT_EQ(form_->buffer, std::string(8, ' '));
  EXPECT_EQ(Fields(*form_), (std::vector<int>{1, 1, 1, 1}));
}

// ----- The grid.

TEST_F(FieldEntryTest, GridKeysMoveBetweenLines) {
  // (line, field): Down (2,1), Down (3,1), Down (3,1) nothing on the last line, Up (2,1), Esc
  // (2,1) nothing away from line 1, Left (1,3) the last field of the line before, Enter (2,1),
  // End (2,3), Enter (3,1), Up Up Up (1,1) then nothing, Esc ends at field 1 of line 1.
  Start("{Down}{Down}{Down}{Up}{Esc}{Left}{Enter}{End}{Enter}{Up}{Up}{Up}{Esc}", FormKind::kGrid);
  form_->RunForm();
  std::vector<std::pair<int, int>> visited;
  for (const KeyTrace& key : form_->trace) visited.emplace_back(key.line, key.field);
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{1, 1},
                                                       {2, 1},
                                                       {3, 1},
                                                       {3, 1},
                                                       {2, 1},
                                                       {2, 1},
                                                       {1, 3},
                                                       {2, 1},
                                                       {2, 3},
                                                       {3, 1},
                                                       {2, 1},
                                                       {1, 1},
                                                       {1, 1}}));
  EXPECT_EQ(form_->lastKey, console::kKeyEsc);
  EXPECT_FALSE(form_->processed);
}

TEST_F(FieldEntryTest, TypingPastTheLastFieldOfAGridKeepsTheCursorThere) {
  Start("{Down}{Down}{End}1234{Up}{Up}{Home}{Esc}", FormKind::kGrid);
  form_->RunForm();
  ASSERT_GE(form_->trace.size(), 7u);
  EXPECT_EQ(form_->trace[6].line, 3);  // after "123": the signal, and position 1 of that field
  EXPECT_EQ(form_->trace[6].field, 3);
  EXPECT_EQ(form_->trace[6].position, 1);
  EXPECT_EQ(station_->Driver().BellCount(), 1);
}

TEST_F(FieldEntryTest, AShortenedColumnIsEditedWholeAndTheCellsItCoveredComeBack) {
  TestForm& form = Start("{Right}{Right}{Up}{Up}{Home}{Esc}", FormKind::kGrid);
  form.prepare = [](TestForm& f) {
    f.Set(2, "ABCDEFGHIJ");
    f.Set(3, "123");
    f.ShowAll();
  };
  form.RunForm();
  ASSERT_GE(form.trace.size(), 3u);
  EXPECT_EQ(form.trace[0].row5.substr(5, 9), "ABCDE 123");    // shown shortened
  EXPECT_EQ(form.trace[1].row5.substr(5, 10), "ABCDEFGHIJ");  // edited whole
  EXPECT_EQ(form.trace[2].row5.substr(5, 9), "ABCDE 123");    // and back
}

}  // namespace
}  // namespace so::fieldentry
