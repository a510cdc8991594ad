#include "menu/menu_tables.h"

#include <algorithm>

#include "frame/codec.h"
#include "frame/record_layout.h"
#include "menu/menu_rules.h"
#include "records/menu_definition.h"

namespace so::menu {
namespace {

using records::kMenuRecordLength;
using records::MenuHeader;
using records::MenuItem;
using Menu = records::Menu;

int Int(std::string_view record, const frame::FieldSpec& field) {
  return static_cast<int>(frame::GetNumber(record, field));
}

std::string Text(std::string_view record, const frame::FieldSpec& field) {
  return FieldTextPrepare(frame::GetText(record, field));
}

}  // namespace

std::optional<int> MenuTables::LinkTarget(std::string_view program) const {
  if (program.empty() || program[0] != '*') return std::nullopt;
  int n = static_cast<int>(frame::NumberTextValue(program.substr(1)));
  if (n < 1 || n > menuCount) return std::nullopt;
  return n;
}

// ----- The reader.

MenuFileReader::Header MenuFileReader::Open(std::string_view name) {
  Header header;
  error_ = false;
  path_.clear();
  outcome_ = Outcome::kRead;
  menuCount_ = menusRead_ = itemCount_ = itemsRead_ = 0;
  record_ = 0;
  std::string home = st_.GetHomeDirectory();
  candidates_.clear();
  if (name.find(':') != std::string_view::npos) {
    candidates_.push_back(std::string(name));
  } else {
    candidates_.push_back(home + "\\" + st_.GetDirectoryB() + "\\" + std::string(name));
    std::string resource = std::string(1, st_.GetDriveForKey("LOW")) + ":" + home.substr(2) +
                           "\\RESOURCE\\" + std::string(name);
    candidates_.push_back(resource);
    if (resource != home + "\\RESOURCE\\" + std::string(name)) {
      candidates_.push_back(home + "\\RESOURCE\\" + std::string(name));
    }
  }
  for (const std::string& candidate : candidates_) {
    if (st_.FilePresent(candidate)) {
      path_ = candidate;
      break;
    }
  }
  if (path_.empty()) {
    outcome_ = Outcome::kMissing;
    return header;
  }
  try {
    st_.CloseChannel(kMenuChannel);
    st_.OpenRandom(kMenuChannel, path_, kMenuRecordLength);
  } catch (const rt::RunTimeError&) {
    error_ = true;
    outcome_ = Outcome::kDamaged;
  }
  std::optional<std::string> first = error_ ? std::nullopt : ReadRecord();
  if (!first) {
    if (!error_) outcome_ = Outcome::kNoMenus;  // an empty file: not even a header
    Close();
    return header;
  }
  header.title = Text(*first, MenuHeader::kTitle);
  header.menuCount = std::max(0, Int(*first, MenuHeader::kMenuCount));
  header.linkFunctionCode = Int(*first, MenuHeader::kLinkFunctionCode);
  header.spare = Int(*first, MenuHeader::kSpare);
  menuCount_ = header.menuCount;
  if (menuCount_ == 0) {
    outcome_ = Outcome::kNoMenus;
    Close();
  }
  return header;
}

std::optional<std::string> MenuFileReader::ReadRecord() {
  ++record_;
  try {
    if (st_.ChannelOpen(kMenuChannel)) {
      dos::RandomFile& file = st_.Random(kMenuChannel);
      // A record past the end of the file cannot be read.
      if (record_ <= file.RecordCount()) return file.Read(record_);
    }
  } catch (const rt::RunTimeError&) {
    error_ = true;
  }
  outcome_ = Outcome::kDamaged;
  return std::nullopt;
}

std::optional<MenuFileReader::MenuValues> MenuFileReader::ReadMenu() {
  std::optional<std::string> record = ReadRecord();
  ++menusRead_;
  itemsRead_ = 0;
  itemCount_ = 0;
  if (!record) return std::nullopt;
  MenuValues values;
  values.title = Text(*record, Menu::kTitle);
  values.itemCount = std::max(0, Int(*record, Menu::kItemCount));
  values.parentMenu = Int(*record, Menu::kParentMenu);
  values.parentItem = Int(*record, Menu::kParentItem);
  values.firstRow = Int(*record, Menu::kFirstRow);
  values.helpNumber = Int(*record, Menu::kHelpNumber);
  itemCount_ = values.itemCount;
  if (itemCount_ == 0 && menusRead_ >= menuCount_) Close();
  return values;
}

std::optional<MenuItemEntry> MenuFileReader::ReadItem() {
  std::optional<std::string> record = ReadRecord();
  ++itemsRead_;
  if (itemsRead_ >= itemCount_ && menusRead_ >= menuCount_) {
    std::optional<std::string> kept = record;
    Close();
    record = kept;
  }
  if (!record) return std::nullopt;
  MenuItemEntry item;
  item.text = Text(*record, MenuItem::kText);
  if (item.text.empty()) item.text = " ";
  item.functionCode = Int(*record, MenuItem::kFunctionCode);
  item.lockGroup = Int(*record, MenuItem::kLockGroup);
  item.helpNumber = Int(*record, MenuItem::kHelpNumber);
  item.spare1 = Int(*record, MenuItem::kSpare1);
  item.spare2 = Int(*record, MenuItem::kSpare2);
  item.program = Text(*record, MenuItem::kProgram);
  return item;
}

void MenuFileReader::Close() {
  st_.CloseChannel(kMenuChannel);
}

bool MenuFileReader::IsOpen() const {
  return st_.ChannelOpen(kMenuChannel);
}

// ----- Loading.

void LoadMenus(MenuFileReader& reader, MenuTables& tables, bool inventoryLocationsPresent) {
  int inFile = tables.menuCount;
  tables.menuCount = std::min(inFile, kMaxMenus);
  for (int m = 1; m <= inFile; ++m) {
    std::optional<MenuFileReader::MenuValues> values = reader.ReadMenu();
    int records = values ? values->itemCount : 0;
    if (m > kMaxMenus) {
      // Beyond the tables: its records are read past so that nothing else moves.
      for (int j = 0; j < records; ++j) reader.ReadItem();
      continue;
    }
    MenuEntry& menu = tables.menus[m];
    if (values) {
      menu.title = values->title;
      menu.firstRow = values->firstRow;
      menu.helpNumber = values->helpNumber;
      if (menu.parentMenu < 1 || menu.parentItem < 1) {
        menu.parentMenu = values->parentMenu;
        menu.parentItem = values->parentItem;
      }
    }
    int j = 1;
    for (int r = 0; r < records; ++r) {
      std::optional<MenuItemEntry> item = reader.ReadItem();
      if (j > kMaxItems) continue;
      MenuItemEntry entry = item.value_or(MenuItemEntry{});
      if (!item) {
        // An unreadable record: an item without a program.
        entry.text = " ";
      }
      if (m == 3 && entry.functionCode == 2 && !inventoryLocationsPresent) continue;
      menu.items[j] = entry;
      if (!entry.program.empty() && entry.program[0] == '*') {
        int n = static_cast<int>(frame::NumberTextValue(entry.program.substr(1)));
        if (m < n && n <= tables.menuCount) {
          tables.menus[n].parentMenu = m;
          tables.menus[n].parentItem = j;
        }
      }
      ++j;
    }
    menu.itemCount = j - 1;
  }
  reader.Close();
  // Parents that name no loaded menu or item: the menu counts as a top menu, or returns to
  // its parent's first item.
  for (int m = 1; m <= tables.menuCount; ++m) {
    MenuEntry& menu = tables.menus[m];
    if (menu.parentMenu < 1 || menu.parentMenu > tables.menuCount || menu.parentMenu == m) {
      menu.parentMenu = 0;
      menu.parentItem = 0;
    } else if (menu.parentItem < 1 || menu.parentItem > tables.menus[menu.parentMenu].itemCount) {
      menu.parentItem = 1;
    }
  }
}

void AddTextMenu(MenuTables& tables, const TextMenu& text) {
  if (!text.title || text.title->empty()) return;
  if (tables.menuCount < 1) return;  // nothing to hang it under
  MenuEntry& top = tables.menus[1];
  if (top.itemCount >= kMaxItems) return;
  bool shortForm = text.pairs.empty();
  if (shortForm && (!text.danglingText || text.danglingText->empty())) return;
  int k = tables.menuCount + 1;
  if (!shortForm && k > kMaxMenus) return;

  std::string title = FieldTextPrepare(*text.title);
  MenuItemEntry item;
  item.text = title.substr(0, 29);  // the title, cut to a menu item's width
  item.functionCode = 600;
  item.helpNumber = (top.itemCount >= 1 ? top.items[top.itemCount].helpNumber : 0) + 2;
  if (shortForm) {
    item.program = FieldTextPrepare(*text.danglingText);
    top.items[++top.itemCount] = item;
    return;
  }
  item.program = "*" + std::to_string(k);
  top.items[++top.itemCount] = item;

  MenuEntry& menu = tables.menus[k];
  menu = MenuEntry{};
  const std::string line(1, static_cast<char>(196));
  menu.title = line + " " + title.substr(0, 25) + " " + line;  // the title cut to fit its frame
  int count = std::min<int>(static_cast<int>(text.pairs.size()), 15);
  for (int p = 1; p <= count; ++p) {
    MenuItemEntry& entry = menu.items[p];
    // The item's text from the menu file, cut to a menu item's width.
    entry.text = FieldTextPrepare(text.pairs[p - 1].first).substr(0, 29);
    if (entry.text.empty()) entry.text = " ";
    entry.program = FieldTextPrepare(text.pairs[p - 1].second);
    entry.functionCode = 600;
    entry.helpNumber = 0;
  }
  menu.itemCount = count;
  menu.parentMenu = 1;
  menu.parentItem = top.itemCount;
  menu.firstRow = std::max(9, 15 - (count + 1) / 2);
  menu.helpNumber = tables.menus[k - 1].helpNumber + 2;
  tables.menuCount = k;
}

}  // namespace so::menu
