// SOSTART, the order entry start-up: prepares everything order entry expects when it starts -
// the entry block of the common block (texts, frame lines, legends, action bar, the screen
// field tables of both screens), the cost column option, the data files order entry uses
// besides the menu's, the line work file with fifteen blank lines, the rounding factor - and
// transfers control to SOENTRY.
#pragma once

#include <string>

#include "frame/program.h"

namespace so::entry {

// File slots the start-up opens and leaves open for order entry.
inline constexpr int kSlotItems = 13;          // IVMAST (inventory interface on)
inline constexpr int kSlotItemLocations = 14;  // IVLOC
inline constexpr int kSlotLocations = 15;      // IVLOCD
inline constexpr int kSlotWorkLines = 19;      // SOSC2.TMP, plain random file
inline constexpr int kSlotOptionFiles = 20;    // SOCOST and ARROUND, closed again
inline constexpr int kSlotArOne = 22;          // ARONE
inline constexpr int kSlotArDefaults = 23;     // ARDEFLTS
inline constexpr int kSlotArTax = 25;          // ARTAX
inline constexpr int kSlotArRecur = 26;        // ARRECUR

inline constexpr const char* kWorkLineFileName = "SOSC2.TMP";
inline constexpr int kWorkLineRecordLength = 128;
inline constexpr const char* kOrderEntryProgram = "SOENTRY";

class OrderEntryStart : public frame::Program {
 public:
  explicit OrderEntryStart(rt::Station& station);

 protected:
  void Main() override;

 private:
  // 0 without SOCOST; 1, 2, 3 for "A", "L", "S" as its first character; 4 for any other.
  int LoadCostOption();
  void ReadNextOrderNumber();
  void CheckArBlank();
  void WriteBlankWorkLines();
  void ReadRoundingFactor();
};

}  // namespace so::entry
