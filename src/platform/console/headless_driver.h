#pragma once

// The driver for tests: keys come from a script, the screen is kept for the test to read.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/driver.h"

namespace so::console {

// Thrown when a key is wanted and the script has none left, so that a test whose program
// waits for more keys than the script gives ends instead of hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class HeadlessDriver final : public Driver {
 public:
  HeadlessDriver() = default;
  explicit HeadlessDriver(std::string_view script) { QueueKeys(script); }

  // Appends the keys of a key script (see ParseKeyScript) or one key.
  void QueueKeys(std::string_view script);
  void QueueKey(KeyEvent event) { keys_.push_back(event); }
  std::size_t PendingKeys() const { return keys_.size(); }

  // Where more keys come from once the script is used up and the program waits for a key, as
  // a user who looks at the screen before typing on: called with the driver (the screen as
  // shown), it answers the next keys as a key script, or nothing when no more will come (the
  // wait then ends as for an exhausted script). A poll or a timed read does not call it: the
  // program only looks whether a key is there.
  using KeySource = std::function<std::optional<std::string>(const HeadlessDriver&)>;
  void SetKeySource(KeySource source) { source_ = std::move(source); }

  // A blocking read with no key left throws ScriptExhausted. A timed read or a poll with no
  // key left answers "none" (as a real keyboard would) - but a program that keeps polling
  // an empty script is stuck, so after kIdleLimit such answers in a row they throw too. A
  // program that works between its polls (a report that looks for an abort after every
  // order) is not stuck: ProgramWorked starts the count again.
  static constexpr int kIdleLimit = 10000;

  void Present(const Screen& screen) override;
  std::optional<KeyEvent> ReadKey(int timeoutMs) override;
  bool KeyPressed() override;
  void Suspend() override;
  void Resume() override;
  void Bell() override { ++bellCount_; }
  // The keys of the script not read yet are the keys typed ahead: they go. Keys the key
  // source gives afterwards are typed by a user who sees the screen.
  void DropTypeAhead() override { keys_.clear(); }
  void ProgramWorked() override { idleAnswers_ = 0; }

  // The screen as last presented.
  const Screen& Shown() const { return shown_; }
  // Row 1-25 as 80 CP437 bytes, or as UTF-8 text.
  std::string Line(int row) const { return shown_.RowText(row); }
  std::string LineUtf8(int row) const { return shown_.RowUtf8(row); }
  // The 25 rows as UTF-8 text.
  std::vector<std::string> Lines() const;
  // The 80 attributes of row 1-25.
  std::vector<uint8_t> Attributes(int row) const;
  // The 25 rows as UTF-8, trailing blanks cut, one per line: for a failing test's message.
  std::string Dump() const;

  // Keeping every screen presented, for tests that ask what was shown at some point (a
  // window that is gone again by the end). Off unless asked for.
  void KeepHistory(bool keep) { keepHistory_ = keep; }
  // True when some screen presented since KeepHistory(true) held the text (UTF-8).
  bool Showed(std::string_view text) const;

  int BellCount() const { return bellCount_; }
  int PresentCount() const { return presentCount_; }
  int SuspendCount() const { return suspendCount_; }
  bool Suspended() const { return suspended_; }

 private:
  std::optional<KeyEvent> Take();
  void Idle();
  void AskSource();

  std::deque<KeyEvent> keys_;
  KeySource source_;
  Screen shown_;
  int idleAnswers_ = 0;
  bool keepHistory_ = false;
  std::vector<std::string> history_;
  int bellCount_ = 0;
  int presentCount_ = 0;
  int suspendCount_ = 0;
  bool suspended_ = false;
};

}  // namespace so::console
