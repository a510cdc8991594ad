// The engine's inner objects: a directory (one database connection and lock file, shared by
// every handle of the station on files of that directory), an open file (definition and
// prepared statements, shared by its handles) and a handle (the state behind a position
// block).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/recman/lock.h"
#include "platform/recman/recman.h"
#include "platform/recman/storage.h"

namespace so::recman::detail {

// One record as read: position, change counter, the record and its index entry on the key
// path it was read by (empty when not known).
struct Row {
  std::int64_t id = 0;
  std::int64_t chg = 0;
  std::string record;
  std::string entry;

  // Rows change places member by member: a scan moves every row it reads twice.
  friend void swap(Row& a, Row& b) noexcept {
    std::swap(a.id, b.id);
    std::swap(a.chg, b.chg);
    a.record.swap(b.record);
    a.entry.swap(b.entry);
  }
};

enum Query : int {
  kQueryFirst,
  kQueryLast,
  kQueryEq,
  kQueryGe,
  kQueryGt,
  kQueryLe,
  kQueryLt,
  kQueryById,
  kQueryCount
};

struct OpenFile {
  explicit OpenFile(CatalogEntry catalog);

  CatalogEntry entry;
  std::string table;
  int recordLength = 0;
  // The table takes its positions from SQLite's sequence table (a file made before the
  // counters), not from the file's counter.
  bool ownSequence = false;
  bool duplicates = false;  // some key allows duplicates
  // Writes of this station to the file, so that rows it read ahead inside its own transaction
  // know whether they still stand.
  std::uint64_t writes = 0;
  const KeyDefinition& Key(int keyNumber) const { return entry.definition.keys[keyNumber]; }
  int KeyCount() const { return static_cast<int>(entry.definition.keys.size()); }

  // Prepared on first use and kept for the life of the open file.
  std::vector<std::array<Statement, kQueryCount>> reads;  // per key number
  Statement insert;
  Statement remove;
  Statement count;
  Statement changeCounter;
  std::map<std::uint64_t, Statement> updates;  // by the set of keys whose value changes
  // A write's index entries and their upper bounds, per key number, kept for their buffers.
  std::vector<std::string> entries;
  std::vector<std::string> uppers;
};

struct Handle;

struct Directory {
  std::filesystem::path path;  // canonical
  std::unique_ptr<Database> db;
  LockFile lockFile;
  std::map<std::int64_t, std::weak_ptr<OpenFile>> files;

  // Record locks of this station: how many of its handles hold each byte. The station never
  // blocks itself; the lock goes back to the kernel when no handle holds it any more.
  std::map<off_t, int> heldLocks;
  std::vector<off_t> deferredReleases;  // released inside a transaction: held until its end
  bool transaction = false;
  // Handles whose lock was taken inside the open transaction: its end or abort ends them.
  std::set<Handle*> transactionLocks;

  // The counters of the files written in the open write transaction (the station's, or the
  // one a single write runs in), read at their first use and written back before its commit.
  struct Counter {
    FileCounter value;
    bool moved = false;
  };
  std::map<std::int64_t, Counter> counters;
  Status CounterOf(std::int64_t fileId, Counter*& counter);
  Status SaveCounters();

  // Each transaction of the station has a number of its own. While one is open no other
  // station can write to the database (it holds SQLite's write lock from its start): what the
  // station reads stays as read until the station itself writes.
  std::uint64_t transactionSerial = 0;
  bool Stable() const { return transaction && db->InTransaction(); }

  // The files this station has open, by file id: every open holds the file's open byte
  // shared, an exclusive open holds it alone, so that no other station has the file open
  // while one of the station's handles holds it exclusively.
  struct Opens {
    int all = 0;
    int exclusive = 0;
  };
  std::map<std::int64_t, Opens> opens;
  Status AcquireOpen(std::int64_t fileId, bool exclusive);
  void ReleaseOpen(std::int64_t fileId, bool exclusive);

  Status Acquire(off_t byte);
  void Release(off_t byte);
  bool LockedElsewhere(off_t byte);
  // Every committed change advances the shared counter, so read-ahead rows everywhere lapse.
  void Changed() { lockFile.Advance(); }
  // End or abort: the records locked inside the transaction are unlocked.
  void AbandonTransactionLocks();
  void FinishTransaction();
};

struct Handle {
  ~Handle();

  std::uint64_t engineSerial = 0;
  std::shared_ptr<Directory> directory;
  std::shared_ptr<OpenFile> file;
  bool readOnly = false;
  bool exclusive = false;  // opened exclusively
  bool openHeld = false;   // the file's open byte is held for this handle
  std::string owner;       // as given at Open; Stat hands it back

  // Position: a place on key path `path`; `current` when the record there still exists.
  bool positioned = false;
  bool current = false;
  int path = 0;
  Row row;

  bool locked = false;
  off_t lockByte = 0;

  // Rows read ahead by Get Next / Get Previous, valid while the shared counter stands still
  // and for a short while only; read inside the station's own transaction (aheadTransaction),
  // valid while the station has not written to the file since (aheadWrites).
  std::vector<Row> ahead;
  size_t aheadNext = 0;
  std::vector<Row> fetched;  // scratch rows, kept so that their buffers are reused
  Row found;                 // the row a read found, before it becomes the current one
  int aheadQuery = -1;
  int aheadPath = -1;
  std::uint64_t aheadCounter = 0;
  std::chrono::steady_clock::time_point aheadTime;
  std::uint64_t aheadTransaction = 0;
  std::uint64_t aheadWrites = 0;
  int batch = 1;

  void DropAhead() {
    ahead.clear();
    aheadNext = 0;
    batch = 1;
  }
  void ReleaseLock();
  // This handle's lock is on the record it stands on.
  bool LocksCurrentRecord() const;
};

}  // namespace so::recman::detail
