// Running a menu selection: rights, disabled items, option locks, and the hand-over to the
// item's program - an own program by transfer of control, another one through the
// program transfer block - with the windows that say why a selection cannot run.
#include <algorithm>

#include "frame/codec.h"
#include "menu/comm_area.h"
#include "menu/menu_program.h"
#include "menu/menu_rules.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "records/system_files.h"

namespace so::menu {
namespace {

namespace su = rt::startup;

constexpr int kOwnProgramLimit = 299;
constexpr int kOtherApplicationLimit = 599;
constexpr int kCompanyCheckSlot = 15;

}  // namespace

void MenuProgram::RunSelection(const MenuItemEntry& item) {
  // Rights: unrestricted unless the security file says otherwise.
  std::string& accessRights = common_.StatusText[0];
  accessRights.clear();
  if (securitySlot_ != 0) {
    std::string key = records::SecurityKey(item.program, item.functionCode);
    if (BtrieveCall(securitySlot_, recman::kGetEqual, key, 0) == recman::kSuccess) {
      using records::Security;
      std::string record = common_.FileBuffer[securitySlot_];
      record.resize(Security::kLength, ' ');
      if (frame::GetText(record, Security::kDenied) == "N") {
        AccessDeniedMessage();
        return;
      }
      accessRights = FieldTextPrepare(frame::GetText(record, Security::kRights));
    }
  }
  if (!item.program.empty() && item.program[0] == '^') {
    ShowOptionDisabled(item.text);
    return;
  }
  bool locked = false;
  if (item.lockGroup != kNoLock) {
    conflictFlag_ = false;
    LockOption(item);
    if (conflictFlag_) {
      // Refused on a later code: the lock taken on a code before it is given back, so that
      // no other station is refused by a lock nobody uses.
      std::string key;
      BtrieveCall(kLockFileSlot, recman::kUnlock, key, 0);
      return;
    }
    locked = true;
  }
  common_.HelpNumber = item.helpNumber;
  if (item.functionCode > kOwnProgramLimit) {
    TransferToApplication(item);
  } else {
    ChainSelectedProgram(item.program, item.text);
  }
  // The selection was refused after all: the option lock it took is given back, so that no
  // other station is kept from an option that does not run here.
  if (locked) {
    std::string key;
    BtrieveCall(kLockFileSlot, recman::kUnlock, key, 0);
  }
}

bool MenuProgram::CommandInterpreterAllowed() {
  // The command interpreter reaches everything a user's rights guard, so the security file
  // may refuse it like any program: program SOSHELL under function code 0.
  if (securitySlot_ == 0) return true;
  std::string key = records::SecurityKey(common_.SystemCode + "SHELL", 0);
  if (BtrieveCall(securitySlot_, recman::kGetEqual, key, 0) != recman::kSuccess) return true;
  using records::Security;
  const std::string& record = common_.FileBuffer[securitySlot_];
  return record.size() < static_cast<size_t>(Security::kDenied.End()) ||
         frame::GetText(record, Security::kDenied) != "N";
}

bool MenuProgram::ProgramPresent(const std::string& program) const {
  // Every program of the application is linked into the station: present means built.
  if (const rt::ProgramRegistry* programs = st_.Programs()) return programs->Has(program);
  return st_.FilePresent(program + ".EXE");
}

bool MenuProgram::ReportMissingProgram(const std::string& program, const std::string& itemText) {
  if (ProgramPresent(program)) return false;
  // A program of the application that this installation does not have yet says so in one
  // line; any other name is a program that should be here and is not.
  if (IsApplicationProgram(program)) {
    WaitForEscape(program + " is not built yet: " + TrimMenuTitle(itemText) +
                  "   <Esc>=Return to Menu");
    return true;
  }
  const std::string menuTitle =
      TrimMenuTitle(tables_.menus[std::clamp(currentMenu_, 0, kMaxMenus)].title);
  ColourPairNormal();
  ClearScreen();
  WindowLine(9, 1, "SITUATION: Can not access selection: " + itemText);
  WindowLine(10, 29, "on menu: " + menuTitle + ".");
  WindowLine(14, 1, "CAUSE:     Unable to find program file: " + program + ".EXE");
  WindowLine(15, 12, "Most likely, the software is not installed properly.");
  WindowLine(19, 1, "SOLUTION:  Re-install software from Master Diskettes.");
  WaitForEscape();
  return true;
}

void MenuProgram::ChainSelectedProgram(const std::string& program, const std::string& itemText) {
  reader_.Close();
  SetSignOnDirectory();
  if (ReportMissingProgram(program, itemText)) return;
  st_.CloseAllChannels();
  // The common block and the open record-manager files go with the transfer.
  throw rt::TransferControl{program};
}

void MenuProgram::TransferToApplication(const MenuItemEntry& item) {
  if (item.functionCode <= kOtherApplicationLimit && ReportApplicationUnavailable(item)) return;
  SignOnDirectories dirs;
  dirs.currentDrive = common_.FilePath[0];
  dirs.dataDrive = frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(),
                                          common_.SystemCode + "DUMMY", true)
                       .substr(0, 2);  // the drive of the path, "C:"
  dirs.sessionDir = common_.SessionDir;
  dirs.companyDir = common_.SubDir[0];
  dirs.userDir = common_.SubDir[2];
  std::string command = ApplicationCommand(item.program, dirs);
  // The system manager reads the command up to its end mark: one that does not fit would
  // run cut.
  if (!FitsTransferCell(command)) {
    WaitForEscape("The command of " + TrimMenuTitle(item.text) +
                  " is too long to hand over.   <Esc>=Return to Menu");
    return;
  }
  title_ = item.text;
  SetSelectionTitle(st_, item.text);
  LeaveHousekeeping("TRANSFERRING CONTROL");
  SetProgramTransfer(st_, command, common_.SystemCode + "MENU", 100);
  st_.CloseAllChannels();
  EndProgram();
}

void MenuProgram::RunUtility(const std::string& command) {
  ShowMessageLine(messageText_);
  leaving_ = true;
  st_.ScreenReset();
  st_.Locate(5, 1);
  st_.CursorOn(false);
  ColourPairNormal();
  CloseEverySlot();
  st_.CloseAllChannels();
  SetStartupByte(su::kCurrentMenu, currentMenu_);
  SetStartupByte(su::kCurrentItem, currentItem_);
  SetStartupByte(su::kSignOnMode, 0);
  SetProgramTransfer(st_, command, common_.SystemCode + "MENU", 100);
  st_.CloseAllChannels();
  EndProgram();
}

bool MenuProgram::ReportApplicationUnavailable(const MenuItemEntry& item) {
  bool present = !item.program.empty() &&
                 (ProgramPresent(item.program) || st_.FilePresent(item.program + ".EXE"));
  if (present) {
    SetStartupByte(su::kApplicationIndex, item.functionCode - 300);
    return false;
  }
  ColourPairNormal();
  ClearScreen();
  WindowLine(12, 0, "Application Unavailable:");
  WindowLine(14, 0, item.text + " is not currently installed.");
  WaitForEscape();
  return true;
}

bool MenuProgram::CheckCompanyData() {
  std::string name = common_.SystemCode + "PARAMS";
  std::string path =
      frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), name, true) + "\\" +
      name;
  if (st_.FilePresent(path)) return false;
  // Not there as a file. Only a directory without the files is a first start: a path that
  // leaves its drive, or a database that cannot be read, is reported as what it is, since
  // initialising files over damaged data would lose it.
  Trap([&] { st_.HostPath(path); });
  common_.FileName[kCompanyCheckSlot] = name;
  std::string key = path + '\0';
  std::string owner;
  int status =
      st_.BtrieveRequest(recman::kOpen, key, recman::kOpenReadOnly, owner, kCompanyCheckSlot);
  if (status == recman::kSuccess) {
    std::string none;
    st_.BtrieveRequest(recman::kClose, none, 0, none, kCompanyCheckSlot);
  }
  if (status != recman::kFileNotFound && status != recman::kSuccess &&
      status != recman::kInvalidOwner) {
    FatalBtrieveError(kCompanyCheckSlot, recman::kOpen, path, recman::kOpenReadOnly, status);
  }
  common_.FileName[kCompanyCheckSlot].clear();
  if (status != recman::kFileNotFound) return false;
  std::string code, company;
  st_.GetCompany(code, company);
  const std::string& title = tables_.title;
  ColourPairNormal();
  ClearScreen();
  WindowLine(8, 1, "SITUATION:  Can not access system: " + title);
  WindowLine(9, 23, "for company: " + code + " - " + company);
  WindowLine(12, 1, "CAUSE:     Unable to find company data file(s) for this system");
  WindowLine(13, 12, "in directory: " + path.substr(0, path.size() - 9));
  WindowLine(16, 1, "SOLUTION:  If this is the first time you have accessed this system for");
  WindowLine(17, 12, "this company, you must use the INITIALIZE FILES option on the");
  WindowLine(18, 12, "System Manager COMPANY SETUP menu to initialize ALL data");
  WindowLine(19, 12, "files for " + title + ".");
  WindowLine(20, 12, "If you have already configured data for this system/company,");
  WindowLine(21, 12, "you must restore a backup of this data before proceeding.");
  WaitForEscape();
  return true;
}

void MenuProgram::WindowLine(int row, int column, const std::string& text) {
  ShowMessageWindowAt(row, column, text);
}

void MenuProgram::ShowOptionDisabled(const std::string& itemText) {
  std::string title = title_;
  title_ = itemText;
  ShowMessageWindow("This Option is currently disabled.");
  WaitForEscape();
  ShowMessageWindow("");
  title_ = title;
}

void MenuProgram::WaitForEscape(const std::string& text) {
  ShowMessageLine(text);
  st_.ScreenReset();
  st_.AlertSignal();
  while (WaitForKey() != frame::kEsc) {
  }
  ShowMessageLine("");
}

}  // namespace so::menu
