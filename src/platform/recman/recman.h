// The record manager: keyed files of fixed-length records that several stations share,
// reached through one request call with the operation numbers and statuses the programs use.
//
// Storage: every directory that holds record-manager files has one SQLite database in it
// (kDatabaseFileName, WAL mode, every commit synced unless EngineOptions say otherwise) with
// a table per file, and a lock file (kLockFileName) whose byte-range locks are the record
// locks. Stations are processes; one Engine serves one station.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recman/definition.h"
#include "platform/recman/status.h"

namespace so::recman {

// Operation numbers; a no-wait single-record lock is a Get operation + kNoWaitLock.
enum Operation : int {
  kOpen = 0,
  kClose = 1,
  kInsert = 2,
  kUpdate = 3,
  kDelete = 4,
  kGetEqual = 5,
  kGetNext = 6,
  kGetPrevious = 7,
  kGetGreater = 8,
  kGetGreaterOrEqual = 9,
  kGetLessOrEqual = 11,
  kGetFirst = 12,
  kGetLast = 13,
  kCreate = 14,
  kStat = 15,
  kSetDirectory = 17,
  kGetDirectory = 18,
  kBeginTransaction = 19,
  kEndTransaction = 20,
  kAbortTransaction = 21,
  kGetPosition = 22,
  kGetDirect = 23,
  kUnlock = 27,
  kNoWaitLock = 200,
};

// The length of a record position: Get Position puts it into the first kPositionLength bytes of
// the data buffer, and Get Direct reads it from there.
inline constexpr int kPositionLength = 4;

// Open modes, passed as the key number of Open. An exclusive open is refused (kFileLocked)
// while another station has the file open, and while it lasts another station's open is
// refused the same way.
inline constexpr int kOpenNormal = 0;
inline constexpr int kOpenReadOnly = -2;
inline constexpr int kOpenExclusive = -4;

namespace detail {
struct Handle;
}

// The state of one open file of a station: the file, the current key path and record, the
// record lock held. A fresh one is "not open"; Close makes it so again. Destroying an open
// one closes it.
class PositionBlock {
 public:
  PositionBlock();
  ~PositionBlock();
  PositionBlock(PositionBlock&& other) noexcept;
  PositionBlock& operator=(PositionBlock&& other) noexcept;
  PositionBlock(const PositionBlock&) = delete;
  PositionBlock& operator=(const PositionBlock&) = delete;

  bool IsOpen() const;

 private:
  friend class Engine;
  std::unique_ptr<detail::Handle> handle_;
};

struct EngineOptions {
  // How long a write waits for another station's write to finish before status 85.
  int busyTimeoutMs = 200;
  // Every commit is on the disk before it returns (the write-ahead log is synced at each
  // commit), so a committed unit survives a power cut. false syncs only at checkpoints: a
  // commit then survives the station dying but not the machine losing power - for scratch
  // work, where speed counts for more.
  bool durableCommits = true;
};

// One per station process. Not thread-safe: a station makes one request at a time.
//
// Requests, by operation (pos = the position block; "key" = the key buffer):
// - Open: key = host path ended by '\0' (relative paths start from the Set Directory
//   directory); keyNumber = open mode (0 normal, -2 read-only, -4 exclusive); data = owner
//   name ended by '\0', or empty / blanks for none.
// - Create: key = host path ended by '\0'; data = a Stat block (definition.h). An existing
//   file of that name is replaced (its owner name must be given). pos is not used.
// - Stat: data (at least 400 bytes) receives the Stat block; the key is left as it is.
// - Insert, Update: the record is the first record-length bytes of data; afterwards it is
//   the current record on key path keyNumber and its key is in the key buffer.
// - Delete: deletes the current record; Get Next / Get Previous then go on from where it
//   stood.
// - Get operations: the record found goes into the first record-length bytes of data and its
//   key into the first key-length bytes of the key buffer (the rest is left as it was). Get
//   Equal/Greater/Greater or Equal/Less or Equal read the key sought from the key buffer.
//   + kNoWaitLock also locks the record (84 when another station holds it); the lock stays
//   until Unlock, the next locked read on pos, an Update or Delete of that record through
//   pos (written or not: a conflict ends it too) or Close; inside a transaction until the
//   transaction ends. An Update of another record keeps it. Abort Transaction also ends the
//   locks taken inside the transaction.
// - Get Position: the current record's 4-byte position into the first 4 bytes of data.
// - Get Direct: reads the record at the position in the first 4 bytes of data and makes it
//   the current record on key path keyNumber.
// - Set Directory: key = host directory ended by '\0'. Get Directory: the directory and a '\0'
//   into the key buffer.
// - Begin / End / Abort Transaction: on the position block of any open file; the transaction
//   covers every file of that file's directory. A station that dies inside one leaves none of
//   it.
class Engine {
 public:
  Engine();
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  int Request(int operation, std::string& keyBuffer, int keyNumber, std::string& dataBuffer,
              PositionBlock& pos);

  // Every record of the file open on `pos` in position order (the order of insertion, as
  // positions are never reused), as one consistent read of the file: `visit` gets each
  // record's position (what Get Position reports) and its bytes, and returns false to stop.
  // The position block's own place and lock are left as they are. kSuccess, kFileNotOpen,
  // or the status of a read that failed.
  using RecordVisitor = std::function<bool(std::uint32_t position, std::string_view record)>;
  int ScanInPositionOrder(PositionBlock& pos, const RecordVisitor& visit);

  // The length of key `keyNumber` of the file open on `pos`: how long a key buffer must be
  // for a request on that key. 0 when nothing is open there or the file has no such key.
  int KeyLength(const PositionBlock& pos, int keyNumber) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Small path functions for the DOS layer's file services. Names are matched
// case-insensitively, and a trailing dot is dropped ("UTSEC." and "UTSEC" are one file).
// Does this host path (directory + file name) name a record-manager file?
bool IsRecordFile(const std::filesystem::path& hostPath);
// Removes one; kSuccess, or the status why not.
int RemoveRecordFile(const std::filesystem::path& hostPath);
// Renames one within its directory; a different directory is kInvalidFileName, an existing
// target name kFileExists.
int RenameRecordFile(const std::filesystem::path& from, const std::filesystem::path& to);
// The record-manager files of a directory, by name as created.
std::vector<std::string> ListRecordFiles(const std::filesystem::path& hostDir);
// Whether a host file name is one of the engine's own files (database, its journal files,
// lock file), which a directory listing should not show.
bool IsEngineFile(std::string_view fileName);

}  // namespace so::recman
