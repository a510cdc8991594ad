// The menu tables and the reader of the menu definition file: what the menus hold, how the
// definition file is found and read record by record, how its menus and items are loaded
// into the tables (links, parents, the inventory rule of menu 3, the table limits), and the
// installation's own text menu added under the top menu.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/station.h"

namespace so::menu {

inline constexpr int kMaxMenus = 11;
inline constexpr int kMaxItems = 25;
inline constexpr int kMenuChannel = 99;
inline constexpr int kNoLock = -1;

struct MenuItemEntry {
  std::string text;
  std::string program;
  int functionCode = 0;
  int lockGroup = kNoLock;
  int helpNumber = 0;
  int spare1 = 0, spare2 = 0;
};

struct MenuEntry {
  std::string title;
  int itemCount = 0;
  int parentMenu = 0;
  int parentItem = 0;
  int firstRow = 0;
  int helpNumber = 0;
  char access = 'A';                               // "N": the user may not open this menu
  std::array<MenuItemEntry, kMaxItems + 1> items;  // 1-based
};

struct MenuTables {
  std::string title;  // the application title
  int menuCount = 0;
  int linkFunctionCode = 0;
  int spare = 0;
  std::array<MenuEntry, kMaxMenus + 1> menus;  // 1-based

  // The menu number a program "*n" links to, when n is a loaded menu.
  std::optional<int> LinkTarget(std::string_view program) const;
};

// Reads the menu definition file one record at a time on channel 99.
class MenuFileReader {
 public:
  explicit MenuFileReader(rt::Station& station) : st_(station) {}

  struct Header {
    std::string title;
    int menuCount = 0;
    int linkFunctionCode = 0;
    int spare = 0;
  };
  struct MenuValues {
    std::string title;
    int itemCount = 0, parentMenu = 0, parentItem = 0, firstRow = 0, helpNumber = 0;
  };

  // Finds the file (a name with a drive only where it says; else the user's directory, the
  // resource directory of the resource drive, the resource directory of the home drive),
  // opens it and reads the header. A missing or unreadable file gives a menu count of 0.
  Header Open(std::string_view name);
  // The next record as a menu: nothing when it cannot be read.
  std::optional<MenuValues> ReadMenu();
  // The next record as an item: nothing when it cannot be read. A blank text is one blank.
  // The file closes after the last item of the last menu.
  std::optional<MenuItemEntry> ReadItem();
  void Close();
  bool IsOpen() const;
  // The path the file was found at (empty when not found), and the paths it was looked for.
  const std::string& Path() const { return path_; }
  const std::vector<std::string>& Candidates() const { return candidates_; }

  // How the file read since the last Open: whole, or why it gave fewer menus than a
  // definition file should (not found; a header with no menus, or no header; a record it
  // declares that cannot be read).
  enum class Outcome { kRead, kMissing, kNoMenus, kDamaged };
  Outcome Result() const { return outcome_; }

 private:
  std::optional<std::string> ReadRecord();

  rt::Station& st_;
  std::string path_;
  std::vector<std::string> candidates_;
  Outcome outcome_ = Outcome::kRead;
  bool error_ = false;
  long record_ = 0;
  int menuCount_ = 0, menusRead_ = 0, itemCount_ = 0, itemsRead_ = 0;
};

// Loads every menu of an open definition file into the tables (the header is already in
// them): a parent read earlier from a link wins over the menu record's own; on menu 3 an
// item with function code 2 is dropped when the inventory location file is missing. Counts
// beyond the tables (11 menus, 25 items) are read past and ignored; parents and links that
// do not name a loaded menu are not followed. Closes the file.
void LoadMenus(MenuFileReader& reader, MenuTables& tables, bool inventoryLocationsPresent);

// The installation's text menu as read: its title, complete text/program pairs (at most
// 15), and a text read after the last complete pair that has no program.
struct TextMenu {
  std::optional<std::string> title;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::optional<std::string> danglingText;
};
// Adds the text menu to the tables: nothing without a title (or when the file ended within
// a first pair with an empty text); a title and a lone text add one item to menu 1; pairs
// add a menu of their own linked from a new item of menu 1. Nothing is added beyond the
// table limits.
void AddTextMenu(MenuTables& tables, const TextMenu& text);

}  // namespace so::menu
