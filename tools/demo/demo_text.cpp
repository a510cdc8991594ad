/*
 * Turns the readable definition texts into the fixed-length records that the programs read. Data,
 * menu and look-up texts share one line reader, which drops comments and blank lines but keeps the
 * line numbers, so that a fault can be thrown as a DemoError naming its origin and line. In each
 * text a line in brackets opens a block, and the "key = value" lines after it fill the block
 * opened last. Data fields are packed into their record as they are read; menus and look-up
 * definitions are gathered first and written out at the end, when their counts or their full set
 * of keys are known.
 */
#include "demo_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "frame/codec.h"
#include "frame/record_layout.h"
#include "platform/console/cp437.h"
#include "platform/text/text.h"
#include "records/all_files.h"
#include "records/menu_definition.h"

namespace so::demo {
namespace {

using text::Upper;

// The step through unsigned char is needed because tolower is undefined for negative values, which
// a plain char above 127 may have.
std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Gives at least one part, which is empty for an empty text, and keeps empty parts between or
// after separators. "SUB | *2 | 0" split at the bar gives "SUB", "*2" and "0", each trimmed.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.push_back(
        text::Trim(text.substr(start, end == std::string_view::npos ? end : end - start),
                   text::kLineWhitespace));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The lines of a text with their numbers, comments and blank lines left out.
struct Line {
  // Counts from 1 in the text as written, with the skipped lines included.
  int number;
  std::string text;
};
std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before the line can be skipped; otherwise a comment higher up would shift the
    // numbers in the messages.
    ++number;
    std::string trimmed = text::Trim(line, text::kLineWhitespace);
    // "#" starts a comment only as the first character of a line. Further on it belongs to the
    // value. The lines kept are never empty, so callers may look at the first and last character
    // without a check.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    lines.push_back({number, trimmed});
  }
  return lines;
}

// Being marked as never returning, it lets callers use a value right after testing it, without an
// else branch.
[[noreturn]] void Fail(const std::string& origin, int line, const std::string& message) {
  throw DemoError(origin + ":" + std::to_string(line) + ": " + message);
}

// "key = value"; false when the line has no "=".
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
  // The first "=" divides the line, so a value may hold more of them. The key comes back in lower
  // case; the value keeps its case and its quotes.
  size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  key = Lower(text::Trim(line.substr(0, equals), text::kLineWhitespace));
  value = text::Trim(line.substr(equals + 1), text::kLineWhitespace);
  return true;
}

// A value as written: double quotes keep the blanks inside them.
std::string Unquoted(const std::string& value) {
  // The size test keeps a single quote character from being taken as both the opening and the
  // closing one. Only the outer pair is removed.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<double> Number(const std::string& text) {
  std::string t = text::Trim(text, text::kLineWhitespace);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(t.c_str(), &end);
  // The number must take up the whole text, so "12x" is refused, and so are infinity, not-a-number
  // and values too large for a double.
  if (end != t.c_str() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> Integer(const std::string& text) {
  std::optional<double> value = Number(text);
  // Reads by way of Number, so "30.0" is accepted as 30 while "12.5" is not. The limit of 32767
  // either way keeps the result within a two-byte integer.
  if (!value || *value != std::floor(*value) || std::fabs(*value) > 32767) return std::nullopt;
  return static_cast<int>(*value);
}

// ----- Data.

void PutValue(std::string& record, const frame::FieldSpec& field, const std::string& raw,
              const std::string& origin, int line) {
  // Both forms are needed: the "int2:" test below looks at the raw value, so the same words inside
  // quotes are stored as plain text.
  std::string value = Unquoted(raw);
  try {
    switch (field.form) {
      case frame::FieldForm::kText:
        if (raw.rfind("int2:", 0) == 0) {
          std::string codes;
          for (const std::string& part : Split(raw.substr(5), ',')) {
            std::optional<int> code = Integer(part);
            if (!code) Fail(origin, line, "\"" + part + "\" is not a character code");
            // Each code is packed as a two-byte integer, so a field of 6 bytes has room for three
            // codes.
            std::string two(2, '\0');
            frame::PutInt2(two, 1, static_cast<std::int16_t>(*code));
            codes += two;
          }
          if (static_cast<int>(codes.size()) > field.length) {
            Fail(origin, line, "too many codes for " + std::string(field.name));
          }
          // Filled up with zero bytes here, so the unused places read as code 0 and not as blanks.
          codes.resize(static_cast<size_t>(field.length), '\0');
          frame::PutText(record, field.position, field.length, codes);
          return;
        }
        [[fallthrough]];
      case frame::FieldForm::kNumberText: {
        // Converted before the length is tested, because a character that takes two or three bytes
        // in UTF-8 takes one in code page 437.
        std::string text = ToCp437(value);
        if (static_cast<int>(text.size()) > field.length) {
          Fail(origin, line,
               std::string(field.name) + " holds " + std::to_string(field.length) + " characters");
        }
        frame::PutText(record, field, text);
        return;
      }
      case frame::FieldForm::kDate: {
        std::string date = value;
        // The slashes are only for the reader: 12/31/99 is stored as 123199. Month and day need
        // both digits, since 1/2/99 leaves four characters and is refused. An empty date is
        // allowed.
        date.erase(std::remove(date.begin(), date.end(), '/'), date.end());
        if (!date.empty() && date.size() != 6) Fail(origin, line, "a date is MMDDYY");
        frame::PutText(record, field, date);
        return;
      }
      default: {
        // The numeric forms end up here, and PutNumber packs the value as the field's form asks.
        std::optional<double> number = Number(value);
        if (!number) Fail(origin, line, "\"" + value + "\" is not a number");
        frame::PutNumber(record, field, *number);
        return;
      }
    }
  } catch (const std::out_of_range& error) {
    // An out_of_range thrown while packing carries no place in the text, so it is thrown again
    // with the field's name and the line.
    Fail(origin, line, std::string(field.name) + ": " + error.what());
  }
}

// Numeric fields start at 0 because blanks in them would read as numbers: two blanks in a two-byte
// integer are hex 2020, that is 8224. Fields the text leaves out thus hold a usable value.
std::string BlankRecord(const frame::RecordLayout& layout) {
  std::string record = layout.BlankRecord();
  for (const frame::FieldSpec& field : layout.fields) {
    if (field.form == frame::FieldForm::kInt2 || field.form == frame::FieldForm::kInt4 ||
        field.form == frame::FieldForm::kReal4 || field.form == frame::FieldForm::kReal8) {
      frame::PutNumber(record, field, 0);
    }
  }
  return record;
}

// ----- Zoom fields.

lib::ZoomField ZoomFieldOf(const std::string& text, const std::string& origin, int line) {
  // Cuts the text at blanks, except that a mask in quotes is taken whole, with its blanks, and
  // kept apart from the words. The mask may therefore stand anywhere without shifting type,
  // position and length from the first three words.
  std::vector<std::string> words;
  std::string mask;
  bool haveMask = false;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    // Blanks at the end of the text lead here with nothing left to read.
    if (i >= text.size()) break;
    if (text[i] == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string::npos) Fail(origin, line, "a mask's quote is not closed");
      mask = ToCp437(text.substr(i + 1, close - i - 1));
      haveMask = true;
      i = close + 1;
      continue;
    }
    size_t end = text.find(' ', i);
    words.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
    i = end == std::string::npos ? text.size() : end;
  }
  if (words.size() < 3) Fail(origin, line, "a field is TYPE POSITION LENGTH");
  lib::ZoomField field;
  static const std::pair<const char*, int> kTypes[] = {
      {"text", lib::kZoomText},       {"integer", lib::kZoomInteger},
      {"real", lib::kZoomReal},       {"numbertext", lib::kZoomNumberText},
      {"nothing", lib::kZoomNothing}, {"position", lib::kZoomPosition}};
  std::string type = Lower(words[0]);
  auto found = std::find_if(std::begin(kTypes), std::end(kTypes),
                            [&](const auto& entry) { return type == entry.first; });
  if (found == std::end(kTypes)) Fail(origin, line, "unknown field type \"" + words[0] + "\"");
  field.type = found->second;
  std::optional<int> position = Integer(words[1]);
  std::optional<int> length = Integer(words[2]);
  if (!position || !length) Fail(origin, line, "a field's position and length are numbers");
  field.position = *position;
  field.length = *length;
  // Set only when a mask was written, so that a field without one keeps the default of ZoomField.
  if (haveMask) field.mask = mask;
  // The words after the first three are options in any order. "text 1 6 sep bar" gives a text
  // field at position 1, 6 long, followed by a single bar.
  for (size_t w = 3; w < words.size(); ++w) {
    std::string word = Lower(words[w]);
    // The word "mask" only makes the text easier to read; the quoted part was already taken above.
    if (word == "mask") continue;
    if (word == "whole") {
      field.wholeMask = true;
    } else if (word == "sep" && w + 1 < words.size()) {
      // Moves on to the separator's name, so the loop does not meet it again as an option.
      std::string sep = Lower(words[++w]);
      if (sep == "bar")
        field.separator = lib::ZoomSeparator::kBar;
      else if (sep == "double")
        field.separator = lib::ZoomSeparator::kDoubleBar;
      else if (sep == "blank")
        field.separator = lib::ZoomSeparator::kBlank;
      else if (sep == "none")
        field.separator = lib::ZoomSeparator::kNone;
      else
        Fail(origin, line, "unknown separator \"" + sep + "\"");
    } else {
      // A "sep" with nothing after it also ends here, as the test above asks for a following word.
      Fail(origin, line, "unknown word \"" + words[w] + "\" in a field");
    }
  }
  return field;
}

// The bars divide the value before quotes are looked at, so a mask cannot hold a bar. An empty
// value gives one empty part, which is refused as a field with too few words.
std::vector<lib::ZoomField> ZoomLayout(const std::string& value, const std::string& origin,
                                       int line) {
  std::vector<lib::ZoomField> fields;
  for (const std::string& part : Split(value, '|'))
    fields.push_back(ZoomFieldOf(part, origin, line));
  return fields;
}

lib::ZoomGeometry Geometry(const std::string& value, const std::string& origin, int line) {
  std::vector<std::string> parts = Split(value, ',');
  std::vector<int> numbers;
  for (const std::string& part : parts) {
    std::optional<int> n = Integer(part);
    if (!n) Fail(origin, line, "a window is top, left, width, rows");
    numbers.push_back(*n);
  }
  if (numbers.size() != 4) Fail(origin, line, "a window is top, left, width, rows");
  // Filled by position, so the order top, left, width, rows in the text must match the order of
  // the members of ZoomGeometry.
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

std::string ToCp437(std::string_view utf8) {
  std::optional<std::string> converted = console::Utf8ToCp437(utf8);
  // A text that cannot be converted as a whole is passed on byte for byte, and the caller's length
  // check then counts those bytes.
  return converted ? *converted : std::string(utf8);
}

std::vector<DataRecord> ParseData(std::string_view text, const std::string& origin) {
  std::vector<DataRecord> records;
  // The layout of the block opened last, by which the lines after it are read; null until the
  // first block.
  const frame::RecordLayout* layout = nullptr;
  for (const Line& line : Lines(text)) {
    if (line.text.front() == '[') {
      if (line.text.back() != ']') Fail(origin, line.number, "a block begins with [FILE]");
      std::vector<std::string> words;
      std::istringstream in(line.text.substr(1, line.text.size() - 2));
      for (std::string word; in >> word;) words.push_back(word);
      if (words.empty()) Fail(origin, line.number, "the block names no file");
      DataRecord record;
      record.file = Upper(words[0]);
      std::string kind;
      for (size_t w = 1; w < words.size(); ++w) {
        // After the file name, a word with "@" names the user whose file is meant and any other
        // word is the kind. "[UTPRNTR. @CLERK]" gives file UTPRNTR., user CLERK and no kind.
        if (words[w][0] == '@') {
          record.user = Upper(words[w].substr(1));
        } else {
          kind = Upper(words[w]);
        }
      }
      std::optional<records::RecordKindLayout> found = records::FindRecordLayout(record.file, kind);
      if (!found) {
        Fail(origin, line.number,
             "no record layout for " + record.file + (kind.empty() ? "" : " " + kind));
      }
      layout = found->layout;
      record.record = BlankRecord(*layout);
      // The kind fills positions 1-2 of a record that holds it there (the control files);
      // a kind of another file (a bracket table of the defaults file) only names the layout.
      bool kindField = false;
      for (const frame::FieldSpec& field : layout->fields) {
        if (field.name == "Kind" && field.position == 1) kindField = true;
      }
      if (!kind.empty() && kindField) frame::PutText(record.record, 1, 2, kind);
      // Kept with the record so that a later fault about it can still name the line of its block.
      record.origin = origin + ":" + std::to_string(line.number);
      records.push_back(std::move(record));
      continue;
    }
    if (layout == nullptr) Fail(origin, line.number, "a field before the first [FILE] block");
    std::string key, value;
    size_t equals = line.text.find('=');
    if (equals == std::string::npos) Fail(origin, line.number, "expected \"field = value\"");
    // Not taken from KeyValue, which lowers the case: the message about an unknown field shows the
    // name as it was written.
    key = text::Trim(line.text.substr(0, equals), text::kLineWhitespace);
    value = text::Trim(line.text.substr(equals + 1), text::kLineWhitespace);
    const frame::FieldSpec* field = nullptr;
    for (const frame::FieldSpec& candidate : layout->fields) {
      if (Lower(candidate.name) == Lower(key)) field = &candidate;
    }
    if (field == nullptr) {
      Fail(origin, line.number, std::string(layout->name) + " has no field \"" + key + "\"");
    }
    // The record of the current block is the last in the list. Each line is packed at once, so a
    // field given twice is written over by the later line.
    PutValue(records.back().record, *field, value, origin, line.number);
  }
  return records;
}

// The file is the header record, then each menu record followed directly by its items. The counts
// in the header and the menu records tell how many follow, so they must agree with what is
// written.
std::string BuildMenuFile(std::string_view text, const std::string& origin) {
  using records::MenuHeader;
  using records::MenuItem;
  using Menu = records::Menu;
  std::string header(records::kMenuRecordLength, ' ');
  frame::PutNumber(header, MenuHeader::kMenuCount, 0);
  frame::PutNumber(header, MenuHeader::kLinkFunctionCode, 0);
  frame::PutNumber(header, MenuHeader::kSpare, 0);
  struct MenuBlock {
    std::string record;
    std::vector<std::string> items;
  };
  // Menus wait here with their items until the whole text is read, because a menu's item count
  // stands in a record that comes before the items.
  std::vector<MenuBlock> menus;

  auto putText = [&](std::string& record, const frame::FieldSpec& field, const std::string& value,
                     int line) {
    std::string t = ToCp437(Unquoted(value));
    if (static_cast<int>(t.size()) > field.length) {
      Fail(origin, line,
           std::string(field.name) + " holds " + std::to_string(field.length) + " characters");
    }
    frame::PutText(record, field, t);
  };
  auto putInt = [&](std::string& record, const frame::FieldSpec& field, const std::string& value,
                    int line) {
    std::optional<int> n = Integer(value);
    if (!n) Fail(origin, line, "\"" + value + "\" is not a whole number");
    frame::PutNumber(record, field, *n);
  };

  for (const Line& line : Lines(text)) {
    if (line.text.front() == '[') {
      std::string inside =
          Lower(text::Trim(line.text.substr(1, line.text.size() - 2), text::kLineWhitespace));
      // Integer trims its text, so what follows "menu" may begin with blanks.
      std::optional<int> number =
          inside.rfind("menu", 0) == 0 ? Integer(inside.substr(4)) : std::nullopt;
      if (line.text.back() != ']' || !number) Fail(origin, line.number, "expected [menu N]");
      // With two menus read, only 3 is accepted next. A menu's number is its place in the file,
      // and an entry such as "*2" relies on it.
      if (*number != static_cast<int>(menus.size()) + 1) {
        Fail(origin, line.number, "menus are numbered 1, 2, ... in order");
      }
      MenuBlock block;
      block.record = std::string(records::kMenuRecordLength, ' ');
      for (const frame::FieldSpec& field : Menu::kFields) {
        // Set to 0 so that a menu without a row, help or parent line holds zeros there and not
        // blanks read as numbers.
        if (field.form == frame::FieldForm::kInt2) frame::PutNumber(block.record, field, 0);
      }
      menus.push_back(std::move(block));
      continue;
    }
    std::string key, value;
    if (!KeyValue(line.text, key, value)) Fail(origin, line.number, "expected \"key = value\"");
    // Until the first menu opens, the lines describe the whole application and go to the header.
    if (menus.empty()) {
      if (key == "title") {
        putText(header, MenuHeader::kTitle, value, line.number);
      } else if (key == "link-code") {
        putInt(header, MenuHeader::kLinkFunctionCode, value, line.number);
      } else {
        Fail(origin, line.number, "unknown key \"" + key + "\" before the first menu");
      }
      continue;
    }
    MenuBlock& menu = menus.back();
    if (key == "title") {
      putText(menu.record, Menu::kTitle, value, line.number);
    } else if (key == "row") {
      putInt(menu.record, Menu::kFirstRow, value, line.number);
    } else if (key == "help") {
      putInt(menu.record, Menu::kHelpNumber, value, line.number);
    } else if (key == "parent") {
      std::vector<std::string> parts = Split(value, ',');
      if (parts.size() != 2) Fail(origin, line.number, "a parent is menu, item");
      putInt(menu.record, Menu::kParentMenu, parts[0], line.number);
      putInt(menu.record, Menu::kParentItem, parts[1], line.number);
    } else if (key == "item") {
      std::vector<std::string> parts = Split(value, '|');
      if (parts.size() < 3 || parts.size() > 5) {
        Fail(origin, line.number, "an item is text | program | code [| lock group [| help]]");
      }
      std::string item(records::kMenuRecordLength, ' ');
      putText(item, MenuItem::kText, parts[0], line.number);
      putText(item, MenuItem::kProgram, parts[1], line.number);
      putInt(item, MenuItem::kFunctionCode, parts[2], line.number);
      // Lock group and help number may be left out and become -1 and 0: "SUB | *2 | 0" is stored
      // with function code 0, lock group -1 and help 0.
      putInt(item, MenuItem::kLockGroup, parts.size() > 3 ? parts[3] : "-1", line.number);
      putInt(item, MenuItem::kHelpNumber, parts.size() > 4 ? parts[4] : "0", line.number);
      frame::PutNumber(item, MenuItem::kSpare1, 0);
      frame::PutNumber(item, MenuItem::kSpare2, 0);
      menu.items.push_back(item);
    } else {
      Fail(origin, line.number, "unknown key \"" + key + "\" in a menu");
    }
  }
  frame::PutNumber(header, MenuHeader::kMenuCount, static_cast<double>(menus.size()));
  std::string file = header;
  for (MenuBlock& menu : menus) {
    frame::PutNumber(menu.record, Menu::kItemCount, static_cast<double>(menu.items.size()));
    file += menu.record;
    for (const std::string& item : menu.items) file += item;
  }
  return file;
}

std::vector<std::string> BuildZoomRecords(std::string_view text, const std::string& origin) {
  // Holds a definition and an alias side by side; the flag tells which of the two is filled and
  // written.
  struct Block {
    bool alias = false;
    int line = 0;
    lib::ZoomDefinition definition;
    lib::ZoomAlias aliasRecord;
  };
  std::vector<Block> blocks;
  for (const Line& line : Lines(text)) {
    if (line.text.front() == '[') {
      std::vector<std::string> words;
      std::istringstream in(line.text.substr(1, line.text.size() - 2));
      for (std::string word; in >> word;) words.push_back(word);
      if (line.text.back() != ']' || words.size() != 2 ||
          (Lower(words[0]) != "definition" && Lower(words[0]) != "alias")) {
        Fail(origin, line.number, "expected [definition ID] or [alias ID]");
      }
      Block block;
      block.alias = Lower(words[0]) == "alias";
      block.line = line.number;
      // The ID goes into both parts as written, without a change of case, since either may be the
      // one used.
      block.definition.id = words[1];
      block.aliasRecord.zoomId = words[1];
      blocks.push_back(std::move(block));
      continue;
    }
    if (blocks.empty()) Fail(origin, line.number, "a key before the first block");
    std::string key, value;
    if (!KeyValue(line.text, key, value)) Fail(origin, line.number, "expected \"key = value\"");
    Block& block = blocks.back();
    // Title and window belong to both kinds of block. The other keys are tested together with the
    // kind, so a key of the wrong kind falls through to the unknown-key message.
    lib::ZoomDefinition& d = block.definition;
    if (key == "title") {
      (block.alias ? block.aliasRecord.title : d.title) = ToCp437(Unquoted(value));
    } else if (key == "window") {
      (block.alias ? block.aliasRecord.geometry : d.geometry) =
          Geometry(value, origin, line.number);
    } else if (block.alias && key == "definition") {
      block.aliasRecord.definitionId = value;
    } else if (!block.alias && key == "file") {
      d.dataFile = Upper(value);
    } else if (!block.alias && key == "key") {
      std::optional<int> n = Integer(value);
      if (!n) Fail(origin, line.number, "a key number is a number");
      d.keyNumber = *n;
    } else if (!block.alias && key == "heading") {
      d.heading = ToCp437(Unquoted(value));
    } else if (!block.alias && key == "row") {
      d.rowLayout = ZoomLayout(value, origin, line.number);
    } else if (!block.alias && key == "result") {
      d.resultLayout = ZoomLayout(value, origin, line.number);
    } else if (!block.alias && key == "keys") {
      d.keyLayout = ZoomLayout(value, origin, line.number);
    } else if (!block.alias && key == "search") {
      std::string v = Lower(value);
      if (v == "none")
        d.noSearch = true;
      else if (v == "upper")
        d.upperCaseSearch = true;
      else
        Fail(origin, line.number, "search is upper or none");
    } else {
      Fail(origin, line.number, "unknown key \"" + key + "\"");
    }
  }
  std::vector<std::string> zoomRecords;
  // Records are made only now, as the keys of a block may come in any order. There is one record
  // for each block, in the order of the text.
  for (const Block& block : blocks) {
    try {
      zoomRecords.push_back(block.alias ? lib::BuildZoomAliasRecord(block.aliasRecord)
                                        : lib::BuildZoomDefinitionRecord(block.definition));
    } catch (const std::invalid_argument& error) {
      // What the record builders refuse concerns the block as a whole, so the message names the
      // line where the block opens.
      Fail(origin, block.line, error.what());
    }
  }
  return zoomRecords;
}

}  // namespace so::demo
