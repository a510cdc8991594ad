// The menu driver: the start of the menu program, the cascade of menu boxes, the key loop,
// and the ways out of the menu with their leave housekeeping.
#include <algorithm>
#include <cctype>

#include "frame/formulas.h"
#include "lib/open_orders.h"
#include "menu/comm_area.h"
#include "menu/menu_program.h"
#include "menu/menu_rules.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "platform/text/text.h"

namespace so::menu {
namespace {

namespace su = rt::startup;
namespace keys = console;

constexpr int kReportChannel = 15;
constexpr int kVersionChannel = 98;
constexpr int kCascadeStep = 4;  // columns between a menu box and its parent's

const char kBlock = static_cast<char>(219);
const char kTopLeft = static_cast<char>(201), kTopRight = static_cast<char>(187);
const char kBottomLeft = static_cast<char>(200), kBottomRight = static_cast<char>(188);
const char kSide = static_cast<char>(186), kLine = static_cast<char>(205);
const char kDividerLeft = static_cast<char>(204), kDividerRight = static_cast<char>(185);

using text::Upper;

}  // namespace

MenuProgram::MenuProgram(rt::Station& station)
    : Program(station, "SALES ORDER ENTRY"), reader_(station) {}

void MenuProgram::Main() {
  nextProgram_ = "UTMENU";
  RunMenu();
}

void MenuProgram::DataFilePath(int slot) {
  common_.FilePath[slot] = frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(),
                                                  common_.FileName[slot], true);
}

void MenuProgram::RunMenu() {
  SignOnStartup();
  MenuLayoutValues();

  // The option lock this station took for its last selection ends here.
  for (int slot = 1; slot <= frame::kSlotCount; ++slot) {
    std::string key;
    BtrieveCall(slot, recman::kUnlock, key, 0);
  }

  applicationIndex_ = StartupByte(su::kApplicationIndex);
  std::string locations =
      frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), "IVLOC", true) +
      "\\IVLOC";
  inventoryLocationsPresent_ = st_.FilePresent(locations);

  LoadAllMenus();

  currentMenu_ = StartupByte(su::kCurrentMenu);
  currentItem_ = StartupByte(su::kCurrentItem);
  if (currentMenu_ < 1 || currentMenu_ > tables_.menuCount || currentItem_ < 1 ||
      currentItem_ > tables_.menus[currentMenu_].itemCount) {
    currentMenu_ = 1;
    currentItem_ = 1;
  }
  LoadTextMenu();
  KeyLoop();
}

void MenuProgram::SignOnStartup() {
  // Whenever the menu ends without another choice, the system manager's menu follows.
  st_.CursorOn(false);
  common_.SystemCode = "SO";
  SetProgramTransfer(st_, "UTMENU", "", 100);

  st_.CloseChannel(kReportChannel);
  ReadVersionText();

  ReadLockGroups();
  ScreenSetup();
  securitySlot_ = StartupByte(su::kSecurityOn) == 1 ? kSecuritySlot : 0;

  MenuFileReader::Header header = reader_.Open(common_.SystemCode + "MENU.MDF");
  tables_ = MenuTables{};
  tables_.title = header.title;
  tables_.menuCount = header.menuCount;
  tables_.linkFunctionCode = header.linkFunctionCode;
  tables_.spare = header.spare;
  if (!header.title.empty()) title_ = header.title;
  StartSession();
}

void MenuProgram::SignOnOnly() {
  ModuleStart();
  SignOnStartup();
}

void SignOnWithoutMenu(rt::Station& station) {
  if (station.Startup().Byte(su::kSignOnMode) != 0) return;
  MenuProgram(station).SignOnOnly();
}

void MenuProgram::ReadVersionText() {
  std::string path = st_.GetHomeDirectory() + "\\" + common_.SystemCode + "VER";
  std::string line;
  try {
    st_.OpenText(kVersionChannel, path, dos::TextMode::kInput);
    line = st_.Text(kVersionChannel).ReadLine();
    st_.CloseChannel(kVersionChannel);
    versionText_ = FieldTextPrepare(text::Padded(line, 15));
  } catch (const rt::RunTimeError&) {
    st_.CloseChannel(kVersionChannel);
    versionText_ = "Ver ?";
  }
}

// ----- The key loop.

void MenuProgram::KeyLoop() {
  for (;;) {
    DrawMenuCascade();
    int key = ReadKey();
    bool alt = keyWasAlt_;
    if (key == keys::kKeyF6) {
      if (++f6Count_ >= 4) {
        f6Count_ = 0;
        if (!CommandInterpreterAllowed()) {
          AccessDeniedMessage();
          continue;
        }
        common_.StatusText[0].clear();
        ChainSelectedProgram(common_.SystemCode + "SHELL", "COMMAND RUNNER");
      }
      continue;
    }
    f6Count_ = 0;
    MenuEntry& menu = tables_.menus[std::clamp(currentMenu_, 0, kMaxMenus)];
    int count = tables_.menuCount > 0 ? menu.itemCount : 0;
    if (alt && key == keys::kKeyAltP) RunUtility("QJMACP/T /P");
    if (alt && key == keys::kKeyAltR) RunUtility("QJMACR/T /P");
    if (alt && key == keys::kKeyAltC) RunUtility("QJCOLORS");
    switch (key) {
      case keys::kKeyUp:
        if (count > 0) currentItem_ = currentItem_ > 1 ? currentItem_ - 1 : count;
        break;
      case keys::kKeyDown:
        if (count > 0) currentItem_ = currentItem_ < count ? currentItem_ + 1 : 1;
        break;
      case keys::kKeyHome:
        if (count > 0) currentItem_ = 1;
        break;
      case keys::kKeyEnd:
        if (count > 0) currentItem_ = count;
        break;
      case keys::kKeyCtrlHome:
        ReturnToOperatingSystem();
      case keys::kKeyEsc:
        if (tables_.menuCount < 1 || menu.parentMenu == 0) ReturnToMasterMenuFromKeyLoop();
        currentItem_ = menu.parentItem;
        currentMenu_ = menu.parentMenu;
        break;
      case keys::kKeyCtrlPgUp:
        if (tables_.menuCount > 0) {
          currentMenu_ = 1;
          currentItem_ = 1;
        }
        break;
      case keys::kKeyEnter:
        if (count > 0) ChooseItem();
        break;
      default:
        if (!alt) LetterSearch(key);
        break;
    }
  }
}

void MenuProgram::LetterSearch(int key) {
  if (key < 32 || key >= 127) return;
  int wanted = std::toupper(key);
  const MenuEntry& menu = tables_.menus[currentMenu_];
  auto begins = [&](int j) {
    const std::string& text = menu.items[j].text;
    return !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == wanted;
  };
  for (int j = currentItem_ + 1; j <= menu.itemCount; ++j) {
    if (begins(j)) {
      currentItem_ = j;
      return;
    }
  }
  for (int j = 1; j <= menu.itemCount; ++j) {
    if (begins(j)) {
      currentItem_ = j;
      return;
    }
  }
}

void MenuProgram::ChooseItem() {
  MenuItemEntry item = tables_.menus[currentMenu_].items[currentItem_];
  if (Upper(item.program) == "ARMENU") {
    // The receivables menu takes the sign-on over; the order files close for it. When the
    // selection is refused, the sign-on stays as it was.
    int application = StartupByte(su::kApplicationIndex);
    int savedItem = StartupByte(su::kCurrentItem);
    int mode = StartupByte(su::kSignOnMode);
    SetStartupByte(su::kApplicationIndex, 2);
    SetStartupByte(su::kCurrentItem, 7);
    SetStartupByte(su::kSignOnMode, 4);
    for (int slot : {16, 17, 18, lib::kSlotOpenOrders}) CloseDataFile(slot);
    SelectItem(item);
    SetStartupByte(su::kApplicationIndex, application);
    SetStartupByte(su::kCurrentItem, savedItem);
    SetStartupByte(su::kSignOnMode, mode);
    OpenOrderFiles();
    return;
  }
  if (!item.program.empty() && item.program[0] == '*') {
    std::optional<int> target = tables_.LinkTarget(item.program);
    if (!target) {
      st_.RejectKey();
      return;
    }
    if (tables_.menus[*target].access == 'N') {
      AccessDeniedMessage();
      return;
    }
    currentMenu_ = *target;
    currentItem_ = 1;
    return;
  }
  SelectItem(item);
}

void MenuProgram::SelectItem(const MenuItemEntry& item) {
  SetSelectionTitle(st_, item.text);
  SetStartupByte(su::kFunctionCode, item.functionCode & 0xFF);
  SetStartupByte(su::kCurrentMenu, currentMenu_);
  std::string program = Upper(item.program);
  if (program.size() < 4 || program.substr(program.size() - 4) != "MENU") {
    SetStartupByte(su::kCurrentItem, currentItem_);
  }
  RunSelection(item);
}

// ----- The cascade.

void MenuProgram::DrawMenuCascade() {
  ColourPairNormal();
  st_.ClearScreen();
  st_.CursorOn(false);
  ColourPairAccent1();
  PrintAt(2, 1 + frame::CentreColumn(80, title_), title_);
  ColourPairNormal();
  PrintAt(3, 1 + frame::CentreColumn(80, versionText_), versionText_);

  if (tables_.menuCount >= 1) {
    // The current menu and its parents up to the top menu, each box offset from its
    // parent's; a loop of parents ends the chain.
    std::vector<int> chain;
    for (int m = currentMenu_; m >= 1 && m <= tables_.menuCount &&
                               std::find(chain.begin(), chain.end(), m) == chain.end();
         m = tables_.menus[m].parentMenu) {
      chain.push_back(m);
    }
    for (int level = static_cast<int>(chain.size()) - 1; level >= 0; --level) {
      DrawMenuBox(chain[level], textColumn_ - kCascadeStep * level, level == 0);
    }
    SetSelectionTitle(st_, tables_.menus[currentMenu_].title);
    common_.HelpNumber = tables_.menus[currentMenu_].helpNumber;
  }
  st_.MessageLine(3, companyLine_);
}

void MenuProgram::DrawMenuBox(int m, int column, bool current) {
  const MenuEntry& menu = tables_.menus[m];
  const int inner = itemWidth_ + 2;
  int count = menu.itemCount;
  // The box stays on the screen between the heading rows and the message line.
  int first = std::clamp(menu.firstRow, 4, std::max(4, 24 - count));
  int top = first - 3;
  int bottom = first + count;
  int left = column - 2;
  ColourPairNormal();
  for (int row = top; row <= bottom; ++row) PrintAt(row, left - 1, std::string(1, kBlock));
  PrintAt(top, left, kTopLeft + std::string(inner, kLine) + kTopRight);
  std::string title = menu.title.substr(0, inner);
  int titleColumn = (inner - static_cast<int>(title.size())) / 2;
  PrintAt(top + 1, left, kSide + std::string(inner, ' ') + kSide);
  ColourPairAccent1();
  PrintAt(top + 1, left + 1 + titleColumn, title);
  ColourPairNormal();
  PrintAt(top + 2, left, kDividerLeft + std::string(inner, kLine) + kDividerRight);
  // The item of a parent that leads to the menu below it.
  int onPath = 0;
  if (!current) {
    for (int child = currentMenu_; child >= 1 && child <= tables_.menuCount;
         child = tables_.menus[child].parentMenu) {
      if (tables_.menus[child].parentMenu == m) {
        onPath = tables_.menus[child].parentItem;
        break;
      }
      if (tables_.menus[child].parentMenu == child) break;
    }
  }
  for (int j = 1; j <= count; ++j) {
    int row = first + j - 1;
    ColourPairNormal();
    PrintAt(row, left, std::string(1, kSide));
    PrintAt(row, left + inner + 1, std::string(1, kSide));
    if (current && j == currentItem_) {
      ColourPairReverse();
    } else if (j == onPath) {
      ColourPairAccent1();
    }
    PrintAt(row, left + 1, fillText_ + text::Padded(menu.items[j].text, itemWidth_) + fillText_);
  }
  ColourPairNormal();
  PrintAt(bottom, left, kBottomLeft + std::string(inner, kLine) + kBottomRight);
}

// ----- Leaving.

void MenuProgram::CloseEverySlot() {
  for (int slot = 1; slot <= frame::kSlotCount; ++slot) {
    if (common_.FileState[slot] != frame::kStateClosed || !common_.FilePath[slot].empty()) {
      CloseDataFile(slot);
    }
  }
}

void MenuProgram::LeaveHousekeeping(const std::string& leaveText) {
  leaving_ = true;
  st_.ClearMessageWindow();
  ShowMessageLine("");
  ShowMessageWindowAt(25, 1, leaveText);
  st_.ScreenReset();
  st_.Locate(5, 1);
  st_.CursorOn(false);
  ColourPairNormal();
  CloseEverySlot();
  st_.CloseAllChannels();
  SetStartupByte(su::kCurrentMenu, currentMenu_);
  SetStartupByte(su::kCurrentItem, currentItem_);
  SetStartupByte(su::kSignOnMode, 0);
}

void MenuProgram::SetSignOnDirectory() {
  if (common_.FilePath[0].empty()) return;
  std::string key = common_.FilePath[0] + common_.SessionDir;
  key.push_back('\0');
  BtrieveCall(0, recman::kSetDirectory, key, 0);
}

void MenuProgram::ExitSteps() {
  if (!leaving_) LeaveHousekeeping("RETURNING TO MASTER MENU");
  MasterMenuTransfer();
}

void MenuProgram::ReturnToMasterMenuFromKeyLoop() {
  LeaveHousekeeping("RETURNING TO MASTER MENU");
  CleanWorkDirectory();
  MasterMenuTransfer();
}

void MenuProgram::MasterMenuTransfer() {
  // A fatal status in the Set Directory comes back here through the exit; it is not tried
  // a second time.
  if (!directoryReset_) {
    directoryReset_ = true;
    SetSignOnDirectory();
  }
  SetProgramTransfer(st_, "UTMENU", "", 100);
  st_.CloseAllChannels();
  EndProgram();
}

void MenuProgram::ReturnToOperatingSystem() {
  LeaveHousekeeping("RETURNING TO OPERATING SYSTEM");
  CleanWorkDirectory();
  ColourPairNormal();
  st_.ClearScreen();
  st_.Locate(1, 1);
  st_.CursorOn(false);
  SetExitToDos(st_, common_.SystemCode + "MENU");
  st_.CloseAllChannels();
  EndProgram();
}

// ----- The command runner.

CommandRunner::CommandRunner(rt::Station& station) : Program(station, "COMMAND RUNNER") {}

void CommandRunner::Main() {
  nextProgram_ = common_.SystemCode + "MENU";
  ScreenSetup();
  ColourPairNormal();
  st_.Locate(5, 1);
  st_.CursorOn(false);
  // The command as it stands: whoever built it from names a user typed quoted them.
  st_.RunAndReturn(common_.StatusText[0]);
  ShowMessageLine("", 1);
  // Straight back to the menu: the command runner closes no file and leaves no message.
  throw rt::TransferControl{nextProgram_};
}

void RegisterMenuPrograms(rt::ProgramRegistry& programs) {
  programs.Add("SOMENU", [](rt::Station& station) { MenuProgram(station).Run(); });
  programs.Add("SOSHELL", [](rt::Station& station) { CommandRunner(station).Run(); });
}

}  // namespace so::menu
