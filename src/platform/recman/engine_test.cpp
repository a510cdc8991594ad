#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <vector>

#include "platform/recman/key.h"
#include "platform/recman/recman.h"
#include "platform/recman/storage.h"
#include "recman_fixture.h"

namespace so::recman {
namespace {

namespace fs = std::filesystem;
using testing::CodeOf;
using testing::Item;
using testing::ItemsDefinition;
using testing::Le16;
using testing::ScratchDirectory;
using testing::Station;
using testing::TextOf;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::uint32_t FromLe32(const std::string& bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    items_ = dir_.path() / "ITEMS";
    ASSERT_EQ(station_.Create(items_, ItemsDefinition()), kSuccess);
    ASSERT_EQ(station_.Open(pos_, items_), kSuccess);
  }

  void InsertAll(const std::vector<std::string>& records) {
    for (const std::string& record : records) ASSERT_EQ(station_.Insert(pos_, record), kSuccess);
  }

  // Codes met walking the key path from First (or from Last, backwards).
  std::vector<int> Walk(int keyNumber, bool forward = true) {
    std::vector<int> codes;
    std::string record;
    int status = station_.Get(forward ? kGetFirst : kGetLast, pos_, keyNumber, "", record);
    while (status == kSuccess && codes.size() < 1000) {
      codes.push_back(CodeOf(record));
      status = station_.Get(forward ? kGetNext : kGetPrevious, pos_, keyNumber, "", record);
    }
    EXPECT_EQ(status, kEndOfFile);
    return codes;
  }

  ScratchDirectory dir_;
  Station station_;
  fs::path items_;
  PositionBlock pos_;
};

// --- Open, Close, Create, Stat ------------------------------------------------------------

TEST_F(EngineTest, StatGivesRecordLengthCountAndDefinition) {
  InsertAll({Item(1, "A"), Item(2, "B")});
  std::string key(64, ' ');
  std::string data(450, 'x');
  ASSERT_EQ(station_.Call(kStat, pos_, key, 0, data), kSuccess);
  EXPECT_EQ(testing::FromLe16(data), 20);
  EXPECT_EQ(station_.Count(pos_), 2);
  FileDefinition definition;
  ASSERT_EQ(DecodeStat(data, definition), kSuccess);
  EXPECT_EQ(definition, ItemsDefinition());
  EXPECT_EQ(data.substr(400), std::string(50, 'x'));
  EXPECT_EQ(key, std::string(64, ' '));
}

TEST_F(EngineTest, CloseTwiceAndUnlockOnAClosedBlockGiveFileNotOpen) {
  EXPECT_EQ(station_.Close(pos_), kSuccess);
  EXPECT_FALSE(pos_.IsOpen());
  EXPECT_EQ(station_.Close(pos_), kFileNotOpen);
  EXPECT_EQ(station_.Simple(kUnlock, pos_), kFileNotOpen);
}

TEST_F(EngineTest, EveryFileOperationOnAClosedBlockIsFileNotOpen) {
  PositionBlock closed;
  for (int operation : std::initializer_list<int>{
           kInsert, kUpdate, kDelete, kGetEqual, kGetNext, kGetPrevious, kGetGreater,
           kGetGreaterOrEqual, kGetLessOrEqual, kGetFirst, kGetLast, kStat, kBeginTransaction,
           kEndTransaction, kAbortTransaction, kGetPosition, kGetDirect, kUnlock,
           kGetEqual + kNoWaitLock}) {
    EXPECT_EQ(station_.Simple(operation, closed), kFileNotOpen) << operation;
  }
}

TEST_F(EngineTest, UnknownOperationsAndLocksOnWritesAreInvalid) {
  for (int operation : {-1, 10, 16, 24, 28, 99, kInsert + kNoWaitLock, kStat + kNoWaitLock,
                        kGetPosition + kNoWaitLock, 210, 400}) {
    EXPECT_EQ(station_.Simple(operation, pos_), kInvalidOperation) << operation;
  }
}

TEST_F(EngineTest, OpenOnABlockInUseIsRefused) {
  EXPECT_EQ(station_.Open(pos_, items_), kPositionBlockInUse);
  EXPECT_EQ(station_.Get(kGetFirst, pos_), kEndOfFile);  // still the first file, still open
}

TEST_F(EngineTest, ReadOnlyOpenRefusesWrites) {
  InsertAll({Item(1, "A")});
  PositionBlock reader;
  ASSERT_EQ(station_.Open(reader, items_, kOpenReadOnly), kSuccess);
  EXPECT_EQ(station_.Insert(reader, Item(2, "B")), kAccessDenied);
  ASSERT_EQ(station_.Get(kGetFirst, reader), kSuccess);
  EXPECT_EQ(station_.Update(reader, Item(1, "Z")), kAccessDenied);
  EXPECT_EQ(station_.Delete(reader), kAccessDenied);
  EXPECT_EQ(station_.Count(reader), 1);
}

struct OpenCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::string path;  // relative to the scratch directory; "" = ITEMS
  int mode;
  std::string owner;
  int expected;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenCases : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenCases, GiveTheirStatus) {
  const OpenCase& c = GetParam();
  ScratchDirectory dir;
  Station station;
  FileDefinition owned = ItemsDefinition();
  owned.ownerName = "..XJ--..";
  ASSERT_EQ(station.Create(dir.path() / "ITEMS", ItemsDefinition()), kSuccess);
  ASSERT_EQ(station.Create(dir.path() / "UTSEC.", owned), kSuccess);
  if (c.prepare) c.prepare(dir.path());
  PositionBlock pos;
  EXPECT_EQ(station.Open(pos, dir.path() / c.path, c.mode, c.owner), c.expected);
  EXPECT_EQ(pos.IsOpen(), c.expected == kSuccess);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenCases,
    ::testing::Values(
        OpenCase{"Existing", nullptr, "ITEMS", 0, "", kSuccess},
        OpenCase{"LowerCaseName", nullptr, "items", 0, "", kSuccess},
        OpenCase{"TrailingDot", nullptr, "ITEMS.", 0, "", kSuccess},
        OpenCase{"DotNameWithoutDot", nullptr, "utsec", 0, "..XJ--..", kSuccess},
        OpenCase{"ReadOnly", nullptr, "ITEMS", kOpenReadOnly, "", kSuccess},
        OpenCase{"Missing", nullptr, "NOSUCH", 0, "", kFileNotFound},
        OpenCase{"MissingDirectory", nullptr, "NODIR/ITEMS", 0, "", kFileNotFound},
        OpenCase{"DirectoryWithoutDatabase",
                 [](const fs::path& d) { fs::create_directory(d / "EMPTY"); }, "EMPTY/ITEMS", 0, "",
                 kFileNotFound},
        OpenCase{"PlainHostFile", [](const fs::path& d) { WriteFile(d / "PLAIN.TXT", "hello"); },
                 "plain.txt", 0, "", kNotRecordFile},
        OpenCase{"PlainFileInDirectoryWithoutDatabase",
                 [](const fs::path& d) {
                   fs::create_directory(d / "SUB");
                   WriteFile(d / "SUB" / "DATA", "hello");
                 },
                 "SUB/DATA", 0, "", kNotRecordFile},
        OpenCase{"EngineFileName", nullptr, kDatabaseFileName, 0, "", kInvalidFileName},
        OpenCase{"BadMode", nullptr, "ITEMS", 3, "", kInvalidOpenMode},
        OpenCase{"OwnerMissing", nullptr, "UTSEC", 0, "", kInvalidOwner},
        OpenCase{"OwnerWrong", nullptr, "UTSEC", 0, "..xj--..", kInvalidOwner},
        OpenCase{"OwnerGivenForFileWithout", nullptr, "ITEMS", 0, "anything", kSuccess}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(OpenPath, MustBeTerminatedAndNotEmpty) {
  ScratchDirectory dir;
  Station station;
  ASSERT_EQ(station.Create(dir.path() / "ITEMS", ItemsDefinition()), kSuccess);
  PositionBlock pos;
  for (std::string key : {(dir.path() / "ITEMS").string(), std::string(1, '\0'), std::string()}) {
    std::string data;
    EXPECT_EQ(station.engine().Request(kOpen, key, 0, data, pos), kInvalidFileName);
  }
  // The frame's padding after the terminator is ignored.
  std::string key = (dir.path() / "ITEMS").string() + '\0' + std::string(30, ' ');
  std::string data(20, ' ');
  EXPECT_EQ(station.engine().Request(kOpen, key, 0, data, pos), kSuccess);
}

TEST(DamagedStorage, IsNotARecordFileAndStaysAsItWas) {
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Damage damages[] = {
      {"Garbage", [](const fs::path& db) { WriteFile(db, std::string(5000, 'Z')); }},
      {"ForeignDatabase",
       [](const fs::path& db) {
         sqlite3* handle = nullptr;
         sqlite3_open(db.c_str(), &handle);
         sqlite3_exec(handle, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr,
                      nullptr);
         sqlite3_close(handle);
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    ScratchDirectory dir;
    fs::path db = dir.path() / kDatabaseFileName;
    damage.make(db);
    std::string before = ReadFile(db);
    Station station;
    PositionBlock pos;
    EXPECT_EQ(station.Open(pos, dir.path() / "ITEMS"), kNotRecordFile);
    EXPECT_EQ(station.Create(dir.path() / "ITEMS", ItemsDefinition()), kNotRecordFile);
    EXPECT_FALSE(IsRecordFile(dir.path() / "ITEMS"));
    EXPECT_EQ(ReadFile(db), before);
  }
}

TEST(DamagedStorage, ARecordOfTheWrongLengthIsReportedNotCopied) {
  ScratchDirectory dir;
  Station station;
  ASSERT_EQ(station.Create(dir.path() / "ITEMS", ItemsDefinition()), kSuccess);
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, dir.path() / "ITEMS"), kSuccess);
  ASSERT_EQ(station.Insert(pos, Item(1, "A")), kSuccess);
  sqlite3* handle = nullptr;
  sqlite3_open((dir.path() / kDatabaseFileName).c_str(), &handle);
  ASSERT_EQ(sqlite3_exec(handle, "UPDATE f1 SET rec = x'0102'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  EXPECT_EQ(station.Get(kGetFirst, pos), kNotRecordFile);
}

TEST(Positions, AFileThatUsedUpItsFourBytePositionsTakesNoMoreRecords) {
  ScratchDirectory dir;
  Station station;
  ASSERT_EQ(station.Create(dir.path() / "ITEMS", ItemsDefinition()), kSuccess);
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, dir.path() / "ITEMS"), kSuccess);
  ASSERT_EQ(station.Insert(pos, Item(1, "A")), kSuccess);
  sqlite3* handle = nullptr;
  sqlite3_open((dir.path() / kDatabaseFileName).c_str(), &handle);
  ASSERT_EQ(sqlite3_exec(handle, "UPDATE recman_counter SET position = 4294967295 WHERE file = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  ASSERT_EQ(station.Insert(pos, Item(2, "A")), kSuccess);  // position 0xFFFFFFFF
  EXPECT_EQ(station.Insert(pos, Item(3, "A")), kDiskFull);
  EXPECT_EQ(station.Count(pos), 2);
  std::string key(30, ' ');
  std::string data(20, ' ');
  ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(2)), kSuccess);
  ASSERT_EQ(station.Call(kGetPosition, pos, key, 0, data), kSuccess);
  EXPECT_EQ(data.substr(0, 4), std::string(4, '\xFF'));
  ASSERT_EQ(station.Call(kGetDirect, pos, key, 0, data), kSuccess);
  EXPECT_EQ(CodeOf(data), 2);
}

// The position of the record a station stands on, as Get Position gives it.
std::string PositionOf(Station& station, PositionBlock& pos) {
  std::string key(30, ' ');
  std::string data(20, ' ');
  EXPECT_EQ(station.Call(kGetPosition, pos, key, 0, data), kSuccess);
  return data.substr(0, 4);
}

TEST(Positions, AreNeverGivenTwiceByAnyStationNorAfterTheLastRecordIsDeleted) {
  ScratchDirectory dir;
  Station first;
  Station second;
  ASSERT_EQ(first.Create(dir.path() / "ITEMS", ItemsDefinition()), kSuccess);
  PositionBlock one;
  PositionBlock two;
  ASSERT_EQ(first.Open(one, dir.path() / "ITEMS"), kSuccess);
  ASSERT_EQ(second.Open(two, dir.path() / "ITEMS"), kSuccess);
  // Each record is deleted again at once, so that the file is empty or holds only the record
  // just inserted: a position taken from the largest one on file would come round again.
  std::vector<std::string> given;
  for (int code = 1; code <= 6; ++code) {
    Station& station = code % 2 == 0 ? second : first;
    PositionBlock& pos = code % 2 == 0 ? two : one;
    const bool inUnit = code % 3 == 0;
    if (inUnit) {
      ASSERT_EQ(station.Simple(kBeginTransaction, pos), kSuccess);
    }
    ASSERT_EQ(station.Insert(pos, Item(code, "A")), kSuccess);
    given.push_back(PositionOf(station, pos));
    ASSERT_EQ(station.Delete(pos), kSuccess);
    if (inUnit) {
      ASSERT_EQ(station.Simple(kEndTransaction, pos), kSuccess);
    }
  }
  // An aborted unit's record never existed: its position may come again, no committed one.
  ASSERT_EQ(first.Simple(kBeginTransaction, one), kSuccess);
  ASSERT_EQ(first.Insert(one, Item(7, "A")), kSuccess);
  ASSERT_EQ(first.Simple(kAbortTransaction, one), kSuccess);
  Station later;
  PositionBlock again;
  ASSERT_EQ(later.Open(again, dir.path() / "ITEMS"), kSuccess);
  ASSERT_EQ(later.Insert(again, Item(8, "A")), kSuccess);
  given.push_back(PositionOf(later, again));
  for (size_t i = 1; i < given.size(); ++i) {
    EXPECT_GT(FromLe32(given[i]), FromLe32(given[i - 1])) << i;
  }
}

// A database as the record manager made it before the file counters: the catalog, and a
// table whose positions come from SQLite's sequence table (AUTOINCREMENT), its duplicates
// numbered 1, 2, 3, ... within each value. Items 1 to 4: group "G" holds 2, 4 and 1 in that
// order (sequences 1, 2, 3), group "Z" holds 3.
void MakeEarlierDatabase(const fs::path& directory) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((directory / kDatabaseFileName).c_str(), &db), SQLITE_OK);
  auto exec = [&](const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  exec("PRAGMA journal_mode=WAL");
  exec(
      "CREATE TABLE recman_catalog(id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "lookup TEXT NOT NULL UNIQUE, name TEXT NOT NULL, definition BLOB NOT NULL, "
      "owner_salt BLOB, owner_hash BLOB); PRAGMA application_id=1380794702;"
      "CREATE TABLE f1(id INTEGER PRIMARY KEY AUTOINCREMENT, chg INTEGER NOT NULL, "
      "rec BLOB NOT NULL, k0 BLOB NOT NULL, k1 BLOB NOT NULL);"
      "CREATE UNIQUE INDEX f1_k0 ON f1(k0); CREATE UNIQUE INDEX f1_k1 ON f1(k1);");
  const FileDefinition definition = ItemsDefinition();
  const std::string stat = EncodeStat(definition, 0);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO recman_catalog(lookup, name, definition) VALUES "
                     "('ITEMS', 'ITEMS', ?1)",
                     -1, &statement, nullptr);
  sqlite3_bind_blob(statement, 1, stat.data(), static_cast<int>(stat.size()), SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
  sqlite3_finalize(statement);
  sqlite3_prepare_v2(db, "INSERT INTO f1(chg, rec, k0, k1) VALUES (1, ?1, ?2, ?3)", -1, &statement,
                     nullptr);
  const std::pair<std::string, std::uint64_t> records[] = {
      {Item(2, "G"), 1}, {Item(3, "Z"), 1}, {Item(4, "G"), 2}, {Item(1, "G"), 3}};
  for (const auto& [record, sequence] : records) {
    const std::string k0 = EncodeRecordKey(definition.keys[0], record);
    std::string k1 = EncodeRecordKey(definition.keys[1], record) + std::string(7, '\0');
    k1.push_back(static_cast<char>(sequence));
    sqlite3_bind_blob(statement, 1, record.data(), static_cast<int>(record.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, k0.data(), static_cast<int>(k0.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 3, k1.data(), static_cast<int>(k1.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_reset(statement);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

class EarlierDatabase : public EngineTest {
 protected:
  void SetUp() override {
    MakeEarlierDatabase(dir_.path());
    items_ = dir_.path() / "ITEMS";
    ASSERT_EQ(station_.Open(pos_, items_), kSuccess);
  }
};

TEST_F(EarlierDatabase, KeepsItsOrderAndPositionsAndTakesNewRecordsAfterThem) {
  EXPECT_EQ(Walk(1), (std::vector<int>{2, 4, 1, 3}));
  // The last record deleted, a new one: its position is not the deleted one's.
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(1)), kSuccess);
  const std::string deleted = PositionOf(station_, pos_);
  ASSERT_EQ(station_.Delete(pos_), kSuccess);
  ASSERT_EQ(station_.Insert(pos_, Item(5, "G")), kSuccess);
  EXPECT_GT(FromLe32(PositionOf(station_, pos_)), FromLe32(deleted));
  // Duplicates written now come after the ones written before, by insert and by update.
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(3)), kSuccess);
  ASSERT_EQ(station_.Update(pos_, Item(3, "G")), kSuccess);
  ASSERT_EQ(station_.Insert(pos_, Item(6, "G")), kSuccess);
  EXPECT_EQ(Walk(1), (std::vector<int>{2, 4, 5, 3, 6}));
  EXPECT_EQ(Walk(1, false), (std::vector<int>{6, 3, 5, 4, 2}));
  EXPECT_EQ(Walk(0), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST_F(EarlierDatabase, StillTakesNoRecordPastTheLastFourBytePosition) {
  sqlite3* handle = nullptr;
  sqlite3_open((dir_.path() / kDatabaseFileName).c_str(), &handle);
  ASSERT_EQ(sqlite3_exec(handle, "UPDATE sqlite_sequence SET seq = 4294967294 WHERE name = 'f1'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  ASSERT_EQ(station_.Insert(pos_, Item(5, "A")), kSuccess);  // position 0xFFFFFFFF
  EXPECT_EQ(PositionOf(station_, pos_), std::string(4, '\xFF'));
  EXPECT_EQ(station_.Insert(pos_, Item(6, "A")), kDiskFull);
  EXPECT_EQ(station_.Count(pos_), 5);
}

TEST_F(EngineTest, AScanInPositionOrderGivesEveryRecordWithThePositionGetDirectTakes) {
  // Inserted in an order that is not the key order; one deleted in between.
  InsertAll({Item(30, "C"), Item(10, "A"), Item(20, "B"), Item(40, "D")});
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(20)), kSuccess);
  ASSERT_EQ(station_.Delete(pos_), kSuccess);
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(40)), kSuccess);

  std::vector<std::pair<std::uint32_t, int>> seen;
  ASSERT_EQ(station_.engine().ScanInPositionOrder(pos_,
                                                  [&](std::uint32_t position, std::string_view r) {
                                                    seen.emplace_back(position,
                                                                      CodeOf(std::string(r)));
                                                    return true;
                                                  }),
            kSuccess);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second, 30);
  EXPECT_EQ(seen[1].second, 10);
  EXPECT_EQ(seen[2].second, 40);
  EXPECT_LT(seen[0].first, seen[1].first);
  EXPECT_LT(seen[1].first, seen[2].first);
  // The scan leaves the handle where it was: Get Next goes on from code 40.
  EXPECT_EQ(station_.Get(kGetNext, pos_), kEndOfFile);
  for (const auto& [position, code] : seen) {
    std::string key(30, ' ');
    std::string data(20, ' ');
    for (int i = 0; i < 4; ++i) data[i] = static_cast<char>(position >> (8 * i));
    ASSERT_EQ(station_.Call(kGetDirect, pos_, key, 0, data), kSuccess);
    EXPECT_EQ(CodeOf(data), code);
  }

  int visits = 0;
  EXPECT_EQ(station_.engine().ScanInPositionOrder(
                pos_, [&](std::uint32_t, std::string_view) { return ++visits < 2; }),
            kSuccess);
  EXPECT_EQ(visits, 2);
  PositionBlock closed;
  EXPECT_EQ(station_.engine().ScanInPositionOrder(
                closed, [](std::uint32_t, std::string_view) { return true; }),
            kFileNotOpen);
}

TEST_F(EngineTest, StatThenCreateEmptiesTheFileAndKeepsItsDefinition) {
  ScratchDirectory dir;
  FileDefinition owned = ItemsDefinition();
  owned.ownerName = "OWNER";
  fs::path path = dir.path() / "OWNED";
  ASSERT_EQ(station_.Create(path, owned), kSuccess);
  PositionBlock pos;
  ASSERT_EQ(station_.Open(pos, path, kOpenNormal, "OWNER"), kSuccess);
  ASSERT_EQ(station_.Insert(pos, Item(1, "A")), kSuccess);
  std::string key(64, ' ');
  std::string block(400, ' ');
  ASSERT_EQ(station_.Call(kStat, pos, key, 0, block), kSuccess);
  ASSERT_EQ(station_.Close(pos), kSuccess);

  std::string createKey = path.string() + '\0';
  PositionBlock unused;
  ASSERT_EQ(station_.engine().Request(kCreate, createKey, 0, block, unused), kSuccess);
  EXPECT_EQ(station_.Open(pos, path), kInvalidOwner);
  ASSERT_EQ(station_.Open(pos, path, kOpenNormal, "OWNER"), kSuccess);
  EXPECT_EQ(station_.Count(pos), 0);
  std::string again(400, ' ');
  ASSERT_EQ(station_.Call(kStat, pos, key, 0, again), kSuccess);
  FileDefinition definition;
  ASSERT_EQ(DecodeStat(again, definition), kSuccess);
  EXPECT_EQ(definition, owned);
}

TEST_F(EngineTest, CreateReplacesAFileButNotAnOwnedOneWithoutItsOwnerName) {
  InsertAll({Item(1, "A")});
  FileDefinition owned = ItemsDefinition();
  owned.ownerName = "OWNER";
  ASSERT_EQ(station_.Create(dir_.path() / "OWNED", owned), kSuccess);
  PositionBlock pos;
  ASSERT_EQ(station_.Open(pos, dir_.path() / "OWNED", kOpenNormal, "OWNER"), kSuccess);
  ASSERT_EQ(station_.Insert(pos, Item(1, "A")), kSuccess);

  EXPECT_EQ(station_.Create(dir_.path() / "owned", ItemsDefinition()), kInvalidOwner);
  EXPECT_EQ(station_.Count(pos), 1);

  ASSERT_EQ(station_.Create(items_, ItemsDefinition()), kSuccess);
  PositionBlock fresh;
  ASSERT_EQ(station_.Open(fresh, items_), kSuccess);
  EXPECT_EQ(station_.Count(fresh), 0);
  // A handle still open on the replaced file finds it gone.
  EXPECT_EQ(station_.Get(kGetFirst, pos_), kFileNotFound);
}

TEST_F(EngineTest, CreateTakesTheNameOverFromAPlainFile) {
  WriteFile(dir_.path() / "WORK.TMP", "old plain file");
  ASSERT_EQ(station_.Create(dir_.path() / "work.tmp", ItemsDefinition()), kSuccess);
  EXPECT_FALSE(fs::exists(dir_.path() / "WORK.TMP"));
  EXPECT_TRUE(IsRecordFile(dir_.path() / "WORK.TMP"));
  fs::create_directory(dir_.path() / "SUBDIR");
  EXPECT_EQ(station_.Create(dir_.path() / "SUBDIR", ItemsDefinition()), kCreateError);
  EXPECT_EQ(station_.Create(dir_.path() / "NODIR" / "X", ItemsDefinition()), kDirectoryError);
}

TEST_F(EngineTest, BadDefinitionsAreRefusedAndTheFileStaysIntact) {
  InsertAll({Item(1, "A")});
  std::vector<std::pair<FileDefinition, int>> cases;
  FileDefinition d = ItemsDefinition();
  d.recordLength = 0;
  cases.push_back({d, kInvalidRecordLength});
  d = ItemsDefinition();
  d.keys[1].segments[0].position = 16;  // 16..21 in a 20-byte record
  cases.push_back({d, kInvalidKeyPosition});
  d = ItemsDefinition();
  d.keys.clear();
  cases.push_back({d, kInvalidKeyCount});
  for (const auto& [definition, expected] : cases) {
    std::string key = items_.string() + '\0';
    std::string block = EncodeStat(definition, 0);
    PositionBlock unused;
    EXPECT_EQ(station_.engine().Request(kCreate, key, 0, block, unused), expected);
  }
  std::string key = items_.string() + '\0';
  std::string shortBlock(399, '\0');
  PositionBlock unused;
  EXPECT_EQ(station_.engine().Request(kCreate, key, 0, shortBlock, unused), kDataBufferTooShort);
  EXPECT_EQ(station_.Count(pos_), 1);
  EXPECT_EQ(station_.Get(kGetFirst, pos_), kSuccess);
}

// --- Reads -------------------------------------------------------------------------------

TEST_F(EngineTest, IntegerKeyWalksNegativeBeforePositive) {
  InsertAll({Item(300, "A"), Item(-2, "A"), Item(0, "A"), Item(-300, "A"), Item(7, "A"),
             Item(32767, "A"), Item(-32768, "A")});
  EXPECT_EQ(Walk(0), (std::vector<int>{-32768, -300, -2, 0, 7, 300, 32767}));
  EXPECT_EQ(Walk(0, false), (std::vector<int>{32767, 300, 7, 0, -2, -300, -32768}));
}

TEST_F(EngineTest, NextAndPreviousNeedAPosition) {
  InsertAll({Item(1, "A")});
  PositionBlock fresh;
  ASSERT_EQ(station_.Open(fresh, items_), kSuccess);
  EXPECT_EQ(station_.Get(kGetNext, fresh), kInvalidPositioning);
  EXPECT_EQ(station_.Get(kGetPrevious, fresh), kInvalidPositioning);
  EXPECT_EQ(station_.Simple(kGetPosition, fresh), kInvalidPositioning);
  EXPECT_EQ(station_.Update(fresh, Item(1, "B")), kInvalidPositioning);
  EXPECT_EQ(station_.Delete(fresh), kInvalidPositioning);
}

struct ReadCase {
  const char* name;
  int operation;
  int keyNumber;
  std::string key;
  int expected;
  int code;  // the record found, when the status is 0
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadCases : public EngineTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCases, FindTheirRecord) {
  // Key 1 groups: AA: 10, 11, 12 (inserted in that order, 12 first); BB: 20; DD: 40.
  InsertAll({Item(12, "AA"), Item(40, "DD"), Item(10, "AA"), Item(20, "BB"), Item(11, "AA")});
  const ReadCase& c = GetParam();
  std::string record;
  ASSERT_EQ(station_.Get(c.operation, pos_, c.keyNumber, c.key, record), c.expected);
  if (c.expected == kSuccess) {
    EXPECT_EQ(CodeOf(record), c.code);
  }
}

std::string Group(std::string group) {
  group.resize(6, ' ');
  return group;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadCases,
    ::testing::Values(
        ReadCase{"EqualHit", kGetEqual, 0, Le16(20), kSuccess, 20},
        ReadCase{"EqualMiss", kGetEqual, 0, Le16(21), kKeyNotFound, 0},
        ReadCase{"GreaterSkipsEqual", kGetGreater, 0, Le16(20), kSuccess, 40},
        ReadCase{"GreaterPastEnd", kGetGreater, 0, Le16(40), kEndOfFile, 0},
        ReadCase{"GreaterOrEqualExact", kGetGreaterOrEqual, 0, Le16(20), kSuccess, 20},
        ReadCase{"GreaterOrEqualBetween", kGetGreaterOrEqual, 0, Le16(13), kSuccess, 20},
        ReadCase{"GreaterOrEqualPastEnd", kGetGreaterOrEqual, 0, Le16(41), kEndOfFile, 0},
        ReadCase{"LessOrEqualExact", kGetLessOrEqual, 0, Le16(20), kSuccess, 20},
        ReadCase{"LessOrEqualBetween", kGetLessOrEqual, 0, Le16(39), kSuccess, 20},
        ReadCase{"LessOrEqualBeforeFirst", kGetLessOrEqual, 0, Le16(9), kEndOfFile, 0},
        ReadCase{"FirstByCode", kGetFirst, 0, "", kSuccess, 10},
        ReadCase{"LastByCode", kGetLast, 0, "", kSuccess, 40},
        ReadCase{"EqualGivesFirstDuplicate", kGetEqual, 1, Group("AA"), kSuccess, 12},
        ReadCase{"EqualGroupMiss", kGetEqual, 1, Group("CC"), kKeyNotFound, 0},
        ReadCase{"GreaterSkipsAllDuplicates", kGetGreater, 1, Group("AA"), kSuccess, 20},
        ReadCase{"LessOrEqualGivesLastDuplicate", kGetLessOrEqual, 1, Group("AA"), kSuccess, 11},
        ReadCase{"LessOrEqualBetweenGroups", kGetLessOrEqual, 1, Group("CC"), kSuccess, 20},
        ReadCase{"GreaterOrEqualBetweenGroups", kGetGreaterOrEqual, 1, Group("BC"), kSuccess, 40},
        ReadCase{"FirstByGroup", kGetFirst, 1, "", kSuccess, 12},
        ReadCase{"LastByGroup", kGetLast, 1, "", kSuccess, 40},
        ReadCase{"KeyNumberNegative", kGetFirst, -1, "", kInvalidKeyNumber, 0},
        ReadCase{"KeyNumberPastLast", kGetEqual, 2, Le16(20), kInvalidKeyNumber, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EngineTest, DuplicatesComeBackInInsertionOrder) {
  InsertAll({Item(5, "G"), Item(3, "G"), Item(9, "A"), Item(1, "G"), Item(4, "Z")});
  EXPECT_EQ(Walk(1), (std::vector<int>{9, 5, 3, 1, 4}));
  EXPECT_EQ(Walk(1, false), (std::vector<int>{4, 1, 3, 5, 9}));
}

TEST_F(EngineTest, ARecordMovedIntoAGroupByUpdateComesAfterItsMembers) {
  InsertAll({Item(1, "Z"), Item(2, "G"), Item(3, "G")});
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(1)), kSuccess);
  ASSERT_EQ(station_.Update(pos_, Item(1, "G")), kSuccess);
  ASSERT_EQ(station_.Insert(pos_, Item(4, "G")), kSuccess);
  EXPECT_EQ(Walk(1), (std::vector<int>{2, 3, 1, 4}));
}

TEST_F(EngineTest, KeyBufferGetsTheKeyFoundAndKeepsTheRest) {
  InsertAll({Item(7, "GROUP1")});
  std::string key = "AAAAAAAAAAAAAAAAAAAA";
  std::string data(25, '*');
  ASSERT_EQ(station_.Call(kGetFirst, pos_, key, 1, data), kSuccess);
  EXPECT_EQ(key, "GROUP1AAAAAAAAAAAAAA");
  EXPECT_EQ(data.substr(0, 20), Item(7, "GROUP1"));
  EXPECT_EQ(data.substr(20), "*****");
  std::string shortKey;
  ASSERT_EQ(station_.Call(kGetLast, pos_, shortKey, 0, data), kSuccess);
  EXPECT_EQ(shortKey, Le16(7));
  shortKey = "G";
  EXPECT_EQ(station_.Call(kGetEqual, pos_, shortKey, 1, data), kKeyBufferTooShort);
  EXPECT_EQ(shortKey, "G");
}

TEST_F(EngineTest, DataBufferShorterThanTheRecordIsRefused) {
  InsertAll({Item(1, "A")});
  std::string key(30, ' ');
  std::string shortData(19, ' ');
  for (int operation : std::initializer_list<int>{kGetFirst, kGetLast, kGetEqual, kGetDirect,
                                                  kGetFirst + kNoWaitLock}) {
    std::string k = Le16(1) + std::string(28, ' ');
    EXPECT_EQ(station_.Call(operation, pos_, k, 0, shortData), kDataBufferTooShort) << operation;
  }
  EXPECT_EQ(station_.Call(kInsert, pos_, key, 0, shortData), kDataBufferTooShort);
  ASSERT_EQ(station_.Get(kGetFirst, pos_), kSuccess);
  EXPECT_EQ(station_.Call(kUpdate, pos_, key, 0, shortData), kDataBufferTooShort);
  std::string tiny(3, ' ');
  EXPECT_EQ(station_.Call(kGetPosition, pos_, key, 0, tiny), kDataBufferTooShort);
  std::string stat(399, ' ');
  EXPECT_EQ(station_.Call(kStat, pos_, key, 0, stat), kDataBufferTooShort);
  EXPECT_EQ(station_.Count(pos_), 1);
}

TEST_F(EngineTest, KeyNumberOutOfRangeForWrites) {
  EXPECT_EQ(station_.Insert(pos_, Item(1, "A"), 2), kInvalidKeyNumber);
  EXPECT_EQ(station_.Count(pos_), 0);
  InsertAll({Item(1, "A")});
  EXPECT_EQ(station_.Update(pos_, Item(1, "B"), -1), kInvalidKeyNumber);
  std::string record;
  ASSERT_EQ(station_.Get(kGetFirst, pos_, 0, "", record), kSuccess);
  EXPECT_EQ(record, Item(1, "A"));
}

TEST(SegmentedKeys, TextThenDescendingInt32) {
  ScratchDirectory dir;
  Station station;
  FileDefinition definition;
  definition.recordLength = 10;
  definition.keys.push_back(
      {{{1, 2, SegmentType::kText, false}, {3, 4, SegmentType::kInt32, true}}, true, false});
  ASSERT_EQ(station.Create(dir.path() / "SEG", definition), kSuccess);
  PositionBlock pos;
  ASSERT_EQ(station.Open(pos, dir.path() / "SEG"), kSuccess);
  auto record = [](const char* text, std::int32_t value, char tag) {
    std::string r(text, 2);
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return r + std::string(4, tag);
  };
  for (auto r : {record("BB", 5, 'a'), record("AA", -7, 'b'), record("AA", 100000, 'c'),
                 record("AA", -7, 'd'), record("BB", -1, 'e'), record("AA", 0, 'f')}) {
    ASSERT_EQ(station.Insert(pos, r), kSuccess);
  }
  std::string tags;
  std::string data(10, ' ');
  int status = station.Get(kGetFirst, pos, 0, "", data);
  while (status == kSuccess && tags.size() < 100) {
    tags += data[6];
    status = station.Get(kGetNext, pos, 0, "", data);
  }
  EXPECT_EQ(tags, "cfbdae");
  // Get Equal takes the key as it stands in the record: text, then the integer little-endian.
  std::string key = "AA" + std::string("\0\0\0\0", 4);
  ASSERT_EQ(station.Call(kGetEqual, pos, key, 0, data), kSuccess);
  EXPECT_EQ(data[6], 'f');
}

// --- Positions ----------------------------------------------------------------------------

TEST_F(EngineTest, PositionsSurviveOtherInsertsAndDeletes) {
  InsertAll({Item(5, "M", "five"), Item(3, "M", "three")});
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(5)), kSuccess);
  std::string key(30, ' ');
  std::string position(20, ' ');
  ASSERT_EQ(station_.Call(kGetPosition, pos_, key, 0, position), kSuccess);
  InsertAll({Item(1, "M"), Item(4, "M"), Item(9, "M")});
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(3)), kSuccess);
  ASSERT_EQ(station_.Delete(pos_), kSuccess);

  std::string data = position;
  ASSERT_EQ(station_.Call(kGetDirect, pos_, key, 1, data), kSuccess);
  EXPECT_EQ(TextOf(data), "five");
  EXPECT_EQ(key.substr(0, 6), Group("M"));
  // Get Direct made it current on key 1: the next by group is the one inserted after it.
  std::string record;
  ASSERT_EQ(station_.Get(kGetNext, pos_, 1, "", record), kSuccess);
  EXPECT_EQ(CodeOf(record), 1);

  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(5)), kSuccess);
  ASSERT_EQ(station_.Delete(pos_), kSuccess);
  data = position;
  EXPECT_EQ(station_.Call(kGetDirect, pos_, key, 0, data), kInvalidRecordAddress);
  data = std::string(4, '\0') + std::string(16, ' ');
  EXPECT_EQ(station_.Call(kGetDirect, pos_, key, 0, data), kInvalidRecordAddress);
  data = "    " + std::string(16, ' ');  // a blank saved position
  EXPECT_EQ(station_.Call(kGetDirect, pos_, key, 0, data), kInvalidRecordAddress);
}

TEST_F(EngineTest, NextAfterDeletingTheCurrentRecordGivesTheOneThatFollowed) {
  InsertAll({Item(1, "G"), Item(2, "G"), Item(3, "G"), Item(4, "H")});
  for (int keyNumber : {0, 1}) {
    SCOPED_TRACE(keyNumber);
    std::string record;
    ASSERT_EQ(station_.Get(kGetFirst, pos_, keyNumber, "", record), kSuccess);
    ASSERT_EQ(station_.Get(kGetNext, pos_, keyNumber, "", record), kSuccess);
    int deleted = CodeOf(record);
    ASSERT_EQ(station_.Get(kGetNext, pos_, keyNumber, "", record), kSuccess);
    int follower = CodeOf(record);
    ASSERT_EQ(station_.Get(kGetPrevious, pos_, keyNumber, "", record), kSuccess);
    ASSERT_EQ(station_.Delete(pos_), kSuccess);
    EXPECT_EQ(station_.Delete(pos_), kInvalidPositioning);
    EXPECT_EQ(station_.Update(pos_, record), kInvalidPositioning);
    EXPECT_EQ(station_.Simple(kGetPosition, pos_), kInvalidPositioning);
    ASSERT_EQ(station_.Get(kGetNext, pos_, keyNumber, "", record), kSuccess);
    EXPECT_EQ(CodeOf(record), follower);
    ASSERT_EQ(station_.Insert(pos_, Item(deleted, "G")), kSuccess);  // put it back
  }
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(3)), kSuccess);
  ASSERT_EQ(station_.Delete(pos_), kSuccess);
  std::string record;
  ASSERT_EQ(station_.Get(kGetPrevious, pos_, 0, "", record), kSuccess);
  EXPECT_EQ(CodeOf(record), 2);
}

TEST_F(EngineTest, InsertMakesTheNewRecordCurrent) {
  InsertAll({Item(1, "A"), Item(5, "A")});
  std::string key(30, ' ');
  std::string data = Item(3, "A");
  ASSERT_EQ(station_.Call(kInsert, pos_, key, 0, data), kSuccess);
  EXPECT_EQ(key.substr(0, 2), Le16(3));
  std::string record;
  ASSERT_EQ(station_.Get(kGetNext, pos_, 0, "", record), kSuccess);
  EXPECT_EQ(CodeOf(record), 5);
  ASSERT_EQ(station_.Insert(pos_, Item(2, "A"), 1), kSuccess);
  ASSERT_EQ(station_.Get(kGetPrevious, pos_, 1, "", record), kSuccess);
  EXPECT_EQ(CodeOf(record), 3);  // group A in insertion order: 1, 5, 3, 2
}

// --- Writes -------------------------------------------------------------------------------

TEST_F(EngineTest, UniqueKeysRefuseADuplicateAndWriteNothing) {
  InsertAll({Item(1, "A", "one"), Item(2, "A", "two")});
  EXPECT_EQ(station_.Insert(pos_, Item(1, "B")), kDuplicateKey);
  EXPECT_EQ(station_.Count(pos_), 2);
  FileDefinition definition = ItemsDefinition();
  definition.keys[0].modifiable = true;
  ASSERT_EQ(station_.Create(dir_.path() / "MOD", definition), kSuccess);
  PositionBlock pos;
  ASSERT_EQ(station_.Open(pos, dir_.path() / "MOD"), kSuccess);
  ASSERT_EQ(station_.Insert(pos, Item(1, "A", "one")), kSuccess);
  ASSERT_EQ(station_.Insert(pos, Item(2, "A", "two")), kSuccess);
  EXPECT_EQ(station_.Update(pos, Item(1, "A", "changed")), kDuplicateKey);
  std::string record;
  ASSERT_EQ(station_.Get(kGetEqual, pos, 0, Le16(2), record), kSuccess);
  EXPECT_EQ(TextOf(record), "two");
  ASSERT_EQ(station_.Update(pos, Item(3, "A", "moved")), kSuccess);
  EXPECT_EQ(station_.Get(kGetEqual, pos, 0, Le16(2)), kKeyNotFound);
}

TEST_F(EngineTest, UpdateMayNotChangeAKeyThatIsNotModifiable) {
  InsertAll({Item(1, "A", "one")});
  ASSERT_EQ(station_.Get(kGetFirst, pos_), kSuccess);
  EXPECT_EQ(station_.Update(pos_, Item(2, "A", "one")), kKeyNotModifiable);
  ASSERT_EQ(station_.Update(pos_, Item(1, "B", "uno")), kSuccess);  // group is modifiable
  std::string record;
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 1, Group("B"), record), kSuccess);
  EXPECT_EQ(TextOf(record), "uno");
  EXPECT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(2)), kKeyNotFound);
}

TEST_F(EngineTest, UpdateByAnotherHandleMakesTheStaleOneConflict) {
  InsertAll({Item(1, "A", "one")});
  PositionBlock other;
  ASSERT_EQ(station_.Open(other, items_), kSuccess);
  ASSERT_EQ(station_.Get(kGetFirst, pos_), kSuccess);
  ASSERT_EQ(station_.Get(kGetFirst, other), kSuccess);
  ASSERT_EQ(station_.Update(other, Item(1, "A", "other")), kSuccess);
  EXPECT_EQ(station_.Update(pos_, Item(1, "A", "mine")), kConflict);
  EXPECT_EQ(station_.Delete(pos_), kConflict);
  std::string record;
  ASSERT_EQ(station_.Get(kGetFirst, pos_, 0, "", record), kSuccess);
  EXPECT_EQ(TextOf(record), "other");
  ASSERT_EQ(station_.Update(pos_, Item(1, "A", "mine")), kSuccess);  // after reading again
}

TEST_F(EngineTest, ReadAheadNeverServesARecordChangedSinceTheScanStarted) {
  std::vector<std::string> records;
  for (int code = 1; code <= 40; ++code) records.push_back(Item(code, "A", "old"));
  InsertAll(records);
  Station other;
  PositionBlock writer;
  ASSERT_EQ(other.Open(writer, items_), kSuccess);
  std::string record;
  ASSERT_EQ(station_.Get(kGetFirst, pos_, 0, "", record), kSuccess);
  for (int code = 2; code <= 40; ++code) {
    if (code % 5 == 0) {
      // Another station rewrites a record ahead of the scan and removes the one after it.
      ASSERT_EQ(other.Get(kGetEqual, writer, 0, Le16(code)), kSuccess);
      ASSERT_EQ(other.Update(writer, Item(code, "A", "new")), kSuccess);
      if (code < 40) {
        ASSERT_EQ(other.Get(kGetEqual, writer, 0, Le16(code + 1)), kSuccess);
        ASSERT_EQ(other.Delete(writer), kSuccess);
      }
    }
    if (code % 5 == 1) continue;  // deleted
    ASSERT_EQ(station_.Get(kGetNext, pos_, 0, "", record), kSuccess);
    ASSERT_EQ(CodeOf(record), code);
    EXPECT_EQ(TextOf(record), code % 5 == 0 ? "new" : "old") << code;
  }
}

// Inside the station's own transaction its locked reads are read ahead as well: what the
// station itself writes in between - to another file, to the record it stands on, through
// another of its handles, a record put in or taken out - is still seen by the next read.
TEST_F(EngineTest, LockedReadsInsideATransactionSeeTheStationsOwnWrites) {
  InsertAll({Item(1, "G"), Item(2, "G"), Item(3, "G"), Item(4, "G"), Item(5, "G"), Item(6, "G"),
             Item(8, "G"), Item(9, "G")});
  ASSERT_EQ(station_.Create(dir_.path() / "LINES", ItemsDefinition()), kSuccess);
  PositionBlock lines, second;
  ASSERT_EQ(station_.Open(lines, dir_.path() / "LINES"), kSuccess);
  ASSERT_EQ(station_.Open(second, items_), kSuccess);
  constexpr int kLockNext = kGetNext + kNoWaitLock;
  std::map<int, std::function<void()>> after = {
      {2, [&] { ASSERT_EQ(station_.Insert(lines, Item(1, "L")), kSuccess); }},
      {3, [&] { ASSERT_EQ(station_.Update(pos_, Item(3, "G", "mine")), kSuccess); }},
      {4,
       [&] {
         ASSERT_EQ(station_.Get(kGetEqual, second, 0, Le16(6)), kSuccess);
         ASSERT_EQ(station_.Update(second, Item(6, "G", "other")), kSuccess);
       }},
      {6, [&] { ASSERT_EQ(station_.Insert(second, Item(7, "G", "new")), kSuccess); }},
      {7,
       [&] {
         ASSERT_EQ(station_.Get(kGetEqual, second, 0, Le16(8)), kSuccess);
         ASSERT_EQ(station_.Delete(second), kSuccess);
       }},
  };
  ASSERT_EQ(station_.Simple(kBeginTransaction, pos_), kSuccess);
  std::string record;
  std::vector<std::string> seen;
  int status = station_.Get(kGetFirst + kNoWaitLock, pos_, 0, "", record);
  while (status == kSuccess) {
    seen.push_back(std::to_string(CodeOf(record)) + TextOf(record));
    if (auto step = after.find(CodeOf(record)); step != after.end()) step->second();
    status = station_.Get(kLockNext, pos_, 0, "", record);
  }
  EXPECT_EQ(status, kEndOfFile);
  ASSERT_EQ(station_.Simple(kEndTransaction, pos_), kSuccess);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "4", "5", "6other", "7new", "9"}));
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(3), record), kSuccess);
  EXPECT_EQ(TextOf(record), "mine");
}

// --- Transactions ----------------------------------------------------------------------------

TEST_F(EngineTest, AbortUndoesEveryFileOfTheDirectory) {
  InsertAll({Item(1, "A", "one")});
  ASSERT_EQ(station_.Create(dir_.path() / "LINES", ItemsDefinition()), kSuccess);
  PositionBlock lines;
  ASSERT_EQ(station_.Open(lines, dir_.path() / "LINES"), kSuccess);
  ScratchDirectory elsewhere;
  ASSERT_EQ(station_.Create(elsewhere.path() / "OTHER", ItemsDefinition()), kSuccess);
  PositionBlock other;
  ASSERT_EQ(station_.Open(other, elsewhere.path() / "OTHER"), kSuccess);

  ASSERT_EQ(station_.Simple(kBeginTransaction, lines), kSuccess);
  EXPECT_EQ(station_.Simple(kBeginTransaction, pos_), kTransactionActive);
  ASSERT_EQ(station_.Insert(pos_, Item(2, "A")), kSuccess);
  ASSERT_EQ(station_.Get(kGetEqual, pos_, 0, Le16(1)), kSuccess);
  ASSERT_EQ(station_.Update(pos_, Item(1, "A", "changed")), kSuccess);
  ASSERT_EQ(station_.Insert(lines, Item(1, "L")), kSuccess);
  ASSERT_EQ(station_.Insert(other, Item(1, "O")), kSuccess);  // another directory: not covered
  ASSERT_EQ(station_.Simple(kAbortTransaction, pos_), kSuccess);

  EXPECT_EQ(station_.Count(pos_), 1);
  EXPECT_EQ(station_.Count(lines), 0);
  EXPECT_EQ(station_.Count(other), 1);
  std::string record;
  ASSERT_EQ(station_.Get(kGetFirst, pos_, 0, "", record), kSuccess);
  EXPECT_EQ(TextOf(record), "one");
  EXPECT_EQ(station_.Simple(kEndTransaction, pos_), kNoTransaction);
  EXPECT_EQ(station_.Simple(kAbortTransaction, pos_), kNoTransaction);
}

TEST_F(EngineTest, EndCommitsEvenAfterTheBeginningHandleClosed) {
  ASSERT_EQ(station_.Create(dir_.path() / "LINES", ItemsDefinition()), kSuccess);
  PositionBlock lines;
  ASSERT_EQ(station_.Open(lines, dir_.path() / "LINES"), kSuccess);
  ASSERT_EQ(station_.Simple(kBeginTransaction, lines), kSuccess);
  ASSERT_EQ(station_.Insert(lines, Item(1, "L")), kSuccess);
  ASSERT_EQ(station_.Close(lines), kSuccess);
  ASSERT_EQ(station_.Insert(pos_, Item(1, "A")), kSuccess);
  ASSERT_EQ(station_.Simple(kEndTransaction, pos_), kSuccess);
  Station later;
  PositionBlock check;
  ASSERT_EQ(later.Open(check, dir_.path() / "LINES"), kSuccess);
  EXPECT_EQ(later.Count(check), 1);
  ASSERT_EQ(later.Close(check), kSuccess);
  ASSERT_EQ(later.Open(check, items_), kSuccess);
  EXPECT_EQ(later.Count(check), 1);
}

// --- Durability ---------------------------------------------------------------------------

// The default VFS with the syncs of write-ahead log files counted, for as long as it lives:
// a commit that is to survive a power cut must have synced the log before it returns.
class CountedSyncs {
 public:
  CountedSyncs() : base_(sqlite3_vfs_find(nullptr)), vfs_(*base_) {
    instance_ = this;
    vfs_.zName = "counted-syncs";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~CountedSyncs() {
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&vfs_);
    instance_ = nullptr;
  }
  int LogSyncs() const { return logSyncs_; }

 private:
  // Our part of an open file, with the base VFS's file right after it.
  struct File {
    sqlite3_file file;
    sqlite3_file* real;
    bool log;
  };
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    File* counted = reinterpret_cast<File*>(file);
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    counted->log = (flags & SQLITE_OPEN_WAL) != 0;
    counted->file.pMethods = nullptr;
    int rc = instance_->base_->xOpen(instance_->base_, name, counted->real, flags, out);
    if (rc != SQLITE_OK || counted->real->pMethods == nullptr) return rc;
    // One table of methods per kind of base file: they differ in version and in what they do.
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods> tables;
    auto [table, added] = tables.try_emplace(counted->real->pMethods);
    if (added) table->second = Methods(*counted->real->pMethods);
    counted->file.pMethods = &table->second;
    return SQLITE_OK;
  }

  // Every method passes the call on to the base file; Sync counts it first.
  static sqlite3_io_methods Methods(sqlite3_io_methods m) {
#define SO_PASS(method) Real(f)->pMethods->method(Real(f)
    m.xClose = [](sqlite3_file* f) { return SO_PASS(xClose)); };
    m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return SO_PASS(xRead), b, n, o);
    };
    m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return SO_PASS(xWrite), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return SO_PASS(xTruncate), size); };
    m.xSync = [](sqlite3_file* f, int flags) {
      if (reinterpret_cast<File*>(f)->log) ++instance_->logSyncs_;
      return SO_PASS(xSync), flags);
    };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return SO_PASS(xFileSize), size); };
    m.xLock = [](sqlite3_file* f, int lock) { return SO_PASS(xLock), lock); };
    m.xUnlock = [](sqlite3_file* f, int lock) { return SO_PASS(xUnlock), lock); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return SO_PASS(xCheckReservedLock), out);
    };
    m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return SO_PASS(xFileControl), op, arg);
    };
    m.xSectorSize = [](sqlite3_file* f) { return SO_PASS(xSectorSize)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return SO_PASS(xDeviceCharacteristics)); };
    if (m.iVersion >= 2) {
      m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return SO_PASS(xShmMap), region, size, extend, out);
      };
      m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return SO_PASS(xShmLock), offset, n, flags);
      };
      m.xShmBarrier = [](sqlite3_file* f) { SO_PASS(xShmBarrier)); };
      m.xShmUnmap = [](sqlite3_file* f, int remove) { return SO_PASS(xShmUnmap), remove); };
    }
    if (m.iVersion >= 3) {
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
        return SO_PASS(xFetch), o, n, out);
      };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
        return SO_PASS(xUnfetch), o, p);
      };
    }
#undef SO_PASS
    return m;
  }

  static inline CountedSyncs* instance_ = nullptr;
  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
  int logSyncs_ = 0;
};

TEST(Durability, EveryCommitSyncsTheLogUnlessTheStationTradesThatForSpeed) {
  for (bool durable : {true, false}) {
    SCOPED_TRACE(durable ? "durable" : "not durable");
    ScratchDirectory dir;
    CountedSyncs syncs;
    Station station(EngineOptions{.durableCommits = durable});
    ASSERT_EQ(station.Create(dir.path() / "ITEMS", ItemsDefinition()), kSuccess);
    PositionBlock pos;
    ASSERT_EQ(station.Open(pos, dir.path() / "ITEMS"), kSuccess);
    // The first commit starts the log, which is synced either way.
    ASSERT_EQ(station.Insert(pos, Item(9, "G")), kSuccess);
    const int before = syncs.LogSyncs();
    for (int code = 1; code <= 5; ++code) ASSERT_EQ(station.Insert(pos, Item(code, "G")), kSuccess);
    ASSERT_EQ(station.Simple(kBeginTransaction, pos), kSuccess);
    ASSERT_EQ(station.Get(kGetEqual, pos, 0, Le16(1)), kSuccess);
    ASSERT_EQ(station.Update(pos, Item(1, "G", "changed")), kSuccess);
    ASSERT_EQ(station.Delete(pos), kSuccess);
    ASSERT_EQ(station.Simple(kEndTransaction, pos), kSuccess);
    // Five inserts on their own and one unit: six commits.
    EXPECT_EQ(syncs.LogSyncs() - before, durable ? 6 : 0);
  }
}

// --- Directories --------------------------------------------------------------------------

TEST_F(EngineTest, SetDirectoryIsWhereRelativePathsStart) {
  PositionBlock unused;
  std::string key = dir_.path().string() + '\0';
  std::string data;
  ASSERT_EQ(station_.engine().Request(kSetDirectory, key, 0, data, unused), kSuccess);
  std::string directory(65, ' ');
  ASSERT_EQ(station_.engine().Request(kGetDirectory, directory, 0, data, unused), kSuccess);
  EXPECT_EQ(directory.substr(0, directory.find('\0')), dir_.path().string());
  EXPECT_EQ(directory.size(), 65u);
  PositionBlock pos;
  EXPECT_EQ(station_.Open(pos, "items"), kSuccess);
  key = (dir_.path() / "NOSUCH").string() + '\0';
  EXPECT_EQ(station_.engine().Request(kSetDirectory, key, 0, data, unused), kDirectoryError);
  key = "no terminator";
  EXPECT_EQ(station_.engine().Request(kSetDirectory, key, 0, data, unused), kInvalidFileName);
}

// --- Path functions for the DOS layer -------------------------------------------------------

TEST_F(EngineTest, PathFunctionsFindRemoveAndRenameByName) {
  ASSERT_EQ(station_.Create(dir_.path() / "UTSEC.", ItemsDefinition()), kSuccess);
  EXPECT_TRUE(IsRecordFile(dir_.path() / "utsec"));
  EXPECT_TRUE(IsRecordFile(dir_.path() / "Items."));
  EXPECT_FALSE(IsRecordFile(dir_.path() / "NOSUCH"));
  EXPECT_FALSE(IsRecordFile(dir_.path() / "NODIR" / "ITEMS"));
  EXPECT_EQ(ListRecordFiles(dir_.path()), (std::vector<std::string>{"ITEMS", "UTSEC."}));
  EXPECT_TRUE(ListRecordFiles(dir_.path() / "NODIR").empty());

  EXPECT_EQ(RenameRecordFile(dir_.path() / "UTSEC", dir_.path() / "items"), kFileExists);
  WriteFile(dir_.path() / "PLAIN", "x");
  EXPECT_EQ(RenameRecordFile(dir_.path() / "UTSEC", dir_.path() / "plain"), kFileExists);
  ScratchDirectory elsewhere;
  EXPECT_EQ(RenameRecordFile(dir_.path() / "UTSEC", elsewhere.path() / "UTSEC"), kInvalidFileName);
  EXPECT_EQ(RenameRecordFile(dir_.path() / "NOSUCH", dir_.path() / "X"), kFileNotFound);
  ASSERT_EQ(RenameRecordFile(dir_.path() / "UTSEC", dir_.path() / "SECURITY"), kSuccess);
  EXPECT_FALSE(IsRecordFile(dir_.path() / "UTSEC"));
  EXPECT_TRUE(IsRecordFile(dir_.path() / "SECURITY"));
  // The list of a directory follows every create, rename and remove.
  EXPECT_EQ(ListRecordFiles(dir_.path()), (std::vector<std::string>{"ITEMS", "SECURITY"}));

  InsertAll({Item(1, "A")});
  EXPECT_EQ(RemoveRecordFile(dir_.path() / "NOSUCH"), kFileNotFound);
  ASSERT_EQ(RemoveRecordFile(dir_.path() / "items"), kSuccess);
  EXPECT_FALSE(IsRecordFile(items_));
  EXPECT_EQ(station_.Get(kGetFirst, pos_), kFileNotFound);
  PositionBlock pos;
  EXPECT_EQ(station_.Open(pos, items_), kFileNotFound);
  EXPECT_EQ(ListRecordFiles(dir_.path()), (std::vector<std::string>{"SECURITY"}));
  // A directory removed and made again lists what it holds now.
  ScratchDirectory again;
  {
    Station first;
    ASSERT_EQ(first.Create(again.path() / "FIRST", ItemsDefinition()), kSuccess);
    EXPECT_EQ(ListRecordFiles(again.path()), (std::vector<std::string>{"FIRST"}));
  }
  std::filesystem::remove_all(again.path());
  std::filesystem::create_directories(again.path());
  Station other;
  ASSERT_EQ(other.Create(again.path() / "SECOND", ItemsDefinition()), kSuccess);
  EXPECT_EQ(ListRecordFiles(again.path()), (std::vector<std::string>{"SECOND"}));

  for (const char* name :
       {kDatabaseFileName, kLockFileName, ".recman.sqlite-wal", ".recman.sqlite-shm"}) {
    EXPECT_TRUE(IsEngineFile(name)) << name;
  }
  EXPECT_FALSE(IsEngineFile("ITEMS"));
  EXPECT_FALSE(IsEngineFile(".recman.sqlite-old"));
}

}  // namespace
}  // namespace so::recman
