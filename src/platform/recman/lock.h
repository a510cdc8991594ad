// The lock file beside a directory's database. Record locks are open-file-description locks
// (F_OFD_SETLK) on one byte each: the kernel drops them when the station's process ends, so
// a killed station leaves no lock behind. The file's first page is shared memory holding a
// commit counter that every writer advances, so that read-ahead rows of other stations are
// dropped as soon as anything in the database changes, and a catalog counter.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "platform/recman/status.h"

namespace so::recman {

class LockFile {
 public:
  LockFile() = default;
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  Status Open(const std::filesystem::path& path);

  // The byte that stands for one record of one file.
  static off_t RecordByte(std::int64_t fileId, std::int64_t recordId);

  // The byte that stands for the file being open at a station. The open bytes lie above
  // every record byte, so that a range of record bytes, even of several files, holds none.
  static off_t OpenByte(std::int64_t fileId);

  // kSuccess, kRecordLocked when another open file description holds it, kIoError.
  Status TryLock(off_t byte);
  // The same for a lock that other descriptions may share: refused only by a writing one.
  // On a byte this description holds for writing, the lock becomes a shared one.
  Status TryLockShared(off_t byte);
  void Unlock(off_t byte) { UnlockRange(byte, byte); }
  // Every lock of this description from `first` to `last`: one call for many records.
  void UnlockRange(off_t first, off_t last);
  // Whether another open file description (another station) holds the byte.
  bool HeldElsewhere(off_t byte);

  std::uint64_t Counter() const { return counter_->load(std::memory_order_acquire); }
  void Advance() { counter_->fetch_add(1, std::memory_order_acq_rel); }
  // A second counter, advanced only when files are created, removed or renamed, so that a
  // station's list of the directory's files lapses with those changes alone.
  std::uint64_t CatalogCounter() const { return counter_[1].load(std::memory_order_acquire); }
  void AdvanceCatalog() { counter_[1].fetch_add(1, std::memory_order_acq_rel); }

 private:
  int fd_ = -1;
  void* page_ = nullptr;
  std::atomic<std::uint64_t>* counter_ = nullptr;
};

}  // namespace so::recman
