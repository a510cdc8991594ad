/*
 * Builds and takes apart the menu's texts from plain arguments, without touching a station or
 * keeping state between calls. Messages and titles are trimmed and put together here for the code
 * that displays them. The command for another application is joined here too, but its length is
 * left to the caller to check. Printer control texts come from two sources, a binary record or the
 * items of a control file, and zero codes are treated differently in each.
 */
#include "menu/menu_rules.h"

#include <algorithm>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "platform/text/text.h"

namespace so::menu {
namespace {

// The cast makes this equal to the same byte in a title whether char is signed or not.
constexpr char kLine = static_cast<char>(196);
// The mark lies above the byte range and must be tested before a code is masked: 999 & 0xFF would
// give the character 231.
constexpr int kEndOfText = 999;

}  // namespace

std::string FieldTextPrepare(std::string_view text) {
  return text::TrimRight(text);
}

std::string CompanyCityLine(std::string_view city, std::string_view state, std::string_view zip) {
  std::string c = FieldTextPrepare(city);
  std::string s = text::Trim(state);
  std::string z = text::Trim(zip);
  std::string line = c + (s.empty() ? " " : ", " + s + " ");
  // A zip code of more than five digits is shown as ZIP+4: the first five, a dash, the rest.
  if (z.size() > 5 && !s.empty()) z = z.substr(0, 5) + "-" + z.substr(5);
  return line + z;
}

std::string TrimMenuTitle(std::string_view title) {
  auto framing = [](char c) { return c == ' ' || c == kLine || c == '-'; };
  size_t first = 0;
  while (first < title.size() && framing(title[first])) ++first;
  // Stopping at first keeps the length from going below zero when the whole title is framing, as
  // in " -- ", which gives an empty text.
  size_t last = title.size();
  while (last > first && framing(title[last - 1])) --last;
  return std::string(title.substr(first, last - first));
}

bool IsApplicationProgram(std::string_view program) {
  static constexpr std::string_view kPrograms[] = {
      "SOMENU",  "SOSHELL", "SOSTART",  "SOENTRY",  "SOPICK",  "SOBILL", "SOBOOK",  "SOAMEND",
      "SOAPPLY", "SOOPTS",  "SOREPDEF", "SOREGIST", "SOALLOC", "SOTAGS", "SOSORTX", "SOCLEAN"};
  // Case does not matter, but the whole name must match, so a name with an extension is not found.
  const std::string name = text::Upper(program);
  for (std::string_view known : kPrograms) {
    if (name == known) return true;
  }
  return false;
}

std::string HolderMessage(std::string_view user, std::string_view station,
                          std::string_view option) {
  std::string u = FieldTextPrepare(user);
  std::string o = FieldTextPrepare(option);
  std::string s;
  // The holder's Station field: a 2-byte station number, or two blanks for none.
  if (station.size() >= 2 && station.substr(0, 2) != "  ") {
    s = "." + frame::ZeroPadNumber(frame::GetInt2(station, 1), 3);
  }
  if (o.size() + s.size() + u.size() > 35) {
    // The user and station are never cut. With 8 characters of user and 4 of ".007", an option of
    // 30 is cut to 23. The min keeps the unsigned subtraction from wrapping when those two alone
    // pass 35.
    size_t room = 35 - std::min<size_t>(35, u.size() + s.size());
    o = o.substr(0, room);
  }
  return "ACCESS DENIED - " + o + " is currently in use by user " + u + s;
}

std::string ApplicationCommand(std::string_view program, const SignOnDirectories& d) {
  std::string command(program);
  if (command.empty()) return command;
  for (const std::string& argument :
       {d.currentDrive + d.sessionDir, d.currentDrive + d.sessionDir + d.userDir,
        d.dataDrive + d.sessionDir + d.companyDir, d.currentDrive, d.dataDrive,
        d.sessionDir + d.companyDir}) {
    command += " " + argument;
  }
  return command;
}

std::string RecordControlText(std::string_view record, int position) {
  std::string text;
  for (int i = 0; i < 6; ++i) {
    int code = frame::GetInt2(record, position + 2 * i);
    // Zeros are dropped only while the text is empty; later ones are characters, so 0, 27, 0, 69,
    // 0, 0 gives five characters.
    if (text.empty() && code == 0) continue;
    text.push_back(static_cast<char>(code & 0xFF));
  }
  return text;
}

std::array<std::string, 8> ReadControlTexts(
    const std::function<std::optional<std::string>()>& nextItem) {
  std::array<std::string, 8> texts;
  size_t element = 0;
  std::string current;
  // Ends the current text; true when every text is read.
  auto endText = [&] {
    texts[element] = current;
    current.clear();
    // Callers must return at once on true, since element is then past the end of the array.
    return ++element == texts.size();
  };
  auto codeOf = [](const std::string& part) {
    return static_cast<int>(frame::NumberTextValue(part));
  };
  while (std::optional<std::string> read = nextItem()) {
    std::string item = *read;
    size_t slash;
    // Codes before a backslash are taken as they are, 0 included. Text carries over from one item
    // to the next until 999 ends it.
    while ((slash = item.find('\\')) != std::string::npos) {
      int code = codeOf(item.substr(0, slash));
      item = item.substr(slash + 1);
      if (code == kEndOfText) {
        if (endText()) return texts;
      } else {
        current.push_back(static_cast<char>(code & 0xFF));
      }
    }
    int code = codeOf(item);
    if (code == kEndOfText) {
      // The last part of an item is 0 when the item is empty or ends in a backslash, so a 0 here
      // adds no character.
      if (endText()) return texts;
    } else if (code != 0) {
      current.push_back(static_cast<char>(code & 0xFF));
    }
  }
  // The file ended inside a text: the texts stored so far stay; the one being built is
  // lost, as the reading ends without storing it.
  return texts;
}

}  // namespace so::menu
