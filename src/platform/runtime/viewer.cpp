#include "platform/runtime/viewer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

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

constexpr char kCtrlZ = '\x1a';

// The viewer's lines of a text taken a byte at a time, so that a file can be read in pieces
// and from where any line starts: a line ends at a CR (an LF right after it is part of that
// end), an LF or a form feed; a tab fills blanks to the next multiple of 8. A line keeps its
// first `width` characters. The Ctrl+Z that ends a text is the caller's to stop at.
class LineScanner {
 public:
  explicit LineScanner(std::size_t width, bool afterCr = false)
      : width_(width), afterCr_(afterCr) {}

  // True when the byte ended a line; Line() holds it until the next byte is taken.
  bool Take(char c) {
    if (ended_) {
      line_.clear();
      column_ = 0;
      ended_ = false;
    }
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n') return false;
    }
    if (c == '\r' || c == '\n' || c == '\f') {
      afterCr_ = c == '\r';
      ended_ = true;
      pending_ = false;
      return true;
    }
    pending_ = true;
    const std::size_t columns = c == '\t' ? 8 - column_ % 8 : 1;
    if (column_ < width_) {
      line_.append(std::min(columns, width_ - column_), c == '\t' ? ' ' : c);
    }
    column_ += columns;
    return false;
  }
  // At the end of the text: true when a line was begun there without a line end.
  bool Finish() {
    if (ended_) line_.clear();
    ended_ = true;
    return std::exchange(pending_, false);
  }
  const std::string& Line() const { return line_; }

 private:
  std::size_t width_;
  bool afterCr_;
  bool ended_ = false;
  bool pending_ = false;
  std::string line_;
  std::size_t column_ = 0;
};

}  // namespace

std::vector<std::string> ViewerLines(const std::string& content) {
  std::vector<std::string> lines;
  LineScanner scanner(std::numeric_limits<std::size_t>::max());
  for (char c : content.substr(0, content.find(kCtrlZ))) {
    if (scanner.Take(c)) lines.push_back(scanner.Line());
  }
  if (scanner.Finish()) lines.push_back(scanner.Line());
  return lines;
}

ViewerText::ViewerText(dos::FileReader file, Reading reading)
    : file_(std::move(file)), reading_(reading) {
  reading_.stride = std::max(1L, reading_.stride);
  reading_.maxStarts = std::max<std::size_t>(1, reading_.maxStarts);
  starts_.reserve(reading_.maxStarts + 1);
  starts_.push_back({});
  LineScanner scanner(0);
  std::string chunk;
  std::int64_t offset = 0;
  bool stopped = false;
  while (!stopped) {
    file_.Read(offset, std::max<std::size_t>(1, reading_.scanBytes), chunk);
    if (chunk.empty()) break;
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      const char c = chunk[i];
      if (c == kCtrlZ) {
        offset += static_cast<std::int64_t>(i);
        stopped = true;
        break;
      }
      if (!scanner.Take(c) || ++lineCount_ % reading_.stride != 0) continue;
      starts_.push_back({offset + static_cast<std::int64_t>(i) + 1, c == '\r'});
      if (starts_.size() > reading_.maxStarts) {
        // Half the places, twice as far apart: those of lines 0, 2 * stride, 4 * stride, ...
        for (std::size_t n = 0; 2 * n < starts_.size(); ++n) starts_[n] = starts_[2 * n];
        starts_.resize((starts_.size() + 1) / 2);
        reading_.stride *= 2;
      }
    }
    if (!stopped) offset += static_cast<std::int64_t>(chunk.size());
  }
  end_ = offset;
  if (scanner.Finish()) ++lineCount_;
}

std::vector<std::string> ViewerText::Lines(long first, int count, std::size_t width) const {
  std::vector<std::string> lines;
  if (first < 0 || count < 1 || first >= lineCount_) return lines;
  const auto wanted = static_cast<std::size_t>(std::min<long>(count, lineCount_ - first));
  const LineStart& start = starts_[static_cast<std::size_t>(first / reading_.stride)];
  long line = first / reading_.stride * reading_.stride;
  LineScanner scanner(width, start.afterCr);
  std::string chunk;
  for (std::int64_t offset = start.offset; offset < end_ && lines.size() < wanted;) {
    const auto left = static_cast<std::size_t>(end_ - offset);
    file_.Read(offset, std::min(std::max<std::size_t>(1, reading_.pageBytes), left), chunk);
    if (chunk.empty()) break;  // the file grew shorter since it was counted
    offset += static_cast<std::int64_t>(chunk.size());
    for (std::size_t i = 0; i < chunk.size() && lines.size() < wanted; ++i) {
      if (scanner.Take(chunk[i]) && line++ >= first) lines.push_back(scanner.Line());
    }
  }
  if (lines.size() < wanted && scanner.Finish() && line >= first) lines.push_back(scanner.Line());
  return lines;
}

int ViewTextFile(Station& station, const std::filesystem::path& hostPath,
                 const std::string& title) {
  const StationSettings& s = station.Settings();
  console::Screen& screen = station.Screen();
  console::SaveBuffer saved;
  station.SaveScreen(saved);
  bool cursor = screen.CursorVisible();

  std::optional<ViewerText> text;
  try {
    text.emplace(dos::FileReader::Open(hostPath));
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
  const long lineCount = text->LineCount();

  const uint8_t normal = console::MakeAttribute(s.colourNormalFore, s.colourNormalBack);
  const uint8_t reverse = console::MakeAttribute(s.colourNormalBack, s.colourNormalFore);
  long top = 0;
  int sideways = 0;
  const long lastTop = std::max(0L, lineCount - kTextRows);
  screen.ShowCursor(false);
  for (;;) {
    screen.Fill(1, 1, console::kColumns, ' ', reverse);
    std::string heading = " " + title + ": " + hostPath.filename().string();
    std::string where = "Line " + std::to_string(lineCount == 0 ? 0 : top + 1) + " of " +
                        std::to_string(lineCount) + " ";
    screen.Print(1, 1, heading, reverse);
    screen.Print(1, console::kColumns + 1 - static_cast<int>(where.size()), where, reverse);
    // The page's lines, as far as the screen shows them from the sideways column.
    std::vector<std::string> page;
    try {
      page = text->Lines(top, kTextRows, static_cast<std::size_t>(sideways + console::kColumns));
    } catch (const dos::RunTimeError&) {
      // The file went away or cannot be read any more: the page shows empty.
    }
    for (int r = 0; r < kTextRows; ++r) {
      screen.Fill(kFirstTextRow + r, 1, console::kColumns, ' ', normal);
      const auto index = static_cast<std::size_t>(r);
      if (index < page.size() && static_cast<int>(page[index].size()) > sideways) {
        screen.Print(kFirstTextRow + r, 1, std::string_view(page[index]).substr(sideways), normal);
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
        top = std::max(0L, top - 1);
        break;
      case console::kKeyDown:
        top = std::min(lastTop, top + 1);
        break;
      case console::kKeyPgUp:
        top = std::max(0L, top - kTextRows);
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
