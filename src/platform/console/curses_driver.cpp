#include "platform/console/curses_driver.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/console/cp437.h"
#include "platform/console/terminal_keys.h"

// Wide-character API; no function-like macros (they would clash with names such as erase).
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace so::console {
namespace {

using Clock = std::chrono::steady_clock;

// DOS colour numbers (blue = 1, red = 4) to curses' (red = 1, blue = 4).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode {
  kNone,     // no colours: reverse for a coloured background, bold for bright
  kEight,    // 8 colours: bright foregrounds in bold
  kSixteen,  // 16 colours: every DOS colour as itself
};

bool IsUtf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

struct CursesDriver::Impl {
  SCREEN* terminal = nullptr;
  ColourMode colourMode = ColourMode::kNone;
  Screen shown;            // the screen last presented
  Screen onTerminal;       // what the terminal shows
  bool repaintAll = true;  // the terminal's contents are unknown: draw every cell
  bool suspended = false;
  int cursorMode = -1;  // the last curs_set value
  std::string pending;  // bytes read and not yet decoded
  int failedReads = 0;

  Impl();
  ~Impl();

  void SetUpColours();
  void CellLook(uint8_t attribute, attr_t& attributes, short& pair) const;
  bool LargeEnough() const { return LINES >= kRows && COLS >= kColumns; }
  void WaitUntilLargeEnough();
  void OnResize();
  void Draw();
  void SetCursorMode(int mode);
  int ReadByte(int timeoutMs);
  int GetCh(int timeoutMs);
  void TakeTerminalSize();
};

CursesDriver::Impl::Impl() {
  // Only the character type follows the user's locale: number formatting stays "C".
  std::setlocale(LC_CTYPE, "");
  if (!IsUtf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");

  terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("no terminal to show the screen on (TERM=") +
                             (term != nullptr ? term : "") + ")");
  }
  set_term(terminal);
  // Raw mode: Ctrl+Q, Ctrl+\ and Ctrl+S are keys the programs use, not flow control or
  // signals. Keypad translation stays off: every byte goes through our own key table.
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  SetUpColours();
}

CursesDriver::Impl::~Impl() {
  if (!suspended) {
    curs_set(1);
    endwin();
  }
  delscreen(terminal);
}

void CursesDriver::Impl::SetUpColours() {
  if (!has_colors()) return;
  start_color();
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    colourMode = ColourMode::kSixteen;
    for (int back = 0; back < 8; ++back) {
      for (int fore = 0; fore < 16; ++fore) {
        const short foreColour = static_cast<short>(kCursesColour[fore & 7] + (fore & 8));
        init_pair(static_cast<short>(1 + back * 16 + fore), foreColour, kCursesColour[back]);
      }
    }
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colourMode = ColourMode::kEight;
    // 64 combinations. Where the terminal has only 64 pairs, pair 0 (which cannot be set)
    // must serve one of them: it is made light grey on black and stands for that one.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int back = 0; back < 8; ++back) {
      for (int fore = 0; fore < 8; ++fore) {
        const int pair = back * 8 + fore;
        if (pair == 7) continue;  // light grey on black: pair 0
        init_pair(static_cast<short>(pair == 0 ? 7 : pair), kCursesColour[fore],
                  kCursesColour[back]);
      }
    }
  }
}

void CursesDriver::Impl::CellLook(uint8_t attribute, attr_t& attributes, short& pair) const {
  const int fore = Foreground(attribute);
  const int back = Background(attribute);
  attributes = A_NORMAL;
  pair = 0;
  switch (colourMode) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(1 + back * 16 + fore);
      break;
    case ColourMode::kEight: {
      const int combination = back * 8 + (fore & 7);
      pair = static_cast<short>(combination == 7 ? 0 : combination == 0 ? 7 : combination);
      if (fore >= 8) attributes |= A_BOLD;
      break;
    }
    case ColourMode::kNone:
      if (back != 0) attributes |= A_REVERSE;
      if (fore >= 8) attributes |= A_BOLD;
      break;
  }
}

void CursesDriver::Impl::SetCursorMode(int mode) {
  if (mode == cursorMode) return;
  cursorMode = mode;
  curs_set(mode);
}

void CursesDriver::Impl::Draw() {
  if (repaintAll) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell cell = shown.At(row, column);
      if (!repaintAll && cell == onTerminal.At(row, column)) continue;
      wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
      attr_t attributes;
      short pair;
      CellLook(cell.attribute, attributes, pair);
      cchar_t look;
      setcchar(&look, text, attributes, pair, nullptr);
      mvwadd_wch(stdscr, row - 1, column - 1, &look);
    }
  }
  onTerminal = shown;
  repaintAll = false;

  // A cursor of four or more scan lines shows as a block, a thinner one as the terminal's
  // normal cursor.
  if (shown.CursorShown()) {
    wmove(stdscr, shown.CursorRow() - 1, shown.CursorColumn() - 1);
    SetCursorMode(shown.CursorStop() - shown.CursorStart() + 1 >= 4 ? 2 : 1);
  } else {
    SetCursorMode(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

// One wgetch with a timeout (-1 = wait). A terminal that keeps failing to deliver input
// (it has gone away) ends the station rather than spinning.
int CursesDriver::Impl::GetCh(int timeoutMs) {
  wtimeout(stdscr, timeoutMs);
  errno = 0;
  const int c = wgetch(stdscr);
  if (c != ERR) {
    failedReads = 0;
  } else if (timeoutMs < 0 && errno != EINTR && ++failedReads > 100) {
    throw std::runtime_error("the terminal no longer gives input");
  }
  return c;
}

void CursesDriver::Impl::WaitUntilLargeEnough() {
  while (!LargeEnough()) {
    werase(stdscr);
    SetCursorMode(0);
    const std::string lines[] = {
        "The screen is too small: it has " + std::to_string(COLS) + " columns and " +
            std::to_string(LINES) + " rows.",
        "This application needs at least 80 columns and 25 rows.",
        "Make the terminal window larger to go on.",
    };
    int row = 0;
    for (const std::string& line : lines) {
      mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
    }
    wnoutrefresh(stdscr);
    doupdate();
    // Keys typed meanwhile are dropped: the user cannot see what they would act on.
    GetCh(-1);
  }
  pending.clear();
  repaintAll = true;
}

void CursesDriver::Impl::OnResize() {
  if (!LargeEnough()) WaitUntilLargeEnough();
  repaintAll = true;
  Draw();
}

// The terminal may have been resized while a command had it.
void CursesDriver::Impl::TakeTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
}

// The next byte from the terminal, or -1 when `timeoutMs` passed first. A resize meanwhile
// is handled here and the wait goes on.
int CursesDriver::Impl::ReadByte(int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int c = GetCh(timeoutMs < 0 ? -1 : MillisecondsUntil(deadline));
    if (c == KEY_RESIZE) {
      OnResize();
    } else if (c >= 0 && c <= 0xFF) {
      return c;
    } else if (c == ERR && timeoutMs >= 0 && MillisecondsUntil(deadline) == 0) {
      return -1;
    }
  }
}

CursesDriver::CursesDriver() : impl_(std::make_unique<Impl>()) {}

CursesDriver::~CursesDriver() = default;

void CursesDriver::Present(const Screen& screen) {
  impl_->shown = screen;
  if (impl_->suspended) return;
  if (!impl_->LargeEnough()) impl_->WaitUntilLargeEnough();
  impl_->Draw();
}

std::optional<KeyEvent> CursesDriver::ReadKey(int timeoutMs) {
  Impl& d = *impl_;
  if (d.suspended) Resume();
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (d.pending.empty()) {
      const int c = d.ReadByte(timeoutMs < 0 ? -1 : MillisecondsUntil(deadline));
      if (c < 0) return std::nullopt;
      d.pending += static_cast<char>(c);
    }
    TerminalDecode decoded = DecodeTerminalInput(d.pending, true);
    if (decoded.kind == TerminalDecode::Kind::kNeedMore) {
      const int c = d.ReadByte(kSequenceWaitMs);
      if (c >= 0) {
        d.pending += static_cast<char>(c);
        continue;
      }
      decoded = DecodeTerminalInput(d.pending, false);
    }
    d.pending.erase(0, decoded.length > 0 ? decoded.length : 1);
    if (decoded.kind == TerminalDecode::Kind::kKey) return decoded.event;
  }
}

bool CursesDriver::KeyPressed() {
  Impl& d = *impl_;
  if (d.suspended) return false;
  for (int c = d.ReadByte(0); c >= 0; c = d.ReadByte(0)) d.pending += static_cast<char>(c);
  while (!d.pending.empty()) {
    const TerminalDecode decoded = DecodeTerminalInput(d.pending, true);
    if (decoded.kind != TerminalDecode::Kind::kIgnore) return true;
    d.pending.erase(0, decoded.length > 0 ? decoded.length : 1);
  }
  return false;
}

void CursesDriver::Suspend() {
  Impl& d = *impl_;
  if (d.suspended) return;
  def_prog_mode();
  curs_set(1);
  d.cursorMode = -1;
  endwin();
  d.suspended = true;
}

void CursesDriver::Resume() {
  Impl& d = *impl_;
  if (!d.suspended) return;
  reset_prog_mode();
  d.suspended = false;
  d.TakeTerminalSize();
  if (!d.LargeEnough()) d.WaitUntilLargeEnough();
  d.repaintAll = true;
  d.Draw();
}

void CursesDriver::DropTypeAhead() {
  Impl& d = *impl_;
  if (d.suspended) return;
  flushinp();
  d.pending.clear();
}

void CursesDriver::Bell() {
  if (!impl_->suspended) beep();
}

}  // namespace so::console
