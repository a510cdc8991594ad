// The moving-bar pick list of the report and printing programs: a framed box of text items
// with a highlighted bar that the user moves with the cursor keys, by first letter or by a
// typed prefix (Alt+letter starts one, letters extend it), ending with Enter (the item
// number), Esc (0) or one of the caller's exit keys. The list can hand back where the bar was
// as a 12-byte state, so that the next call opens on it and PickListRedraw can draw the list
// again behind another one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/station.h"

namespace so::reportout {

// ----- Alt keys and exit keys. Keys are in WaitKey's raw form: a character, or character 0
// followed by the scan code of an extended key.

// Alt with a letter or a digit becomes that plain character (Alt+Q "Q", Alt+0 "0"), and the
// answer is true; any other key is left as it is, and the answer is false.
bool AltKeyToChar(std::string& key);

// The keys that end a pick list with a code of their own: one text of 3-byte entries, each a
// key padded with character 255 (a longer key is cut to 3 bytes). Positions count from 1.
struct ExitKeyList {
  std::string entries;
};
// Appends a key; an empty key empties the list.
void ExitKeyAdd(ExitKeyList& list, std::string_view key);
// Removes the last n entries (all of them when the list holds fewer).
void ExitKeyDrop(ExitKeyList& list, int n);
// The entry number of the key, 0 when it is not in the list.
int ExitKeyFind(const ExitKeyList& list, std::string_view key);

// ----- The pick list.

// Style values: the absolute value 98 draws the list in the alternate colours; a negative
// style leaves the screen unsaved, so the list stays on it after Enter.
inline constexpr int kPickListNormal = 99;
inline constexpr int kPickListAlternate = 98;

struct PickListSpec {
  int row = 0;     // top border; 0 centres the box vertically
  int column = 0;  // left border; 0 centres the box horizontally
  int rows = 10;   // the most item rows shown at once (the window)
  int style = kPickListNormal;
  std::string title;               // on its own line under the top border; empty: none
  std::vector<std::string> items;  // items[0] is item 1; empty items below the last one
                                   // with text still count as rows
  int helpContext = 0;             // handed to the help key's context
  std::string defaultItem;         // the bar starts on the first item equal to it
  const ExitKeyList* exitKeys = nullptr;
};

// The state a pick list hands back: exactly 12 bytes, six 2-byte integers in the stored form
// (bar item, top offset, item width, item count, visible rows, more flag -1 or 0).
inline constexpr std::size_t kPickListStateLength = 12;
// A state of "!" asks for no state back.
inline constexpr std::string_view kNoPickListState = "!";

// Shows the list and returns the item number chosen, 0 for Esc, or -(100 + p) for the exit
// key at position p of the exit-key list. A `state` of 12 bytes places the bar and the
// window (a default item that is found overrides it); after Enter or an exit key the state is
// stored in it unless it holds "!". Esc leaves the state as it was. A list without any item
// text draws nothing and returns 0 at once.
int PickList(rt::Station& station, const PickListSpec& spec, std::string& state);

// Draws a list again, without the keyboard, at the given row and column from the state a
// PickList call returned: box, items and the bar row, without the bar marks and the thumb.
// Nothing is drawn for a state shorter than 12 bytes.
void PickListRedraw(rt::Station& station, int row, int column, std::string_view title,
                    const std::vector<std::string>& items, std::string_view state);

}  // namespace so::reportout
