// Screen definitions and the screen field tables read from them.
//
// A screen definition is a list of items, each a number or a text in double quotes, separated by
// commas or line ends; one line may hold several rows, one row may run over several lines, since
// the readers only count items. Besides items a definition holds:
//   # a comment            (a line whose first character other than a blank is "#")
//   [BlockName]            (a line of its own: a place the reader can be set back to)
// A block name only marks a place: reading runs on through it into the next block.
//
// The readers of the row forms fill ScreenFieldTables, the tables that the field-entry engine,
// the screen painter and the record pack and unpack work from:
//   ScreenGroups row       last field, [report parameter screens: one more number,] group count G,
//                          then |G| pairs (first field, last field)
//   ScreenFieldDef row     label, row, label column, length, field type, key number,
//                          continuation flag [, look-up flag or field kind]
//   column count row       the number of the last column
//   LineColumnDef row      [line changes: a label ""], row, entry column, length, field type,
//                          A (the column after the visible part), B (characters not shown)
// Faults in a definition throw ScreenDefinitionError naming the line and what was being read.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace so::lib {

class ScreenDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScreenDefinitionReader {
 public:
  // Splits the text into items; a fault of form (an unclosed quote, an empty item, text after a
  // closing quote, a block name given twice) throws ScreenDefinitionError.
  explicit ScreenDefinitionReader(std::string_view text);

  // The next item as a number, a whole number or a quoted text; `what` names it in an error
  // ("row of field 5"). A missing item, a text where a number belongs, a number where a text
  // belongs and a fraction where a whole number belongs throw ScreenDefinitionError.
  double ReadNumber(std::string_view what);
  int ReadWholeNumber(std::string_view what);
  std::string ReadText(std::string_view what);

  // Sets the reader back to the start of the definition, or of a named block (an unknown name
  // throws ScreenDefinitionError).
  void Restore();
  void Restore(std::string_view blockName);

  bool AtEnd() const { return next_ >= items_.size(); }

  // Throws ScreenDefinitionError with the message, placed at the line of the item read last.
  [[noreturn]] void Fail(std::string_view message) const;

 private:
  struct Item {
    bool quoted;
    std::string text;
    int line;
  };
  const Item& Next(std::string_view what);

  std::vector<Item> items_;
  std::map<std::string, std::size_t, std::less<>> blocks_;  // block name -> index of its first item
  std::size_t next_ = 0;
};

// The table entry of one field (or, on a line-item screen, one column).
struct ScreenField {
  std::string fieldLabel;
  int fieldRow = 0;
  int labelColumn = 0;
  int entryColumn = 0;
  int fieldLength = 0;
  int fieldType = 0;  // 1 integer, 2 single real, 3 text, 4 double real, 5 date part, 6 account
  std::int16_t fieldKeyNumber = -1;  // the record manager key the field is, -1 none
  int continuationFlag = 0;          // 1: an unlabelled continuation of the field before
  int lookUpFlag = 0;                // 1: shown in the look-up colour (order header screen)
  int fieldKind = 0;                 // the report parameter screen's own eighth item
  int bufferOffset = 0;              // 1-based position in the screen's edit buffer
  int visibleEndColumn = 0;          // A of a line-item column
  int hiddenChars = 0;               // B of a line-item column: shown are length - B characters
};

struct ScreenGroup {
  int first = 0;
  int last = 0;
};

// The tables of one screen, indexed by field number from 0 to the capacity the program gives.
struct ScreenFieldTables {
  explicit ScreenFieldTables(int maxField) : fields(static_cast<std::size_t>(maxField) + 1) {}
  int MaxField() const { return static_cast<int>(fields.size()) - 1; }

  std::vector<ScreenField> fields;
  int lastField = 0;
  int firstField = 0;               // the first field the cursor may enter; set by the program
  int groupCount = 0;               // as read: -1 one group without boxes, above 1 PgUp/PgDn jump
  std::vector<ScreenGroup> groups;  // |groupCount| pairs; groups[0] is group 1
  int groupRowExtra = 0;            // the report parameter screens' extra group row number
  int bufferLength = 0;             // the edit buffer's length after the last field read
};

enum class GroupRowForm {
  kStandard,          // last field, group count, pairs
  kReportParameters,  // last field, one more number, group count, pairs
};

enum class EighthItem { kNone, kLookUpFlag, kFieldKind };

struct FieldRowForm {
  EighthItem eighthItem;
  int entryColumnGap;  // entry column = label column + label length + gap
};
inline constexpr FieldRowForm kOrderEntryFieldRows{EighthItem::kLookUpFlag, 2};
inline constexpr FieldRowForm kOptionsFieldRows{EighthItem::kNone, 3};
inline constexpr FieldRowForm kReportParameterFieldRows{EighthItem::kFieldKind, 3};

enum class ColumnRowForm {
  kStandard,   // six items
  kWithLabel,  // a label item "" before the six (line changes)
};

// The running field number and buffer position of a screen being read. A screen whose field 1 is
// the mode letter starts at {1, 1}, so the first row read becomes field 2 at buffer position 2;
// other screens start at {0, 0}.
struct RunningPosition {
  int field = 0;
  int buffer = 0;
};

// The mode letter field, field 1 of a maintenance screen: its label is the action bar, its
// value (buffer position 1, one text character, no key) the letter of the action chosen.
ScreenField ModeLetterField(std::string_view actionBar, int row, int labelColumn, int entryColumn);

// Reads a ScreenGroups row into lastField, groupCount and groups (and groupRowExtra).
void ReadScreenGroups(ScreenDefinitionReader& reader, ScreenFieldTables& screen,
                      GroupRowForm form = GroupRowForm::kStandard);

// Reads ScreenFieldDef rows until the field number reaches the screen's lastField (at least one
// row): each becomes field running.field + 1 with buffer offset running.buffer + 1; the running
// values then stand after it. Sets screen.bufferLength to the final buffer position.
void ReadHeaderFieldDefs(ScreenDefinitionReader& reader, ScreenFieldTables& screen,
                         const FieldRowForm& form, RunningPosition& running);

// Reads the column count row into lastField.
void ReadColumnCount(ScreenDefinitionReader& reader, ScreenFieldTables& screen);

// Reads LineColumnDef rows the same way as ReadHeaderFieldDefs reads field rows.
void ReadLineColumnDefs(ScreenDefinitionReader& reader, ScreenFieldTables& screen,
                        ColumnRowForm form, RunningPosition& running);

}  // namespace so::lib
