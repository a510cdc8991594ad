// Loading the menus: the definition file, the rights of the sub-menu links, and the
// installation's text menu.
#include "frame/codec.h"
#include "menu/menu_program.h"
#include "menu/menu_rules.h"
#include "platform/recman/recman.h"
#include "records/system_files.h"

namespace so::menu {
namespace {

// CheckCompanyData opens its probe of the company data on this same slot number, so LoadTextMenu
// closes the slot both when no file opens and after reading.
constexpr int kTextMenuSlot = 15;
constexpr int kTextMenuPairs = 15;

}  // namespace

void MenuProgram::LoadAllMenus() {
  if (tables_.menuCount > 0) LoadMenus(reader_, tables_, inventoryLocationsPresent_);
  // The reader keeps its outcome after the close, so the file is already shut when a fault is
  // reported.
  reader_.Close();
  if (reader_.Result() != MenuFileReader::Outcome::kRead) ReportMenuFileFault();
  // This comes last because the rights are looked up for links found in the loaded tables. A slot
  // of 0 means there is no security file to ask, and the menus keep the access they were loaded
  // with.
  if (securitySlot_ != 0) SubmenuRights();
}

void MenuProgram::ReportMenuFileFault() {
  // The menus stay as they could be read (none, or fewer): the user is told which file to
  // put right, and can still leave the menu.
  std::vector<std::string> lines;
  switch (reader_.Result()) {
    case MenuFileReader::Outcome::kMissing:
      lines.push_back("The menu definition file " + common_.SystemCode +
                      "MENU.MDF was not found in:");
      for (const std::string& candidate : reader_.Candidates()) lines.push_back("  " + candidate);
      break;
    case MenuFileReader::Outcome::kNoMenus:
      lines = {"The menu definition file holds no menus:", "  " + reader_.Path()};
      break;
    default:
      lines = {"The menu definition file is damaged or cut short:", "  " + reader_.Path()};
      break;
  }
  st_.Notice("MENU DEFINITION FILE", lines, "<Esc>=Continue", {frame::kEsc});
}

void MenuProgram::SubmenuRights() {
  for (int m = 1; m <= tables_.menuCount; ++m) {
    const MenuEntry& menu = tables_.menus[m];
    for (int j = 1; j <= menu.itemCount; ++j) {
      const std::string& program = menu.items[j].program;
      // Only an item that leads to another menu has a target. The right is stored on that target
      // menu, not on the item, so with two links to one menu the later link decides.
      std::optional<int> target = tables_.LinkTarget(program);
      if (!target) continue;
      std::string key = records::SecurityKey(program, tables_.linkFunctionCode);
      int status = BtrieveCall(securitySlot_, recman::kGetEqual, key, 0);
      const std::string& record = common_.FileBuffer[securitySlot_];
      using records::Security;
      // A missing or too short record leaves the menu open with 'A'. Otherwise the first character
      // of the denied field is kept, the field in which RunSelection takes "N" as a refusal.
      tables_.menus[*target].access =
          status != recman::kSuccess || record.size() < static_cast<size_t>(Security::kDenied.End())
              ? 'A'
              : frame::GetText(record, Security::kDenied)[0];
    }
  }
}

void MenuProgram::LoadTextMenu() {
  const int slot = kTextMenuSlot;
  common_.FileName[slot] = common_.SystemCode + "MENU.";
  DataFilePath(slot);
  std::string name = common_.FileName[slot];
  bool opened = false;
  // The directory from the path rule is tried before the session directory, and the first file
  // that opens wins.
  for (const std::string& path :
       {common_.FilePath[slot] + "\\" + name, common_.SessionDir + "\\" + name}) {
    try {
      st_.OpenText(slot, path, dos::TextMode::kInput);
      opened = true;
      break;
    } catch (const rt::RunTimeError&) {
    }
  }
  if (!opened) {
    CloseDataFile(slot);
    return;
  }
  common_.FileState[slot] = frame::kStatePlainFile;
  TextMenu text;
  try {
    dos::TextFile& file = st_.Text(slot);
    text.title = FieldTextPrepare(file.ReadItem());
    for (int p = 1; p <= kTextMenuPairs; ++p) {
      std::string itemText = FieldTextPrepare(file.ReadItem());
      // The text waits here until its program has been read. With the items T, A, P1, B the title
      // is T, the one pair is A with P1, and B stays behind as the dangling text when the next
      // read fails.
      text.danglingText = itemText;
      std::string program = FieldTextPrepare(file.ReadItem());
      text.danglingText.reset();
      text.pairs.emplace_back(itemText, program);
    }
  } catch (const rt::RunTimeError&) {
    // The end of the file (or a read error) ends the list.
  }
  CloseDataFile(slot);
  // A file that ended early still passes on what was read, even if that is nothing but an empty
  // title.
  AddTextMenu(tables_, text);
}

}  // namespace so::menu
