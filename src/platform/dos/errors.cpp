/*
 * Turns error numbers into texts for the user, and host errno values into the error numbers of the
 * DOS layer. ErrorFromErrno picks the number for a failed host call and builds a RunTimeError,
 * whose constructor fetches the text through ErrorText. Several errno values share one number, so
 * the host's exact cause cannot be read back from it.
 */
#include "platform/dos/errors.h"

#include <cerrno>

namespace so::dos {
namespace {

struct ErrorEntry {
  int number;
  const char* text;
};

constexpr ErrorEntry kErrorTexts[] = {
    {kRequestNotAllowed, "Request not allowed"},
    {kBadFileNumber, "File number not valid or not open"},
    {kFileNotFound, "File not found"},
    {kBadFileMode, "File not open for this kind of access"},
    {kFileAlreadyOpen, "File number already in use"},
    {kDeviceIoError, "Input/output error on the device"},
    {kFileAlreadyExists, "A file of that name already exists"},
    {kDiskFull, "No room left on the disk"},
    {kInputPastEnd, "Read beyond the end of the file"},
    {kBadRecordNumber, "Record number out of range"},
    {kBadFileName, "File name not valid"},
    {kTooManyFiles, "Too many files open"},
    {kDeviceUnavailable, "Device not available"},
    {kPermissionDenied, "Access denied"},
    {kDiskNotReady, "Drive not ready"},
    {kRenameAcrossDisks, "Cannot rename across drives"},
    {kPathFileAccessError, "File or directory cannot be accessed"},
    {kPathNotFound, "Path not found"},
};

}  // namespace

std::string ErrorText(int number) {
  for (const ErrorEntry& entry : kErrorTexts) {
    if (entry.number == number) return entry.text;
  }
  return "Run-time error " + std::to_string(number);
}

RunTimeError::RunTimeError(int number, std::string detail)
    : number_(number), detail_(std::move(detail)) {
  // The message is put together once, so that what() can return a pointer into this object without
  // allocating. Number 53 with detail C:\X gives "File not found: C:\X"; an empty detail leaves
  // out the colon.
  what_ = ErrorText(number_);
  if (!detail_.empty()) what_ += ": " + detail_;
}

RunTimeError ErrorFromErrno(int hostErrno, std::string detail) {
  switch (hostErrno) {
    // ENOENT does not tell a missing file from a missing directory; callers that owe 76 for the
    // directory test for it themselves.
    case ENOENT:
      return RunTimeError(kFileNotFound, std::move(detail));
    case ENOTDIR:
      return RunTimeError(kPathNotFound, std::move(detail));
    case EEXIST:
      return RunTimeError(kFileAlreadyExists, std::move(detail));
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return RunTimeError(kPermissionDenied, std::move(detail));
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return RunTimeError(kDiskFull, std::move(detail));
    case EMFILE:
    case ENFILE:
      return RunTimeError(kTooManyFiles, std::move(detail));
    case ENAMETOOLONG:
      return RunTimeError(kBadFileName, std::move(detail));
    case EXDEV:
      return RunTimeError(kRenameAcrossDisks, std::move(detail));
    case EISDIR:
    case EINVAL:
    case ENOTEMPTY:
    case EBUSY:
    case ELOOP:
      return RunTimeError(kPathFileAccessError, std::move(detail));
    case ENXIO:
    case ENODEV:
      return RunTimeError(kDeviceUnavailable, std::move(detail));
    // Values not listed above, such as EIO, end as 57, so every failed call gets a number.
    default:
      return RunTimeError(kDeviceIoError, std::move(detail));
  }
}

}  // namespace so::dos
