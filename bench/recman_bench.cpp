// Record manager benchmark: the engine against hand-written SQL on the same storage.
//
// For each file size (100,000 and 1,000,000 records of 130 bytes; RECMAN_BENCH_SIZES=a,b,...
// picks others) and each kind of work, the engine's requests and the shortest SQL that does
// the same work directly on SQLite (the floor) run one after the other; the end of the run
// prints engine/floor per operation. Both sides use WAL and synchronous=FULL (the engine's
// default: every commit synced to the disk) and the engine's page size and checkpoint setting.
//
//   insert      every record, in transactions of 1,000 (the way a file is loaded)
//   get equal   random look-ups by the unique key
//   scan        every record in key order (Get First, then Get Next to the end), on the
//               unique key and on the key with duplicates
//   update      a random tenth of the records, each read by key and written back alone
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/recman/recman.h"

namespace {

namespace fs = std::filesystem;
namespace rm = so::recman;

// Byte offsets 0-9 hold key 0, 10-11 hold key 1 and 12-129 hold filler. The update benchmarks
// change offset 100, which is filler, so neither key moves.
constexpr int kRecordLength = 130;
constexpr int kBatch = 1000;

// The first two fields of statm are the total and the resident size in pages, so 25,600 resident
// pages of 4,096 bytes give 100 MB. If the file can't be read, both counts stay 0 and so does the
// result.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The records of one size: key 0 (1-10) a unique number as text, key 1 (11-12) a 2-byte
// integer with about a thousand records per value, the rest filler. Insertion order, look-ups
// and updates are computed, not stored, so that the resident memory the run reports is the
// engine's and SQLite's alone.
struct Workload {
  // Look-ups are capped at 200,000: a size of 100,000 gives 100,000 look-ups and 10,000 updates, a
  // size of 1,000,000 gives 200,000 and 100,000.
  explicit Workload(int size) : count(size), lookups(std::min(size, 200000)), updates(size / 10) {
    std::string pattern = (fs::temp_directory_path() / "recman-bench-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable string and
    // not a literal.
    directory = mkdtemp(pattern.data());
    // Inserted visits each number exactly once only if the stride and the count share no factor.
    // 7919 is prime, so the loop moves on only when count is a multiple of it.
    stride = 7919;
    while (std::gcd(stride, static_cast<std::int64_t>(count)) != 1) ++stride;
  }
  // Deletes the directory that holds both sides' files, so the EngineSide and FloorSide of this
  // size have to be destroyed first. The error_code overload keeps a failed removal from throwing
  // out of the destructor.
  ~Workload() {
    std::error_code error;
    fs::remove_all(directory, error);
  }

  // The i-th record inserted: a permutation of 0..count-1 that scatters the keys.
  int Inserted(int i) const { return static_cast<int>((i * stride + 13) % count); }
  // The i-th record looked up or updated: a fixed pseudo-random sequence.
  int Probe(int i, std::uint64_t salt) const {
    // Multiplications and shifts mix the index. Unsigned arithmetic wraps by definition, and the
    // remainder is taken before the cast, so the result lies in 0..count-1. The same i and salt
    // give the same number, so both sides visit the same records in the same order; a number may
    // come up more than once.
    std::uint64_t x = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL + salt;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<int>((x ^ (x >> 31)) % static_cast<std::uint64_t>(count));
  }
  // The differing salts give look-ups and updates separate sequences over the same records.
  int Lookup(int i) const { return Probe(i, 1); }
  int Changed(int i) const { return Probe(i, 2); }

  static std::string Key0(int number) {
    char text[16];
    // Zero padding makes text order equal to numeric order: record 13 becomes "0000000091". The
    // product must fit an int, which holds for numbers up to 306,783,378.
    std::snprintf(text, sizeof text, "%010d", number * 7);
    return std::string(text, 10);
  }
  // Gives 1,000 values from -500 to 499, so the key covers both signs. Record 13 falls in group
  // -487, and 1,000,000 records put 1,000 in each group.
  static int Group(int number) { return number % 1000 - 500; }
  static std::string Record(int number) {
    std::string record = Key0(number);
    // The cast yields the two's complement bits, stored low byte first: -487 is 0xFE19 and is
    // written as 0x19, 0xFE.
    auto group = static_cast<std::uint16_t>(Group(number));
    record.push_back(static_cast<char>(group & 0xFF));
    record.push_back(static_cast<char>(group >> 8));
    // The text is repeated until it reaches at least the record length; the resize then cuts off
    // the excess.
    std::string filler = "item " + std::to_string(number) + " description and quantities ";
    while (record.size() < static_cast<size_t>(kRecordLength)) record += filler;
    record.resize(kRecordLength);
    return record;
  }

  int count;
  int lookups;
  int updates;
  // 64 bits wide so that i * stride in Inserted is computed without overflow: 999,999 * 7,919 is
  // about 7.9 billion, beyond a 32-bit int.
  std::int64_t stride;
  fs::path directory;
};

std::map<int, std::unique_ptr<Workload>>& Workloads() {
  static std::map<int, std::unique_ptr<Workload>> workloads;
  return workloads;
}

// operator[] adds an empty pointer for a new size, which is filled here through the reference.
// Later calls for that size return the same object until FloorUpdate or main removes it.
Workload& WorkloadFor(int size) {
  auto& slot = Workloads()[size];
  if (!slot) slot = std::make_unique<Workload>(size);
  return *slot;
}

// ---- The engine ---------------------------------------------------------------------------

struct EngineSide {
  explicit EngineSide(const Workload& workload) : path((workload.directory / "ENGINE").string()) {}

  // Passes the one position block of this side with each request, so the open file and the current
  // position carry over from one call, and one benchmark, to the next.
  int Call(int operation, std::string& key, int keyNumber, std::string& data) {
    return engine.Request(operation, key, keyNumber, data, pos);
  }

  // Uses a position block of its own, so pos is untouched and the Open that follows still finds it
  // closed. The path is passed in the key buffer with a terminating zero byte, the encoded
  // definition in the data buffer.
  void Create() {
    rm::FileDefinition definition;
    definition.recordLength = kRecordLength;
    // Segment positions count from 1: position 11 with length 2 is offsets 10 and 11, where Record
    // puts the group. The two trailing flags are off for the unique key and on for the key with
    // duplicates.
    definition.keys.push_back({{{1, 10, rm::SegmentType::kText, false}}, false, false});
    definition.keys.push_back({{{11, 2, rm::SegmentType::kInt16, false}}, true, true});
    std::string key = path + '\0';
    std::string data = rm::EncodeStat(definition, 0);
    rm::PositionBlock unused;
    if (engine.Request(rm::kCreate, key, 0, data, unused) != rm::kSuccess) std::abort();
  }

  // Does nothing when pos is already open, since the && then skips the request.
  void Open() {
    std::string key = path + '\0';
    std::string data(8, ' ');
    if (!pos.IsOpen() && Call(rm::kOpen, key, 0, data) != rm::kSuccess) std::abort();
  }

  // Members are destroyed in reverse order, so pos goes away while the engine still exists.
  rm::Engine engine;
  rm::PositionBlock pos;
  std::string path;
};

std::map<int, std::unique_ptr<EngineSide>>& Engines() {
  static std::map<int, std::unique_ptr<EngineSide>> engines;
  return engines;
}

// Builds the object without touching the engine's file. EngineInsert creates, opens and fills it,
// so the other engine benchmarks rely on that one having run first for the same size.
EngineSide& EngineFor(int size) {
  auto& slot = Engines()[size];
  if (!slot) slot = std::make_unique<EngineSide>(WorkloadFor(size));
  return *slot;
}

// ---- The floor: hand-written SQL on a table of the same shape -----------------------------

struct FloorSide {
  explicit FloorSide(const Workload& workload) {
    fs::create_directories(workload.directory / "floor");
    std::string path = (workload.directory / "floor" / "floor.sqlite").string();
    // NOMUTEX leaves out the connection's own lock, so one thread at a time may use it.
    sqlite3_open_v2(path.c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The page size has to be set before WAL mode and before the first table, because SQLite can't
    // change it afterwards. A checkpoint setting of 10,000 pages of 2,048 bytes lets the log grow
    // to about 20 MB first. BLOB columns compare byte by byte, so the stored key bytes must sort
    // in key order.
    Exec(
        "PRAGMA page_size=2048; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "PRAGMA wal_autocheckpoint=10000;"
        "CREATE TABLE t(id INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB NOT NULL,"
        " k1 BLOB NOT NULL);"
        "CREATE UNIQUE INDEX t_k0 ON t(k0); CREATE INDEX t_k1 ON t(k1);");
    // The statements are compiled once and reused, which keeps parsing out of the timed loops. The
    // tables must exist by now. The readers depend on the column order: id is column 0, rec is
    // column 1.
    insert = Prepare("INSERT INTO t(rec, k0, k1) VALUES (?1, ?2, ?3)");
    byKey = Prepare("SELECT id, rec FROM t WHERE k0 = ?1");
    scan0 = Prepare("SELECT id, rec FROM t ORDER BY k0");
    scan1 = Prepare("SELECT id, rec FROM t ORDER BY k1");
    update = Prepare("UPDATE t SET rec = ?1 WHERE id = ?2");
  }
  ~FloorSide() {
    // Statements are finalized before the close, because sqlite3_close refuses with SQLITE_BUSY
    // while any remain.
    for (sqlite3_stmt* s : {insert, byKey, scan0, scan1, update}) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
      std::abort();
    }
    return statement;
  }

  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* byKey = nullptr;
  sqlite3_stmt* scan0 = nullptr;
  sqlite3_stmt* scan1 = nullptr;
  sqlite3_stmt* update = nullptr;
};

std::map<int, std::unique_ptr<FloorSide>>& Floors() {
  static std::map<int, std::unique_ptr<FloorSide>> floors;
  return floors;
}

FloorSide& FloorFor(int size) {
  auto& slot = Floors()[size];
  if (!slot) slot = std::make_unique<FloorSide>(WorkloadFor(size));
  return *slot;
}

// Adding 32768 moves the signed range to 0..65535, and the high byte goes first, so byte order
// equals numeric order: -500 becomes 7E 0C, -487 becomes 7E 19 and 499 becomes 81 F3. Record's
// low-byte-first form would not sort this way.
std::string GroupKey(int number) {
  // The hand-written order-preserving form of a signed 2-byte integer.
  auto value = static_cast<std::uint16_t>(Workload::Group(number) + 32768);
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// ---- Benchmarks -----------------------------------------------------------------------------

// Read-only work runs this often; the fastest run counts, so that a busy machine disturbs
// the comparison less.
constexpr int kReadRuns = 3;

// Hands over the measured time, which UseManualTime requires, and stores the counters that
// RatioReporter looks up by these names. Two seconds for 1,000,000 operations give 2,000 ns each.
void Report(benchmark::State& state, std::int64_t operations, double seconds) {
  state.SetIterationTime(seconds);
  state.SetItemsProcessed(operations);
  state.counters["ns_per_op"] = seconds * 1e9 / static_cast<double>(operations);
  state.counters["rss_MB"] = ResidentMegabytes();
}

// Repeats the work inside a single benchmark iteration and reports the shortest time. The work
// returns its operation count and must leave its side ready to run again, for instance with its
// statements reset.
template <typename Work>
void BestOf(benchmark::State& state, Work work) {
  for (auto _ : state) {
    double best = 1e300;
    std::int64_t operations = 0;
    for (int run = 0; run < kReadRuns; ++run) {
      auto start = std::chrono::steady_clock::now();
      operations = work();
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, operations, best);
  }
}

// Used by the write benchmarks, which are timed once because they change the file. The clock is
// read before Report runs, so gathering the counters isn't timed.
void Finish(benchmark::State& state, std::int64_t operations,
            std::chrono::steady_clock::time_point start) {
  Report(state, operations,
         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void EngineInsert(benchmark::State& state, int size) {
  Workload& workload = WorkloadFor(size);
  EngineSide& side = EngineFor(size);
  for (auto _ : state) {
    // Creating and opening the file stay outside the timed part, as the floor's schema does, being
    // built in FloorFor.
    side.Create();
    side.Open();
    auto start = std::chrono::steady_clock::now();
    std::string key(30, ' ');
    std::string data;
    for (int i = 0; i < workload.count; ++i) {
      // A batch begins at i = 0, 1000, 2000 and so on, and ends after its last record or after the
      // last record of all. With 2,500 records the ends come at i = 999, 1999 and 2499.
      if (i % kBatch == 0 && side.Call(rm::kBeginTransaction, key, 0, data) != rm::kSuccess) {
        std::abort();
      }
      data = Workload::Record(workload.Inserted(i));
      if (side.Call(rm::kInsert, key, 0, data) != rm::kSuccess) std::abort();
      if ((i + 1) % kBatch == 0 || i + 1 == workload.count) {
        if (side.Call(rm::kEndTransaction, key, 0, data) != rm::kSuccess) std::abort();
      }
    }
    Finish(state, workload.count, start);
  }
}

void FloorInsert(benchmark::State& state, int size) {
  Workload& workload = WorkloadFor(size);
  FloorSide& side = FloorFor(size);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < workload.count; ++i) {
      // IMMEDIATE takes the write lock at once instead of at the first insert.
      if (i % kBatch == 0) side.Exec("BEGIN IMMEDIATE");
      std::string record = Workload::Record(workload.Inserted(i));
      std::string group = GroupKey(workload.Inserted(i));
      // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so record and group must
      // live until the step is done. Key 0 is bound straight from the first ten bytes of the
      // record.
      sqlite3_bind_blob(side.insert, 1, record.data(), kRecordLength, SQLITE_STATIC);
      sqlite3_bind_blob(side.insert, 2, record.data(), 10, SQLITE_STATIC);
      sqlite3_bind_blob(side.insert, 3, group.data(), 2, SQLITE_STATIC);
      if (sqlite3_step(side.insert) != SQLITE_DONE) std::abort();
      // A stepped statement must be reset before it can be bound again; otherwise the next binds
      // fail with SQLITE_MISUSE.
      sqlite3_reset(side.insert);
      if ((i + 1) % kBatch == 0 || i + 1 == workload.count) side.Exec("COMMIT");
    }
    Finish(state, workload.count, start);
  }
}

void EngineGetEqual(benchmark::State& state, int size) {
  Workload& workload = WorkloadFor(size);
  EngineSide& side = EngineFor(size);
  BestOf(state, [&]() -> std::int64_t {
    std::string key(30, ' ');
    std::string data(kRecordLength, ' ');
    for (int i = 0; i < workload.lookups; ++i) {
      // Ten bytes replace ten, so the key buffer keeps its 30 bytes.
      key.replace(0, 10, Workload::Key0(workload.Lookup(i)));
      if (side.Call(rm::kGetEqual, key, 0, data) != rm::kSuccess) std::abort();
      benchmark::DoNotOptimize(data.data());
    }
    return workload.lookups;
  });
}

void FloorGetEqual(benchmark::State& state, int size) {
  Workload& workload = WorkloadFor(size);
  FloorSide& side = FloorFor(size);
  BestOf(state, [&]() -> std::int64_t {
    std::string data(kRecordLength, ' ');
    for (int i = 0; i < workload.lookups; ++i) {
      std::string key = Workload::Key0(workload.Lookup(i));
      sqlite3_bind_blob(side.byKey, 1, key.data(), 10, SQLITE_STATIC);
      if (sqlite3_step(side.byKey) != SQLITE_ROW) std::abort();
      // The blob pointer is valid until the statement is stepped or reset, so the copy comes
      // first. It also leaves the record in a caller's buffer, as the engine's request does.
      std::memcpy(data.data(), sqlite3_column_blob(side.byKey, 1), kRecordLength);
      benchmark::DoNotOptimize(data.data());
      sqlite3_reset(side.byKey);
    }
    return workload.lookups;
  });
}

// Walks the file through the position kept in side.pos. The scan counts as complete only if it
// stops with end of file and has seen every record; any other ending aborts the run.
void EngineScan(benchmark::State& state, int size, int keyNumber) {
  Workload& workload = WorkloadFor(size);
  EngineSide& side = EngineFor(size);
  BestOf(state, [&]() -> std::int64_t {
    std::string key(30, ' ');
    std::string data(kRecordLength, ' ');
    std::int64_t rows = 0;
    int status = side.Call(rm::kGetFirst, key, keyNumber, data);
    while (status == rm::kSuccess) {
      ++rows;
      benchmark::DoNotOptimize(data.data());
      status = side.Call(rm::kGetNext, key, keyNumber, data);
    }
    if (status != rm::kEndOfFile || rows != workload.count) std::abort();
    return rows;
  });
}

void FloorScan(benchmark::State& state, int size, int keyNumber) {
  Workload& workload = WorkloadFor(size);
  FloorSide& side = FloorFor(size);
  sqlite3_stmt* scan = keyNumber == 0 ? side.scan0 : side.scan1;
  BestOf(state, [&]() -> std::int64_t {
    std::string data(kRecordLength, ' ');
    std::int64_t rows = 0;
    // The loop stops on any result other than a row, errors included, so the row count below is
    // what exposes a scan that ended early. The reset lets the next run start from the first row.
    while (sqlite3_step(scan) == SQLITE_ROW) {
      std::memcpy(data.data(), sqlite3_column_blob(scan, 1), kRecordLength);
      benchmark::DoNotOptimize(data.data());
      ++rows;
    }
    sqlite3_reset(scan);
    if (rows != workload.count) std::abort();
    return rows;
  });
}

void EngineUpdate(benchmark::State& state, int size) {
  Workload& workload = WorkloadFor(size);
  EngineSide& side = EngineFor(size);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string key(30, ' ');
    std::string data(kRecordLength, ' ');
    std::int64_t round = 0;
    for (int i = 0; i < workload.updates; ++i) {
      key.replace(0, 10, Workload::Key0(workload.Changed(i)));
      // The read sets the position that the update request then works on, so the two must stay
      // together. No transaction is opened around the loop.
      if (side.Call(rm::kGetEqual, key, 0, data) != rm::kSuccess) std::abort();
      // Writes 'B' in the first round, 'Z' in the 25th and 'A' in the 26th. The filler has no
      // capital letters, so the first update of a record does change it.
      data[100] = static_cast<char>('A' + (++round % 26));
      if (side.Call(rm::kUpdate, key, 0, data) != rm::kSuccess) std::abort();
    }
    Finish(state, workload.updates, start);
  }
}

void FloorUpdate(benchmark::State& state, int size) {
  Workload& workload = WorkloadFor(size);
  FloorSide& side = FloorFor(size);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string data(kRecordLength, ' ');
    std::int64_t round = 0;
    for (int i = 0; i < workload.updates; ++i) {
      std::string key = Workload::Key0(workload.Changed(i));
      sqlite3_bind_blob(side.byKey, 1, key.data(), 10, SQLITE_STATIC);
      if (sqlite3_step(side.byKey) != SQLITE_ROW) std::abort();
      // The id and the record are taken out before the reset, which invalidates column values. The
      // reset also ends the read before the write starts.
      sqlite3_int64 id = sqlite3_column_int64(side.byKey, 0);
      std::memcpy(data.data(), sqlite3_column_blob(side.byKey, 1), kRecordLength);
      sqlite3_reset(side.byKey);
      data[100] = static_cast<char>('A' + (++round % 26));
      sqlite3_bind_blob(side.update, 1, data.data(), kRecordLength, SQLITE_STATIC);
      sqlite3_bind_int64(side.update, 2, id);
      // With no BEGIN, each UPDATE is a transaction of its own and waits for its own sync.
      if (sqlite3_step(side.update) != SQLITE_DONE) std::abort();
      sqlite3_reset(side.update);
    }
    Finish(state, workload.updates, start);
  }
  // The last work on this size: close both sides and drop the files, so that the next size
  // starts from the same memory.
  Engines().erase(size);
  // The workload goes last because its destructor deletes the directory. The references taken at
  // the top of this function dangle from here on.
  Floors().erase(size);
  Workloads().erase(size);
}

// Prints the engine/floor table after the usual report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto perOp = run.counters.find("ns_per_op");
      auto rss = run.counters.find("rss_MB");
      // The full name carries suffixes the library adds for the iteration count and manual time,
      // which is why Value searches by prefix.
      if (perOp != run.counters.end()) results_[run.benchmark_name()] = perOp->second.value;
      if (rss != run.counters.end()) rss_[run.benchmark_name()] = rss->second.value;
    }
  }

  void PrintRatios(const std::vector<int>& sizes) {
    struct Row {
      const char* label;
      const char* work;
      double target;
    };
    // The work names must match those registered in main, or the cells stay empty. The targets are
    // printed for comparison and not enforced.
    const Row rows[] = {{"insert (transactions of 1000)", "insert", 2.0},
                        {"get equal (random)", "get_equal", 1.5},
                        {"scan, unique key", "scan_key0", 1.5},
                        {"scan, key with duplicates", "scan_key1", 1.5},
                        {"update (random, one by one)", "update", 2.0}};
    std::printf("\nengine / floor, per operation (ns engine / ns floor)\n");
    std::printf("%-32s", "work");
    for (int size : sizes) std::printf("%28d", size);
    std::printf("   target\n");
    for (const Row& row : rows) {
      std::printf("%-32s", row.label);
      for (int size : sizes) {
        std::string suffix = std::string(row.work) + "/" + std::to_string(size);
        double engine = Value(results_, "engine/" + suffix);
        double floor = Value(results_, "floor/" + suffix);
        // Value returns 0 for a benchmark that didn't run, for example one filtered out on the
        // command line; the cell then shows a dash and no division by zero takes place.
        if (engine > 0 && floor > 0) {
          char cell[64];
          std::snprintf(cell, sizeof cell, "%.2f (%.0f / %.0f)", engine / floor, engine, floor);
          std::printf("%28s", cell);
        } else {
          std::printf("%28s", "-");
        }
      }
      std::printf("   <= %.1f\n", row.target);
    }
    std::printf("%-32s", "resident memory, MB (engine+floor)");
    for (int size : sizes) {
      // Taken from engine/update because both sides are still open then; floor/update, which
      // follows it, releases them.
      std::printf("%28.1f", Value(rss_, "engine/update/" + std::to_string(size)));
    }
    std::printf("\n");
  }

 private:
  // Returns the first match in name order. "engine/insert/100000" is also the start of the name
  // for 1,000,000, but '/' sorts before '0', so when both are present the smaller size is found
  // first.
  static double Value(const std::map<std::string, double>& values, const std::string& prefix) {
    for (const auto& [name, value] : values) {
      if (name.rfind(prefix, 0) == 0) return value;
    }
    return 0;
  }

  std::map<std::string, double> results_;
  std::map<std::string, double> rss_;
};

// Entries that don't parse to a positive number are dropped, since atoi returns 0 for text:
// "5000,abc,20000" gives 5000 and 20000. The last entry has no comma, so its end is the end of the
// list.
std::vector<int> Sizes() {
  std::vector<int> sizes;
  const char* text = std::getenv("RECMAN_BENCH_SIZES");
  std::string list = text != nullptr ? text : "100000,1000000";
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    int size = std::atoi(list.substr(start, end - start).c_str());
    if (size > 0) sizes.push_back(size);
    start = end + 1;
  }
  return sizes;
}

// One iteration is required, not just quicker: a second pass of an insert benchmark would add the
// same unique keys again.
template <typename Function, typename... Args>
void Register(const std::string& name, Function function, Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), function, args...)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<int> sizes = Sizes();
  // Benchmarks run in the order they are registered. For each size the insert must come first, as
  // it fills the file the others read, and floor/update last, as it closes both sides and deletes
  // the files.
  for (int size : sizes) {
    std::string n = "/" + std::to_string(size);
    Register("engine/insert" + n, EngineInsert, size);
    Register("floor/insert" + n, FloorInsert, size);
    Register("engine/get_equal" + n, EngineGetEqual, size);
    Register("floor/get_equal" + n, FloorGetEqual, size);
    Register("engine/scan_key0" + n, EngineScan, size, 0);
    Register("floor/scan_key0" + n, FloorScan, size, 0);
    Register("engine/scan_key1" + n, EngineScan, size, 1);
    Register("floor/scan_key1" + n, FloorScan, size, 1);
    Register("engine/update" + n, EngineUpdate, size);
    Register("floor/update" + n, FloorUpdate, size);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(sizes);
  // Covers sizes that floor/update did not clean up, such as in a filtered run. The order is the
  // same: both sides close before the workloads delete their directories.
  Engines().clear();
  Floors().clear();
  Workloads().clear();
  benchmark::Shutdown();
  return 0;
}
