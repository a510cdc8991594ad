/*
 * Shows a message in a box over the current screen and holds the station until Esc is pressed. The
 * window state byte and the screen are saved before drawing and put back afterwards, so the caller
 * finds both as they were.
 */
#include "lib/error_window.h"

#include <algorithm>
#include <vector>

#include "lib/windows.h"
#include "platform/console/keys.h"
#include "platform/recman/status.h"
#include "platform/runtime/system_areas.h"

namespace so::lib {
namespace {

// The window must stay on the screen whatever the message: a line longer than this is cut
// and lines beyond the most that fit are not shown.
constexpr int kMinWidth = 30;
constexpr int kMaxLineLength = 76;
constexpr int kMaxLines = 21;

}  // namespace

void ErrorWindow(rt::Station& station, std::string_view message) {
  if (message.empty()) return;
  const int savedState = station.CommAreaReadByte(rt::comm::kWindowState);
  station.CommAreaWriteByte(rt::comm::kWindowState, 2);
  console::SaveBuffer saved;
  station.SaveScreen(saved);

  // A line is taken only when its "~" is found, so each line, the last included, has to end with
  // one; "A~B~" gives two lines.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = message.find('~'); end != std::string_view::npos;
       end = message.find('~', start)) {
    lines.emplace_back(message.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  int longest = kMinWidth;
  for (std::string& line : lines) {
    if (static_cast<int>(line.size()) > kMaxLineLength) line.resize(kMaxLineLength);
    longest = std::max(longest, static_cast<int>(line.size()));
  }
  const int count = static_cast<int>(lines.size());
  // At the limits of 21 lines and 76 characters, top and left both come to 1 and the text rows run
  // from 2 to 22; larger values would push the box off the screen.
  const int top = 14 - (count + 5) / 2;
  const int left = 39 - longest / 2;

  station.ColourSelectD();
  DrawBox(station, -top, left, count, longest + 3);
  FrameLegend(station, top, left, "Esc=Continue");
  station.ColourSelectD();
  int row = top + 1;
  for (std::string line : lines) {
    // Padding to the common width makes each row overwrite whatever stood behind it.
    line.resize(static_cast<size_t>(longest), ' ');
    PrintRow(station, row, left + 2, line);
  }
  int key = 0;
  while (key != console::kKeyEsc) {
    station.RejectKey();
    KeyWaitHook(station);
    key = KeyCodeOf(station.WaitKey());
  }

  station.RestoreScreen(saved);
  station.CommAreaWriteByte(rt::comm::kWindowState, savedState);
}

std::string BtrieveErrorText(int status) {
  return std::string(recman::StatusText(status));
}

}  // namespace so::lib
