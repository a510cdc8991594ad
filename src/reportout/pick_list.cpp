/*
 * Lets the user choose an item from a list in a box, and reports the item's number, 0 for Esc, or
 * a negative code for one of the caller's exit keys. PickList hands over to Run, which draws,
 * waits for a key and turns the key into a move, a search or an exit. Everything drawn is worked
 * out from one ListView, so a move only changes bar and top and says how much to draw again. That
 * view can be stored as a state text, from which a later call resumes or PickListRedraw shows the
 * list without reading keys.
 */
#include "reportout/pick_list.h"

#include <algorithm>
#include <cstdlib>

#include "frame/codec.h"
#include "lib/windows.h"
#include "platform/console/keys.h"
#include "platform/text/text.h"

namespace so::reportout {
namespace {

constexpr char kFrameVertical = static_cast<char>(186);
constexpr char kBarLeft = static_cast<char>(16), kBarRight = static_cast<char>(17);
constexpr char kThumb = static_cast<char>(178);
constexpr char kMarkDown = static_cast<char>(25), kMarkUp = static_cast<char>(24);
constexpr char kMarkBoth = static_cast<char>(18);
constexpr int kMinimumWidth = 10;

// The keys a pick list moves with, by scan code.
constexpr uint8_t kScanHome = console::kScanHome, kScanUp = console::kScanUp,
                  kScanPgUp = console::kScanPgUp, kScanEnd = console::kScanEnd,
                  kScanDown = console::kScanDown, kScanPgDn = console::kScanPgDn;

// The marker on the bottom border of a list longer than its window.
std::string MoreMarker() {
  // Eight characters, with two blanks after "More"; DirectionMark later writes its arrow over the
  // second blank.
  return std::string(1, static_cast<char>(181)) + "More  " + static_cast<char>(198);
}

// Where a list is on the screen and which of its items the window shows.
struct ListView {
  int row = 1, column = 1;    // the box's top-left corner
  // The 6 extra columns are, on each side, the frame, a place for the bar's arrow and a blank.
  int width = kMinimumWidth;  // item width; the box is width + 6 columns
  int titleRows = 0;
  int visible = 0;  // item rows in the window
  // Empty items before that one count and can be chosen; empty ones at the end are left out.
  int count = 0;    // items up to the last one with text
  int window = 0;   // the caller's greatest number of rows (the window's size)
  bool more = false;
  int bar = 1;  // item under the bar
  int top = 0;  // items scrolled off above the window

  // Turns an item number into a screen row. With row 5, 2 title rows, top 3 and bar 4 it gives 8,
  // the first item row.
  int BarRow() const { return row + titleRows - top + bar; }
  int BottomRow() const { return row + titleRows + visible + 1; }

  void DrawBox(rt::Station& st, const std::string& title) const {
    lib::DrawBox(st, row, -column, visible, width + 6, title);
    if (more) st.PrintAtRowCol(BottomRow(), column + width - 5, MoreMarker());
  }

  void DrawItems(rt::Station& st, const std::vector<std::string>& items) const {
    int line = row + titleRows + 1;
    for (int i = 1; i <= visible; ++i) {
      std::string text(1, kFrameVertical);
      text.append(static_cast<size_t>(width + 4), ' ');
      text.push_back(kFrameVertical);
      size_t index = static_cast<size_t>(top + i - 1);
      // A row without an item is still printed as blanks between the frame characters, which wipes
      // what stood there.
      if (index < items.size()) {
        // Centred; half a position is rounded down. (An item wider than the list - a redraw
        // with other items - is cut to its width.)
        std::string_view item =
            std::string_view(items[index]).substr(0, static_cast<size_t>(width));
        // With a width of 10 the row has 16 characters, so an item of 3 starts at index (16 - 3) /
        // 2 = 6. An item of full width starts at 3, clear of the arrow places.
        size_t start = (static_cast<size_t>(width) + 6 - item.size()) / 2;
        text.replace(start, item.size(), item);
      }
      lib::PrintRow(st, line, column, text);
    }
  }

  // The bar row in the bar colours (the colour pair is left at them).
  void PaintBar(rt::Station& st) const {
    st.ColourSelectE();
    st.SetPrintPosition(BarRow(), column + 1);
    st.PaintAttribute(width + 4);
  }

  void DirectionMark(rt::Station& st, char mark) const {
    st.PrintAtRowCol(BottomRow(), column + width + 1, std::string(1, mark));
  }
};

std::string EncodeState(const ListView& v) {
  // Six two-byte values at positions 1, 3, 5, 7, 9 and 11. Setup and PickListRedraw read them by
  // position, so the order here must match theirs. The box's place is not stored; the caller gives
  // it again.
  std::string state(kPickListStateLength, '\0');
  const int values[] = {v.bar, v.top, v.width, v.count, v.visible, v.more ? -1 : 0};
  for (int i = 0; i < 6; ++i) frame::PutInt2(state, 1 + 2 * i, static_cast<int16_t>(values[i]));
  return state;
}

// One call of the pick list: the drawing in the style's colours and the keys.
class PickListRun {
 public:
  // Only the size of the style picks the colours; its sign decides in Run whether the screen is
  // saved.
  PickListRun(rt::Station& station, const PickListSpec& spec)
      : st_(station), spec_(spec), alternate_(std::abs(spec.style) == kPickListAlternate) {}

  int Run(std::string& state);

 private:
  // How much the next pass of Run draws: box and items, items only, or the bar alone. The bar
  // alone is enough while top stays the same, because BarStepAndWait has already wiped the old
  // one.
  enum class Redraw { kFull, kItems, kBar };

  void FrameColours() {
    if (alternate_) {
      st_.ColourSelectD();
    } else {
      st_.ColourSelectB();
    }
  }
  void ThumbColours() {
    if (alternate_) {
      st_.ColourSelectC();
    } else {
      st_.ColourSelectA();
    }
  }
  // Scales the bar's place in the list to the window: with a window of 5, 20 items and the bar on
  // 11, 10 * 5 / 20 = 2 gives the third item row. The last item gives 19 * 5 / 20 = 4, the fifth.
  // The division needs a count above 0, which PickList checks beforehand.
  int ThumbRow() const { return v_.row + v_.titleRows + (v_.bar - 1) * v_.window / v_.count + 1; }

  void Setup(const std::string& state);
  std::string BarStepAndWait();
  void DrawBar();
  Redraw Move(uint8_t scan);
  Redraw FirstCharacterSearch(char key);
  void PrefixSearch();
  void Refuse() { st_.RejectKey(); }

  rt::Station& st_;
  const PickListSpec& spec_;
  const bool alternate_;
  ListView v_;
  std::string search_;
};

void PickListRun::Setup(const std::string& state) {
  const std::vector<std::string>& items = spec_.items;
  v_.window = std::max(1, spec_.rows);
  v_.width = static_cast<int>(spec_.title.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].empty()) v_.count = static_cast<int>(i) + 1;
    v_.width = std::max(v_.width, static_cast<int>(items[i].size()));
  }
  v_.width = std::max(v_.width, kMinimumWidth);
  v_.visible = std::min(v_.window, v_.count);
  v_.more = v_.window < v_.count;
  v_.titleRows = spec_.title.empty() ? 0 : 2;

  // A text of another length is ignored, and the list then opens on item 1.
  if (state.size() == kPickListStateLength) {
    // A state of another list (one with more items then) is brought inside this one.
    v_.bar = std::clamp<int>(frame::GetInt2(state, 1), 1, v_.count);
    v_.top = std::clamp<int>(frame::GetInt2(state, 3), 0, v_.count - v_.visible);
    // Keeps the bar inside the window. A stored bar of 30 and top of 25, in a list of 12 with 5
    // visible, become bar 12 and top 7.
    v_.top = std::clamp(v_.top, v_.bar - v_.visible, v_.bar - 1);
  }
  // Comes after the state, so a default item that is found wins over the stored place. An item
  // beyond the first window lands on its bottom row: item 9 with a window of 5 gives top 4.
  if (!spec_.defaultItem.empty()) {
    auto found = std::find(items.begin(), items.end(), spec_.defaultItem);
    if (found != items.end()) {
      v_.bar = static_cast<int>(found - items.begin()) + 1;
      v_.top = std::max(0, v_.bar - v_.window);
    }
  }
  if (spec_.row == 0) {
    // Centres the box on row 13: 5 items with a title make 9 rows, so it starts at 13 - 4 = 9 and
    // ends at 17. The column works likewise around the middle of 80.
    int height = v_.visible + 2 + v_.titleRows;
    v_.row = std::max(1, 13 - height / 2);
  } else {
    v_.row = std::abs(spec_.row);
  }
  if (spec_.column == 0) {
    v_.column = std::max(1, 41 - (v_.width + 6) / 2);
  } else {
    v_.column = std::abs(spec_.column);
  }
}

void PickListRun::DrawBar() {
  // The whole bar is painted first, so that the arrows can then take their own colours at its two
  // ends.
  v_.PaintBar(st_);
  st_.ColourSelectF();
  st_.PrintAtRowCol(v_.BarRow(), v_.column + 1, std::string(1, kBarLeft));
  st_.PrintAtRowCol(v_.BarRow(), v_.column + v_.width + 4, std::string(1, kBarRight));
}

std::string PickListRun::BarStepAndWait() {
  DrawBar();
  int thumbRow = ThumbRow();
  if (v_.more) {
    ThumbColours();
    st_.PrintAtRowCol(thumbRow, v_.column + v_.width + 5, std::string(1, kThumb));
    FrameColours();
    // At the top there is more below only, with the last items showing there is more above only,
    // and otherwise both.
    char mark = v_.top == 0 ? kMarkDown : v_.top == v_.count - v_.visible ? kMarkUp : kMarkBoth;
    v_.DirectionMark(st_, mark);
  }
  std::string key = st_.WaitKey();
  // From here on the thumb and the bar are taken off again before the key is acted on. v_ has not
  // changed yet, so the rows are still the ones that were drawn.
  FrameColours();
  if (v_.more)
    st_.PrintAtRowCol(thumbRow, v_.column + v_.width + 5, std::string(1, kFrameVertical));
  st_.SetPrintPosition(v_.BarRow(), v_.column + 1);
  st_.PaintAttribute(v_.width + 4);
  st_.PrintAtRowCol(v_.BarRow(), v_.column + 1, " ");
  st_.PrintAtRowCol(v_.BarRow(), v_.column + v_.width + 4, " ");
  return key;
}

PickListRun::Redraw PickListRun::Move(uint8_t scan) {
  const int window = v_.window;
  switch (scan) {
    case kScanPgUp: {
      // Bar and window move by the same number, so the bar keeps its screen row. With top at 0
      // nothing moves.
      int n = std::min(window, v_.top);
      v_.top -= n;
      v_.bar -= n;
      return Redraw::kItems;
    }
    case kScanPgDn: {
      int n = window;
      // The last page is shortened so that it ends with the list: window 5, top 8 and 15 items
      // give 15 - 5 - 8 = 2. A list smaller than its window makes n negative, and the key is
      // refused.
      if (2 * window + v_.top > v_.count) n = v_.count - window - v_.top;
      if (n < 0) {
        Refuse();
        return Redraw::kBar;
      }
      v_.top += n;
      v_.bar += n;
      return Redraw::kItems;
    }
    case kScanUp:
      if (v_.bar == 1) break;
      --v_.bar;
      // While the bar is still below the rows scrolled off, only the bar moves; otherwise the
      // window follows by one row.
      if (v_.bar > v_.top) return Redraw::kBar;
      --v_.top;
      return Redraw::kItems;
    case kScanDown:
      if (v_.bar == v_.count) break;
      ++v_.bar;
      if (v_.bar - v_.top <= window) return Redraw::kBar;
      ++v_.top;
      return Redraw::kItems;
    case kScanHome:
      if (v_.bar == 1) break;
      // The first Home goes to the window's top row, and a second one to the start of the list.
      // End does the same downwards.
      if (v_.bar != v_.top + 1) {
        v_.bar = v_.top + 1;
        return Redraw::kBar;
      }
      v_.bar = 1;
      v_.top = 0;
      return Redraw::kItems;
    case kScanEnd:
      if (v_.bar == v_.count) break;
      if (v_.bar != v_.top + v_.visible) {
        v_.bar = v_.top + v_.visible;
        return Redraw::kBar;
      }
      v_.bar = v_.count;
      v_.top = std::max(0, v_.count - window);
      return Redraw::kItems;
    default:
      break;
  }
  Refuse();
  return Redraw::kBar;
}

PickListRun::Redraw PickListRun::FirstCharacterSearch(char key) {
  // Starts behind the bar and wraps round: with 5 items and the bar on 4 it tries 5, 1, 2, 3. The
  // item under the bar is not tried, so a single item refuses the key.
  for (int i = v_.bar % v_.count + 1; i != v_.bar; i = i % v_.count + 1) {
    const std::string& item = spec_.items[static_cast<size_t>(i - 1)];
    size_t first = item.find_first_not_of(' ');
    if (first == std::string::npos || text::UpperChar(item[first]) != key) continue;
    v_.bar = i;
    // Scrolls just far enough: a hit below the window becomes its bottom row, one above it becomes
    // its top row.
    if (i > v_.top + v_.window) v_.top = i - v_.window;
    if (i <= v_.top) v_.top = i - 1;
    return Redraw::kItems;
  }
  Refuse();
  return Redraw::kBar;
}

void PickListRun::PrefixSearch() {
  const std::vector<std::string>& items = spec_.items;
  const size_t n = search_.size();
  // The first character searches from the top of the list. Each further one starts at the bar's
  // own item, which may match the longer text too. There is no wrap to the start.
  for (size_t i = n == 1 ? 1 : static_cast<size_t>(v_.bar); i <= items.size(); ++i) {
    const std::string& item = items[i - 1];
    if (item.size() >= n && text::Upper(std::string_view(item).substr(0, n)) == search_) {
      v_.bar = static_cast<int>(i);
      v_.top = std::max(0, v_.bar - v_.window);
      return;
    }
  }
  Refuse();
  // A miss leaves the bar where it is and ends the search, so the next plain character is a
  // first-character search again.
  search_.clear();
}

int PickListRun::Run(std::string& state) {
  Setup(state);
  // With a negative style the screen is neither saved nor restored, and the list stays visible
  // after the return.
  const bool saveScreen = spec_.style >= 0;
  console::SaveBuffer saved{};
  if (saveScreen) st_.SaveScreen(saved);
  st_.SetPopupContext(spec_.helpContext);

  int result = 0;
  Redraw redraw = Redraw::kFull;
  for (;;) {
    FrameColours();
    if (redraw == Redraw::kFull) v_.DrawBox(st_, spec_.title);
    if (redraw != Redraw::kBar) v_.DrawItems(st_, spec_.items);
    std::string key = BarStepAndWait();

    if (key == "\x1b") {
      // Esc leaves at once, without writing the caller's state.
      if (saveScreen) st_.RestoreScreen(saved);
      return 0;
    }
    if (key == "\r") {
      result = v_.bar;
      break;
    }
    // Works on a copy because AltKeyToChar rewrites its argument. This test comes before the exit
    // keys, so an Alt letter or digit starts or extends a search even if the caller listed it.
    if (std::string typed = key; AltKeyToChar(typed)) {
      search_ += typed;
      PrefixSearch();
      redraw = Redraw::kFull;
      continue;
    }
    if (key.size() == 1) {
      char typed = text::UpperChar(key[0]);
      // A plain character jumps by first letter unless an Alt key has begun a search, in which
      // case it extends the search text: Alt+S, then M looks for "SM".
      if (search_.empty()) {
        redraw = FirstCharacterSearch(typed);
      } else {
        search_ += typed;
        PrefixSearch();
        redraw = Redraw::kFull;
      }
      continue;
    }
    // Any key that gets this far ends a running search.
    search_.clear();
    const uint8_t scan = key.size() == 2 ? static_cast<uint8_t>(key[1]) : 0;
    static constexpr uint8_t kMoves[] = {kScanPgUp, kScanPgDn, kScanUp,
                                         kScanDown, kScanHome, kScanEnd};
    // Moves are tested before the exit keys, so these six keys are not reported to the caller.
    if (std::find(std::begin(kMoves), std::end(kMoves), scan) != std::end(kMoves)) {
      redraw = Move(scan);
      continue;
    }
    int position = spec_.exitKeys != nullptr ? ExitKeyFind(*spec_.exitKeys, key) : 0;
    if (position > 0) {
      // Keeps exit keys apart from item numbers and from 0: the second entry returns -102.
      result = -(100 + position);
      break;
    }
    Refuse();
    redraw = Redraw::kItems;
  }

  // Leaving with a choice: the bar is shown again; with a negative style the list stays.
  DrawBar();
  if (saveScreen) st_.RestoreScreen(saved);
  // A caller that passes kNoPickListState gets nothing written back. Otherwise the bar and top are
  // stored on a choice and on an exit key alike.
  if (state != kNoPickListState) state = EncodeState(v_);
  return result;
}

}  // namespace

// ----- Alt keys and exit keys.

bool AltKeyToChar(std::string& key) {
  if (key.size() != 2) return false;
  const uint8_t scan = static_cast<uint8_t>(key[1]);
  for (char c : std::string_view("QWERTYUIOPASDFGHJKLZXCVBNM1234567890")) {
    bool digit = c >= '0' && c <= '9';
    // Only the second byte is compared. On a match the key is replaced by its capital letter or
    // digit; otherwise it is left unchanged.
    if ((digit ? console::AltDigitScan(c) : console::LetterScan(c)) == scan) {
      key = std::string(1, c);
      return true;
    }
  }
  return false;
}

namespace {
constexpr size_t kExitEntryLength = 3;
constexpr char kExitPad = static_cast<char>(255);

std::string ExitEntry(std::string_view key) {
  // Entries have a fixed length: a longer key is cut to three characters and a shorter one is
  // padded. ExitKeyFind builds its search text the same way, so both sides agree.
  std::string entry(key.substr(0, kExitEntryLength));
  entry.resize(kExitEntryLength, kExitPad);
  return entry;
}
}  // namespace

void ExitKeyAdd(ExitKeyList& list, std::string_view key) {
  // An empty key is the call that clears the list, not an entry.
  if (key.empty()) {
    list.entries.clear();
    return;
  }
  list.entries += ExitEntry(key);
}

void ExitKeyDrop(ExitKeyList& list, int n) {
  // Takes entries off the end. A negative n drops none, and an n beyond the list empties it.
  size_t drop = static_cast<size_t>(std::max(0, n)) * kExitEntryLength;
  list.entries.resize(list.entries.size() > drop ? list.entries.size() - drop : 0);
}

int ExitKeyFind(const ExitKeyList& list, std::string_view key) {
  // The list text is searched as it stands, so a match may straddle two entries.
  size_t found = list.entries.find(ExitEntry(key));
  if (found == std::string::npos) return 0;
  // Turns a text position into an entry number from 1: position 0 gives 3 / 3 = 1 and position 3
  // gives 6 / 3 = 2. A match that straddles counts for the entry it begins in.
  return static_cast<int>((found + 1 + 2) / kExitEntryLength);
}

// ----- The pick list.

int PickList(rt::Station& station, const PickListSpec& spec, std::string& state) {
  bool anyText = std::any_of(spec.items.begin(), spec.items.end(),
                             [](const std::string& item) { return !item.empty(); });
  // Returns 0, as Esc does. Past this point at least one item has text, and the divisions and
  // clamps by count rely on that.
  if (!anyText) return 0;
  return PickListRun(station, spec).Run(state);
}

void PickListRedraw(rt::Station& station, int row, int column, std::string_view title,
                    const std::vector<std::string>& items, std::string_view state) {
  if (state.size() < kPickListStateLength) return;
  ListView v;
  // The values as a pick list stored them, kept inside the screen's limits.
  v.bar = frame::GetInt2(state, 1);
  v.top = frame::GetInt2(state, 3);
  v.width = std::clamp<int>(frame::GetInt2(state, 5), kMinimumWidth, 255);
  v.count = frame::GetInt2(state, 7);
  v.visible = std::clamp<int>(frame::GetInt2(state, 9), 0, console::kRows);
  v.more = frame::GetInt2(state, 11) != 0;
  v.row = std::abs(row);
  v.column = std::abs(column);
  v.titleRows = title.empty() ? 0 : 2;
  station.ColourSelectB();
  v.DrawBox(station, std::string(title));
  v.DrawItems(station, items);
  v.PaintBar(station);
  if (v.more) {
    station.ColourSelectB();
    // PaintBar left the bar colours set, hence the new colour choice above. The arrow goes by the
    // bar's item here, while the live list goes by the rows scrolled off.
    v.DirectionMark(station, v.bar == 1 ? kMarkDown : v.bar == v.count ? kMarkUp : kMarkBoth);
  }
}

}  // namespace so::reportout
