// The station's windows and printers: the message window and line, the error reports that
// wait for the user, the help viewer, and printer ports as channels.
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/console/keys.h"
#include "platform/dos/command.h"
#include "platform/runtime/station.h"
#include "platform/runtime/viewer.h"
#include "platform/text/text.h"

namespace so::rt {
namespace {

constexpr int kWindowTop = 11, kWindowLeft = 8, kWindowWidth = 65, kWindowHeight = 5;
constexpr int kWindowTextRow = 13;
constexpr int kWindowTextEnd = 49;  // a short text ends here, so a value can follow it

using text::TrimRight;
using text::Upper;

// A line of a notice in rows of at most `room` characters, so that all of it shows: a row
// ends at the last blank that keeps it within the room (the blank is dropped), and a word
// longer than a row is cut where the row ends.
std::vector<std::string> WrappedRows(std::string_view line, std::size_t room) {
  std::vector<std::string> rows;
  while (line.size() > room) {
    std::size_t cut = line.rfind(' ', room);
    const bool atBlank = cut != std::string_view::npos && cut > 0;
    if (!atBlank) cut = room;
    rows.emplace_back(line.substr(0, cut));
    line.remove_prefix(atBlank ? cut + 1 : cut);
  }
  rows.emplace_back(line);
  return rows;
}

// The port a device name names ("LPT1:", "prn" -> "LPT1"), or empty for a file name.
std::string PortOf(std::string_view dosPath, const StationSettings& settings) {
  std::string name = Upper(TrimRight(dosPath));
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name == "PRN") name = "LPT1";
  if (settings.ports.count(name) != 0) return name;
  static const char* const kDevices[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
  for (const char* device : kDevices) {
    if (name == device) return name;
  }
  return {};
}

// A printable form of a key buffer for the error report.
std::string Printable(std::string_view text) {
  std::string result;
  for (unsigned char c : text) {
    if (c == 0) break;
    result.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '.');
  }
  return TrimRight(result);
}

}  // namespace

// ----- Message window and message line.

namespace {

// A one-line input field: typed characters overwrite, Backspace and Del remove, Left,
// Right, Home and End move; Enter or Esc end it. Once its last place is typed, the cursor
// stands past the field and a further character is refused, so that the answer is what was
// typed and never a name with its last letter typed over. A field of one place takes each
// key typed as the answer.
MessageWindowAnswer EditField(Station& station, int row, int column, int length,
                              const std::string& initial, bool uppercase) {
  console::Screen& screen = station.Screen();
  const StationSettings& s = station.Settings();
  const uint8_t field = console::MakeAttribute(s.colourNormalBack, s.colourNormalFore);
  std::string text = initial.substr(0, static_cast<size_t>(length));
  text.resize(static_cast<size_t>(length), ' ');
  int position = 0;
  bool cursor = screen.CursorVisible();
  screen.ShowCursor(true);
  for (;;) {
    screen.Print(row, column, text, field);
    screen.SetCursor(row, std::min(column + position, console::kColumns));
    int key = station.GetKey().code;
    if (key == console::kKeyEnter || key == console::kKeyEsc) {
      screen.ShowCursor(cursor);
      MessageWindowAnswer answer;
      answer.key = key;
      if (key == console::kKeyEnter) answer.answer = TrimRight(text);
      return answer;
    }
    if (key == console::kKeyBackspace) {
      if (position == 0) {
        station.RejectKey();
        continue;
      }
      --position;
      text.erase(static_cast<size_t>(position), 1);
      text.push_back(' ');
    } else if (key == console::kKeyDel) {
      if (position >= length) {
        station.RejectKey();
        continue;
      }
      text.erase(static_cast<size_t>(position), 1);
      text.push_back(' ');
    } else if (key == console::kKeyLeft) {
      position = std::max(0, position - 1);
    } else if (key == console::kKeyRight) {
      position = std::min(length - 1, position + 1);
    } else if (key == console::kKeyHome) {
      position = 0;
    } else if (key == console::kKeyEnd) {
      position = static_cast<int>(TrimRight(text).size());
      position = std::min(length > 1 ? length : 0, position);
    } else if (key >= 32 && key < 255 && key != 127 && key < 128) {
      char c = static_cast<char>(key);
      if (uppercase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (position >= length) {
        station.RejectKey();
        continue;
      }
      text[static_cast<size_t>(position)] = c;
      if (position < length - 1 || length > 1) ++position;
    } else {
      station.RejectKey();
    }
  }
}

}  // namespace

MessageWindowAnswer Station::MessageWindow(const MessageWindowRequest& request) {
  const uint8_t normal =
      console::MakeAttribute(settings_.colourNormalFore, settings_.colourNormalBack);
  const uint8_t reverse =
      console::MakeAttribute(settings_.colourNormalBack, settings_.colourNormalFore);
  const uint8_t accent =
      console::MakeAttribute(settings_.colourAccent1, settings_.colourNormalBack);
  int row = request.row;
  int column = request.column;
  int textLength = static_cast<int>(request.text.size());
  if (row <= 0) {
    if (request.text.empty() && request.inputLength == 0) {
      ClearMessageWindow();
      return {};
    }
    if (!messageWindowShown_) {
      screen_.Save(underMessageWindow_);
      messageWindowShown_ = true;
    }
    screen_.DrawBox(kWindowTop, kWindowLeft, kWindowWidth, kWindowHeight, console::BoxLine::kDouble,
                    normal);
    if (!request.title.empty()) {
      std::string title = " " + request.title.substr(0, kWindowWidth - 6) + " ";
      screen_.Print(kWindowTop, kWindowLeft + (kWindowWidth - static_cast<int>(title.size())) / 2,
                    title, accent);
    }
    row = kWindowTextRow;
    int room = kWindowWidth - 4 - request.inputLength;
    std::string text = request.text.substr(0, static_cast<size_t>(std::max(0, room)));
    textLength = static_cast<int>(text.size());
    column = kWindowTextEnd + 1 - textLength;
    if (column < kWindowLeft + 2 ||
        column + textLength + request.inputLength > kWindowLeft + kWindowWidth - 2) {
      column =
          kWindowLeft + 2 + std::max(0, (kWindowWidth - 4 - textLength - request.inputLength) / 2);
    }
    screen_.Print(row, column, text, normal);
  } else {
    uint8_t attribute = row == console::kRows ? reverse : normal;
    if (row == console::kRows) screen_.Fill(row, 1, console::kColumns, ' ', attribute);
    screen_.Print(row, std::max(1, column), request.text, attribute);
    column = std::max(1, column);
  }
  if (request.inputLength <= 0) {
    driver_->Present(screen_);
    return {};
  }
  return EditField(*this, row, column + textLength, request.inputLength, request.defaultAnswer,
                   request.uppercase);
}

void Station::ClearMessageWindow() {
  if (!messageWindowShown_) return;
  // Only the window's own rows come back; the rest of the screen stays as it is now.
  console::Screen under;
  under.Restore(underMessageWindow_);
  for (int r = kWindowTop; r < kWindowTop + kWindowHeight; ++r) {
    for (int c = kWindowLeft; c < kWindowLeft + kWindowWidth; ++c)
      screen_.Put(r, c, under.At(r, c));
  }
  messageWindowShown_ = false;
}

void Station::MessageLine(int mode, std::string_view text) {
  const uint8_t reverse =
      console::MakeAttribute(settings_.colourNormalBack, settings_.colourNormalFore);
  const uint8_t accent =
      console::MakeAttribute(settings_.colourAccent1, settings_.colourNormalBack);
  uint8_t attribute = mode == 3 ? accent : reverse;
  screen_.Fill(console::kRows, 1, console::kColumns, ' ', attribute);
  std::string line = TrimRight(text).substr(0, console::kColumns);
  int column = mode == 3 ? 1 + (console::kColumns - static_cast<int>(line.size())) / 2 : 1;
  screen_.Print(console::kRows, column, line, attribute);
}

// ----- Reports that wait for the user.

int Station::Notice(const std::string& heading, const std::vector<std::string>& lines,
                    const std::string& keys, const std::vector<int>& accepted) {
  Station& station = *this;
  console::Screen& screen = station.Screen();
  console::SaveBuffer saved;
  station.SaveScreen(saved);
  bool cursor = screen.CursorVisible();
  const uint8_t colours = console::MakeAttribute(15, 4);
  const uint8_t title = console::MakeAttribute(14, 4);
  size_t width = std::max(heading.size() + 4, keys.size());
  for (const std::string& line : lines) width = std::max(width, line.size());
  width = std::min<size_t>(width + 6, console::kColumns - 2);
  // A line wider than the window goes on in the rows below it; the window holds as many
  // rows as the screen has room for.
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    for (std::string& row : WrappedRows(line, width - 6)) rows.push_back(std::move(row));
  }
  rows.resize(std::min<size_t>(rows.size(), console::kRows - 5));
  int height = static_cast<int>(rows.size()) + 5;
  int top = std::max(1, (console::kRows - height) / 2);
  int left = 1 + (console::kColumns - static_cast<int>(width)) / 2;
  screen.DrawBox(top, left, static_cast<int>(width), height, console::BoxLine::kDouble, colours);
  screen.PaintShadow(top, left, static_cast<int>(width), height, console::MakeAttribute(8, 0));
  std::string framed = " " + heading + " ";
  screen.Print(top, left + (static_cast<int>(width) - static_cast<int>(framed.size())) / 2, framed,
               title);
  int row = top + 2;
  for (const std::string& line : rows) screen.Print(row++, left + 3, line, colours);
  screen.Print(top + height - 2, left + 3, keys, title);
  screen.ShowCursor(false);
  station.AlertSignal();
  for (;;) {
    int key = station.GetKey().code;
    if (std::find(accepted.begin(), accepted.end(), key) != accepted.end()) {
      station.RestoreScreen(saved);
      screen.ShowCursor(cursor);
      return key;
    }
    station.RejectKey();
  }
}

int Station::RunTimeErrorReport(int error, const std::string& detail, const std::string& title,
                                bool retryable) {
  std::vector<std::string> lines = {
      "Program: " + title, "Error " + std::to_string(error) + ": " + dos::ErrorText(error)};
  // The detail's own lines, each as wide as it needs.
  for (std::size_t start = 0; start < detail.size();) {
    std::size_t end = detail.find('\n', start);
    if (end == std::string::npos) end = detail.size();
    lines.push_back(detail.substr(start, end - start));
    start = end + 1;
  }
  if (!retryable) return Notice("RUN-TIME ERROR", lines, "<Esc>=Exit", {console::kKeyEsc});
  return Notice("RUN-TIME ERROR", lines, "<Enter>=Try Again      <Esc>=Exit",
                {console::kKeyEnter, console::kKeyEsc});
}

void Station::BtrieveErrorReport(int slot, int operation, int keyNumber, std::string_view key,
                                 std::string_view fileName, std::string_view title,
                                 std::string_view statusText, int status) {
  std::vector<std::string> lines = {
      "Program:   " + std::string(title),
      "File:      " + TrimRight(fileName) + " (file number " + std::to_string(slot) + ")",
      "Operation: " + std::to_string(operation) + "   Key number: " + std::to_string(keyNumber),
      "Key:       " + Printable(key),
      "Status " + std::to_string(status) + ": " + TrimRight(statusText),
  };
  Notice("FILE ERROR", lines, "<Esc>=Continue", {console::kKeyEsc});
}

void Station::ShowTextFile(const std::string& dosPath, const std::string& title) {
  std::filesystem::path host;
  try {
    host = paths_.ToHost(dosPath);
  } catch (const RunTimeError&) {
    host = dosPath;
  }
  ViewTextFile(*this, host, title);
}

// ----- Printers.

void Station::OpenText(int channel, std::string_view dosPath, dos::TextMode mode) {
  std::string port = PortOf(dosPath, settings_);
  if (port.empty()) {
    channels_.OpenText(channel, paths_.ToHost(dosPath), mode);
    return;
  }
  auto mapped = settings_.ports.find(port);
  if (mapped == settings_.ports.end()) {
    throw RunTimeError(dos::kDeviceUnavailable, port + ":");
  }
  auto printer = std::make_unique<OpenPrinter>();
  printer->port = port;
  const std::string& target = mapped->second;
  std::string workDir = GetHomeDirectory() + "\\" + stationDirectory_;
  if (target.rfind("file:", 0) == 0) {
    std::string name = target.substr(5);
    bool isPath = name.find('\\') != std::string::npos || name.find(':') != std::string::npos;
    printer->hostFile = paths_.ToHost(isPath ? name : workDir + "\\" + name);
    channels_.OpenText(channel, printer->hostFile, dos::TextMode::kAppend);
  } else {
    printer->queue = target.substr(6);
    printer->hostFile = paths_.ToHost(workDir + "\\" + "SPOOL" + std::to_string(channel) + ".TMP");
    channels_.OpenText(channel, printer->hostFile, dos::TextMode::kOutput);
  }
  printers_[channel] = std::move(printer);
}

void Station::CloseChannel(int channel) {
  auto printer = printers_.find(channel);
  if (printer == printers_.end()) {
    channels_.Close(channel);
    return;
  }
  OpenPrinter& job = *printer->second;
  try {
    channels_.Close(channel);
  } catch (const RunTimeError&) {
    // What did not reach the file is lost: the job is not handed on half written.
    DropPrintJob(channel);
    throw;
  }
  if (job.queue.empty()) {
    printers_.erase(printer);
    return;
  }
  SpoolJob(job);
  DropPrintJob(channel);
}

void Station::DropPrintJob(int channel) {
  auto printer = printers_.find(channel);
  if (printer == printers_.end()) return;
  std::error_code ec;
  if (!printer->second->queue.empty()) std::filesystem::remove(printer->second->hostFile, ec);
  printers_.erase(printer);
}

bool Station::PrintJobSpooled(int channel) const {
  auto printer = printers_.find(channel);
  return printer != printers_.end() && !printer->second->queue.empty();
}

void Station::SetPrintJobTitle(int channel, std::string title) {
  auto printer = printers_.find(channel);
  if (printer != printers_.end()) printer->second->title = std::move(title);
}

void Station::HandOverPrintJob(int channel) {
  Text(channel).Flush();
  auto printer = printers_.find(channel);
  if (printer == printers_.end() || printer->second->queue.empty()) return;
  SpoolJob(*printer->second);
  // The job went; the file starts again empty for the next one.
  channels_.Close(channel);
  channels_.OpenText(channel, printer->second->hostFile, dos::TextMode::kOutput);
}

namespace {

// A command's output on one line: its words with the line ends and runs of blanks as one
// blank, control characters left out.
std::string OneLine(const std::string& output) {
  std::string line;
  for (char c : output) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      if (!line.empty() && line.back() != ' ') line.push_back(' ');
    } else if (static_cast<unsigned char>(c) >= 32) {
      line.push_back(c);
    }
  }
  return TrimRight(line);
}

// What an outside command of the spooler said, for the message that it failed: how it
// ended and its own words. The command is named by its program's name.
std::string SpoolerSaid(const dos::CommandResult& result, std::string command, int timeoutSeconds) {
  command = command.substr(0, command.find(' '));
  command = command.substr(command.rfind('/') + 1);
  if (result.timedOut) {
    return command + " did not answer within " + std::to_string(timeoutSeconds) +
           (timeoutSeconds == 1 ? " second" : " seconds");
  }
  const std::string said = OneLine(result.output);
  const std::string ended = command + " ended with status " + std::to_string(result.status);
  return said.empty() ? ended : ended + ": " + said;
}

// Whether a command name is found as the shell would find it: a path, or on the PATH.
bool CommandFound(const std::string& command) {
  const std::string name = command.substr(0, command.find(' '));
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The spooler's commands answer in the C locale, whose words the station reads.
const std::vector<std::string> kSpoolerEnvironment = {"LC_ALL=C"};

}  // namespace

void Station::SpoolJob(const OpenPrinter& job) {
  std::error_code ec;
  if (std::filesystem::file_size(job.hostFile, ec) == 0 || ec) return;
  // The queue, the title and the file are quoted, so that none can run anything of its own.
  std::string command = settings_.spoolCommand + " -d " + dos::ShellQuote(job.queue);
  if (!job.title.empty()) command += " -t " + dos::ShellQuote(job.title);
  command += " " + dos::ShellQuote(job.hostFile.string());
  driver_->Present(screen_);
  const dos::CommandResult result =
      dos::RunCaptured(command, std::chrono::seconds(settings_.spoolTimeout), kSpoolerEnvironment);
  if (result.status == 0 && !result.timedOut) return;
  // The error window comes next: keys typed while the station waited did not see it.
  DropTypeAhead();
  throw RunTimeError(dos::kDeviceIoError,
                     job.port + ": the print job for queue " + job.queue + " was not taken (" +
                         SpoolerSaid(result, settings_.spoolCommand, settings_.spoolTimeout) + ")");
}

int Station::PrinterReady(std::string_view port, std::string* why) {
  std::string name = PortOf(port, settings_);
  auto mapped = settings_.ports.find(name);
  if (mapped == settings_.ports.end()) {
    if (why != nullptr) *why = name + " is not mapped to a file or a queue";
    return 1;
  }
  if (mapped->second.rfind("spool:", 0) != 0) return 0;
  if (settings_.spoolQuery.empty()) {
    if (CommandFound(settings_.spoolCommand)) return 0;
    if (why != nullptr) *why = settings_.spoolCommand + " cannot be found";
    return 1;
  }
  // The spooler is asked whether the queue takes jobs: a queue that rejects them answers
  // as a query that went well does, with "not accepting" in its words.
  driver_->Present(screen_);
  const std::string queue = mapped->second.substr(6);
  const dos::CommandResult result =
      dos::RunCaptured(settings_.spoolQuery + " " + dos::ShellQuote(queue),
                       std::chrono::seconds(settings_.spoolTimeout), kSpoolerEnvironment);
  if (!result.timedOut && result.status == 0 &&
      result.output.find("not accepting") == std::string::npos) {
    return 0;
  }
  DropTypeAhead();
  if (why != nullptr) {
    // Its own words when it said something (they fit the screen better), else how it ended.
    const std::string said = OneLine(result.output);
    *why = !said.empty() && !result.timedOut
               ? said
               : SpoolerSaid(result, settings_.spoolQuery, settings_.spoolTimeout);
  }
  return 1;
}

int Station::ReleasePrinter(std::string_view port) {
  (void)port;
  return 0;  // a spooled job is handed over when its channel closes
}

}  // namespace so::rt
