// SOMENU, the application's menu: sets up the sign-on from the system manager's start-up
// block, draws the menus of the menu definition file as a cascade of boxes, and hands a
// chosen item to its program - an own program by transfer of control, keeping the common
// block and the open files; another application's program through the program transfer
// block. Every way out of the menu goes through its leave housekeeping.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "frame/program.h"
#include "menu/menu_tables.h"

namespace so::menu {

inline constexpr int kLockFileSlot = 24;
inline constexpr int kSecuritySlot = 29;
inline constexpr int kChartSlot = 30;
inline constexpr int kMaxLockGroup = 20;
inline constexpr int kLockPositions = 10;

class MenuProgram : public frame::Program {
 public:
  explicit MenuProgram(rt::Station& station);

 protected:
  void Main() override;
  // The program's exit: "RETURNING TO MASTER MENU", the leave housekeeping, and the system
  // manager's master menu in the transfer block; the program ends there.
  void ExitSteps() override;
  // The frame's path rule, with the ledger's files in the company data.
  void DataFilePath(int slot) override;
  // A lock held on the lock file: who holds it, instead of "LOCK ACTIVE".
  std::optional<int> OnLockStillHeld(int slot, std::string& key) override;
  [[noreturn]] void OnServerLost() override;

 private:
  // ----- Driver (menu_driver.cpp).
  void RunMenu();
  void KeyLoop();
  void ChooseItem();
  void DrawMenuCascade();
  void DrawMenuBox(int menu, int textColumn, bool current);
  void LetterSearch(int key);
  void ReadVersionText();
  void LeaveHousekeeping(const std::string& leaveText);
  [[noreturn]] void ReturnToMasterMenuFromKeyLoop();
  [[noreturn]] void MasterMenuTransfer();
  [[noreturn]] void ReturnToOperatingSystem();
  void SetSignOnDirectory();
  void CloseEverySlot();

  // ----- Menu file (menu_file.cpp).
  void LoadAllMenus();
  void ReportMenuFileFault();
  void SubmenuRights();
  void LoadTextMenu();

  // ----- Sign-on (menu_signon.cpp).
  void StartSession();
  void ReadSessionParameters();
  void FullStart();
  void OpenReceivablesFiles();
  void ReadReceivablesOptions();
  void OpenLedgerChart();
  void OpenOrderFiles();
  void ReadOrderOptions();
  void SetFixedTables();
  void SetStatusCodes();
  void ShowConversionNotice();
  void OpenSlot(int slot, const std::string& name);
  // Reads a record of a control file in slot 13 by its kind; false when it is not there.
  bool ReadControlRecord(const std::string& kind, std::string& record);

  // ----- Set-up duties (menu_setup.cpp).
  std::string WorkDrive();
  void PrepareWorkDirectory();
  void CleanWorkDirectory();
  void SetHelpPaths();
  void MenuLayoutValues();
  void LoadPrinterTable();
  void ControlTextsFromFile(int printer, const std::string& fileName);

  // ----- Selection (menu_selection.cpp).
  void SelectItem(const MenuItemEntry& item);
  void RunSelection(const MenuItemEntry& item);
  void ChainSelectedProgram(const std::string& program, const std::string& itemText);
  void TransferToApplication(const MenuItemEntry& item);
  [[noreturn]] void RunUtility(const std::string& command);
  bool ProgramPresent(const std::string& program) const;
  bool CommandInterpreterAllowed();
  bool ReportMissingProgram(const std::string& program, const std::string& itemText);
  bool ReportApplicationUnavailable(const MenuItemEntry& item);
  bool CheckCompanyData();
  void ShowOptionDisabled(const std::string& itemText);
  void WaitForEscape(const std::string& text = "<Esc>=Return to Menu");
  void WindowLine(int row, int column, const std::string& text);

  // ----- Option locks (menu_locks.cpp).
  void ReadLockGroups();
  void LockOption(const MenuItemEntry& item);
  void HolderDialogue(int refusedCode);

  MenuTables tables_;
  MenuFileReader reader_;
  int currentMenu_ = 1;
  int currentItem_ = 1;
  int f6Count_ = 0;
  int securitySlot_ = 0;
  int applicationIndex_ = 0;
  bool inventoryLocationsPresent_ = false;
  std::string versionText_;
  std::string companyLine_;
  int itemWidth_ = 29;
  int textColumn_ = 26;
  std::string fillText_ = " ";
  std::array<std::array<int, kLockPositions + 1>, kMaxLockGroup + 1> lockCode_{};
  bool conflictFlag_ = false;
  bool leaving_ = false;         // the leave housekeeping has run
  bool directoryReset_ = false;  // the exit's Set Directory has been tried
};

// SOSHELL, the command runner: runs the command left in StatusText(0) (empty: the command
// interpreter) and transfers control back to the menu.
class CommandRunner : public frame::Program {
 public:
  explicit CommandRunner(rt::Station& station);

 protected:
  void Main() override;
};

// Registers SOMENU and SOSHELL.
void RegisterMenuPrograms(rt::ProgramRegistry& programs);

}  // namespace so::menu
