// Option locks on LOCKFILE and the menu's own answers to lock statuses and a lost server.
#include <algorithm>
#include <optional>
#include <span>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "lib/windows.h"
#include "menu/comm_area.h"
#include "menu/menu_program.h"
#include "menu/menu_rules.h"
#include "platform/recman/recman.h"
#include "records/system_files.h"

namespace so::menu {
namespace {

using records::OptionLock;

std::string CodeKey(int code) {
  std::string key(static_cast<std::size_t>(OptionLock::kCode.length), '\0');
  frame::PutInt2(key, OptionLock::kCode.position, static_cast<std::int16_t>(code));
  return key;
}

}  // namespace

void MenuProgram::ReadLockGroups() {
  lockCode_ = {};
  std::span<const int> definition(records::kLockGroupDefinition);
  size_t next = 0;
  auto take = [&]() { return next < definition.size() ? definition[next++] : -1; };
  int groups = take();
  for (int g = 1; g <= groups; ++g) {
    for (int k = 1; k <= kLockPositions; ++k) {
      int code = take();
      if (g <= kMaxLockGroup) lockCode_[g][k] = code;
      if (code == -1) break;
    }
  }
}

void MenuProgram::LockOption(const MenuItemEntry& item) {
  int g = item.lockGroup;
  // A group outside the table has no codes: the option runs without a lock.
  if (g < 0 || g > kMaxLockGroup) return;
  for (int k = 2; k <= kLockPositions; ++k) {
    int code = lockCode_[g][k];
    if (code == -1) break;
    std::string key = CodeKey(code);
    BtrieveCall(kLockFileSlot, recman::kGetEqual + recman::kNoWaitLock, key, 0);
    if (conflictFlag_) return;
  }
  int own = lockCode_[g][1];
  std::string key = CodeKey(own);
  int status = BtrieveCall(kLockFileSlot, recman::kGetEqual + recman::kNoWaitLock, key, 0);
  if (conflictFlag_) return;
  // No lock record for the code: the option runs unlocked, and no holder is written.
  if (status != recman::kSuccess) return;

  // The holder: the user's directory name, whose ninth and tenth characters run on over
  // Station, and the station's number over Station when the station has a directory of its own.
  std::string user = common_.SubDir[2].size() > 1 ? common_.SubDir[2].substr(1) : "";
  user.resize(static_cast<std::size_t>(OptionLock::kUser.length + OptionLock::kStation.length),
              ' ');
  std::optional<std::int16_t> stationNumber;
  if (common_.SubDir[1] != common_.SubDir[2]) {
    const std::string& station = common_.SubDir[1];
    std::string digits = station.size() >= 3 ? station.substr(station.size() - 3) : station;
    stationNumber = static_cast<std::int16_t>(frame::NumberTextValue(digits));
  }

  // The holder record follows the lock record; the lock stays on the code.
  status = BtrieveCall(kLockFileSlot, recman::kGetNext, key, 0);
  std::string& record = common_.FileBuffer[kLockFileSlot];
  if (status != recman::kSuccess || record.size() < static_cast<size_t>(OptionLock::kLength) ||
      frame::GetInt2(record, OptionLock::kCode.position) != own + 1) {
    return;
  }
  frame::PutText(record, OptionLock::kUser, user);
  frame::PutText(record, OptionLock::kStation, user.substr(OptionLock::kUser.length));
  if (stationNumber) frame::PutInt2(record, OptionLock::kStation.position, *stationNumber);
  frame::PutText(record, OptionLock::kOption, item.text);
  BtrieveCall(kLockFileSlot, recman::kUpdate, key, 0);
}

std::optional<int> MenuProgram::OnLockStillHeld(int slot, std::string& key) {
  // Only a refused option lock is explained; every other lock goes through "LOCK ACTIVE".
  if (slot != kLockFileSlot) return std::nullopt;
  HolderDialogue(frame::GetInt2(key, OptionLock::kCode.position));
  return recman::kSuccess;
}

void MenuProgram::HolderDialogue(int refusedCode) {
  std::string key = CodeKey(refusedCode + 1);
  int status = BtrieveCall(kLockFileSlot, recman::kGetEqual, key, 0);
  std::string record = status == recman::kSuccess ? common_.FileBuffer[kLockFileSlot] : "";
  record.resize(OptionLock::kLength, ' ');
  std::string message = HolderMessage(frame::GetText(record, OptionLock::kUser),
                                      frame::GetText(record, OptionLock::kStation),
                                      frame::GetText(record, OptionLock::kOption));
  for (;;) {
    ColourPairReverse();
    PrintAt(23, 1, std::string(79, ' '));
    PrintAt(23, std::max(1, frame::CentreColumn(80, message)), message);
    ColourPairNormal();
    ShowMessageLine("<Enter>=Continue");
    st_.AlertSignal();
    lib::KeyWaitHook(st_);
    if (ReadKey() == frame::kEnter) break;
  }
  ShowMessageLine("");
  conflictFlag_ = true;
}

void MenuProgram::OnServerLost() {
  ShowMessageWindow("Server no longer active");
  st_.MessageLine(1, "<Esc>=Return to Dos");
  st_.AlertSignal();
  WaitForOneOf({frame::kEsc});
  SetExitToDos(st_, "UTDATE");
  st_.CloseAllChannels();
  EndProgram();
}

}  // namespace so::menu
