#include "platform/console/headless_driver.h"

#include "platform/console/cp437.h"
#include "platform/text/text.h"

namespace so::console {

void HeadlessDriver::QueueKeys(std::string_view script) {
  for (KeyEvent event : ParseKeyScript(script)) keys_.push_back(event);
}

void HeadlessDriver::Present(const Screen& screen) {
  shown_ = screen;
  ++presentCount_;
  if (keepHistory_) {
    std::string dump = Dump();
    if (history_.empty() || history_.back() != dump) history_.push_back(std::move(dump));
  }
}

std::optional<KeyEvent> HeadlessDriver::Take() {
  idleAnswers_ = 0;
  const KeyEvent event = keys_.front();
  keys_.pop_front();
  return event;
}

void HeadlessDriver::Idle() {
  if (++idleAnswers_ > kIdleLimit) throw ScriptExhausted();
}

void HeadlessDriver::AskSource() {
  while (keys_.empty() && source_) {
    std::optional<std::string> more = source_(*this);
    if (!more) {
      source_ = nullptr;
      return;
    }
    QueueKeys(*more);
  }
}

std::optional<KeyEvent> HeadlessDriver::ReadKey(int timeoutMs) {
  if (keys_.empty() && timeoutMs < 0) AskSource();
  if (!keys_.empty()) return Take();
  if (timeoutMs < 0) throw ScriptExhausted();
  Idle();
  return std::nullopt;
}

bool HeadlessDriver::KeyPressed() {
  if (!keys_.empty()) return true;
  Idle();
  return false;
}

void HeadlessDriver::Suspend() {
  suspended_ = true;
  ++suspendCount_;
}

void HeadlessDriver::Resume() {
  suspended_ = false;
}

std::vector<std::string> HeadlessDriver::Lines() const {
  std::vector<std::string> lines;
  for (int row = 1; row <= kRows; ++row) lines.push_back(LineUtf8(row));
  return lines;
}

std::vector<uint8_t> HeadlessDriver::Attributes(int row) const {
  std::vector<uint8_t> attributes;
  for (int column = 1; column <= kColumns; ++column) {
    attributes.push_back(shown_.AttributeAt(row, column));
  }
  return attributes;
}

bool HeadlessDriver::Showed(std::string_view text) const {
  for (const std::string& screen : history_) {
    if (screen.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string HeadlessDriver::Dump() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    out += Cp437ToUtf8(text::TrimRight(shown_.RowText(row)));
    out += '\n';
  }
  return out;
}

}  // namespace so::console
