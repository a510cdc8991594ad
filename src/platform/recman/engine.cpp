// The request dispatcher of the record manager and the operations behind it.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>

#include "platform/recman/engine_internal.h"
#include "platform/recman/key.h"
#include "platform/text/text.h"

namespace so::recman {

namespace fs = std::filesystem;

namespace detail {

// The parameter is moved into entry, so the other members are initialised from entry and not from
// the parameter. The per-key vectors get one element for each key and are indexed by key number.
OpenFile::OpenFile(CatalogEntry catalog)
    : entry(std::move(catalog)),
      table(TableName(entry.id)),
      recordLength(entry.definition.recordLength),
      reads(entry.definition.keys.size()),
      entries(entry.definition.keys.size()),
      uppers(entry.definition.keys.size()) {
  for (const KeyDefinition& key : entry.definition.keys) duplicates = duplicates || key.duplicates;
}

// Loads a file's counter from the database at first use and hands out the cached one afterwards.
// The pointer leads into the map and is good until counters is cleared, at the end of a
// transaction or of WithCounters. A caller that takes a number must advance the value and set
// moved, or SaveCounters passes it over.
Status Directory::CounterOf(std::int64_t fileId, Counter*& counter) {
  auto found = counters.find(fileId);
  if (found == counters.end()) {
    FileCounter value;
    Status status = db->ReadCounter(fileId, value);
    if (status != kSuccess) return status;
    found = counters.emplace(fileId, Counter{value, false}).first;
  }
  counter = &found->second;
  return kSuccess;
}

// Must run before the commit, so that records and the numbers they used are stored together. A
// failed write returns at once and leaves that counter marked as moved.
Status Directory::SaveCounters() {
  for (auto& [fileId, counter] : counters) {
    if (!counter.moved) continue;
    Status status = db->WriteCounter(fileId, counter.value);
    if (status != kSuccess) return status;
    counter.moved = false;
  }
  return kSuccess;
}

// Opens are counted per file for the whole station, and the kernel lock is touched just for the
// first open and for the first exclusive one. After one normal open (all 1, exclusive 0), an
// exclusive open asks TryLock to turn the shared lock into an exclusive one; a further normal open
// then makes no lock call at all. Opens within the station therefore do not shut each other out.
Status Directory::AcquireOpen(std::int64_t fileId, bool exclusive) {
  auto found = opens.find(fileId);
  const Opens held = found == opens.end() ? Opens{} : found->second;
  const off_t byte = LockFile::OpenByte(fileId);
  if (held.all == 0 || (exclusive && held.exclusive == 0)) {
    const Status status =
        exclusive || held.exclusive > 0 ? lockFile.TryLock(byte) : lockFile.TryLockShared(byte);
    if (status == kRecordLocked) return kFileLocked;
    if (status != kSuccess) return status;
  }
  // Counted after the lock is granted, so that a refused open leaves no entry to undo.
  Opens& now = opens[fileId];
  ++now.all;
  if (exclusive) ++now.exclusive;
  return kSuccess;
}

// The reverse of AcquireOpen. The last open gives the byte back; when the last exclusive open goes
// but others remain, the lock drops to a shared one.
void Directory::ReleaseOpen(std::int64_t fileId, bool exclusive) {
  auto found = opens.find(fileId);
  if (found == opens.end()) return;
  Opens& held = found->second;
  --held.all;
  if (exclusive) --held.exclusive;
  const off_t byte = LockFile::OpenByte(fileId);
  if (held.all <= 0) {
    lockFile.Unlock(byte);
    opens.erase(found);
  } else if (exclusive && held.exclusive == 0) {
    lockFile.TryLockShared(byte);  // the station's other opens go on sharing the file
  }
}

// Record locks are counted because several handles of the station may hold the same record. The
// kernel is asked for the first of them alone; later ones raise the count, and each needs its own
// Release.
Status Directory::Acquire(off_t byte) {
  auto held = heldLocks.find(byte);
  if (held != heldLocks.end()) {
    ++held->second;
    return kSuccess;
  }
  Status status = lockFile.TryLock(byte);
  if (status == kSuccess) heldLocks[byte] = 1;
  return status;
}

// Inside a transaction the byte is just noted and its count stays up, so other stations cannot get
// at a record the unit may have changed before the outcome is settled. A byte may be noted several
// times, once for each hold given up; FinishTransaction settles them.
void Directory::Release(off_t byte) {
  if (transaction) {
    deferredReleases.push_back(byte);
    return;
  }
  auto held = heldLocks.find(byte);
  if (held == heldLocks.end()) return;
  if (--held->second == 0) {
    lockFile.Unlock(byte);
    heldLocks.erase(held);
  }
}

// The station's own table is asked first: a record locked through another handle of this station
// does not count as locked elsewhere.
bool Directory::LockedElsewhere(off_t byte) {
  return heldLocks.count(byte) == 0 && lockFile.HeldElsewhere(byte);
}

// Must run while transaction is still set, so that the releases land in deferredReleases and the
// bytes are freed together by FinishTransaction. The set is emptied by a swap first because
// ReleaseLock erases from transactionLocks, which would upset a loop running over it.
void Directory::AbandonTransactionLocks() {
  std::set<Handle*> locked;
  locked.swap(transactionLocks);
  for (Handle* holder : locked) holder->ReleaseLock();
}

// To be called after the commit or rollback, since it lets other stations at the records. The
// cached counters are dropped because after a rollback they would be ahead of the database.
void Directory::FinishTransaction() {
  transaction = false;
  transactionLocks.clear();
  counters.clear();
  std::vector<off_t> freed;
  for (off_t byte : deferredReleases) {
    auto held = heldLocks.find(byte);
    // A byte held twice and noted twice goes from 2 to 1 and then to 0, and is freed at the second
    // note. One still held by a handle outside the unit keeps its lock.
    if (held == heldLocks.end() || --held->second > 0) continue;
    heldLocks.erase(held);
    freed.push_back(byte);
  }
  deferredReleases.clear();
  // The locks no handle holds any more go back to the kernel a run at a time: a run takes
  // in every freed byte up to the next byte the station still holds (a record locked outside
  // the unit). Unlocking a byte the station does not hold changes nothing, and the open bytes
  // lie apart from all record bytes, so a unit's locks usually go in one call.
  std::sort(freed.begin(), freed.end());
  // With 10, 11 and 15 freed and 13 still held, the runs are 10-11 and 15-15: the next held byte
  // after 11 is 13, which lies before 15 and ends the first run.
  for (size_t first = 0; first < freed.size();) {
    size_t last = first;
    while (last + 1 < freed.size()) {
      auto between = heldLocks.upper_bound(freed[last]);
      if (between != heldLocks.end() && between->first < freed[last + 1]) break;
      ++last;
    }
    lockFile.UnlockRange(freed[first], freed[last]);
    first = last + 1;
  }
}

// May be called at any time, since without a lock it does nothing. During a transaction the handle
// counts as unlocked from here on, though the byte itself stays locked until the unit ends.
void Handle::ReleaseLock() {
  if (!locked) return;
  locked = false;
  directory->transactionLocks.erase(this);
  directory->Release(lockByte);
}

// The lock can belong to a record other than the current one: a read without lock moves the handle
// on and leaves the earlier lock in place.
bool Handle::LocksCurrentRecord() const {
  return locked && current && lockByte == LockFile::RecordByte(file->entry.id, row.id);
}

// The record lock goes before the open. openHeld is set after AcquireOpen succeeds, so a handle
// dropped by a failed Open does not give back an open it never got.
Handle::~Handle() {
  ReleaseLock();
  if (openHeld) directory->ReleaseOpen(file->entry.id, exclusive);
}

}  // namespace detail

using detail::Directory;
using detail::Handle;
using detail::OpenFile;
using detail::Query;
using detail::Row;

namespace {

// Internal result of a locked read whose record changed before the lock was in place.
constexpr int kRetry = -1;
// How often a locked read is done in all before Get gives up with kRecordLocked.
constexpr int kLockAttempts = 4;
// Upper bound for the rows of one read-ahead; reached by doubling from 1.
constexpr int kMaxBatch = 256;
// The largest record position that fits the 4-byte form used by GetPosition and Get Direct.
constexpr std::int64_t kMaxPosition = 0xFFFFFFFF;
// Read-ahead rows older than this are read again even when nothing seems to have changed.
constexpr auto kAheadLife = std::chrono::milliseconds(20);

// Gives each engine of the process its own number, by which it recognises the handles it made
// itself.
std::atomic<std::uint64_t> nextEngineSerial{1};

// Decides which operations may carry the lock offset. Whatever is listed here must also be handled
// by Locate, because Dispatch sends these operations to Get by default.
bool IsRead(int operation) {
  switch (operation) {
    case kGetEqual:
    case kGetNext:
    case kGetPrevious:
    case kGetGreater:
    case kGetGreaterOrEqual:
    case kGetLessOrEqual:
    case kGetFirst:
    case kGetLast:
    case kGetDirect:
      return true;
    default:
      return false;
  }
}

bool IsKnown(int operation) {
  switch (operation) {
    case kOpen:
    case kClose:
    case kInsert:
    case kUpdate:
    case kDelete:
    case kCreate:
    case kStat:
    case kSetDirectory:
    case kGetDirectory:
    case kBeginTransaction:
    case kEndTransaction:
    case kAbortTransaction:
    case kGetPosition:
    case kUnlock:
      return true;
    default:
      return IsRead(operation);
  }
}

// The text of a buffer up to its '\0'; false when there is none.
bool TerminatedText(const std::string& buffer, std::string& text) {
  size_t end = buffer.find('\0');
  if (end == std::string::npos) return false;
  text = buffer.substr(0, end);
  return true;
}

// Without a '\0', find gives npos and the whole buffer counts as the name. A name padded on the
// right compares equal to the bare one.
std::string OwnerFrom(const std::string& data) {
  return text::TrimRight(std::string_view(data).substr(0, data.find('\0')));
}

// Low byte first: 01 02 00 00 gives 513. The caller must have checked that there are four bytes.
std::uint32_t ReadPosition(const std::string& data) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
  return value;
}

void WritePosition(std::string& data, std::int64_t id) {
  for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
}

// The view points into SQLite's memory and ends with the next step or reset of the statement, so a
// caller that keeps the bytes must copy them. SQLite gives a null pointer for an empty blob, hence
// the test.
std::string_view ColumnBlob(sqlite3_stmt* statement, int column) {
  const void* data = sqlite3_column_blob(statement, column);
  int size = sqlite3_column_bytes(statement, column);
  return data == nullptr ? std::string_view()
                         : std::string_view(static_cast<const char*>(data), size);
}

// SQLITE_STATIC means that SQLite keeps the pointer and makes no copy: the bytes must stay where
// they are, unchanged, until the statement has been stepped and reset.
void Bind(sqlite3_stmt* statement, int index, std::string_view bytes) {
  sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// A host file of that name (case-insensitive, trailing dot ignored) in the directory.
bool HostFileExists(const fs::path& directory, std::string_view name) {
  std::error_code error;
  std::string wanted = NormalizeName(name);
  // An unreadable directory or a failing step ends the loop, and the answer is then false.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string fileName = it->path().filename().string();
    if (IsEngineFile(fileName) || NormalizeName(fileName) != wanted) continue;
    if (it->is_regular_file(error)) return true;
  }
  return false;
}

void RemoveHostFiles(const fs::path& directory, std::string_view name) {
  std::error_code error;
  std::string wanted = NormalizeName(name);
  // The paths are gathered first and removed afterwards, so that the directory does not change
  // under the iterator.
  std::vector<fs::path> victims;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::string fileName = it->path().filename().string();
    if (IsEngineFile(fileName) || NormalizeName(fileName) != wanted) continue;
    // Directories and symbolic links of that name stay.
    if (it->is_regular_file(error) && !it->is_symlink(error)) victims.push_back(it->path());
  }
  for (const fs::path& victim : victims) fs::remove(victim, error);
}

// The key of a record into the first key-length bytes of the key buffer.
void PutKey(std::string& keyBuffer, const KeyDefinition& key, std::string_view record) {
  // The bytes are the record's own, not the encoded form used in the index, and follow segment
  // order, whatever the order in the record. For the key 1:5+6:2, bytes 1-5 of the record go to
  // offsets 0-4 and bytes 6-7 to 5-6. A longer buffer keeps its remaining bytes.
  size_t length = static_cast<size_t>(key.Length());
  if (keyBuffer.size() < length) keyBuffer.resize(length, ' ');
  size_t offset = 0;
  for (const KeySegment& segment : key.segments) {
    std::memcpy(keyBuffer.data() + offset, record.data() + segment.position - 1, segment.length);
    offset += segment.length;
  }
}

}  // namespace

// The engine's state: the current directory and the directories in use. A Directory owns the
// database connection and lock file that all handles on files in it share, and with them the
// transaction.
struct Engine::Impl {
  explicit Impl(EngineOptions engineOptions)
      : options(engineOptions), serial(nextEngineSerial.fetch_add(1)) {}

  EngineOptions options;
  std::uint64_t serial;
  fs::path currentDirectory;
  // Weak, so that a directory closes with its last handle; the key is the canonical path.
  std::map<std::string, std::weak_ptr<Directory>> directories;
  // Without this, closing the last handle in the middle of a transaction would destroy the
  // Directory. Kept alive here, it is found again by a later Open, through whose handle the unit
  // can be ended.
  std::vector<std::shared_ptr<Directory>> pinned;  // directories with an open transaction

  int Dispatch(int operation, std::string& key, int keyNumber, std::string& data,
               PositionBlock& pos, Handle*& handle);

  // Directory and file.
  fs::path BaseDirectory() const;
  Status ResolvePath(const std::string& keyBuffer, fs::path& path) const;
  Status DirectoryFor(const fs::path& directory, bool create, std::shared_ptr<Directory>& out);
  int Open(std::string& key, int mode, std::string& data, PositionBlock& pos);
  int Create(std::string& key, std::string& data);
  int SetDirectory(std::string& key);
  int GetDirectory(std::string& key);
  int Stat(Handle& handle, std::string& data);

  // Reads.
  Status Fetch(Handle& handle, int keyNumber, Query query, std::string_view bound,
               std::int64_t limit, std::vector<Row>& rows);
  Status EntryOnPath(Handle& handle, int keyNumber, std::string& entry);
  int Get(Handle& handle, int operation, bool lock, std::string& key, int keyNumber,
          std::string& data);
  int Locate(Handle& handle, int operation, bool lock, const std::string& key, int keyNumber,
             const std::string& data, std::uint64_t counter, Row& row, bool& fromAhead);
  int LockRow(Handle& handle, Row& row, int keyNumber, std::uint64_t counter);
  int GetPosition(Handle& handle, std::string& data);

  // Writes.
  Status WriteAllowed(Handle& handle);
  template <typename Write>
  int WithCounters(Directory& directory, const Write& write);
  int Insert(Handle& handle, std::string& key, int keyNumber, std::string& data);
  int Update(Handle& handle, std::string& key, int keyNumber, std::string& data);
  int Delete(Handle& handle);

  // Transactions.
  int Begin(Handle& handle);
  int End(Handle& handle);
  int Abort(Handle& handle);
  void Unpin(const std::shared_ptr<Directory>& directory);
};

// Defined here, where Handle is a complete type, because the block owns one and its destruction
// needs the full definition.
PositionBlock::PositionBlock() = default;
PositionBlock::~PositionBlock() = default;
PositionBlock::PositionBlock(PositionBlock&& other) noexcept = default;
PositionBlock& PositionBlock::operator=(PositionBlock&& other) noexcept = default;
bool PositionBlock::IsOpen() const {
  return handle_ != nullptr;
}

Engine::Engine() : Engine(EngineOptions{}) {}
Engine::Engine(EngineOptions options) : impl_(std::make_unique<Impl>(options)) {}
Engine::~Engine() = default;

int Engine::Request(int operation, std::string& keyBuffer, int keyNumber, std::string& dataBuffer,
                    PositionBlock& pos) {
  try {
    Handle* handle = pos.handle_.get();
    // A handle made by another engine counts as none, so operations on it give kFileNotOpen. Open
    // looks at the block itself and still refuses it as in use.
    if (handle != nullptr && handle->engineSerial != impl_->serial) handle = nullptr;
    int status = impl_->Dispatch(operation, keyBuffer, keyNumber, dataBuffer, pos, handle);
    // The handle is destroyed after Dispatch has returned, because Dispatch still works on it; its
    // destructor gives back the open.
    if (operation == kClose && status == kSuccess) pos.handle_.reset();
    return status;
  } catch (...) {
    // Out of memory or a failing host call: reported, never thrown into the programs.
    return kIoError;
  }
}

// Reads with a statement of its own, so the position, lock and read-ahead of the handle stay as
// they were. A visitor that returns false ends the scan with kSuccess. The record view it receives
// points into SQLite's row and is good just for that call.
int Engine::ScanInPositionOrder(PositionBlock& pos, const RecordVisitor& visit) {
  try {
    Handle* handle = pos.handle_.get();
    if (handle == nullptr || handle->engineSerial != impl_->serial) return kFileNotOpen;
    const OpenFile& file = *handle->file;
    Database& db = *handle->directory->db;
    Statement statement;
    int rc = statement.Prepare(db.handle(), "SELECT id, rec FROM " + file.table + " ORDER BY id");
    if (rc != SQLITE_OK) return db.Failure(rc);
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
      std::string_view record = ColumnBlob(statement.get(), 1);
      if (record.size() != static_cast<size_t>(file.recordLength)) return kNotRecordFile;
      auto position = static_cast<std::uint32_t>(sqlite3_column_int64(statement.get(), 0));
      if (!visit(position, record)) return kSuccess;
    }
    return rc == SQLITE_DONE ? kSuccess : db.Failure(rc);
  } catch (...) {
    return kIoError;
  }
}

// Gives 0 for a closed block, another engine's handle or a key number out of range, so callers
// need no separate status.
int Engine::KeyLength(const PositionBlock& pos, int keyNumber) const {
  const Handle* handle = pos.handle_.get();
  if (handle == nullptr || handle->engineSerial != impl_->serial || !handle->file) return 0;
  if (keyNumber < 0 || keyNumber >= handle->file->KeyCount()) return 0;
  return handle->file->Key(keyNumber).Length();
}

// Splits off the lock offset, then handles the four operations that need no open file before it
// insists on a handle. kNoWaitLock + kGetNext, for example, becomes kGetNext with lock set; the
// offset on an operation that is no read is refused.
int Engine::Impl::Dispatch(int operation, std::string& key, int keyNumber, std::string& data,
                           PositionBlock& pos, Handle*& handle) {
  bool lock = false;
  int base = operation;
  if (operation >= kNoWaitLock) {
    base = operation - kNoWaitLock;
    lock = true;
    if (!IsRead(base)) return kInvalidOperation;
  }
  if (!IsKnown(base)) return kInvalidOperation;
  switch (base) {
    case kOpen:
      return Open(key, keyNumber, data, pos);
    case kCreate:
      return Create(key, data);
    case kSetDirectory:
      return SetDirectory(key);
    case kGetDirectory:
      return GetDirectory(key);
    default:
      break;
  }
  if (handle == nullptr) return kFileNotOpen;
  switch (base) {
    case kClose:
      // Frees the record lock alone; Request drops the handle once this has succeeded.
      handle->ReleaseLock();
      return kSuccess;
    case kInsert:
      return Insert(*handle, key, keyNumber, data);
    case kUpdate:
      return Update(*handle, key, keyNumber, data);
    case kDelete:
      return Delete(*handle);
    case kStat:
      return Stat(*handle, data);
    case kBeginTransaction:
      return Begin(*handle);
    case kEndTransaction:
      return End(*handle);
    case kAbortTransaction:
      return Abort(*handle);
    case kGetPosition:
      return GetPosition(*handle, data);
    case kUnlock:
      handle->ReleaseLock();
      return kSuccess;
    default:
      return Get(*handle, base, lock, key, keyNumber, data);
  }
}

// ---------------------------------------------------------------------------------------
// Directories and files

fs::path Engine::Impl::BaseDirectory() const {
  // Until SetDirectory has been called, the process's directory is asked for each time, so a
  // change of it takes effect at once.
  if (!currentDirectory.empty()) return currentDirectory;
  std::error_code error;
  fs::path cwd = fs::current_path(error);
  return error ? fs::path("/") : cwd;
}

// The name must end in '\0' and have at least one character. The path is normalised as text,
// without looking at the disk: x/../F becomes F even if x does not exist. A path ending in '/' has
// an empty file name and is refused, as are the engine's own files.
Status Engine::Impl::ResolvePath(const std::string& keyBuffer, fs::path& path) const {
  std::string text;
  if (!TerminatedText(keyBuffer, text) || text.empty()) return kInvalidFileName;
  fs::path given(text);
  path = (given.is_absolute() ? given : BaseDirectory() / given).lexically_normal();
  std::string name = path.filename().string();
  if (name.empty() || name == "." || name == ".." || NormalizeName(name).empty() ||
      IsEngineFile(name)) {
    return kInvalidFileName;
  }
  return kSuccess;
}

// Finds the Directory in use or opens a new one. A missing directory is reported as kFileNotFound
// to Open, which then treats it like a missing file, and as kDirectoryError to Create.
Status Engine::Impl::DirectoryFor(const fs::path& directory, bool create,
                                  std::shared_ptr<Directory>& out) {
  std::error_code error;
  // Resolving symbolic links gives all spellings of a directory one map key, so they share one
  // connection and one table of held locks.
  fs::path canonical = fs::canonical(directory, error);
  if (error || !fs::is_directory(canonical, error)) {
    return create ? kDirectoryError : kFileNotFound;
  }
  std::string mapKey = canonical.string();
  if (auto found = directories.find(mapKey); found != directories.end()) {
    if (auto existing = found->second.lock()) {
      out = std::move(existing);
      return kSuccess;
    }
  }
  auto made = std::make_shared<Directory>();
  made->path = canonical;
  Status status =
      Database::Open(canonical, create, options.busyTimeoutMs, options.durableCommits, made->db);
  if (status != kSuccess) return status;
  status = made->lockFile.Open(canonical / kLockFileName);
  if (status != kSuccess) return status;
  // Forget directories no handle uses any more.
  std::erase_if(directories, [](const auto& item) { return item.second.expired(); });
  // Entered after both the database and the lock file have opened, so that a half-opened directory
  // is never found here.
  directories[mapKey] = made;
  out = std::move(made);
  return kSuccess;
}

// Resolves the name, finds the catalog entry, checks the owner name, joins or creates the shared
// OpenFile and finally takes the station's open lock. pos receives the handle as the very last
// step, so any failure leaves the block closed.
int Engine::Impl::Open(std::string& key, int mode, std::string& data, PositionBlock& pos) {
  if (pos.handle_ != nullptr) return kPositionBlockInUse;
  if (mode != kOpenNormal && mode != kOpenReadOnly && mode != kOpenExclusive) {
    return kInvalidOpenMode;
  }
  fs::path path;
  Status status = ResolvePath(key, path);
  if (status != kSuccess) return status;
  std::string name = path.filename().string();
  std::shared_ptr<Directory> directory;
  status = DirectoryFor(path.parent_path(), false, directory);
  CatalogEntry entry;
  if (status == kSuccess) status = directory->db->Find(name, entry);
  if (status == kFileNotFound) {
    // Something by that name that is not ours: tell it apart from nothing at all.
    return HostFileExists(path.parent_path(), name) ? kNotRecordFile : kFileNotFound;
  }
  if (status != kSuccess) return status;
  std::string owner = OwnerFrom(data);
  if (!entry.OwnerMatches(owner)) return kInvalidOwner;

  std::shared_ptr<OpenFile> file;
  // Handles on the same file share one OpenFile, and with it the prepared statements and the count
  // of writes by which read-ahead rows are judged.
  if (auto found = directory->files.find(entry.id); found != directory->files.end()) {
    file = found->second.lock();
  }
  if (file == nullptr) {
    std::erase_if(directory->files, [](const auto& item) { return item.second.expired(); });
    // entry is moved from here on; what follows must use file->entry.
    file = std::make_shared<OpenFile>(std::move(entry));
    status = directory->db->UsesOwnSequence(file->entry.id, file->ownSequence);
    if (status != kSuccess) return status;
    directory->files[file->entry.id] = file;
  }
  auto handle = std::make_unique<Handle>();
  handle->engineSerial = serial;
  handle->directory = std::move(directory);
  handle->file = std::move(file);
  handle->readOnly = mode == kOpenReadOnly;
  handle->exclusive = mode == kOpenExclusive;
  status = handle->directory->AcquireOpen(handle->file->entry.id, handle->exclusive);
  if (status != kSuccess) return status;
  handle->openHeld = true;
  // Stat later returns the name as this handle gave it; for a file without an owner name it
  // returns none.
  handle->owner = handle->file->entry.HasOwner() ? owner : std::string();
  pos.handle_ = std::move(handle);
  return kSuccess;
}

// The definition comes from the Stat block in data, which DecodeStat validates before the
// directory is touched.
int Engine::Impl::Create(std::string& key, std::string& data) {
  fs::path path;
  Status status = ResolvePath(key, path);
  if (status != kSuccess) return status;
  if (data.size() < static_cast<size_t>(kStatLength)) return kDataBufferTooShort;
  FileDefinition definition;
  status = DecodeStat(data, definition);
  if (status != kSuccess) return status;
  std::string name = path.filename().string();
  fs::path parent = path.parent_path();
  std::error_code error;
  if (fs::is_directory(path, error)) return kCreateError;
  std::shared_ptr<Directory> directory;
  status = DirectoryFor(parent, true, directory);
  if (status != kSuccess) return status;
  CatalogEntry entry;
  // A plain file of the same name is removed after this has succeeded; a refused Create leaves it
  // where it is.
  status = directory->db->CreateFile(name, definition, entry);
  if (status != kSuccess) return status;
  directory->Changed();
  directory->lockFile.AdvanceCatalog();
  // The new file takes the name over from any plain file that had it.
  RemoveHostFiles(parent, name);
  return kSuccess;
}

// A relative path counts from the current directory of the engine, which is changed here alone:
// the process's own directory stays as it is.
int Engine::Impl::SetDirectory(std::string& key) {
  std::string text;
  if (!TerminatedText(key, text) || text.empty()) return kInvalidFileName;
  fs::path given(text);
  fs::path path = (given.is_absolute() ? given : BaseDirectory() / given).lexically_normal();
  std::error_code error;
  if (!fs::is_directory(path, error)) return kDirectoryError;
  // Trailing slashes go, so /a/b/ is kept as /a/b; the length test in the loop preserves the root
  // itself.
  std::string normal = path.string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  currentDirectory = normal;
  return kSuccess;
}

// Writes the path with its '\0' at the front. A short buffer grows to fit, and bytes after the
// '\0' in a longer one are left alone.
int Engine::Impl::GetDirectory(std::string& key) {
  std::string text = BaseDirectory().string();
  text.push_back('\0');
  if (key.size() < text.size()) key.resize(text.size(), ' ');
  key.replace(0, text.size(), text);
  return kSuccess;
}

// Answers from the stored definition plus a record count taken from the table at each call, which
// includes the station's own uncommitted writes.
int Engine::Impl::Stat(Handle& handle, std::string& data) {
  if (data.size() < static_cast<size_t>(kStatLength)) return kDataBufferTooShort;
  OpenFile& file = *handle.file;
  Database& db = *handle.directory->db;
  if (!file.count.Prepared()) {
    int rc = file.count.Prepare(db.handle(), "SELECT count(*) FROM " + file.table);
    if (rc != SQLITE_OK) return db.Failure(rc);
  }
  sqlite3_stmt* statement = file.count.get();
  ResetOnExit reset(statement);
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW) return db.Failure(rc);
  FileDefinition definition = file.entry.definition;
  definition.ownerName = handle.owner;
  std::string block = EncodeStat(definition, sqlite3_column_int64(statement, 0));
  // Bytes after the first 400 of a longer buffer stay as they were.
  data.replace(0, block.size(), block);
  return kSuccess;
}

// ---------------------------------------------------------------------------------------
// Reads

Status Engine::Impl::Fetch(Handle& handle, int keyNumber, Query query, std::string_view bound,
                           std::int64_t limit, std::vector<Row>& rows) {
  // Fetch runs one of the prepared queries and leaves its result in rows, nearest row first. bound
  // is an encoded index entry; First, Last and ById ignore it. limit is the number of rows wanted,
  // except for ById, where it carries the record's id. An empty result is still kSuccess: the
  // caller decides what it means.
  OpenFile& file = *handle.file;
  Database& db = *handle.directory->db;
  // One statement for each key number and query, built at first use and kept with the file.
  Statement& prepared = file.reads[keyNumber][query];
  if (!prepared.Prepared()) {
    std::string column = "k" + std::to_string(keyNumber);
    // The entry of a unique key is the record's key (EntryOnPath makes it when needed); a
    // duplicate's carries its insertion sequence, which only the database has.
    std::string sql = "SELECT id, chg, rec" +
                      (file.Key(keyNumber).duplicates ? ", " + column : std::string()) + " FROM " +
                      file.table;
    switch (query) {
      case detail::kQueryFirst:
        sql += " ORDER BY " + column + " LIMIT ?2";
        break;
      case detail::kQueryLast:
        sql += " ORDER BY " + column + " DESC LIMIT ?2";
        break;
      case detail::kQueryEq:
        sql += " WHERE " + column + " = ?1 LIMIT ?2";
        break;
      case detail::kQueryGe:
        sql += " WHERE " + column + " >= ?1 ORDER BY " + column + " LIMIT ?2";
        break;
      case detail::kQueryGt:
        sql += " WHERE " + column + " > ?1 ORDER BY " + column + " LIMIT ?2";
        break;
      case detail::kQueryLe:
        sql += " WHERE " + column + " <= ?1 ORDER BY " + column + " DESC LIMIT ?2";
        break;
      // Descending, so that the first row is the neighbour just before the bound and further ones
      // lead away from it, as Get Previous needs.
      case detail::kQueryLt:
        sql += " WHERE " + column + " < ?1 ORDER BY " + column + " DESC LIMIT ?2";
        break;
      case detail::kQueryById:
        sql += " WHERE id = ?1";
        break;
      // The end mark of the enumeration, not a query.
      case detail::kQueryCount:
        return kIoError;
    }
    int rc = prepared.Prepare(db.handle(), sql);
    if (rc != SQLITE_OK) return db.Failure(rc);
  }
  sqlite3_stmt* statement = prepared.get();
  ResetOnExit reset(statement);
  if (query == detail::kQueryById) {
    sqlite3_bind_int64(statement, 1, limit);
  } else {
    // First and Last have no ?1 in their text, so there is nothing to bind to it.
    if (query != detail::kQueryFirst && query != detail::kQueryLast) Bind(statement, 1, bound);
    sqlite3_bind_int64(statement, 2, limit);
  }
  // Rows are filled in place, so that a scan reuses the buffers of the rows before.
  const bool withEntry = file.Key(keyNumber).duplicates;
  size_t count = 0;
  // No step after the last row wanted: it would only find the end.
  const size_t wanted = query == detail::kQueryById ? 1 : static_cast<size_t>(limit);
  int rc = SQLITE_DONE;
  // The count is tested before the step. When the last wanted row has been read, rc is therefore
  // still SQLITE_ROW, which the end of the method accepts as success.
  while (count < wanted && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string_view record = ColumnBlob(statement, 2);
    // A record of the wrong length can only come from damage outside the engine.
    if (record.size() != static_cast<size_t>(file.recordLength)) {
      rows.clear();
      return kNotRecordFile;
    }
    if (count == rows.size()) rows.emplace_back();
    Row& row = rows[count++];
    row.id = sqlite3_column_int64(statement, 0);
    row.chg = sqlite3_column_int64(statement, 1);
    row.record.assign(record);
    if (withEntry) {
      row.entry.assign(ColumnBlob(statement, 3));
    } else {
      row.entry.clear();
    }
  }
  // Cuts off rows left over from an earlier, longer result.
  rows.resize(count);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? kSuccess : db.Failure(rc);
}

// The index entry of the handle's record on a key path, for stepping from it.
Status Engine::Impl::EntryOnPath(Handle& handle, int keyNumber, std::string& entry) {
  const KeyDefinition& key = handle.file->Key(keyNumber);
  // Also serves a handle whose record was deleted: Delete leaves the entry here, so stepping can
  // go on although the row is gone.
  if (keyNumber == handle.path && !handle.row.entry.empty()) {
    entry = handle.row.entry;
    return kSuccess;
  }
  // A unique key's entry follows from the record alone and needs no database access.
  if (!key.duplicates) {
    EncodeRecordKey(key, handle.row.record, entry);
    return kSuccess;
  }
  // A duplicate's entry carries its insertion sequence, which only the database knows.
  if (!handle.current) return kInvalidPositioning;
  std::vector<Row> rows;
  Status status = Fetch(handle, keyNumber, detail::kQueryById, {}, handle.row.id, rows);
  if (status != kSuccess) return status;
  if (rows.empty()) return kInvalidPositioning;
  entry = std::move(rows.front().entry);
  // Kept for the next step, but only if the entry belongs to the handle's own path.
  if (keyNumber == handle.path) handle.row.entry = entry;
  return kSuccess;
}

// Finds the record, locks it if asked, and then moves the handle and fills both buffers. Nothing
// the caller can see changes before the record is found and locked, so a failed read leaves the
// position and the buffers alone.
int Engine::Impl::Get(Handle& handle, int operation, bool lock, std::string& key, int keyNumber,
                      std::string& data) {
  OpenFile& file = *handle.file;
  if (keyNumber < 0 || keyNumber >= file.KeyCount()) return kInvalidKeyNumber;
  if (data.size() < static_cast<size_t>(file.recordLength)) return kDataBufferTooShort;
  for (int attempt = 1;; ++attempt) {
    // Read before the record: if the counter differs once the lock is held, something was written
    // in between and LockRow checks the record again.
    std::uint64_t counter = handle.directory->lockFile.Counter();
    // A scratch row, so that handle.row still holds the old record if this read fails.
    Row& row = handle.found;
    bool fromAhead = false;
    int status = Locate(handle, operation, lock, key, keyNumber, data, counter, row, fromAhead);
    if (status != kSuccess) return status;
    if (lock) {
      status = LockRow(handle, row, keyNumber, counter);
      // Not locked: the handle stays where it stood, and the row read ahead is read again by
      // the next request, not passed over.
      if (status != kSuccess && fromAhead) handle.DropAhead();
      if (status == kRetry) {
        // Attempts 1 to 3 read again; when the fourth also finds the record changed, the request
        // ends with kRecordLocked.
        if (attempt < kLockAttempts) continue;
        return kRecordLocked;
      }
      if (status != kSuccess) return status;
    }
    // The record did not come from a run of Next or Previous, so rows read ahead no longer follow
    // the handle's place.
    if (!fromAhead) handle.DropAhead();
    handle.positioned = true;
    handle.current = true;
    handle.path = keyNumber;
    // Swapping hands the old record's buffers to the scratch row for reuse by the next read.
    swap(handle.row, row);
    std::memcpy(data.data(), handle.row.record.data(), file.recordLength);
    PutKey(key, file.Key(keyNumber), handle.row.record);
    return kSuccess;
  }
}

// Finds the record an operation asks for and puts it in row, without moving the handle. fromAhead
// comes back true when row belongs to a read-ahead run, including the first row of a freshly read
// one; it tells Get to keep that run.
int Engine::Impl::Locate(Handle& handle, int operation, bool lock, const std::string& key,
                         int keyNumber, const std::string& data, std::uint64_t counter, Row& row,
                         bool& fromAhead) {
  const KeyDefinition& definition = handle.file->Key(keyNumber);
  std::vector<Row>& rows = handle.fetched;
  // Fetches one row; missing is the status for an empty result, which differs between an exact
  // search and a search for a neighbour.
  auto single = [&](Query query, std::string_view bound, int missing) -> int {
    Status status = Fetch(handle, keyNumber, query, bound, 1, rows);
    if (status != kSuccess) return status;
    if (rows.empty()) return missing;
    swap(row, rows.front());
    return kSuccess;
  };
  std::string sought;
  if (operation == kGetEqual || operation == kGetGreater || operation == kGetGreaterOrEqual ||
      operation == kGetLessOrEqual) {
    // The whole key must be there, since EncodeKey works on all its segments.
    if (key.size() < static_cast<size_t>(definition.Length())) return kKeyBufferTooShort;
    sought = EncodeKey(definition, key);
  }
  switch (operation) {
    case kGetEqual: {
      if (!definition.duplicates) return single(detail::kQueryEq, sought, kKeyNotFound);
      // An entry of a duplicate key is the encoded value followed by its sequence, so equality
      // would never match. The first entry not below the value is the oldest duplicate if it
      // begins with the value; otherwise the value does not occur.
      int status = single(detail::kQueryGe, sought, kKeyNotFound);
      if (status == kSuccess && row.entry.compare(0, sought.size(), sought) != 0) {
        return kKeyNotFound;
      }
      return status;
    }
    case kGetGreater:
      // Entries with the sought value are longer than the bare value and sort after it. A plain
      // comparison would return one of them as greater, so the search starts beyond them all.
      return single(detail::kQueryGt, definition.duplicates ? UpperBound(sought) : sought,
                    kEndOfFile);
    case kGetGreaterOrEqual:
      return single(detail::kQueryGe, sought, kEndOfFile);
    case kGetLessOrEqual:
      // The same bound from the other side: without it, the duplicates of the value itself would
      // be missed. With it the search lands on the newest of them.
      return single(detail::kQueryLe, definition.duplicates ? UpperBound(sought) : sought,
                    kEndOfFile);
    case kGetFirst:
      return single(detail::kQueryFirst, {}, kEndOfFile);
    case kGetLast:
      return single(detail::kQueryLast, {}, kEndOfFile);
    case kGetDirect: {
      if (data.size() < 4) return kDataBufferTooShort;
      std::uint32_t position = ReadPosition(data);
      // No record is stored under position 0, so it is refused without a search.
      if (position == 0) return kInvalidRecordAddress;
      // Reading by id still names the key, so that the row brings its entry on that path and Next
      // or Previous can go on from there.
      Status status = Fetch(handle, keyNumber, detail::kQueryById, {}, position, rows);
      if (status != kSuccess) return status;
      if (rows.empty()) return kInvalidRecordAddress;
      swap(row, rows.front());
      return kSuccess;
    }
    default:
      break;
  }

  // Get Next and Get Previous step from the handle's place on the key path.
  if (!handle.positioned) return kInvalidPositioning;
  Query query = operation == kGetNext ? detail::kQueryGt : detail::kQueryLt;
  // Inside the station's own transaction locked reads are read ahead too: nobody else can
  // change the rows, and the lock is taken when a row is handed out.
  const Directory& directory = *handle.directory;
  const bool stable = directory.Stable();
  // The rows at hand fit this request only if direction and key path are the same and the handle
  // has not moved to another path since.
  bool sameRun = (!lock || stable) && handle.aheadQuery == query && handle.aheadPath == keyNumber &&
                 handle.path == keyNumber && !handle.ahead.empty();
  if (sameRun) {
    // Inside the station's transaction the rows are good as long as it is the same transaction and
    // the station has not written to the file. Outside, they must have been read outside too, the
    // shared counter must be unmoved, and they must be younger than kAheadLife.
    bool fresh = stable ? handle.aheadTransaction == directory.transactionSerial &&
                              handle.aheadWrites == handle.file->writes
                        : handle.aheadTransaction == 0 && counter == handle.aheadCounter &&
                              std::chrono::steady_clock::now() - handle.aheadTime < kAheadLife;
    if (fresh && handle.aheadNext < handle.ahead.size()) {
      swap(row, handle.ahead[handle.aheadNext++]);
      fromAhead = true;
      return kSuccess;
    }
    // A run that used up its rows reads more at a time; one that others disturb, fewer.
    handle.batch = fresh ? std::min(handle.batch * 2, kMaxBatch) : 1;
  } else {
    // A new run starts with one row, so a single Next costs no extra reading. Each time it runs
    // dry it doubles: 1, 2, 4, 8 and so on up to 256.
    handle.batch = 1;
  }
  std::string entry;
  Status status = EntryOnPath(handle, keyNumber, entry);
  if (status != kSuccess) return status;
  // A locked read outside a transaction takes one row, because others could change any further
  // ones before their turn.
  status = Fetch(handle, keyNumber, query, entry, lock && !stable ? 1 : handle.batch, rows);
  if (status != kSuccess) return status;
  // The handle is not moved, so after the end of the file a step the other way starts from the
  // same record.
  if (rows.empty()) return kEndOfFile;
  swap(row, rows.front());
  if (!lock || stable) {
    std::swap(handle.ahead, rows);
    // Row 0 has just been handed out by the swap above; its slot now holds an old buffer and must
    // not be served.
    handle.aheadNext = 1;
    handle.aheadQuery = query;
    handle.aheadPath = keyNumber;
    handle.aheadCounter = counter;
    handle.aheadTime = std::chrono::steady_clock::now();
    // 0 marks rows read outside a transaction, so they are not taken for rows of a later one.
    handle.aheadTransaction = stable ? directory.transactionSerial : 0;
    handle.aheadWrites = handle.file->writes;
    fromAhead = true;
  }
  return kSuccess;
}

// Locks the record just read and makes sure it is still the same one. Gives kRetry when it changed
// before the lock was in place; the handle's earlier lock is then still held.
int Engine::Impl::LockRow(Handle& handle, Row& row, int keyNumber, std::uint64_t counter) {
  Directory& directory = *handle.directory;
  off_t byte = LockFile::RecordByte(handle.file->entry.id, row.id);
  // Already locked by this handle before the read, so no other station can have changed it
  // meanwhile and no check is needed.
  if (handle.locked && handle.lockByte == byte) return kSuccess;
  Status status = directory.Acquire(byte);
  if (status != kSuccess) return status;
  if (directory.lockFile.Counter() != counter) {
    // Something was written between the read and the lock: make sure the record read is
    // still the record as it stands, now that nobody else can change it.
    std::vector<Row> rows;
    status = Fetch(handle, keyNumber, detail::kQueryById, {}, row.id, rows);
    // chg goes up with every Update, so an equal id and chg mean the same contents.
    if (status != kSuccess || rows.empty() || rows.front().chg != row.chg) {
      directory.Release(byte);
      return status != kSuccess ? static_cast<int>(status) : kRetry;
    }
  }
  // The old lock goes after the new one is certain. A handle holds one record lock at a time.
  handle.ReleaseLock();
  handle.locked = true;
  handle.lockByte = byte;
  // Registered so that the end of the transaction can take the lock from the handle.
  if (directory.transaction) directory.transactionLocks.insert(&handle);
  return kSuccess;
}

// Needs a current record: after a Delete the handle still has a place to step from, but no
// position to report.
int Engine::Impl::GetPosition(Handle& handle, std::string& data) {
  if (!handle.current) return kInvalidPositioning;
  if (data.size() < 4) return kDataBufferTooShort;
  WritePosition(data, handle.row.id);
  return kSuccess;
}

// ---------------------------------------------------------------------------------------
// Writes

Status Engine::Impl::WriteAllowed(Handle& handle) {
  if (handle.readOnly) return kAccessDenied;
  // SQLite gives up a transaction by itself after some failures (disk full, I/O); writes
  // must not then go on outside it as if nothing happened.
  Directory& directory = *handle.directory;
  if (directory.transaction && !directory.db->InTransaction()) return kNoTransaction;
  return kSuccess;
}

// A write that takes numbers from the file counters runs inside the station's transaction as
// it is; outside one it gets a transaction of its own, so that the numbers are written back
// with it.
template <typename Write>
int Engine::Impl::WithCounters(Directory& directory, const Write& write) {
  // The enclosing End saves the counters and commits; doing it here would cut the unit in two.
  if (directory.transaction) return write();
  Database& db = *directory.db;
  Status status = db.Begin();
  if (status != kSuccess) return status;
  // Write, save, commit: each step runs only if the one before succeeded, so a number is never
  // stored as used without its record, nor the reverse.
  int written = write();
  if (written == kSuccess) written = directory.SaveCounters();
  if (written == kSuccess) written = db.Commit();
  // After a successful commit no transaction is open and this does nothing; after a failure in any
  // step it undoes the write.
  if (db.InTransaction()) db.Rollback();
  // Other stations can take numbers from now on, so the next write must read the counter from the
  // database again.
  directory.counters.clear();
  directory.Changed();
  return written;
}

// Stores the record with one index entry per key and places the handle on it, on the path of
// keyNumber. The handle's fields are set after the write has succeeded, so a refused insert leaves
// the old position usable.
int Engine::Impl::Insert(Handle& handle, std::string& key, int keyNumber, std::string& data) {
  OpenFile& file = *handle.file;
  Directory& directory = *handle.directory;
  Database& db = *directory.db;
  Status status = WriteAllowed(handle);
  if (status != kSuccess) return status;
  if (keyNumber < 0 || keyNumber >= file.KeyCount()) return kInvalidKeyNumber;
  if (data.size() < static_cast<size_t>(file.recordLength)) return kDataBufferTooShort;
  if (!file.insert.Prepared()) {
    // For two keys this gives (id, chg, rec, k0, k1) VALUES (?1, 1, ?2, ?3, ?4): the entry of key
    // k is parameter 3 + k.
    std::string columns = "id, chg, rec";
    std::string values = "?1, 1, ?2";
    for (int k = 0; k < file.KeyCount(); ++k) {
      columns += ", k" + std::to_string(k);
      values += ", ?" + std::to_string(3 + k);
    }
    int rc = file.insert.Prepare(
        db.handle(), "INSERT INTO " + file.table + "(" + columns + ") VALUES (" + values + ")");
    if (rc != SQLITE_OK) return db.Failure(rc);
  }
  const std::string_view record(data.data(), file.recordLength);
  std::int64_t id = 0;
  const int inserted = WithCounters(directory, [&]() -> int {
    Directory::Counter* counter = nullptr;
    // A file that lets SQLite number its records and has no duplicate keys needs no counter; the
    // pointer then stays null and the uses below are passed over.
    if (!file.ownSequence || file.duplicates) {
      Status counted = directory.CounterOf(file.entry.id, counter);
      if (counted != kSuccess) return counted;
    }
    std::vector<std::string>& entries = file.entries;
    sqlite3_stmt* statement = file.insert.get();
    ResetOnExit reset(statement);
    if (file.ownSequence) {
      // A null id makes SQLite choose the number itself; it is read back after the step.
      sqlite3_bind_null(statement, 1);
    } else {
      // Positions are 4 bytes: a file that has used them all up takes no more records.
      if (counter->value.position > kMaxPosition) return kDiskFull;
      sqlite3_bind_int64(statement, 1, counter->value.position);
    }
    Bind(statement, 2, record);
    // The entries live in the OpenFile and not in a local variable because Bind makes no copy and
    // they must outlast the step. The same sequence number goes into all duplicate keys of the
    // record.
    for (int k = 0; k < file.KeyCount(); ++k) {
      EncodeRecordKey(file.Key(k), record, entries[k]);
      if (file.Key(k).duplicates) AppendSequence(entries[k], counter->value.sequence);
      Bind(statement, 3 + k, entries[k]);
    }
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) return db.Failure(rc);
    id = file.ownSequence ? sqlite3_last_insert_rowid(db.handle()) : counter->value.position;
    // SQLite's choice is known only after the row is in, so the limit is tested afterwards.
    // Outside a transaction WithCounters also rolls the write back.
    if (file.ownSequence && id > kMaxPosition) {
      std::string sql = "DELETE FROM " + file.table + " WHERE id = " + std::to_string(id);
      db.Exec(sql.c_str());
      return kDiskFull;
    }
    // Advanced after the step, so that a refused insert uses up no number.
    if (counter != nullptr) {
      if (!file.ownSequence) ++counter->value.position;
      if (file.duplicates) ++counter->value.sequence;
      counter->moved = true;
    }
    directory.Changed();
    return kSuccess;
  });
  if (inserted != kSuccess) return inserted;
  // Tells every handle on this file that rows it read ahead within the transaction are out of
  // date.
  ++file.writes;
  handle.DropAhead();
  handle.positioned = true;
  handle.current = true;
  handle.path = keyNumber;
  handle.row.id = id;
  // The same starting value as in the INSERT statement; Update and Delete compare it with the
  // stored one.
  handle.row.chg = 1;
  handle.row.record.assign(record);
  handle.row.entry = file.entries[keyNumber];
  PutKey(key, file.Key(keyNumber), record);
  return kSuccess;
}

// Rewrites the handle's current record if it is unchanged since it was read. The keys are compared
// with the old record first, and a change to a key that is not modifiable is refused before
// anything is written.
int Engine::Impl::Update(Handle& handle, std::string& key, int keyNumber, std::string& data) {
  OpenFile& file = *handle.file;
  Directory& directory = *handle.directory;
  Database& db = *directory.db;
  Status status = WriteAllowed(handle);
  if (status != kSuccess) return status;
  if (!handle.current) return kInvalidPositioning;
  if (keyNumber < 0 || keyNumber >= file.KeyCount()) return kInvalidKeyNumber;
  if (data.size() < static_cast<size_t>(file.recordLength)) return kDataBufferTooShort;
  if (directory.LockedElsewhere(LockFile::RecordByte(file.entry.id, handle.row.id))) {
    return kRecordLocked;
  }
  std::string_view record(data.data(), file.recordLength);
  std::vector<std::string>& entries = file.entries;
  // One bit per key number: 5 means that keys 0 and 2 change. 64 bits are enough because a
  // definition has at most 47 segments and a key needs at least one.
  std::uint64_t changed = 0;
  bool sequenced = false;  // a duplicate key changes: its entry takes a new sequence
  for (int k = 0; k < file.KeyCount(); ++k) {
    const KeyDefinition& definition = file.Key(k);
    if (SameKey(definition, record, handle.row.record)) continue;
    if (!definition.modifiable) return kKeyNotModifiable;
    changed |= 1ULL << k;
    sequenced = sequenced || definition.duplicates;
  }
  // The entries written: those of the keys that change, and the one the handle keeps.
  for (int k = 0; k < file.KeyCount(); ++k) {
    // The entry of an unchanged duplicate key cannot be made here, as its sequence is not in the
    // record.
    if ((changed & (1ULL << k)) != 0 || (k == keyNumber && !file.Key(k).duplicates)) {
      EncodeRecordKey(file.Key(k), record, entries[k]);
    }
  }
  // One statement for each combination of changed keys. Unchanged keys stay out of the SET list,
  // so a duplicate keeps its place in the order.
  Statement& prepared = file.updates[changed];
  if (!prepared.Prepared()) {
    // For changed = 5 this gives SET rec = ?1, chg = chg + 1, k0 = ?4, k2 = ?6. Parameter numbers
    // follow the key number, so gaps are normal.
    std::string sql = "UPDATE " + file.table + " SET rec = ?1, chg = chg + 1";
    for (int k = 0; k < file.KeyCount(); ++k) {
      if ((changed & (1ULL << k)) == 0) continue;
      sql += ", k" + std::to_string(k) + " = ?" + std::to_string(4 + k);
    }
    // The test of chg detects a write by someone else since the read: the statement then matches
    // no row, and the result is kConflict.
    sql += " WHERE id = ?2 AND chg = ?3";
    int rc = prepared.Prepare(db.handle(), sql);
    if (rc != SQLITE_OK) {
      // Indexing the map created the element; it is taken out again so that no unprepared
      // statement stays behind.
      file.updates.erase(changed);
      return db.Failure(rc);
    }
  }
  bool written = false;
  auto write = [&]() -> int {
    Directory::Counter* counter = nullptr;
    if (sequenced) {
      Status counted = directory.CounterOf(file.entry.id, counter);
      if (counted != kSuccess) return counted;
    }
    sqlite3_stmt* statement = prepared.get();
    ResetOnExit reset(statement);
    Bind(statement, 1, record);
    sqlite3_bind_int64(statement, 2, handle.row.id);
    sqlite3_bind_int64(statement, 3, handle.row.chg);
    for (int k = 0; k < file.KeyCount(); ++k) {
      if ((changed & (1ULL << k)) == 0) continue;
      // The record goes to the end of the duplicates of its new value.
      if (file.Key(k).duplicates) AppendSequence(entries[k], counter->value.sequence);
      Bind(statement, 4 + k, entries[k]);
    }
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) return db.Failure(rc);
    written = sqlite3_changes(db.handle()) != 0;
    // The sequence is used up only if a row was written.
    if (written && counter != nullptr) {
      ++counter->value.sequence;
      counter->moved = true;
    }
    if (written) directory.Changed();
    return kSuccess;
  };
  // Without a new sequence number the single statement needs no surrounding transaction of its
  // own.
  const int result = sequenced ? WithCounters(directory, write) : write();
  if (result != kSuccess) return result;
  // The Update of the locked record ends its lock, whether it wrote or met a conflict; an
  // Update of another record (the menu's holder record) leaves the lock as it is.
  if (handle.LocksCurrentRecord()) handle.ReleaseLock();
  // Nothing matched: the record was changed or deleted since this handle read it.
  if (!written) return kConflict;
  ++file.writes;
  // The handle's own record rewritten with every key as it was, inside the transaction its
  // rows were read ahead in: the rows after it on its path are still the ones that follow.
  const bool aheadStands = directory.Stable() && changed == 0 && keyNumber == handle.path &&
                           handle.aheadTransaction == directory.transactionSerial &&
                           handle.aheadWrites + 1 == file.writes;
  if (aheadStands) {
    handle.aheadWrites = file.writes;
  } else {
    handle.DropAhead();
  }
  // Three cases for the entry to step from: a changed or unique key has it freshly encoded, an
  // unchanged duplicate on the same path keeps the old one, and an unchanged duplicate on a new
  // path has it cleared, so that EntryOnPath fetches it when needed.
  bool pathEntryKept = keyNumber == handle.path && (changed & (1ULL << keyNumber)) == 0;
  if ((changed & (1ULL << keyNumber)) != 0 || !file.Key(keyNumber).duplicates) {
    handle.row.entry = entries[keyNumber];
  } else if (!pathEntryKept) {
    handle.row.entry.clear();
  }
  handle.path = keyNumber;
  // Follows the chg = chg + 1 of the statement, so that the same handle can update or delete the
  // record again without reading it.
  handle.row.chg += 1;
  handle.row.record.assign(record);
  PutKey(key, file.Key(keyNumber), record);
  return kSuccess;
}

// Removes the current record under the same chg test as Update, and keeps the handle's place
// between its neighbours.
int Engine::Impl::Delete(Handle& handle) {
  OpenFile& file = *handle.file;
  Directory& directory = *handle.directory;
  Database& db = *directory.db;
  Status status = WriteAllowed(handle);
  if (status != kSuccess) return status;
  if (!handle.current) return kInvalidPositioning;
  off_t byte = LockFile::RecordByte(file.entry.id, handle.row.id);
  if (directory.LockedElsewhere(byte)) return kRecordLocked;
  // Get Next / Get Previous go on from the deleted record's place: keep its entry.
  std::string entry;
  // Must come before the DELETE: the entry of a duplicate may have to be fetched from the row that
  // is about to go.
  status = EntryOnPath(handle, handle.path, entry);
  if (status == kInvalidPositioning) return kConflict;  // already gone
  if (status != kSuccess) return status;
  if (!file.remove.Prepared()) {
    int rc = file.remove.Prepare(db.handle(),
                                 "DELETE FROM " + file.table + " WHERE id = ?1 AND chg = ?2");
    if (rc != SQLITE_OK) return db.Failure(rc);
  }
  sqlite3_stmt* statement = file.remove.get();
  ResetOnExit reset(statement);
  sqlite3_bind_int64(statement, 1, handle.row.id);
  sqlite3_bind_int64(statement, 2, handle.row.chg);
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) return db.Failure(rc);
  if (handle.LocksCurrentRecord()) handle.ReleaseLock();
  if (sqlite3_changes(db.handle()) == 0) return kConflict;
  directory.Changed();
  ++file.writes;
  handle.DropAhead();
  // positioned stays true: Get Next and Get Previous still work, while Update, Delete and
  // GetPosition give kInvalidPositioning until another record is read or inserted.
  handle.current = false;
  handle.row.entry = std::move(entry);
  return kSuccess;
}

// ---------------------------------------------------------------------------------------
// Transactions

int Engine::Impl::Begin(Handle& handle) {
  // The transaction belongs to the directory: it takes in all files the station has open there,
  // and a second Begin through any of their handles is refused.
  Directory& directory = *handle.directory;
  if (directory.transaction) return kTransactionActive;
  Status status = directory.db->Begin();
  if (status != kSuccess) return status;
  directory.transaction = true;
  // A new number makes rows read ahead in an earlier transaction stale.
  ++directory.transactionSerial;
  pinned.push_back(handle.directory);
  return kSuccess;
}

int Engine::Impl::End(Handle& handle) {
  std::shared_ptr<Directory> directory = handle.directory;
  if (!directory->transaction) return kNoTransaction;
  if (!directory->db->InTransaction()) {
    // SQLite already rolled it back after a failure: nothing of it was written.
    directory->AbandonTransactionLocks();
    directory->Changed();
    directory->FinishTransaction();
    Unpin(directory);
    return kNoTransaction;
  }
  // The counters the unit moved go in with it.
  Status status = directory->SaveCounters();
  if (status == kSuccess) status = directory->db->Commit();
  // A commit that fails with the transaction still open changes nothing here: locks and pin stay,
  // and the program can call End again or Abort.
  if (status != kSuccess && directory->db->InTransaction()) return status;
  // The records the unit locked served the unit: they go with its end, as with an abort.
  directory->AbandonTransactionLocks();
  directory->Changed();
  // Comes after the commit, so that other stations get at the records when the new contents are
  // already in place.
  directory->FinishTransaction();
  Unpin(directory);
  return status;
}

int Engine::Impl::Abort(Handle& handle) {
  std::shared_ptr<Directory> directory = handle.directory;
  if (!directory->transaction) return kNoTransaction;
  // The locks are only noted for release here; FinishTransaction frees them after the rollback, so
  // nobody sees the records free before they have their old contents back.
  directory->AbandonTransactionLocks();
  Status status = directory->db->Rollback();
  directory->Changed();
  directory->FinishTransaction();
  Unpin(directory);
  return status;
}

// If no handle is left, the caller's own pointer is the last one and the directory closes when the
// caller returns.
void Engine::Impl::Unpin(const std::shared_ptr<Directory>& directory) {
  std::erase(pinned, directory);
}

}  // namespace so::recman
