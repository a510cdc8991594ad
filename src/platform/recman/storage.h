// The SQLite side of the engine: one database per directory, holding a catalog of the
// directory's record-manager files and one table per file.
//
// Table of a file (its name is "f" + the catalog id, never anything a caller gave):
//   id   INTEGER PRIMARY KEY   the record's position; never reused
//   chg  INTEGER               change counter, 1 at insert, +1 per update
//   rec  BLOB                  the fixed-length record
//   k0.. BLOB                  ordered form of each key (key.h), each with a unique index
//
// The file's counters (recman_counter, one row per file) give the position of the next
// record and the insertion sequence of the next duplicate-key entry, so that neither needs
// a search of the file. Files made before the counters kept their positions in SQLite's own
// sequence table (their id is AUTOINCREMENT); they take positions from it still, and only
// the sequences from the counters (FileCounter).
#pragma once

#include <sqlite3.h>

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

inline constexpr const char* kDatabaseFileName = ".recman.sqlite";
inline constexpr const char* kLockFileName = ".recman.lock";

// A prepared statement, finalized on destruction.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept : statement_(other.statement_) {
    other.statement_ = nullptr;
  }
  Statement& operator=(Statement&& other) noexcept;

  int Prepare(sqlite3* db, const std::string& sql);
  bool Prepared() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Resets a statement when leaving a scope, so that no statement keeps a read open.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() { sqlite3_reset(statement_); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// One catalog row: a record-manager file of the directory.
struct CatalogEntry {
  std::int64_t id = 0;
  std::string name;           // as created
  FileDefinition definition;  // owner name left empty: only its hash is kept
  std::string ownerSalt;
  std::string ownerHash;  // empty = the file has no owner name
  bool HasOwner() const { return !ownerHash.empty(); }
  bool OwnerMatches(std::string_view owner) const;
};

// The counters of one file, as a write transaction reads and moves them.
struct FileCounter {
  std::int64_t position = 0;   // the position of the next record
  std::uint64_t sequence = 0;  // the insertion sequence of the next duplicate-key entry
};

// The name under which a file is looked up: upper case, trailing dots dropped, so that
// "utsec.", "UTSEC." and "UTSEC" are one file.
std::string NormalizeName(std::string_view name);

class Database {
 public:
  // Opens the database of a directory. Without create, a missing database is kFileNotFound.
  // A file by that name that is not one of our databases, or is damaged, is kNotRecordFile
  // and is left as it is. `durable`: every commit syncs the write-ahead log.
  static Status Open(const std::filesystem::path& directory, bool create, int busyTimeoutMs,
                     bool durable, std::unique_ptr<Database>& out);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  // The status for a failed SQLite call on this connection.
  Status Failure(int rc) const;
  Status Exec(const char* sql);

  bool InTransaction() const { return !sqlite3_get_autocommit(db_); }
  Status Begin();  // BEGIN IMMEDIATE: the write lock is taken at once
  Status Commit();
  Status Rollback();

  Status Find(std::string_view name, CatalogEntry& entry);
  Status List(std::vector<std::string>& names);
  // Replaces any file of that name; runs inside the caller's transaction, or its own.
  Status CreateFile(std::string_view name, const FileDefinition& definition, CatalogEntry& entry);
  Status DropFile(const CatalogEntry& entry);
  Status RenameFile(const CatalogEntry& entry, std::string_view newName);

  // Whether the file's table takes its positions from SQLite's sequence table (a file made
  // before the counters).
  Status UsesOwnSequence(std::int64_t fileId, bool& autoIncrement);
  // The counters of a file, inside the caller's write transaction: a file without a row yet
  // starts from its largest position and sequence 1 (key.h: AppendSequence).
  Status ReadCounter(std::int64_t fileId, FileCounter& counter);
  Status WriteCounter(std::int64_t fileId, const FileCounter& counter);

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  Status Initialize(bool create, bool durable);
  // Makes the counter table in a database that has none yet (one made before the counters),
  // inside the caller's transaction.
  Status EnsureCounterTable();
  Status Transactional(const std::function<Status()>& work);
  // Runs a statement without a result, prepared on first use and kept: a unit's begin and
  // commit, which would otherwise be compiled anew for every unit.
  Status Run(Statement& statement, const char* sql);

  sqlite3* db_ = nullptr;
  Statement find_;
  Statement begin_;
  Statement commit_;
  Statement readCounter_;
  Statement writeCounter_;
};

std::string TableName(std::int64_t fileId);

}  // namespace so::recman
