/*
 * Turns the text of a screen definition into the field tables a screen works from. The reader
 * splits the whole text into items first and keeps a position among them; its read methods take
 * one item each, in order, and throw ScreenDefinitionError when the item is missing or of the
 * wrong sort. The functions after it fill ScreenFieldTables from that stream, so the order of
 * their reads is the format of the definition. The group row or column count must be read before
 * the fields, because it sets lastField, where the field loops stop. RunningPosition carries the
 * last field number and buffer length from one call to the next.
 */
#include "lib/screen_defs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/text/text.h"

namespace so::lib {
namespace {

constexpr std::string_view kBlanks = text::kLineWhitespace;

std::string LinePlace(int line) {
  return "screen definition line " + std::to_string(line);
}

// A number item: an optional sign, then digits with an optional decimal point.
bool ParseNumber(std::string_view text, double& value) {
  // std::from_chars accepts a leading minus but no plus, so the sign is stepped over here and
  // applied at the end: "-12.5" is converted as 12.5 and then negated.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9') {
      ++digits;
    } else if (text[j] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A sign or a point alone gets through the loop and is refused here, as is an empty text;
  // text[0] below therefore exists. Both ".5" and "5." count as numbers.
  if (digits == 0) return false;
  const std::string_view unsignedPart = text.substr(i);
  if (std::from_chars(unsignedPart.data(), unsignedPart.data() + unsignedPart.size(), value).ec !=
      std::errc()) {
    return false;
  }
  if (text[0] == '-') value = -value;
  return true;
}

std::string OfField(std::string_view item, int number) {
  return std::string(item) + " of field " + std::to_string(number);
}

std::string OfColumn(std::string_view item, int number) {
  return std::string(item) + " of column " + std::to_string(number);
}

}  // namespace

ScreenDefinitionReader::ScreenDefinitionReader(std::string_view text) {
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // The last line may have no newline, so the step past it is capped at what is left;
    // remove_prefix must not be given more than the size.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++lineNumber;

    const std::string content = text::Trim(line, kBlanks);
    if (content.empty() || content.front() == '#') continue;
    if (content.front() == '[' && content.back() == ']') {
      const std::string name = text::Trim(content.substr(1, content.size() - 2), kBlanks);
      if (name.empty()) {
        throw ScreenDefinitionError(LinePlace(lineNumber) + ": a block without a name");
      }
      // A block is stored as the index of the item that follows its heading: after 12 items it
      // gets 12. The heading leaves no mark among the items, so reading runs on from one block
      // into the next.
      if (!blocks_.emplace(name, items_.size()).second) {
        throw ScreenDefinitionError(LinePlace(lineNumber) + ": block [" + name + "] named twice");
      }
      continue;
    }

    // Items of the line: each comma separates two items; a quoted text may hold commas.
    std::size_t at = 0;
    while (true) {
      while (at < line.size() && kBlanks.find(line[at]) != std::string_view::npos) ++at;
      // The line "Name, first", 3 gives two items, the quoted text with its comma and then 3.
      // There is no escape for a quote inside a text.
      if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) {
          throw ScreenDefinitionError(LinePlace(lineNumber) + ": a text without its closing quote");
        }
        // The text is kept untrimmed and may be empty, unlike a bare item. The quoted flag is what
        // later tells the text "12" from the number 12.
        items_.push_back({true, std::string(line.substr(at + 1, close - at - 1)), lineNumber});
        at = close + 1;
        while (at < line.size() && kBlanks.find(line[at]) != std::string_view::npos) ++at;
        if (at < line.size() && line[at] != ',') {
          throw ScreenDefinitionError(LinePlace(lineNumber) + ": \"" + items_.back().text +
                                      "\" is followed by something other than a comma");
        }
      } else {
        const std::size_t comma = std::min(line.find(',', at), line.size());
        const std::string item = text::Trim(line.substr(at, comma - at), kBlanks);
        if (item.empty()) throw ScreenDefinitionError(LinePlace(lineNumber) + ": an empty item");
        items_.push_back({false, item, lineNumber});
        at = comma;
      }
      if (at >= line.size()) break;
      // After a trailing comma the position is at the end of the line, and the next pass finds an
      // empty item and throws.
      ++at;  // past the comma: another item must follow
    }
  }
}

// Next has already moved past the item it returned, so the item at fault is the one before next_.
// Before the first read, the line of the first item is named, if there is one.
void ScreenDefinitionReader::Fail(std::string_view message) const {
  std::string place = "screen definition";
  if (next_ > 0) {
    place = LinePlace(items_[next_ - 1].line);
  } else if (!items_.empty()) {
    place = LinePlace(items_.front().line);
  }
  throw ScreenDefinitionError(place + ": " + std::string(message));
}

const ScreenDefinitionReader::Item& ScreenDefinitionReader::Next(std::string_view what) {
  if (AtEnd()) Fail("the definition ends where the " + std::string(what) + " belongs");
  return items_[next_++];
}

double ScreenDefinitionReader::ReadNumber(std::string_view what) {
  const Item& item = Next(what);
  double value = 0;
  if (item.quoted || !ParseNumber(item.text, value)) {
    Fail(std::string(what) + ": expected a number, found " +
         (item.quoted ? "\"" + item.text + "\"" : item.text));
  }
  return value;
}

int ScreenDefinitionReader::ReadWholeNumber(std::string_view what) {
  const double value = ReadNumber(what);
  // The range is checked before the cast because converting a double outside the range of int is
  // undefined. 3.0 passes as 3; 3.5 is refused.
  if (value != std::trunc(value) || value < INT_MIN || value > INT_MAX) {
    Fail(std::string(what) + ": expected a whole number, found " + items_[next_ - 1].text);
  }
  return static_cast<int>(value);
}

std::string ScreenDefinitionReader::ReadText(std::string_view what) {
  const Item& item = Next(what);
  if (!item.quoted) {
    // A bare word is not taken as a text, so a row with an item too few or too many is caught
    // where a label is expected.
    Fail(std::string(what) + ": expected a text in quotes, found " + item.text);
  }
  return item.text;
}

void ScreenDefinitionReader::Restore() {
  next_ = 0;
}

void ScreenDefinitionReader::Restore(std::string_view blockName) {
  const auto block = blocks_.find(blockName);
  if (block == blocks_.end()) {
    throw ScreenDefinitionError("screen definition has no block [" + std::string(blockName) + "]");
  }
  // Only the position changes, so a block can be read any number of times.
  next_ = block->second;
}

namespace {

void CheckFieldNumber(const ScreenDefinitionReader& reader, const ScreenFieldTables& screen,
                      std::string_view what, int field) {
  if (field < 0 || field > screen.MaxField()) {
    reader.Fail(std::string(what) + " " + std::to_string(field) +
                " lies beyond the table of fields 0 to " + std::to_string(screen.MaxField()));
  }
}

// Each field's length moves the buffer offset of the next one; a length of 0 would give two fields
// the same offset.
int ReadLength(ScreenDefinitionReader& reader, std::string_view what) {
  const int length = reader.ReadWholeNumber(what);
  if (length < 1) reader.Fail(std::string(what) + " must be at least 1");
  return length;
}

}  // namespace

// Built without reading the definition: one character at buffer offset 1. Fields read afterwards
// with running.buffer at 1 start at offset 2.
ScreenField ModeLetterField(std::string_view actionBar, int row, int labelColumn, int entryColumn) {
  ScreenField mode;
  mode.fieldLabel = std::string(actionBar);
  mode.fieldRow = row;
  mode.labelColumn = labelColumn;
  mode.entryColumn = entryColumn;
  mode.fieldLength = 1;
  mode.fieldType = 3;
  mode.fieldKeyNumber = -1;
  mode.bufferOffset = 1;
  return mode;
}

void ReadScreenGroups(ScreenDefinitionReader& reader, ScreenFieldTables& screen,
                      GroupRowForm form) {
  const int lastField = reader.ReadWholeNumber("last field of the group row");
  CheckFieldNumber(reader, screen, "last field", lastField);
  screen.lastField = lastField;
  // This number stands between the last field and the group count in the report form only; reading
  // it for another form would shift every later item by one.
  screen.groupRowExtra = form == GroupRowForm::kReportParameters
                             ? reader.ReadWholeNumber("second number of the group row")
                             : 0;
  const int groupCount = reader.ReadWholeNumber("group count");
  // The count may be negative: its sign is kept in groupCount, and its magnitude says how many
  // pairs follow, so -3 is followed by three pairs.
  if (std::abs(groupCount) > screen.MaxField()) {
    reader.Fail("group count " + std::to_string(groupCount) + " exceeds the table of fields 0 to " +
                std::to_string(screen.MaxField()));
  }
  screen.groupCount = groupCount;
  screen.groups.clear();
  for (int group = 1; group <= std::abs(groupCount); ++group) {
    ScreenGroup pair;
    const std::string ofGroup = " of group " + std::to_string(group);
    pair.first = reader.ReadWholeNumber("first field" + ofGroup);
    CheckFieldNumber(reader, screen, "first field", pair.first);
    pair.last = reader.ReadWholeNumber("last field" + ofGroup);
    CheckFieldNumber(reader, screen, "last field", pair.last);
    screen.groups.push_back(pair);
  }
}

// Reading goes on from running.field, and at least one field is read even if that is already
// lastField.
void ReadHeaderFieldDefs(ScreenDefinitionReader& reader, ScreenFieldTables& screen,
                         const FieldRowForm& form, RunningPosition& running) {
  do {
    const int number = running.field + 1;
    CheckFieldNumber(reader, screen, "field", number);
    ScreenField& field = screen.fields[static_cast<std::size_t>(number)];
    field.fieldLabel = reader.ReadText(OfField("label", number));
    field.fieldRow = reader.ReadWholeNumber(OfField("row", number));
    field.labelColumn = reader.ReadWholeNumber(OfField("label column", number));
    field.fieldLength = ReadLength(reader, OfField("length", number));
    field.fieldType = reader.ReadWholeNumber(OfField("type", number));
    const int key = reader.ReadWholeNumber(OfField("key number", number));
    // Checked before the cast, which would otherwise cut a larger number down to 16 bits.
    if (key < -1 || key > INT16_MAX)
      reader.Fail(OfField("key number", number) + " is not a key number");
    field.fieldKeyNumber = static_cast<std::int16_t>(key);
    field.continuationFlag = reader.ReadWholeNumber(OfField("continuation flag", number));
    // A row has seven items, or eight when the form names one; a form that doesn't match the
    // definition would put the following rows out of step.
    if (form.eighthItem == EighthItem::kLookUpFlag) {
      field.lookUpFlag = reader.ReadWholeNumber(OfField("look-up flag", number));
    } else if (form.eighthItem == EighthItem::kFieldKind) {
      field.fieldKind = reader.ReadWholeNumber(OfField("kind", number));
    }
    // Offsets count from 1: starting with an empty buffer, lengths 6 and 30 give offsets 1 and 7
    // and a buffer length of 36.
    field.bufferOffset = running.buffer + 1;
    // The entry starts after the label and the gap: a four-character label at column 5 with a gap
    // of 2 gives column 11.
    field.entryColumn =
        field.labelColumn + static_cast<int>(field.fieldLabel.size()) + form.entryColumnGap;
    running.field = number;
    running.buffer += field.fieldLength;
  } while (running.field < screen.lastField);
  screen.bufferLength = running.buffer;
}

void ReadColumnCount(ScreenDefinitionReader& reader, ScreenFieldTables& screen) {
  const int lastColumn = reader.ReadWholeNumber("column count");
  CheckFieldNumber(reader, screen, "column count", lastColumn);
  screen.lastField = lastColumn;
}

void ReadLineColumnDefs(ScreenDefinitionReader& reader, ScreenFieldTables& screen,
                        ColumnRowForm form, RunningPosition& running) {
  do {
    const int number = running.field + 1;
    CheckFieldNumber(reader, screen, "column", number);
    ScreenField& column = screen.fields[static_cast<std::size_t>(number)];
    // Without labels in the form no item is taken, and any earlier label is emptied.
    column.fieldLabel =
        form == ColumnRowForm::kWithLabel ? reader.ReadText(OfColumn("label", number)) : "";
    column.fieldRow = reader.ReadWholeNumber(OfColumn("row", number));
    column.entryColumn = reader.ReadWholeNumber(OfColumn("entry column", number));
    column.fieldLength = ReadLength(reader, OfColumn("length", number));
    column.fieldType = reader.ReadWholeNumber(OfColumn("type", number));
    column.visibleEndColumn = reader.ReadWholeNumber(OfColumn("visible end", number));
    column.hiddenChars = reader.ReadWholeNumber(OfColumn("hidden characters", number));
    // At least one character must stay unhidden: a length of 10 allows 0 to 9.
    if (column.hiddenChars < 0 || column.hiddenChars >= column.fieldLength) {
      reader.Fail(OfColumn("hidden characters", number) + " must lie from 0 to length - 1");
    }
    column.fieldKeyNumber = -1;
    column.bufferOffset = running.buffer + 1;
    running.field = number;
    running.buffer += column.fieldLength;
  } while (running.field < screen.lastField);
  screen.bufferLength = running.buffer;
}

}  // namespace so::lib
