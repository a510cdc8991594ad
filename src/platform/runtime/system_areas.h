// The two memory areas the system manager keeps for a station and that outlive every
// program: the start-up block (read and written byte by byte at an offset) and the
// communication area (read and written by 1-based position and length).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace so::rt {

// The applications of the suite, three characters each; an application's index is its
// position here divided by 3. It orders the drive table of the start-up block.
inline constexpr char kApplicationList[] = "UT_AR_SO_IV_MF_AP_PO_PR_JC_GL_BB_FA_LO_SS_";

// Start-up block offsets the application uses.
namespace startup {
inline constexpr int kDateMiddle = 3;  // 3-4: second two digits of the sign-on date
inline constexpr int kDateLast = 7;    // 7-8: last two digits
inline constexpr int kDateFirst = 9;   // 9-10: first two digits
inline constexpr int kColourNormalFore = 13;
inline constexpr int kColourNormalBack = 14;
inline constexpr int kColourFurther = 15;
inline constexpr int kColourAccent1 = 16;
inline constexpr int kColourAccent2 = 17;
inline constexpr int kColourAccent3 = 18;
inline constexpr int kColourLookup = 19;
inline constexpr int kCursorStop = 20;
inline constexpr int kCursorStart = 21;
inline constexpr int kKeptValue = 22;  // 22-23, 2 bytes low first
inline constexpr int kHeadingAddressFlag = 24;
inline constexpr int kDriveTable =
    52;  // 52 + 2a: drive of application a without a dot; 53 + 2a with
inline constexpr int kApplicationIndex = 80;
inline constexpr int kFunctionCode = 81;
inline constexpr int kCurrentMenu = 82;
inline constexpr int kCurrentItem = 83;
inline constexpr int kSignOnMode = 84;
inline constexpr int kSecurityOn = 85;
inline constexpr int kStartFlag = 90;
inline constexpr int kLockRetryMax = 91;
inline constexpr int kLockWaitCount = 92;  // 92-93, 2 bytes low first
inline constexpr int kPageLengthScreen = 97;
inline constexpr int kPageLengthDisk = 98;
inline constexpr int kSize = 256;
}  // namespace startup

// Communication area positions (1-based) and lengths.
namespace comm {
inline constexpr int kSystemId = 95, kSystemIdLength = 2;
inline constexpr int kSelectionTitle = 174, kSelectionTitleLength = 30;
inline constexpr int kZoomName = 224, kZoomNameLength = 8;
inline constexpr int kTransferMode = 256;
inline constexpr int kReturnProgram = 260, kReturnProgramLength = 80;
inline constexpr int kRunProgram = 340, kRunProgramLength = 80;
inline constexpr int kMenuNumber = 449, kItemNumber = 450;
inline constexpr int kWindowState = 502;
inline constexpr int kSize = 512;
}  // namespace comm

class StartupBlock {
 public:
  StartupBlock() { bytes_.fill(0); }
  uint8_t Byte(int offset) const { return InRange(offset) ? bytes_[offset] : 0; }
  void SetByte(int offset, int value) {
    if (InRange(offset)) bytes_[offset] = static_cast<uint8_t>(value);
  }
  int Word(int offset) const { return Byte(offset) | (Byte(offset + 1) << 8); }
  void SetWord(int offset, int value) {
    SetByte(offset, value & 0xFF);
    SetByte(offset + 1, (value >> 8) & 0xFF);
  }

 private:
  static bool InRange(int offset) { return offset >= 0 && offset < startup::kSize; }
  std::array<uint8_t, startup::kSize> bytes_;
};

class CommArea {
 public:
  CommArea() { bytes_.fill(0); }
  // Text of `length` bytes from 1-based `position` (cut at the end of the area).
  std::string Read(int position, int length) const;
  // Writes `text` cut or blank-padded to `length` bytes.
  void Write(int position, int length, std::string_view text);
  uint8_t ReadByte(int position) const;
  void WriteByte(int position, int value);

 private:
  std::array<uint8_t, comm::kSize> bytes_;
};

}  // namespace so::rt
