#include "platform/runtime/viewer.h"

#include <algorithm>

#include "platform/console/keys.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/runtime/station.h"

namespace so::rt {
namespace {

constexpr int kFirstTextRow = 2;
constexpr int kTextRows = 23;  // rows 2-24
constexpr int kMaxSideways = 500;

std::string Legend() {
  std::string arrows = {'\x18', '\x19', ' ', '\x1b', '\x1a'};
  return " <Esc>=Return   " + arrows + "  <PgUp> <PgDn> <Home> <End>";
}

}  // namespace

std::vector<std::string> ViewerLines(const std::string& content) {
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c == '\x1a') break;
    if (c == '\r' || c == '\n' || c == '\f') {
      lines.push_back(line);
      line.clear();
      pending = false;
      if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else {
      line.push_back(c);
    }
    pending = true;
  }
  if (pending) lines.push_back(line);
  return lines;
}

int ViewTextFile(Station& station, const std::filesystem::path& hostPath,
                 const std::string& title) {
  const StationSettings& s = station.Settings();
  console::Screen& screen = station.Screen();
  console::SaveBuffer saved;
  station.SaveScreen(saved);
  bool cursor = screen.CursorVisible();

  std::string content;
  try {
    content = dos::ReadRegularFile(hostPath);
  } catch (const dos::RunTimeError& error) {
    // Missing, or not a file that can be shown (a directory, FIFO or device): the message
    // says which, and names the file.
    MessageWindowRequest request;
    request.text = dos::ErrorText(error.Number()) + ": " + hostPath.filename().string();
    request.title = title;
    station.MessageWindow(request);
    station.MessageLine(1, "<Esc>=Return");
    station.AlertSignal();
    while (station.GetKey().code != console::kKeyEsc) {
    }
    station.RestoreScreen(saved);
    return error.Number();
  }
  std::vector<std::string> lines = ViewerLines(content);

  const uint8_t normal = console::MakeAttribute(s.colourNormalFore, s.colourNormalBack);
  const uint8_t reverse = console::MakeAttribute(s.colourNormalBack, s.colourNormalFore);
  int top = 0;
  int sideways = 0;
  const int lastTop = std::max(0, static_cast<int>(lines.size()) - kTextRows);
  screen.ShowCursor(false);
  for (;;) {
    screen.Fill(1, 1, console::kColumns, ' ', reverse);
    std::string heading = " " + title + ": " + hostPath.filename().string();
    std::string where = "Line " + std::to_string(lines.empty() ? 0 : top + 1) + " of " +
                        std::to_string(lines.size()) + " ";
    screen.Print(1, 1, heading, reverse);
    screen.Print(1, console::kColumns + 1 - static_cast<int>(where.size()), where, reverse);
    for (int r = 0; r < kTextRows; ++r) {
      screen.Fill(kFirstTextRow + r, 1, console::kColumns, ' ', normal);
      size_t index = static_cast<size_t>(top + r);
      if (index < lines.size() && static_cast<int>(lines[index].size()) > sideways) {
        screen.Print(kFirstTextRow + r, 1, std::string_view(lines[index]).substr(sideways), normal);
      }
    }
    screen.Fill(25, 1, console::kColumns, ' ', reverse);
    screen.Print(25, 1, Legend(), reverse);

    int key = station.GetKey().code;
    switch (key) {
      case console::kKeyEsc:
        station.RestoreScreen(saved);
        screen.ShowCursor(cursor);
        return 0;
      case console::kKeyUp:
        top = std::max(0, top - 1);
        break;
      case console::kKeyDown:
        top = std::min(lastTop, top + 1);
        break;
      case console::kKeyPgUp:
        top = std::max(0, top - kTextRows);
        break;
      case console::kKeyPgDn:
        top = std::min(lastTop, top + kTextRows);
        break;
      case console::kKeyHome:
        top = 0;
        sideways = 0;
        break;
      case console::kKeyEnd:
        top = lastTop;
        break;
      case console::kKeyLeft:
        sideways = std::max(0, sideways - 10);
        break;
      case console::kKeyRight:
        sideways = std::min(kMaxSideways, sideways + 10);
        break;
      default:
        station.RejectKey();
        break;
    }
  }
}

}  // namespace so::rt
