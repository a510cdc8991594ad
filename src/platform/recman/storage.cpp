/*
 * Keeps a directory's files in one SQLite database: a catalog row describes each file, and a table
 * named after the row's id holds its records. Opening a database checks its application id and
 * sets up an empty one when creation is allowed; after that, files are found, created, renamed and
 * dropped through the catalog. Changes to the catalog run as a unit that nests inside a caller's
 * transaction or opens its own. SQLite result codes are turned into Status values in one place,
 * and frequently used statements stay compiled for the life of the connection.
 */
#include "platform/recman/storage.h"

#include <cstring>
#include <random>
#include <system_error>

#include "platform/recman/key.h"
#include "platform/recman/sha256.h"

namespace so::recman {

namespace {

// Marks a database as ours ("RMAN"); anything else under our file name is left alone.
constexpr int kApplicationId = 0x524D414E;

// Takes the low 8 bits of one device draw for each of the 16 bytes. The salt may contain zero
// bytes, so it is handled by length and stored as a blob.
std::string RandomSalt() {
  std::random_device device;
  std::string salt(16, '\0');
  for (char& c : salt) c = static_cast<char>(device() & 0xFF);
  return salt;
}

// The view points into SQLite's own memory and ends with the next step, reset or finalize of the
// statement, so callers copy what they keep. A NULL column and an empty blob both give an empty
// view.
std::string_view ColumnBlob(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return data == nullptr ? std::string_view()
                         : std::string_view(static_cast<const char*>(data), size);
}

}  // namespace

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

// The statement held so far is finalized before the other is taken over; assigning an empty
// Statement is therefore the way to release one early.
Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = other.statement_;
    other.statement_ = nullptr;
  }
  return *this;
}

// Any earlier statement is released first. If compiling fails, SQLite leaves the pointer null, so
// Prepared() stays false and the next use tries again. Only the first statement in the text is
// compiled.
int Statement::Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                            SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
}

// A file without an owner accepts any name. Otherwise the salt followed by the given name is
// hashed, the same order CreateFile uses; changing either side alone would lock owners out of
// their files.
bool CatalogEntry::OwnerMatches(std::string_view owner) const {
  if (!HasOwner()) return true;
  std::string salted = ownerSalt;
  salted.append(owner);
  return Sha256(salted) == ownerHash;
}

// Only the letters a to z are changed, whatever the locale; other bytes stay as they are. Dots
// inside the name remain, so "ab.c.." becomes "AB.C".
std::string NormalizeName(std::string_view name) {
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Id 7 gives "f7". Since the name is built from a number alone, it can be put into SQL text
// without quoting.
std::string TableName(std::int64_t fileId) {
  return "f" + std::to_string(fileId);
}

// Sets out only on success; on every failure the caller's pointer is left as it was.
Status Database::Open(const std::filesystem::path& directory, bool create, int busyTimeoutMs,
                      bool durable, std::unique_ptr<Database>& out) {
  std::filesystem::path path = directory / kDatabaseFileName;
  std::error_code error;
  // The overload with an error code does not throw. A path whose type cannot be determined is
  // neither missing nor regular, and so ends as kNotRecordFile.
  auto type = std::filesystem::status(path, error).type();
  if (type == std::filesystem::file_type::not_found) {
    if (!create) return kFileNotFound;
  } else if (type != std::filesystem::file_type::regular) {
    return kNotRecordFile;
  }
  // SQLite's count of the memory it holds takes a global mutex at every allocation; nothing
  // here reads it. Only possible before SQLite's first use in the process, else ignored.
  static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)unused;
  // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use one Database
  // at the same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and it has to be closed all
    // the same.
    sqlite3_close_v2(db);
    return (rc & 0xFF) == SQLITE_READONLY || (rc & 0xFF) == SQLITE_PERM ? kAccessDenied : kIoError;
  }
  // From here the object owns the connection, so a failed Initialize closes it on return.
  std::unique_ptr<Database> database(new Database(db));
  // Extended codes carry the basic code in their low byte: 2067, a unique constraint, masked with
  // 0xFF gives 19, SQLITE_CONSTRAINT. Code that tests for an error class has to mask first.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  Status status = database->Initialize(create, durable);
  if (status != kSuccess) return status;
  out = std::move(database);
  return kSuccess;
}

Database::~Database() {
  // Members are destroyed only after this body, so the kept statements are released by hand; with
  // one still alive, sqlite3_close_v2 would put off the real closing.
  find_ = Statement();
  begin_ = Statement();
  commit_ = Statement();
  readCounter_ = Statement();
  writeCounter_ = Statement();
  sqlite3_close_v2(db_);
}

// Call this straight after the failed call, because one case reads the connection's last error
// message, which a later call may replace. Codes not listed, including SQLITE_DONE where a row was
// expected, become kIoError.
Status Database::Failure(int rc) const {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kFileLocked;
    case SQLITE_CONSTRAINT:
      return kDuplicateKey;
    case SQLITE_FULL:
      return kDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kAccessDenied;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return kNotRecordFile;
    case SQLITE_SCHEMA:
      return kFileNotFound;
    case SQLITE_ERROR:
      // A table dropped by another station (the file was removed or created anew).
      if (std::strncmp(sqlite3_errmsg(db_), "no such table", 13) == 0) return kFileNotFound;
      return kIoError;
    default:
      return kIoError;
  }
}

// The text may hold several statements separated by semicolons; the first failure ends the run,
// and what came before it is undone only by a surrounding transaction.
Status Database::Exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? kSuccess : Failure(rc);
}

// An application id equal to ours goes straight to the connection settings, a different nonzero id
// is refused, and 0, SQLite's default, is accepted only if the schema is empty.
Status Database::Initialize(bool create, bool durable) {
  auto readInt = [&](const char* sql, int& value) {
    Statement statement;
    int rc = statement.Prepare(db_, sql);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
      value = sqlite3_column_int(statement.get(), 0);
      return kSuccess;
    }
    return Failure(rc);
  };
  int applicationId = 0;
  Status status = readInt("PRAGMA application_id", applicationId);
  if (status != kSuccess) return status;
  if (applicationId != kApplicationId) {
    if (applicationId != 0) return kNotRecordFile;
    int tables = 0;
    if ((status = readInt("SELECT count(*) FROM sqlite_master", tables)) != kSuccess) return status;
    if (tables != 0) return kNotRecordFile;
    // An empty database: ours to set up when creating, an empty directory otherwise.
    if (!create) return kFileNotFound;
    // Pages of 2 KB: a unit writes whole pages to the log, most of them for a record or two
    // (posting: 5-10% more invoices a second than with 4 KB); reads and scans are as fast. It
    // applies to new databases only: an existing one keeps its page size until rebuilt.
    if ((status = Exec("PRAGMA page_size=2048")) != kSuccess) return status;
    // The page size has to be set before this, since it cannot change once the database is in WAL
    // mode, and the journal mode itself cannot be switched inside a transaction.
    if ((status = Exec("PRAGMA journal_mode=WAL")) != kSuccess) return status;
    if ((status = Begin()) != kSuccess) return status;
    // The id is read again under the write lock: another station may have set up the database
    // since the first read, in which case nothing is created and an empty transaction is
    // committed.
    if ((status = readInt("PRAGMA application_id", applicationId)) == kSuccess &&
        applicationId == 0) {
      // The catalog and the application id are written in one transaction, so no station sees our
      // id on a database without a catalog.
      status = Exec(
          "CREATE TABLE recman_catalog(id INTEGER PRIMARY KEY AUTOINCREMENT, "
          "lookup TEXT NOT NULL UNIQUE, name TEXT NOT NULL, definition BLOB NOT NULL, "
          "owner_salt BLOB, owner_hash BLOB);"
          "PRAGMA application_id=1380794702;");
      if (status == kSuccess) status = EnsureCounterTable();
    }
    if (status != kSuccess) {
      Rollback();
      return status;
    }
    if ((status = Commit()) != kSuccess) return status;
  }
  // The SQL text above has to spell the id in decimal; this ties it to the constant. The settings
  // that follow belong to the connection, not the database, so they are made at every open.
  static_assert(kApplicationId == 1380794702);
  // In WAL mode FULL syncs the log at every commit; NORMAL only at checkpoints.
  if ((status = Exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) !=
      kSuccess) {
    return status;
  }
  // A checkpoint every 10,000 log pages (about 40 MB) instead of 1,000: a unit rewrites
  // mostly the same pages (the ends of the files it adds to, the index pages of its keys),
  // which a checkpoint then copies into the database, with its two syncs, once for many more
  // units. It costs nothing in durability: every commit is in the synced log.
  return Exec("PRAGMA wal_autocheckpoint=10000");
}

Status Database::EnsureCounterTable() {
  return Exec(
      "CREATE TABLE IF NOT EXISTS recman_counter(file INTEGER PRIMARY KEY, "
      "position INTEGER NOT NULL, sequence INTEGER NOT NULL)");
}

// The SQL text counts only at the first call, so a given Statement must go with the same text each
// time. The reset afterwards keeps it compiled for the next run.
Status Database::Run(Statement& statement, const char* sql) {
  if (!statement.Prepared()) {
    int rc = statement.Prepare(db_, sql);
    if (rc != SQLITE_OK) return Failure(rc);
  }
  ResetOnExit reset(statement.get());
  int rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE ? kSuccess : Failure(rc);
}

Status Database::Begin() {
  return Run(begin_, "BEGIN IMMEDIATE");
}

Status Database::Commit() {
  return Run(commit_, "COMMIT");
}

Status Database::Rollback() {
  // SQLite ends the transaction itself after some errors, such as a full disk, and a ROLLBACK
  // would then fail.
  if (!InTransaction()) return kSuccess;
  return Exec("ROLLBACK");
}

// Runs work as a whole or not at all. Without a transaction it opens and commits its own; inside
// one it uses a savepoint, so a failure undoes only this work and leaves the decision on the rest
// to the caller. The status returned is that of the failing step, not of the rollback. Nested
// calls share the savepoint name, and SQLite takes the innermost.
Status Database::Transactional(const std::function<Status()>& work) {
  bool outer = InTransaction();
  Status status = Exec(outer ? "SAVEPOINT recman_work" : "BEGIN IMMEDIATE");
  if (status != kSuccess) return status;
  status = work();
  if (status == kSuccess) {
    status = Exec(outer ? "RELEASE recman_work" : "COMMIT");
    if (status == kSuccess) return kSuccess;
  }
  if (outer) {
    // ROLLBACK TO undoes the changes but keeps the savepoint open, hence the RELEASE. If the error
    // has already ended the whole transaction, there is no savepoint left to name.
    if (InTransaction()) Exec("ROLLBACK TO recman_work; RELEASE recman_work");
  } else {
    Rollback();
  }
  return status;
}

Status Database::Find(std::string_view name, CatalogEntry& entry) {
  if (!find_.Prepared()) {
    int rc = find_.Prepare(db_,
                           "SELECT id, name, definition, owner_salt, owner_hash FROM "
                           "recman_catalog WHERE lookup = ?1");
    if (rc != SQLITE_OK) return Failure(rc);
  }
  sqlite3_stmt* statement = find_.get();
  ResetOnExit reset(statement);
  std::string lookup = NormalizeName(name);
  // SQLITE_STATIC makes SQLite use the string in place without a copy, so lookup has to live until
  // the step is done.
  sqlite3_bind_text(statement, 1, lookup.data(), static_cast<int>(lookup.size()), SQLITE_STATIC);
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return kFileNotFound;
  if (rc != SQLITE_ROW) return Failure(rc);
  // The row is gathered in a local entry, so the caller's entry changes only when everything was
  // read and decoded.
  CatalogEntry result;
  result.id = sqlite3_column_int64(statement, 0);
  result.name = std::string(ColumnBlob(statement, 1));
  if (DecodeStat(ColumnBlob(statement, 2), result.definition) != kSuccess) return kNotRecordFile;
  result.ownerSalt = std::string(ColumnBlob(statement, 3));
  result.ownerHash = std::string(ColumnBlob(statement, 4));
  entry = std::move(result);
  return kSuccess;
}

Status Database::List(std::vector<std::string>& names) {
  Statement statement;
  // Sorted by the normalized name, while the names returned keep the spelling given at creation.
  int rc = statement.Prepare(db_, "SELECT name FROM recman_catalog ORDER BY lookup");
  if (rc != SQLITE_OK) return Failure(rc);
  names.clear();
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    names.emplace_back(ColumnBlob(statement.get(), 0));
  }
  return rc == SQLITE_DONE ? kSuccess : Failure(rc);
}

// An existing file of that name is dropped first, then the catalog row is inserted, since its id
// names the table created last. All of it is one unit: if a later step fails, the old file is
// still there. Rely on entry only after kSuccess, as it is filled before the commit.
Status Database::CreateFile(std::string_view name, const FileDefinition& definition,
                            CatalogEntry& entry) {
  return Transactional([&]() -> Status {
    CatalogEntry existing;
    Status status = Find(name, existing);
    if (status == kSuccess) {
      // The owner name guards a file against being replaced as much as against being read.
      if (!existing.OwnerMatches(definition.ownerName)) return kInvalidOwner;
      if ((status = DropFile(existing)) != kSuccess) return status;
    } else if (status != kFileNotFound) {
      return status;
    }
    CatalogEntry created;
    created.name = std::string(name);
    created.definition = definition;
    // The clear text must be gone before EncodeStat builds the stored definition.
    created.definition.ownerName.clear();
    if (!definition.ownerName.empty()) {
      created.ownerSalt = RandomSalt();
      created.ownerHash = Sha256(created.ownerSalt + definition.ownerName);
    }
    Statement insert;
    int rc = insert.Prepare(db_,
                            "INSERT INTO recman_catalog(lookup, name, definition, owner_salt, "
                            "owner_hash) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (rc != SQLITE_OK) return Failure(rc);
    std::string lookup = NormalizeName(name);
    std::string stored = EncodeStat(created.definition, 0);
    sqlite3_stmt* s = insert.get();
    sqlite3_bind_text(s, 1, lookup.data(), static_cast<int>(lookup.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, created.name.data(), static_cast<int>(created.name.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(s, 3, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
    // Parameters left unbound are stored as NULL, which Find reads back as empty strings, so
    // HasOwner() is then false.
    if (created.HasOwner()) {
      sqlite3_bind_blob(s, 4, created.ownerSalt.data(), static_cast<int>(created.ownerSalt.size()),
                        SQLITE_STATIC);
      sqlite3_bind_blob(s, 5, created.ownerHash.data(), static_cast<int>(created.ownerHash.size()),
                        SQLITE_STATIC);
    }
    rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) return Failure(rc);
    // Read at once, because a later insert on this connection would replace the value.
    created.id = sqlite3_last_insert_rowid(db_);
    std::string table = TableName(created.id);
    // The positions come from the file's counters, which never give one twice: SQLite's
    // AUTOINCREMENT would do the same at the cost of a search of its sequence table, a row
    // per file, at every insert.
    std::string sql = "CREATE TABLE " + table +
                      "(id INTEGER PRIMARY KEY, chg INTEGER NOT NULL, rec BLOB NOT NULL";
    // With two keys and id 7, the table f7 gets the columns k0 and k1 and the indexes f7_k0 and
    // f7_k1.
    for (size_t k = 0; k < definition.keys.size(); ++k) {
      sql += ", k" + std::to_string(k) + " BLOB NOT NULL";
    }
    sql += ");";
    for (size_t k = 0; k < definition.keys.size(); ++k) {
      std::string column = "k" + std::to_string(k);
      sql += "CREATE UNIQUE INDEX " + table + "_" + column + " ON " + table + "(" + column + ");";
    }
    if ((status = Exec(sql.c_str())) != kSuccess) return status;
    entry = std::move(created);
    return kSuccess;
  });
}

// Dropping the table takes its indexes along. When CreateFile calls this, it runs as a savepoint
// within that transaction.
Status Database::DropFile(const CatalogEntry& entry) {
  return Transactional([&]() -> Status {
    const std::string id = std::to_string(entry.id);
    std::string sql = "DROP TABLE IF EXISTS " + TableName(entry.id) +
                      "; DELETE FROM recman_catalog WHERE id = " + id + ";";
    Status status = Exec(sql.c_str());
    if (status != kSuccess) return status;
    // A database made before the counters may have no counter table.
    sql = "DELETE FROM recman_counter WHERE file = " + id;
    // Run apart from the statements above, so that a missing counter table, reported as
    // kFileNotFound, can be told from a real failure and passed over.
    status = Exec(sql.c_str());
    return status == kFileNotFound ? kSuccess : status;
  });
}

// Only the catalog row changes; the table is named by id and stays untouched. A change of case
// alone, "abc" to "ABC", keeps the same lookup value and does not collide with itself.
Status Database::RenameFile(const CatalogEntry& entry, std::string_view newName) {
  return Transactional([&]() -> Status {
    Statement update;
    int rc = update.Prepare(db_, "UPDATE recman_catalog SET lookup = ?1, name = ?2 WHERE id = ?3");
    if (rc != SQLITE_OK) return Failure(rc);
    std::string lookup = NormalizeName(newName);
    sqlite3_stmt* s = update.get();
    sqlite3_bind_text(s, 1, lookup.data(), static_cast<int>(lookup.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, newName.data(), static_cast<int>(newName.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, entry.id);
    rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return kSuccess;
    // The unique lookup column reports a taken name as a constraint error, which Failure would
    // turn into kDuplicateKey.
    return (rc & 0xFF) == SQLITE_CONSTRAINT ? kFileExists : Failure(rc);
  });
}

Status Database::UsesOwnSequence(std::int64_t fileId, bool& autoIncrement) {
  Statement statement;
  int rc =
      statement.Prepare(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (rc != SQLITE_OK) return Failure(rc);
  const std::string table = TableName(fileId);
  sqlite3_bind_text(statement.get(), 1, table.data(), static_cast<int>(table.size()),
                    SQLITE_STATIC);
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE) return kFileNotFound;
  if (rc != SQLITE_ROW) return Failure(rc);
  // SQLite keeps the text of the CREATE TABLE statement, and the tables CreateFile makes do not
  // contain this word.
  autoIncrement = ColumnBlob(statement.get(), 0).find("AUTOINCREMENT") != std::string_view::npos;
  return kSuccess;
}

// Looks for the stored row first; a missing counter table is created and the read tried once more.
// A file without a row gets computed values, which are not stored until WriteCounter is called.
Status Database::ReadCounter(std::int64_t fileId, FileCounter& counter) {
  for (int attempt = 1;; ++attempt) {
    int rc = SQLITE_OK;
    if (!readCounter_.Prepared()) {
      rc = readCounter_.Prepare(db_,
                                "SELECT position, sequence FROM recman_counter WHERE file = ?1");
    }
    sqlite3_stmt* statement = readCounter_.get();
    if (rc == SQLITE_OK) {
      // This scope ends before readCounter_ may be replaced below; a later reset would touch a
      // finalized statement.
      ResetOnExit reset(statement);
      sqlite3_bind_int64(statement, 1, fileId);
      rc = sqlite3_step(statement);
      if (rc == SQLITE_ROW) {
        counter.position = sqlite3_column_int64(statement, 0);
        counter.sequence = static_cast<std::uint64_t>(sqlite3_column_int64(statement, 1));
        return kSuccess;
      }
    }
    if (rc == SQLITE_DONE) break;
    const Status status = Failure(rc);
    // A database made before the counters gets their table now, in the caller's transaction.
    if (status != kFileNotFound || attempt > 1) return status;
    readCounter_ = Statement();
    if (Status made = EnsureCounterTable(); made != kSuccess) return made;
  }
  // No row yet: the file goes on from the largest position it ever gave.
  const std::string table = TableName(fileId);
  Statement largest;
  // Takes the larger of the highest id in the table and SQLite's recorded sequence, because the
  // last records may have been deleted: ids up to 40 with a sequence of 57 give 58 next. An empty
  // file gives 1. Each part needs coalesce, as one NULL would make the whole max NULL. The table
  // sqlite_sequence exists because the catalog itself uses AUTOINCREMENT.
  int rc = largest.Prepare(db_, "SELECT max(coalesce((SELECT max(id) FROM " + table +
                                    "), 0), coalesce((SELECT seq FROM sqlite_sequence WHERE "
                                    "name = '" +
                                    table + "'), 0))");
  if (rc == SQLITE_OK) rc = sqlite3_step(largest.get());
  if (rc != SQLITE_ROW) return Failure(rc);
  counter.position = sqlite3_column_int64(largest.get(), 0) + 1;
  counter.sequence = 1;
  return kSuccess;
}

// The file id is the primary key, so the first write adds the row and later ones replace it. Write
// the counters in the same transaction as the records that used them, or a position could be given
// out twice.
Status Database::WriteCounter(std::int64_t fileId, const FileCounter& counter) {
  if (!writeCounter_.Prepared()) {
    int rc = writeCounter_.Prepare(
        db_, "INSERT OR REPLACE INTO recman_counter(file, position, sequence) VALUES (?1, ?2, ?3)");
    if (rc != SQLITE_OK) return Failure(rc);
  }
  sqlite3_stmt* statement = writeCounter_.get();
  ResetOnExit reset(statement);
  sqlite3_bind_int64(statement, 1, fileId);
  sqlite3_bind_int64(statement, 2, counter.position);
  sqlite3_bind_int64(statement, 3, static_cast<std::int64_t>(counter.sequence));
  int rc = sqlite3_step(statement);
  return rc == SQLITE_DONE ? kSuccess : Failure(rc);
}

}  // namespace so::recman
