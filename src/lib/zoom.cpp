/*
 * Shows a pop-up list of records from a Btrieve file, lets the user move and search in it, and
 * returns a text built from the record chosen with Enter. ZoomWindow reads a stored definition,
 * parses its row, result and key layouts, and hands them to the class that reads the data file.
 * The list class fills the window's rows from there, and the key loop redraws after each key until
 * Enter or Esc. Rows remember a file position rather than the record, so each move re-reads the
 * record it starts from. The Build and Encode functions write the same record format that
 * ZoomWindow reads, so both sides must change together.
 */
#include "lib/zoom.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "frame/codec.h"
#include "frame/data_path.h"
#include "lib/error_window.h"
#include "lib/numfmt.h"
#include "lib/windows.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "platform/text/text.h"

namespace so::lib {
namespace {

// The window's own position blocks, apart from the program's slots 1-40.
constexpr int kDefinitionSlot = 45;
constexpr int kDataSlot = 46;
constexpr int kKeyBufferLength = recman::kMaxKeyLength;
constexpr int kMaxColumnOffset = 500;
constexpr int kPopupContext = 995;

// Definition record positions (1-based).
constexpr int kAliasDefinitionId = 22;
constexpr int kDefinitionTitle = 42, kTitleLength = 40;
constexpr int kGeometry = 82;
// An alias keeps its title at the place where a definition keeps the data file name. The first
// byte of the record, '0' for an alias and '1' for a definition, decides which reading applies.
constexpr int kAliasTitle = 86;
constexpr int kDataFile = 86, kDataFileLength = 12;
constexpr int kKeyNumber = 98;
constexpr int kFlags = 100;
// Four 2-byte lengths at 102, 104, 106 and 108, for the heading and the row, result and key
// layouts in that order. The texts follow one another from kTexts without gaps.
constexpr int kTextLengths = 102;
constexpr int kTexts = 112;
// The bytes before an entry's mask, counted from 0: type at 0, position at 3 and 4 with the low
// byte first, length at 5, mask length at 6, flags at 7.
constexpr int kEntryHeader = 8;
// Stands where the next entry's type byte would be, so 255 cannot be used as a field type;
// EncodeZoomLayout refuses it.
constexpr uint8_t kLayoutEnd = 255;

constexpr int kFlagNoSearch = 1, kFlagUpperCase = 2;

constexpr uint8_t kBar = 179, kDoubleBar = 186;

using text::Upper;

// Reads that never go past the end of a record: a byte outside reads 0, a text outside is cut.
int ByteAt(std::string_view record, int position) {
  if (position < 1 || position > static_cast<int>(record.size())) return 0;
  return static_cast<uint8_t>(record[static_cast<size_t>(position - 1)]);
}
// Low byte first and signed: the bytes 0x2C 0x01 give 300, and 0xFF 0xFF give -1. Callers must
// therefore expect a negative length.
int Int2At(std::string_view record, int position) {
  return static_cast<int16_t>(ByteAt(record, position) | (ByteAt(record, position + 1) << 8));
}
std::string TextAt(std::string_view record, int position, int length) {
  // The test on the position has to come first, because substr throws when it starts beyond the
  // end of the text.
  if (position < 1 || length <= 0 || position > static_cast<int>(record.size())) return {};
  return std::string(record.substr(static_cast<size_t>(position - 1), static_cast<size_t>(length)));
}

// ----- Layouts.

struct Field {
  int type = 0;
  int position = 0;
  int length = 0;
  // Bit 0 makes FormatText fill the whole mask; bits 1 and 2 choose the separator that
  // FormatLayout puts after the field.
  int flags = 0;
  std::string mask;
};
using Layout = std::vector<Field>;

// The bytes a field reads from the data record, or -1 for a type the window does not know.
int BytesRead(const Field& field) {
  switch (field.type) {
    case kZoomText:
    case kZoomNumberText:
      return field.length;
    case kZoomInteger:
      // Another length gives -1, which makes ParseLayout drop this entry and those after it.
      return field.length == 1 || field.length == 2 || field.length == 4 ? field.length : -1;
    case kZoomReal:
      // Each length other than 4 counts as an 8-byte real, the same choice that FormatField makes.
      // The two must agree, or the range check would cover the wrong bytes.
      return field.length == 4 ? 4 : 8;
    case kZoomNothing:
    case kZoomPosition:
      return 0;
    default:
      return -1;
  }
}

// The entries of a layout text up to its end byte. An entry that does not lie wholly inside
// the text, that reads outside a record of `recordLength` bytes, or that has an unknown type
// ends the layout there.
Layout ParseLayout(std::string_view text, int recordLength) {
  Layout layout;
  size_t at = 0;
  // The size test also ends the loop for a text that was cut before its end byte; the entries read
  // up to there are kept.
  while (at < text.size() && static_cast<uint8_t>(text[at]) != kLayoutEnd) {
    if (at + kEntryHeader > text.size()) break;
    Field field;
    field.type = static_cast<uint8_t>(text[at]);
    field.position = static_cast<int16_t>(static_cast<uint8_t>(text[at + 3]) |
                                          (static_cast<uint8_t>(text[at + 4]) << 8));
    field.length = static_cast<uint8_t>(text[at + 5]);
    const size_t maskLength = static_cast<uint8_t>(text[at + 6]);
    field.flags = static_cast<uint8_t>(text[at + 7]);
    if (at + kEntryHeader + maskLength > text.size()) break;
    field.mask = std::string(text.substr(at + kEntryHeader, maskLength));
    const int bytes = BytesRead(field);
    if (bytes < 0) break;
    // Positions count from 1, hence the -1. In a 100-byte record a 4-byte field at 97 ends at 96 +
    // 4 = 100 and is accepted, while one at 98 ends the layout.
    if (bytes > 0 && (field.position < 1 || field.position - 1 + bytes > recordLength)) break;
    layout.push_back(std::move(field));
    // The step uses maskLength because field, with its mask, has just been moved into the layout.
    at += kEntryHeader + maskLength;
  }
  return layout;
}

// Each '#' of the mask takes the next character and other mask characters are copied. The result
// has the mask's length, or the raw length when there is no mask. With mask "###-###" and raw "123
// " the output is "123" and four blanks, since copying stops when the characters run out; with
// flag bit 0 set it is "123-" and three blanks.
std::string FormatText(const Field& field, std::string_view raw) {
  if (field.mask.empty()) return std::string(raw);
  const bool whole = (field.flags & 1) != 0;
  const std::string chars = whole ? std::string(raw) : text::TrimRight(raw, text::kBlankOrNul);
  std::string out(field.mask.size(), ' ');
  size_t next = 0;
  for (size_t i = 0; i < field.mask.size(); ++i) {
    if (!whole && next >= chars.size()) break;
    if (field.mask[i] == '#') {
      if (next < chars.size()) out[i] = chars[next];
      // Counts on past the last character too; in whole mode the remaining '#' places then keep
      // their blanks while the literals are still copied.
      ++next;
    } else {
      out[i] = field.mask[i];
    }
  }
  return out;
}

// Records hold their values at positions ParseLayout has checked.
std::string FormatField(const Field& field, std::string_view record, int32_t position) {
  const std::string_view raw =
      field.position >= 1 ? record.substr(static_cast<size_t>(field.position - 1)) : record;
  switch (field.type) {
    case kZoomText:
      return FormatText(field, raw.substr(0, static_cast<size_t>(field.length)));
    case kZoomInteger: {
      // A single byte is taken as unsigned, so 0xFF shows as 255.
      double value = field.length == 1   ? static_cast<uint8_t>(raw[0])
                     : field.length == 2 ? frame::GetInt2(raw, 1)
                                         : frame::GetInt4(raw, 1);
      return FormatNumber(value, field.mask);
    }
    case kZoomReal: {
      double value = field.length == 4 ? frame::GetReal4(raw, 1) : frame::GetReal8(raw, 1);
      return FormatNumber(value, field.mask);
    }
    case kZoomNumberText: {
      std::string number;
      for (char c : raw.substr(0, static_cast<size_t>(field.length))) {
        // strchr also finds the terminating zero of its list, so a zero byte needs its own test.
        // Characters outside the list are dropped: "1,234.50" becomes "1234.50".
        if (std::strchr(" +-.0123456789", c) != nullptr && c != '\0') number += c;
      }
      return FormatNumber(frame::NumberTextValue(number), field.mask);
    }
    case kZoomPosition:
      // This value comes from the caller and not from the record's bytes.
      return FormatNumber(position, field.mask);
    default:
      return {};
  }
}

struct Formatted {
  std::string text;
  // Where the vertical line of each bar separator stands in the text, and which line it is.
  std::vector<std::pair<int, uint8_t>> bars;
};

// Joins the fields, putting each field's separator after it; the last field's separator is
// ignored. Values 0 and 1 give a single or double bar between blanks, 2 gives one blank and 3
// gives nothing.
Formatted FormatLayout(const Layout& layout, std::string_view record, int32_t position) {
  Formatted out;
  for (size_t i = 0; i < layout.size(); ++i) {
    out.text += FormatField(layout[i], record, position);
    if (i + 1 == layout.size()) break;
    switch ((layout[i].flags >> 1) & 3) {
      case 0:
      case 1: {
        uint8_t bar = ((layout[i].flags >> 1) & 3) == 0 ? kBar : kDoubleBar;
        // The offset counts from 0 and is taken before the leading blank is added. After "AB" the
        // size is 2, so the bar is noted at 3, and the text becomes "AB", blank, bar, blank.
        out.bars.emplace_back(static_cast<int>(out.text.size()) + 1, bar);
        out.text += ' ';
        out.text += static_cast<char>(bar);
        out.text += ' ';
        break;
      }
      case 2:
        out.text += ' ';
        break;
      default:
        break;
    }
  }
  return out;
}

// ----- Reading the data file.

struct Row {
  // The position Btrieve reports for the record. After, Before and Result find the record again by
  // it; it stays 0 when the position request fails.
  int32_t position = 0;
  Formatted shown;
};

class DataFile {
 public:
  // Both layouts are kept by reference and must outlive this object, while the prefix is its own
  // copy.
  DataFile(rt::Station& station, int keyNumber, int recordLength, const Layout& rowLayout,
           const Layout& keyLayout, std::string prefix, bool searchAllowed)
      : st_(station),
        keyNumber_(keyNumber),
        recordLength_(recordLength),
        rowLayout_(rowLayout),
        keyLayout_(keyLayout),
        prefix_(std::move(prefix)),
        search_(searchAllowed),
        data_(static_cast<size_t>(std::max(recordLength, 4)), ' ') {}

  // With a prefix and searching allowed the prefix is sought by key and the first key that
  // does not begin with it ends the list; with searching off the records are read in key
  // order and those without the prefix passed over.
  std::optional<Row> First() {
    if (!prefix_.empty() && search_) {
      // Zero fill makes the lowest key that begins with the prefix, so greater-or-equal lands on
      // the first match. Last fills with 0xFF to make the highest one and comes from above.
      SetKey(prefix_, '\0');
      return Take(Get(recman::kGetGreaterOrEqual), recman::kGetNext);
    }
    return Take(Get(recman::kGetFirst), recman::kGetNext);
  }
  std::optional<Row> Last() {
    if (!prefix_.empty() && search_) {
      SetKey(prefix_, '\xFF');
      return Take(Get(recman::kGetLessOrEqual), recman::kGetPrevious);
    }
    return Take(Get(recman::kGetLast), recman::kGetPrevious);
  }
  std::optional<Row> After(const Row& row) {
    // Reading by position first sets the file's current place on this row, wherever earlier
    // requests have left it. The following get-next then means the row after this one in key
    // order.
    if (!GetDirect(row.position)) return std::nullopt;
    return Take(Get(recman::kGetNext), recman::kGetNext);
  }
  std::optional<Row> Before(const Row& row) {
    if (!GetDirect(row.position)) return std::nullopt;
    return Take(Get(recman::kGetPrevious), recman::kGetPrevious);
  }
  // The typed text is sought behind the prefix, but Take checks the prefix alone. Typing "M" when
  // no key begins with it therefore lands on the next greater key, as long as that one still has
  // the prefix.
  std::optional<Row> Search(const std::string& text) {
    SetKey(prefix_ + text, '\0');
    return Take(Get(recman::kGetGreaterOrEqual), recman::kGetNext);
  }
  // The result layout of the record at a row's position; empty when it cannot be read.
  std::string Result(const Row& row, const Layout& resultLayout) {
    if (!GetDirect(row.position)) return {};
    return FormatLayout(resultLayout, Record(), row.position).text;
  }

 private:
  int Get(int operation) {
    // One key buffer and one data buffer serve the requests made here, so a record must be copied
    // out of data_ before the next Get.
    return st_.BtrieveRequest(operation, key_, keyNumber_, data_, kDataSlot);
  }
  bool GetDirect(int32_t position) {
    // Get-direct takes the wanted position in the first four bytes of the data buffer, where the
    // record then replaces it.
    frame::PutInt4(data_, 1, position);
    return Get(recman::kGetDirect) == recman::kSuccess;
  }
  void SetKey(const std::string& text, char fill) {
    // Longer text is cut to the buffer and shorter text is filled up, so key_ keeps the same
    // length for each request.
    key_ = text.substr(0, kKeyBufferLength);
    key_.resize(kKeyBufferLength, fill);
  }
  // Cuts the view to the record length, since data_ can be longer than a very short record.
  std::string_view Record() const {
    return std::string_view(data_).substr(0, static_cast<size_t>(recordLength_));
  }
  // Turns the outcome of a first request into a row, reading on in direction `onward` while
  // records lack the prefix. The direction must match that of the first request, or passing over a
  // record would lead back to where the reading began.
  std::optional<Row> Take(int status, int onward) {
    for (;;) {
      if (status != recman::kSuccess) return std::nullopt;
      // The record is copied, and the position is fetched into a buffer of its own, so that
      // request does not write over the record in data_.
      std::string record(Record());
      Row row;
      std::string position(data_.size(), '\0');
      if (st_.BtrieveRequest(recman::kGetPosition, key_, keyNumber_, position, kDataSlot) ==
          recman::kSuccess) {
        row.position = frame::GetInt4(position, 1);
      }
      // The prefix is compared with the text the key layout makes from the record, not with the
      // raw key. A text shorter than the prefix does not match.
      if (prefix_.empty() ||
          FormatLayout(keyLayout_, record, row.position).text.compare(0, prefix_.size(), prefix_) ==
              0) {
        row.shown = FormatLayout(rowLayout_, record, row.position);
        return row;
      }
      if (search_) return std::nullopt;
      status = Get(onward);
    }
  }

  rt::Station& st_;
  int keyNumber_;
  int recordLength_;
  const Layout& rowLayout_;
  const Layout& keyLayout_;
  std::string prefix_;
  bool search_;
  std::string key_ = std::string(kKeyBufferLength, '\0');
  // At least four bytes long, even for shorter records, because GetDirect writes a 4-byte position
  // into it.
  std::string data_;
};

// ----- Opening files.

int OpenReadOnly(rt::Station& station, const std::string& name, int slot, int& recordLength) {
  frame::ResolvedPath resolved = frame::ResolveDataPath(station, name);
  // Btrieve expects the file name in the key buffer, ended by a zero byte.
  std::string key = (resolved.path.empty() ? name : resolved.path + "\\" + name) + '\0';
  std::string data = resolved.owner;
  // For an open request the key number argument carries the open mode, and the data buffer carries
  // the owner name.
  int status = station.BtrieveRequest(recman::kOpen, key, recman::kOpenReadOnly, data, slot);
  if (status != recman::kSuccess) return status;
  std::string statKey(64, ' ');
  std::string stat(recman::kStatLength, '\0');
  status = station.BtrieveRequest(recman::kStat, statKey, 0, stat, slot);
  // The file is open by now, so a failed stat must close it before the error goes back;
  // recordLength is then left as the caller set it.
  if (status != recman::kSuccess) {
    std::string none;
    station.BtrieveRequest(recman::kClose, none, 0, none, slot);
    return status;
  }
  // The first two bytes of the stat data hold the record length. A value that reads as negative
  // becomes 0.
  recordLength = std::max(0, Int2At(stat, 1));
  return recman::kSuccess;
}

// The status is dropped, so closing a slot twice goes unreported. This happens on the normal path,
// where ZoomWindow closes the definition slot and the Session destructor closes it again.
void CloseSlot(rt::Station& station, int slot) {
  std::string key, data;
  station.BtrieveRequest(recman::kClose, key, 0, data, slot);
}

// Whatever way the window ends, its files are closed and the window state comes back.
class Session {
 public:
  // Must be created before anything is drawn, as the screen saved here is the one that
  // RestoreScreen brings back.
  explicit Session(rt::Station& station)
      : st_(station), windowState_(station.CommAreaReadByte(rt::comm::kWindowState)) {
    st_.CommAreaWriteByte(rt::comm::kWindowState, 2);
    st_.SetPopupContext(kPopupContext);
    st_.SaveScreen(screen_);
  }
  ~Session() {
    CloseSlot(st_, kDefinitionSlot);
    CloseSlot(st_, kDataSlot);
    st_.CommAreaWriteByte(rt::comm::kWindowState, windowState_);
    st_.SetPopupContext(0);
  }
  // The destructor does not do this, so ZoomWindow calls it before each of its returns.
  void RestoreScreen() { st_.RestoreScreen(screen_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  rt::Station& st_;
  int windowState_;
  console::SaveBuffer screen_{};
};

// The window's place on the screen: inside it whatever the definition says.
ZoomGeometry Checked(ZoomGeometry g) {
  // The order matters: left is limited by the corrected width, and listRows by the corrected top.
  // On a 25-line screen a top of 30 becomes 21, which leaves 25 - 3 - 21 = 1 list row and puts the
  // bottom frame line on 21 + 3 + 1 = 25. A geometry of all zeros becomes 10 columns wide at 1,1
  // with one row.
  g.width = std::clamp(g.width, 10, console::kColumns);
  g.left = std::clamp(g.left, 1, console::kColumns - g.width + 1);
  g.top = std::clamp(g.top, 1, console::kRows - 4);
  g.listRows = std::clamp(g.listRows, 1, console::kRows - 3 - g.top);
  return g;
}

ZoomGeometry GeometryAt(std::string_view record) {
  // Alias and definition records keep these four bytes at the same place, so both can be passed
  // here.
  return ZoomGeometry{ByteAt(record, kGeometry), ByteAt(record, kGeometry + 1),
                      ByteAt(record, kGeometry + 2), ByteAt(record, kGeometry + 3)};
}

// ----- Drawing and keys.

class Window {
 public:
  Window(rt::Station& station, ZoomGeometry geometry, std::string title, std::string heading,
         std::string legend)
      : st_(station),
        g_(geometry),
        title_(std::move(title)),
        heading_(std::move(heading)),
        legend_(std::move(legend)) {}

  // Browser fills this and RunKeys reads it. It must hold at least one row before scrolling or
  // Enter, since those use front(), back() and rows[bar] without a test.
  std::vector<Row> rows;
  // Index into rows of the selected line, counted from 0 at the top of the list and not from the
  // start of the file.
  int bar = 0;
  int columnOffset = 0;

  int ListRows() const { return g_.listRows; }

  void Draw() {
    // Each side gives up one column to the frame and one to the marker beside the text.
    const int inner = g_.width - 4;
    const int right = g_.left + g_.width - 1;
    // From the top down come the frame, the heading, the dividing line and the list rows, so the
    // first row is at top + 3 and the bottom frame follows the last.
    const int bottom = g_.top + 3 + g_.listRows;
    st_.ColourSelectF();
    const uint8_t colours = st_.CurrentAttribute();
    // The selected row uses the window's colours with foreground and background exchanged.
    const uint8_t reversed =
        console::MakeAttribute(console::Background(colours), console::Foreground(colours));
    DrawBox(st_, g_.top, g_.left, g_.listRows + 2, g_.width);
    // The returned span tells where the legend lies, so that the junctions drawn later do not
    // overwrite it.
    const LegendSpan legend = FrameLegend(st_, g_.top, g_.left, legend_);
    console::Screen& screen = st_.Screen();

    screen.Print(g_.top + 1, g_.left + 2, Visible(heading_, inner), colours);
    screen.Fill(g_.top + 2, g_.left + 1, g_.width - 2, 196, colours);
    for (int i = 0; i < g_.listRows; ++i) {
      const int row = g_.top + 3 + i;
      if (i >= static_cast<int>(rows.size())) continue;
      const bool current = i == bar;
      const uint8_t attribute = current ? reversed : colours;
      screen.Put(row, g_.left + 1,
                 console::Cell{static_cast<uint8_t>(current ? 16 : ' '), attribute});
      screen.Print(row, g_.left + 2, Visible(rows[static_cast<size_t>(i)].shown.text, inner),
                   attribute);
      screen.Put(row, right - 1,
                 console::Cell{static_cast<uint8_t>(current ? 17 : ' '), attribute});
    }

    // Junctions where the heading's and the rows' vertical lines meet the frame lines.
    auto column = [&](int offset) { return g_.left + 2 + offset - columnOffset; };
    // Bars scrolled out to either side get no junction. With left 10 and columnOffset 5, text
    // offset 15 falls on column 10 + 2 + 15 - 5 = 22.
    auto inside = [&](int c) { return c >= g_.left + 2 && c <= right - 2; };
    for (int i = 0; i < static_cast<int>(heading_.size()); ++i) {
      const uint8_t c = static_cast<uint8_t>(heading_[static_cast<size_t>(i)]);
      if ((c == kBar || c == kDoubleBar) && inside(column(i))) {
        screen.Put(g_.top, column(i),
                   console::Cell{static_cast<uint8_t>(c == kBar ? 209 : 203), colours});
      }
    }
    if (!rows.empty()) {
      // The bars of the first row stand for the whole list, so the junctions fit the other rows
      // only where their fields have the same widths.
      for (const auto& [offset, line] : rows.front().shown.bars) {
        const int c = column(offset);
        if (!inside(c)) continue;
        // A crossing needs the same kind of line in the heading at the same offset; otherwise the
        // junction joins the rows' side alone.
        const bool crossing = offset < static_cast<int>(heading_.size()) &&
                              static_cast<uint8_t>(heading_[static_cast<size_t>(offset)]) == line;
        uint8_t under = line == kBar ? (crossing ? 197 : 194) : (crossing ? 215 : 210);
        screen.Put(g_.top + 2, c, console::Cell{under, colours});
        if (legend.row == bottom && c >= legend.first && c <= legend.last) continue;
        screen.Put(bottom, c,
                   console::Cell{static_cast<uint8_t>(line == kBar ? 193 : 207), colours});
      }
    }

    if (!title_.empty()) {
      // Drawn last, so the title covers junctions on the top line. At most width - 4 characters
      // plus two blanks leave both corners free. At width 40 the title "Codes" makes 7 characters
      // and starts (40 - 7) / 2 = 16 columns right of left.
      std::string framed = " " + title_.substr(0, static_cast<size_t>(g_.width - 4)) + " ";
      screen.Print(g_.top, g_.left + (g_.width - static_cast<int>(framed.size())) / 2, framed,
                   colours);
    }
  }

 private:
  std::string Visible(const std::string& text, int width) const {
    // Cuts out the part scrolled into view and fills it to the full width, so that it covers
    // longer text from the previous drawing. With columnOffset 3 and width 5, "ABCDEF" gives "DEF"
    // and two blanks.
    std::string shown =
        static_cast<size_t>(columnOffset) < text.size()
            ? text.substr(static_cast<size_t>(columnOffset), static_cast<size_t>(width))
            : std::string();
    shown.resize(static_cast<size_t>(width), ' ');
    return shown;
  }

  rt::Station& st_;
  ZoomGeometry g_;
  std::string title_;
  std::string heading_;
  std::string legend_;
};

// The list of a window over a data file and the ways it moves.
class Browser {
 public:
  Browser(Window& window, DataFile& file) : w_(window), file_(file) {}

  // The rows are replaced after a record has been found. On false the old list and bar are
  // untouched, and the key loop relies on that when it rejects a key. FillLast and FillSearch keep
  // the same rule.
  bool FillFirst() {
    std::optional<Row> first = file_.First();
    if (!first) return false;
    w_.rows = {*first};
    FillForward();
    w_.bar = 0;
    return true;
  }
  bool FillLast() {
    std::optional<Row> last = file_.Last();
    if (!last) return false;
    w_.rows = {*last};
    FillBackward();
    w_.bar = static_cast<int>(w_.rows.size()) - 1;
    return true;
  }
  // The record found at the top, the list filled after it and, near the end of the file,
  // before it; the bar on the record found.
  bool FillSearch(const std::string& text) {
    std::optional<Row> found = file_.Search(text);
    if (!found) return false;
    w_.rows = {*found};
    FillForward();
    // The rows put in front push the found record down by their number. If it is third from the
    // end and the list has 10 rows, three rows are filled forward and seven backward, so the bar
    // goes to index 7.
    const int added = FillBackward();
    w_.bar = added;
    return true;
  }
  bool ScrollDown() {
    std::optional<Row> next = file_.After(w_.rows.back());
    if (!next) return false;
    w_.rows.push_back(*next);
    // In a full list the top row drops out while the bar keeps its index, which moves the
    // selection to the next record. In a list not yet full the index must grow instead, but only
    // if the bar stood on the last row: with 5 rows and bar 4, the sixth row makes it 5.
    if (static_cast<int>(w_.rows.size()) > w_.ListRows()) {
      w_.rows.erase(w_.rows.begin());
    } else if (w_.bar == static_cast<int>(w_.rows.size()) - 2) {
      ++w_.bar;
    }
    return true;
  }
  bool ScrollUp() {
    std::optional<Row> previous = file_.Before(w_.rows.front());
    if (!previous) return false;
    w_.rows.insert(w_.rows.begin(), *previous);
    if (static_cast<int>(w_.rows.size()) > w_.ListRows()) w_.rows.pop_back();
    return true;
  }

 private:
  // Needs at least one row to start from, and stops at a full list or when no further row is
  // found.
  void FillForward() {
    while (static_cast<int>(w_.rows.size()) < w_.ListRows()) {
      std::optional<Row> next = file_.After(w_.rows.back());
      if (!next) break;
      w_.rows.push_back(*next);
    }
  }
  int FillBackward() {
    int added = 0;
    while (static_cast<int>(w_.rows.size()) < w_.ListRows()) {
      std::optional<Row> previous = file_.Before(w_.rows.front());
      if (!previous) break;
      w_.rows.insert(w_.rows.begin(), *previous);
      ++added;
    }
    return added;
  }

  Window& w_;
  DataFile& file_;
};

bool IsSearchCharacter(int key) {
  return key == ' ' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
         (key >= 'a' && key <= 'z');
}

// The key loop; the result of Enter, or empty for Esc.
std::string RunKeys(rt::Station& station, Window& window, Browser& browser, DataFile& file,
                    const Layout& resultLayout, bool searchAllowed, bool upperCase,
                    std::string searchText) {
  // `done` stays true unless a key had no effect, and the station is told of a rejected key at the
  // end of the round.
  for (;;) {
    window.Draw();
    KeyWaitHook(station);
    const int key = KeyCodeOf(station.WaitKey());
    // Taken anew in each round, because scrolling and filling change the number of rows.
    const int last = static_cast<int>(window.rows.size()) - 1;
    bool done = true;
    switch (key) {
      case console::kKeyUp:
        if (window.bar > 0) {
          --window.bar;
        } else {
          done = browser.ScrollUp();
        }
        break;
      case console::kKeyDown:
        if (window.bar < last) {
          ++window.bar;
        } else {
          done = browser.ScrollDown();
        }
        break;
      case console::kKeyPgUp: {
        // Scrolls up to one page with the bar on its line. If nothing scrolled, the bar jumps to
        // the first row, and the key is rejected if it was there already. PgDn mirrors this at the
        // other end.
        int moved = 0;
        while (moved < window.ListRows() && browser.ScrollUp()) ++moved;
        if (moved == 0) {
          done = window.bar > 0;
          window.bar = 0;
        }
        break;
      }
      case console::kKeyPgDn: {
        int moved = 0;
        while (moved < window.ListRows() && browser.ScrollDown()) ++moved;
        if (moved == 0) {
          done = window.bar < last;
          window.bar = last;
        }
        break;
      }
      case console::kKeyHome:
        // The first press goes to the top of the visible list and the next to the first record.
        // End works the same way downwards.
        if (window.bar > 0) {
          window.bar = 0;
        } else {
          done = browser.FillFirst();
        }
        break;
      case console::kKeyEnd:
        if (window.bar < last) {
          window.bar = last;
        } else {
          done = browser.FillLast();
        }
        break;
      case console::kKeyRight:
      case console::kKeyCtrlRight:
        // Decided before the offset changes, so a step cut short still counts: from 498 Ctrl-Right
        // goes to 500, and the next press is rejected.
        done = window.columnOffset < kMaxColumnOffset;
        window.columnOffset =
            std::min(kMaxColumnOffset, window.columnOffset + (key == console::kKeyRight ? 1 : 5));
        break;
      case console::kKeyLeft:
      case console::kKeyCtrlLeft:
        done = window.columnOffset > 0;
        window.columnOffset = std::max(0, window.columnOffset - (key == console::kKeyLeft ? 1 : 5));
        break;
      case console::kKeyBackspace:
        if (!searchAllowed || searchText.empty()) {
          done = false;
        } else {
          std::string shorter = searchText.substr(0, searchText.size() - 1);
          // Removing the last character returns to the start of the list instead of searching for
          // an empty text. searchText changes only if the list did, which keeps the two in step.
          done = shorter.empty() ? browser.FillFirst() : browser.FillSearch(shorter);
          if (done) searchText = shorter;
        }
        break;
      case console::kKeyAltZ:
        // The zoom utility is not part of this installation.
        done = UtilityAvailable(station);
        break;
      case console::kKeyEnter:
        // Can also be empty when the record can no longer be read or the result layout yields no
        // text, which the caller cannot tell from Esc.
        return file.Result(window.rows[static_cast<size_t>(window.bar)], resultLayout);
      case console::kKeyEsc:
        return {};
      default:
        if (searchAllowed && IsSearchCharacter(key)) {
          char c = static_cast<char>(key);
          if (upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          std::string longer = searchText + c;
          // When nothing is found, the character is not added and the old list stays, so the next
          // character extends the last text that worked.
          done = browser.FillSearch(longer);
          if (done) searchText = longer;
        } else {
          done = false;
        }
        break;
    }
    if (!done) station.RejectKey();
  }
}

struct Options {
  bool direct = false;
  // Not given differs from given but empty: an empty 'F' value leads straight to the default file
  // name, without asking GetZoomName.
  std::optional<std::string> definitionFile, dataFile, prefix, title;
};

// Reads a letter, a length byte and a value for each option, except 'D', which is the letter
// alone. For D, R, 3, A, B, C it sets direct and the prefix "ABC". A repeated letter replaces the
// earlier value, and an unknown one ends the reading with the options before it kept.
Options ParseOptions(rt::Station& station, std::string_view text) {
  Options options;
  size_t at = 0;
  while (at < text.size()) {
    const char letter = text[at];
    if (letter == 'D') {
      options.direct = true;
      ++at;
      continue;
    }
    std::optional<std::string>* value = letter == 'F'   ? &options.definitionFile
                                        : letter == 'f' ? &options.dataFile
                                        : letter == 'R' ? &options.prefix
                                        : letter == 'T' ? &options.title
                                                        : nullptr;
    if (value == nullptr) {
      ErrorWindow(station, "Illegal option passed to Zoom.~");
      break;
    }
    // A length byte beyond the end counts as 0, and a value that runs past the end is cut there.
    const size_t length = at + 1 < text.size() ? static_cast<uint8_t>(text[at + 1]) : 0;
    *value = std::string(text.substr(std::min(text.size(), at + 2), length));
    at += 2 + length;
  }
  return options;
}

// Reads a record of the definition file by key 0.
bool GetDefinitionRecord(rt::Station& station, const std::string& key21, int recordLength,
                         std::string& record) {
  // Also the way out for a length of 0, which OpenReadOnly can report.
  if (recordLength <= 0) return false;
  std::string key = key21;
  key.resize(kKeyBufferLength, ' ');
  record.assign(static_cast<size_t>(recordLength), ' ');
  return station.BtrieveRequest(recman::kGetEqual, key, 0, record, kDefinitionSlot) ==
         recman::kSuccess;
}

}  // namespace

// ----- Definition records.

recman::FileDefinition ZoomFileDefinition() {
  recman::FileDefinition definition;
  definition.recordLength = kZoomRecordLength;
  // The key covers the kind byte and the id together, so an alias and a definition may carry the
  // same id.
  definition.keys.push_back({{{1, 1 + kZoomIdLength, recman::SegmentType::kText}}, false, false});
  return definition;
}

namespace {

// The record builders report bad input by this exception and hand back no partly built record.
void Require(bool condition, const std::string& what) {
  if (!condition) throw std::invalid_argument(what);
}

void RequireText(std::string_view text, size_t length, const char* what) {
  Require(text.size() <= length,
          std::string(what) + " longer than " + std::to_string(length) + " characters");
}

void PutGeometry(std::string& record, const ZoomGeometry& g) {
  const int values[] = {g.top, g.left, g.width, g.listRows};
  for (int i = 0; i < 4; ++i) {
    Require(values[i] >= 0 && values[i] <= 255, "window geometry outside 0-255");
    record[static_cast<size_t>(kGeometry - 1 + i)] = static_cast<char>(values[i]);
  }
}

}  // namespace

std::string EncodeZoomLayout(const std::vector<ZoomField>& fields) {
  std::string text;
  for (const ZoomField& field : fields) {
    // A type of 255 would be read back as the end of the layout.
    Require(field.type >= 0 && field.type < kLayoutEnd, "field type outside 0-254");
    Require(field.position >= INT16_MIN && field.position <= INT16_MAX,
            "field position outside a 2-byte integer");
    Require(field.length >= 0 && field.length <= 255, "field length outside 0-255");
    RequireText(field.mask, 255, "mask");
    // Bytes 1 and 2 stay zero; ParseLayout does not read them.
    std::string entry(kEntryHeader, '\0');
    entry[0] = static_cast<char>(field.type);
    // PutInt2 counts from 1, so position 4 means the bytes at index 3 and 4.
    frame::PutInt2(entry, 4, static_cast<int16_t>(field.position));
    entry[5] = static_cast<char>(field.length);
    entry[6] = static_cast<char>(field.mask.size());
    // The shift binds before the or. A whole mask with separator 2 gives 1 | 4 = 5, from which
    // FormatLayout gets back (5 >> 1) & 3 = 2.
    entry[7] =
        static_cast<char>((field.wholeMask ? 1 : 0) | (static_cast<int>(field.separator) & 3) << 1);
    text += entry + field.mask;
  }
  text += static_cast<char>(kLayoutEnd);
  return text;
}

std::string BuildZoomDefinitionRecord(const ZoomDefinition& definition) {
  RequireText(definition.id, kZoomIdLength, "definition id");
  RequireText(definition.title, kTitleLength, "title");
  RequireText(definition.dataFile, kDataFileLength, "data file name");
  Require(definition.keyNumber >= 0 && definition.keyNumber <= 255, "key number outside 0-255");
  // ZoomWindow takes the texts by index in this same order.
  const std::string texts[] = {definition.heading, EncodeZoomLayout(definition.rowLayout),
                               EncodeZoomLayout(definition.resultLayout),
                               EncodeZoomLayout(definition.keyLayout)};
  size_t total = 0;
  for (const std::string& text : texts) total += text.size();
  // Checked before writing, because replacing text beyond the end would make the record longer
  // than kZoomRecordLength.
  Require(kTexts - 1 + total <= static_cast<size_t>(kZoomRecordLength),
          "heading and layouts do not fit the zoom definition record");

  std::string record(kZoomRecordLength, '\0');
  record[0] = '1';
  frame::PutText(record, 2, kZoomIdLength, definition.id);
  frame::PutText(record, kDefinitionTitle, kTitleLength, definition.title);
  PutGeometry(record, definition.geometry);
  frame::PutText(record, kDataFile, kDataFileLength, definition.dataFile);
  record[kKeyNumber - 1] = static_cast<char>(definition.keyNumber);
  record[kFlags - 1] = static_cast<char>((definition.noSearch ? kFlagNoSearch : 0) |
                                         (definition.upperCaseSearch ? kFlagUpperCase : 0));
  size_t at = kTexts - 1;
  for (int i = 0; i < 4; ++i) {
    frame::PutInt2(record, kTextLengths + 2 * i, static_cast<int16_t>(texts[i].size()));
    record.replace(at, texts[i].size(), texts[i]);
    at += texts[i].size();
  }
  return record;
}

std::string BuildZoomAliasRecord(const ZoomAlias& alias) {
  RequireText(alias.zoomId, kZoomIdLength, "zoom id");
  RequireText(alias.definitionId, kZoomIdLength, "definition id");
  RequireText(alias.title, kTitleLength, "title");
  std::string record(kZoomRecordLength, '\0');
  // The alias is stored under its own zoom id and leads to the definition named in it. Its
  // geometry replaces that of the definition, and so does its title unless it is blank.
  record[0] = '0';
  frame::PutText(record, 2, kZoomIdLength, alias.zoomId);
  frame::PutText(record, kAliasDefinitionId, kZoomIdLength, alias.definitionId);
  PutGeometry(record, alias.geometry);
  frame::PutText(record, kAliasTitle, kTitleLength, alias.title);
  return record;
}

// ----- The window.

std::string ZoomOption(char letter, std::string_view value) {
  // 'D' takes no length byte, as ParseOptions expects. Other letters are followed by one: 'R' with
  // "AB" gives R, the byte 2, A, B.
  if (letter == 'D') return "D";
  std::string_view shown = value.substr(0, 255);  // its length is one byte: 255 at most
  std::string option(1, letter);
  option += static_cast<char>(shown.size());
  option += shown;
  return option;
}

// ZoomWindow uses this name for the definition file when no 'F' option is given.
void SetZoomName(rt::Station& station, std::string_view name) {
  station.CommAreaWrite(rt::comm::kZoomName, rt::comm::kZoomNameLength, name);
}

std::string GetZoomName(const rt::Station& station) {
  return text::TrimRight(station.CommAreaRead(rt::comm::kZoomName, rt::comm::kZoomNameLength),
                         text::kBlankOrNul);
}

bool UtilityAvailable(const rt::Station& station) {
  // As a result Alt-Z is rejected in the key loop, and an undefined zoom id leads to the error
  // window.
  return false;
}

// The result is the text the result layout makes from the chosen record. It is empty after Esc,
// and also when the zoom is not defined, the data file does not open or no record matches.
std::string ZoomWindow(rt::Station& station, std::string_view zoomId, std::string_view startValue,
                       std::string_view options) {
  const std::string id = text::Padded(zoomId, kZoomIdLength);
  // Comes before ParseOptions, which may itself put an error window on the screen that has to be
  // restored.
  Session session(station);
  const Options opt = ParseOptions(station, options);

  std::string fileName = opt.definitionFile
                             ? text::TrimRight(*opt.definitionFile, text::kBlankOrNul)
                             : GetZoomName(station);
  if (fileName.empty()) fileName = "UTZOOM";
  // A name with a dot anywhere is left alone; "UTZOOM" becomes "UTZOOM.ZDF".
  if (fileName.find('.') == std::string::npos) fileName += ".ZDF";
  int definitionLength = 0;
  const bool opened =
      OpenReadOnly(station, fileName, kDefinitionSlot, definitionLength) == recman::kSuccess;

  // The alias, then the definition it names.
  std::string kind = opt.direct ? "1" : "";
  std::string definitionId = id;
  ZoomGeometry geometry;
  std::string title;
  std::string record;
  bool found = opened;
  if (found && !opt.direct) {
    found = GetDefinitionRecord(station, "0" + id, definitionLength, record);
    if (found) {
      kind = "1";
      definitionId = text::Padded(TextAt(record, kAliasDefinitionId, kZoomIdLength), kZoomIdLength);
      // Geometry and title must be taken now, because the next read puts the definition into the
      // same record.
      geometry = GeometryAt(record);
      title = text::TrimRight(TextAt(record, kAliasTitle, kTitleLength), text::kBlankOrNul);
    }
  }
  if (found) found = GetDefinitionRecord(station, "1" + definitionId, definitionLength, record);
  if (!found) {
    const std::string shownId = text::TrimRight(id, text::kBlankOrNul);
    if (UtilityAvailable(station)) {
      CloseSlot(station, kDefinitionSlot);
      session.RestoreScreen();
      station.RunAndReturn("QJZOOM" + kind + " /PZK:" + shownId);
    } else {
      ErrorWindow(station, "Zoom not defined for \"" + shownId + "\".~");
    }
    session.RestoreScreen();
    return {};
  }
  if (title.empty() || opt.direct)
    title = text::TrimRight(TextAt(record, kDefinitionTitle, kTitleLength), text::kBlankOrNul);
  // Without 'D' the alias has already set the place of the window, and the definition's geometry
  // is not used.
  if (opt.direct) geometry = GeometryAt(record);
  const std::string dataFile =
      opt.dataFile ? text::TrimRight(*opt.dataFile, text::kBlankOrNul)
                   : text::TrimRight(TextAt(record, kDataFile, kDataFileLength), text::kBlankOrNul);
  const int keyNumber = ByteAt(record, kKeyNumber);
  const int flags = ByteAt(record, kFlags);
  const bool searchAllowed = (flags & kFlagNoSearch) == 0;
  const bool upperCase = (flags & kFlagUpperCase) != 0;
  // The four texts, each cut where the record ends.
  std::string texts[4];
  int at = kTexts;
  for (int i = 0; i < 4; ++i) {
    const int length = Int2At(record, kTextLengths + 2 * i);
    // A text of no length stays empty and takes no room. Lengths 20, 17, 0 and 9 put the first,
    // second and fourth text at 112, 132 and 149.
    if (length <= 0) continue;
    texts[i] = TextAt(record, at, length);
    at += length;
  }
  CloseSlot(station, kDefinitionSlot);

  int recordLength = 0;
  const int status = OpenReadOnly(station, dataFile, kDataSlot, recordLength);
  if (status != recman::kSuccess) {
    ErrorWindow(station, "Unable to open Btrieve file:~~   " + dataFile +
                             "~~  Btrieve error number " + std::to_string(status) + "~");
    session.RestoreScreen();
    return {};
  }
  // The layouts are checked against the record length of the file just opened, so they cannot be
  // parsed before it is known.
  const Layout rowLayout = ParseLayout(texts[1], recordLength);
  const Layout resultLayout = ParseLayout(texts[2], recordLength);
  const Layout keyLayout = ParseLayout(texts[3], recordLength);

  const std::string prefix = opt.prefix.value_or("");
  if (opt.title) title = *opt.title;
  if (title.empty()) title = "Kestrova Window";
  // Each search goes on behind the text just put in, so a prefix that itself contains "@RESTRICT"
  // cannot make the loop endless. With prefix "AB", "Codes @RESTRICT" becomes "Codes AB".
  for (size_t p = title.find("@RESTRICT"); p != std::string::npos;
       p = title.find("@RESTRICT", p + prefix.size())) {
    title.replace(p, 9, prefix);
  }
  std::string legend = "Enter=Select|Esc=Cancel|~U~D";
  if (searchAllowed) legend += "|Search";

  // The layouts, this object and the window are used by reference further on, so they have to be
  // declared before the objects that use them.
  DataFile file(station, keyNumber, recordLength, rowLayout, keyLayout, prefix, searchAllowed);
  Window window(station, Checked(geometry), title, texts[0], legend);
  Browser browser(window, file);
  std::string searchText;
  std::string start = text::TrimRight(startValue, text::kBlankOrNul);
  if (upperCase) start = Upper(start);
  // A start value that finds nothing, or one given while searching is off, falls back to the first
  // record with an empty search text.
  if (searchAllowed && !start.empty() && browser.FillSearch(start)) {
    searchText = start;
  } else if (!browser.FillFirst()) {
    ErrorWindow(station, "Zoom Window: No matching records on file.~");
    session.RestoreScreen();
    return {};
  }
  std::string result =
      RunKeys(station, window, browser, file, resultLayout, searchAllowed, upperCase, searchText);
  session.RestoreScreen();
  return result;
}

}  // namespace so::lib
