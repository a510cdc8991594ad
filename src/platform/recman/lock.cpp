/*
 * Coordinates processes through one file that serves two purposes. Its first page is mapped as a
 * shared atomic counter, while byte offsets beyond that page stand for records and files in
 * advisory locks. Open must succeed before any lock call; the offsets come from RecordByte and
 * OpenByte.
 */
#include "platform/recman/lock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace so::recman {

namespace {

constexpr off_t kPageSize = 4096;
constexpr int kFileBits = 22;
constexpr int kRecordBits = 40;

// Returns at once or waits depending on the command, and leaves errno for the caller to interpret.
// Open file description locks require l_pid to be 0.
bool SetLock(int fd, short type, off_t byte, int command, off_t length = 1) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = length;
  lock.l_pid = 0;
  return fcntl(fd, command, &lock) == 0;
}

}  // namespace

LockFile::~LockFile() {
  if (page_ != nullptr) munmap(page_, kPageSize);
  if (fd_ >= 0) close(fd_);
}

Status LockFile::Open(const std::filesystem::path& path) {
  // Close-on-exec matters because an inherited descriptor shares the open file description, and
  // would keep its locks alive after this object closes.
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return errno == EACCES || errno == EROFS ? kAccessDenied : kIoError;
  struct stat info {};
  if (fstat(fd_, &info) != 0) return kIoError;
  // Growing the file to one page is harmless when two stations do it at once.
  if (info.st_size < kPageSize && ftruncate(fd_, kPageSize) != 0) return kIoError;
  // The file must already fill the page, since touching a mapped page wholly past its end raises
  // SIGBUS.
  page_ = mmap(nullptr, kPageSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (page_ == MAP_FAILED) {
    // MAP_FAILED is not null, so without this reset the destructor would try to unmap it.
    page_ = nullptr;
    return kIoError;
  }
  // An atomic that fell back on a lock would keep it in one process's memory and not protect the
  // shared page.
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
  counter_ = static_cast<std::atomic<std::uint64_t>*>(page_);
  return kSuccess;
}

// File 1, record 5 gives 2^40 + 5. The byte need not exist, as locks may lie past the end of the
// file.
off_t LockFile::RecordByte(std::int64_t fileId, std::int64_t recordId) {
  std::uint64_t file = static_cast<std::uint64_t>(fileId) & ((1ULL << kFileBits) - 1);
  std::uint64_t record = static_cast<std::uint64_t>(recordId) & ((1ULL << kRecordBits) - 1);
  // File ids start at 1, so no record byte falls into the shared page.
  return static_cast<off_t>((file << kRecordBits) | record);
}

// Bit 62 sets these bytes above every record byte and still fits a signed 64-bit offset.
off_t LockFile::OpenByte(std::int64_t fileId) {
  std::uint64_t file = static_cast<std::uint64_t>(fileId) & ((1ULL << kFileBits) - 1);
  return static_cast<off_t>((1ULL << (kFileBits + kRecordBits)) | file);
}

Status LockFile::TryLock(off_t byte) {
  if (SetLock(fd_, F_WRLCK, byte, F_OFD_SETLK)) return kSuccess;
  return errno == EAGAIN || errno == EACCES ? kRecordLocked : kIoError;
}

// Shared locks coexist with each other but conflict with a TryLock made through another open file
// description.
Status LockFile::TryLockShared(off_t byte) {
  if (SetLock(fd_, F_RDLCK, byte, F_OFD_SETLK)) return kSuccess;
  return errno == EAGAIN || errno == EACCES ? kRecordLocked : kIoError;
}

// Both ends are included, so 100 to 103 frees 4 bytes. last must not be below first: a length of 0
// would mean everything from first onward.
void LockFile::UnlockRange(off_t first, off_t last) {
  SetLock(fd_, F_UNLCK, first, F_OFD_SETLK, last - first + 1);
}

bool LockFile::HeldElsewhere(off_t byte) {
  struct flock lock {};
  // Asking about a write lock finds shared and exclusive holders alike. Locks taken through this
  // descriptor do not conflict, so they are not reported.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  if (fcntl(fd_, F_OFD_GETLK, &lock) != 0) return false;
  // The kernel sets the type to F_UNLCK when nothing conflicts. Nothing is locked by asking, so
  // the answer can be outdated at once.
  return lock.l_type != F_UNLCK;
}

}  // namespace so::recman
