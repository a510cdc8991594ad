// The order entry tests' company and stations: the demo company built into a temporary
// directory, and headless stations on it whose key scripts come in steps, so that a test can
// act between two steps (another station's session, a lock held) while a station waits for
// its next key.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "demo_builder.h"
#include "frame/common.h"
#include "frame/record_layout.h"
#include "open_orders_check.h"
#include "platform/console/headless_driver.h"
#include "platform/recman/recman.h"
#include "platform/runtime/host.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/station.h"
#include "platform/sysmgr/system_manager.h"
#include "platform/text/text.h"
#include "programs.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "station_fixture.h"

namespace so::entry::testing {

// One step of a station's keys: what happens before they are typed, then the keys.
struct KeyStep {
  std::function<void()> before;
  std::string keys;
};

// The headless driver with its keys in steps: when the keys of one step are used up and the
// program waits for a key, the next step's action runs and its keys follow.
class SteppedDriver final : public console::Driver {
 public:
  explicit SteppedDriver(std::vector<KeyStep> steps) : steps_(steps.begin(), steps.end()) {
    inner_.KeepHistory(true);
    if (!steps_.empty()) Advance();
  }
  void Present(const console::Screen& screen) override { inner_.Present(screen); }
  std::optional<console::KeyEvent> ReadKey(int timeoutMs) override {
    while (inner_.PendingKeys() == 0 && !steps_.empty()) Advance();
    return inner_.ReadKey(timeoutMs);
  }
  // A poll sees the keys of the step being typed only: the next step's action runs when the
  // program waits for a key, not when it looks whether one is there (a report's abort check).
  bool KeyPressed() override { return inner_.KeyPressed(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }
  void Bell() override { inner_.Bell(); }
  void ProgramWorked() override { inner_.ProgramWorked(); }
  // The rest of the step being typed goes; the next step is typed on what is shown.
  void DropTypeAhead() override { inner_.DropTypeAhead(); }
  console::HeadlessDriver& Inner() { return inner_; }

 private:
  void Advance() {
    KeyStep step = std::move(steps_.front());
    steps_.pop_front();
    if (step.before) step.before();
    inner_.QueueKeys(step.keys);
  }
  console::HeadlessDriver inner_;
  std::deque<KeyStep> steps_;
};

// A data file opened by a record manager of its own: another station, as far as the record
// manager can tell (its locks and writes are a second station's).
class OtherStation {
 public:
  explicit OtherStation(const std::filesystem::path& file) {
    std::string path = file.string();
    path.push_back('\0');
    std::string owner;
    opened_ = engine_.Request(recman::kOpen, path, 0, owner, pos_) == recman::kSuccess;
  }
  ~OtherStation() {
    std::string none;
    if (opened_) engine_.Request(recman::kClose, none, 0, none, pos_);
  }
  // The record with that key (of key 0 unless another is given) into Record(); the status.
  // lock: the no-wait lock.
  int Read(const std::string& key, bool lock = false, int keyNumber = 0) {
    std::string buffer = key;
    buffer.resize(255, ' ');
    record_.assign(4096, ' ');
    return engine_.Request(recman::kGetEqual + (lock ? recman::kNoWaitLock : 0), buffer, keyNumber,
                           record_, pos_);
  }
  int Update() {
    std::string key(255, ' ');
    return engine_.Request(recman::kUpdate, key, 0, record_, pos_);
  }
  int Delete() {
    std::string key(255, ' ');
    return engine_.Request(recman::kDelete, key, 0, record_, pos_);
  }
  int Unlock() {
    std::string key(255, ' ');
    std::string none;
    return engine_.Request(recman::kUnlock, key, 0, none, pos_);
  }
  // A unit of this station over the company's files (the file's directory): while it is open,
  // no other station can write.
  int BeginUnit() { return Transaction(recman::kBeginTransaction); }
  int EndUnit() { return Transaction(recman::kEndTransaction); }
  std::string& Record() { return record_; }

 private:
  int Transaction(int operation) {
    std::string key(255, ' ');
    std::string none;
    return engine_.Request(operation, key, 0, none, pos_);
  }

  recman::Engine engine_;
  recman::PositionBlock pos_;
  bool opened_ = false;
  std::string record_;
};

// A station of the company: its number names its work directory (STN001, STN002, ...).
class EntryStation {
 public:
  EntryStation(const rt::StationSettings& settings, const rt::ProgramRegistry& programs, int number,
               std::vector<KeyStep> steps)
      : programs_(programs) {
    auto driver = std::make_unique<SteppedDriver>(std::move(steps));
    driver_ = driver.get();
    station_ = std::make_unique<rt::Station>(settings, std::move(driver), &programs);
    station_->SetPauseScale(0);
    std::string directory = "STN00" + std::to_string(number);
    const rt::UserSettings* user = settings.FindUser(settings.user);
    station_->SetDirectories(directory, user != nullptr ? user->directory : "MANAGER", number);
    sysmgr::FillStartupBlock(*station_, "123126");
    sysmgr::RegisterStandIns(*station_);
  }
  // Signs on, runs the menu and whatever it starts, until the keys run out.
  void Run() {
    try {
      sysmgr::RunSession(*station_, programs_, "SOMENU");
    } catch (const console::ScriptExhausted&) {
    }
  }
  rt::Station& Station() { return *station_; }
  console::HeadlessDriver& Driver() { return driver_->Inner(); }
  bool Showed(const std::string& text) const { return driver_->Inner().Showed(text); }
  std::string Dump() const { return driver_->Inner().Dump(); }
  std::string Line(int row) const { return driver_->Inner().LineUtf8(row); }

 private:
  const rt::ProgramRegistry& programs_;
  SteppedDriver* driver_ = nullptr;
  std::unique_ptr<rt::Station> station_;
};

// A text field of a stored record, trailing blanks cut.
inline std::string StoredText(const std::string& record, const frame::FieldSpec& field) {
  return text::TrimRight(frame::GetText(record, field));
}

// The item key, description, unit price and remaining quantity of a stored order line.
using LineColumns = std::array<std::string, 4>;
inline LineColumns StoredLineColumns(const std::string& line) {
  return {StoredText(line, records::OrderLine::kItemKey),
          StoredText(line, records::OrderLine::kDescription),
          StoredText(line, records::OrderLine::kUnitPrice),
          StoredText(line, records::OrderLine::kQtyRemaining)};
}

// The figure after a label of the totals box of the line screen (rows 21-23), blanks cut.
inline std::string BoxFigure(EntryStation& station, int row, const std::string& label) {
  const std::string line = station.Line(row);
  const std::size_t at = line.find(label);
  if (at == std::string::npos) return "(no " + label + ")";
  std::string figure = line.substr(at + label.size(), 13);
  figure.erase(0, figure.find_first_not_of(' '));
  figure.erase(figure.find_last_not_of(' ') + 1);
  return figure;
}

// From the menu into order entry: customer 00100 with its ship-to 001, the proposed number
// and the default dates.
inline constexpr char kOrderFor100[] = "{Enter}100{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
// From the header screen's first field: customer 00200, which has no ship-to (Enter on the
// empty code goes to the name, and Enter on the empty name copies the bill-to address).
inline constexpr char kHeaderFor200[] =
    "200{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

// One line of the rigging service (85.00, no price table) at the order's location, entered
// from the header screen and back to it.
inline constexpr char kServiceLine[] =
    "{Alt+2}SVC-RIGGING{Enter}1{Enter}{Enter}{Enter}{Enter}{Enter}{Alt+1}";

// Whether a data text of the demo brings orders (order headers and what goes with them).
inline bool HoldsOrders(const std::pair<std::string, std::string>& dataText) {
  return dataText.second.find("[SOHDR]") != std::string::npos;
}

// The demo company, signed on as MANAGER (or the user given), with more settings and other
// definitions where a test asks for them (`adjust`, before it is built). The demo's orders are
// left out unless asked for: order entry's tests count the orders they make.
class EntryCompany {
 public:
  explicit EntryCompany(const std::string& user = "MANAGER", const std::string& settings = "",
                        const std::function<void(demo::Definitions&)>& adjust = {},
                        bool withDemoOrders = false) {
    demo::Definitions definitions = demo::LoadDefinitions(SO_DEMO_SOURCE_DIR);
    // With `withDemoOrders` the demo's orders to select come; its other orders (the purge's old
    // ones) only when a test's `adjust` adds them.
    std::erase_if(definitions.data, [&](const auto& text) {
      return HoldsOrders(text) && !(withDemoOrders && text.first == "selection.txt");
    });
    definitions.settings += "\nuser = " + user + "\nlock.wait = 0\n" + settings;
    if (adjust) adjust(definitions);
    demo::BuildCompany(definitions, dir_.Path());
    settings_ = rt::LoadSettings(dir_.Path() / "so.settings");
    RegisterPrograms(programs_);
  }

  std::unique_ptr<EntryStation> Station(std::vector<KeyStep> steps, int number = 1) {
    rt::StationSettings settings = settings_;
    return std::make_unique<EntryStation>(settings, programs_, number, std::move(steps));
  }
  std::unique_ptr<EntryStation> Station(const std::string& keys, int number = 1) {
    return Station(std::vector<KeyStep>{{nullptr, keys}}, number);
  }

  std::filesystem::path DataFile(const std::string& name) const {
    return dir_.Path() / "C" / "KESTROVA" / "CO1" / name;
  }

  // Every record of a company data file, in the order of key `keyNumber`.
  std::vector<std::string> Records(const std::string& name, int keyNumber = 0,
                                   std::size_t length = 540) const {
    return so::testing::ReadRecordFile(DataFile(name), keyNumber, length);
  }

  // Where the kept open-order quantities and the scan of the stored orders disagree, a line
  // each; empty when they agree.
  std::string OpenOrderMismatches() const {
    std::string text;
    for (const std::string& mismatch :
         so::testing::OpenOrderMismatches(DataFile("SOOPEN").parent_path())) {
      text += mismatch + "\n";
    }
    return text;
  }

  std::unique_ptr<OtherStation> Other(const std::string& name) const {
    return std::make_unique<OtherStation>(DataFile(name));
  }

  // The next order number of the "R9" record, -1 when there is none.
  double NextOrderNumber() const {
    for (const std::string& record : Records("ARONE", 0, 255)) {
      if (record.compare(0, 2, "R9") == 0) {
        return frame::GetNumber(record, records::NextNumbers::kNextOrderNumber);
      }
    }
    return -1;
  }

  const std::filesystem::path& Root() const { return dir_.Path(); }
  const rt::StationSettings& Settings() const { return settings_; }
  rt::ProgramRegistry& Programs() { return programs_; }

 private:
  so::testing::TempDir dir_;
  rt::StationSettings settings_;
  rt::ProgramRegistry programs_;
};

// Runs `run` in a child process and kills it (SIGKILL) once it holds the lock of the record
// `key` (key 0) of `file` and `settle` has passed since: a station stopped in the middle of what
// it was doing. False when the child never held the lock or did not die by the signal.
inline bool KillWhileHolding(const EntryCompany& company, const std::string& file,
                             const std::string& key, const std::function<void()>& run,
                             std::chrono::milliseconds settle = std::chrono::milliseconds(300)) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    run();
    _exit(0);
  }
  auto other = company.Other(file);
  int status = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    status = other->Read(key, true);
    if (status == recman::kRecordLocked) break;
    if (status == recman::kSuccess) other->Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(settle);
  kill(child, SIGKILL);
  int exitStatus = 0;
  waitpid(child, &exitStatus, 0);
  return status == recman::kRecordLocked && WIFSIGNALED(exitStatus);
}

}  // namespace so::entry::testing
