// Run-time errors of the DOS layer. File, path and device failures are reported with the
// error numbers the programs' error traps know; the run-time layer and the program frame
// catch RunTimeError and show its number and text.
#pragma once

#include <exception>
#include <string>

namespace so::dos {

constexpr int kRequestNotAllowed = 5;  // a bad argument (record length, channel kind)
constexpr int kBadFileNumber = 52;     // channel out of range or not open
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;      // e.g. a record read on a text channel
constexpr int kFileAlreadyOpen = 55;  // the channel is in use
constexpr int kDeviceIoError = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kRenameAcrossDisks = 74;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;

// The user's text for an error number ("Run-time error N" for a number not in the table).
std::string ErrorText(int number);

class RunTimeError : public std::exception {
 public:
  // `detail` names what failed (usually the DOS path); it follows the error text.
  explicit RunTimeError(int number, std::string detail = {});

  int Number() const { return number_; }
  const std::string& Detail() const { return detail_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string detail_;
  std::string what_;
};

// The run-time error for a failed host call with errno value `hostErrno`.
RunTimeError ErrorFromErrno(int hostErrno, std::string detail);

}  // namespace so::dos
