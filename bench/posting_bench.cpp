// Invoice posting's throughput: 10,000 printed invoices of ten lines posted by SOBOOK on a
// headless station - ten items at the main warehouse costed oldest layer first, the two tax
// levels of NH, line, invoice, period and inventory history - against two others on fresh
// copies of the same company, one durable commit per invoice on every side:
//
//   replay  the very record manager requests of such a run, recorded on a copy and sent
//           straight to the engine: the station without its program;
//   floor   hand-written SQL on the company's database, the same tables, keys and indexes,
//           statements prepared once: per invoice it reads the order header, its lines, the
//           customer, the ship-to and the order's serial numbers, finds each record it changes
//           as posting finds it, and writes the very records the recorded run wrote.
//
// Each run posts on all three sides in turn; the figures are the medians of the runs. The last
// two lines give the station and the replay against the floor: throughput (invoices a second
// of the side over the floor's) and processor (processor time an invoice of the side over the
// floor's).
//
//   build/bench/posting_bench [INVOICES] [--no-sync] [--runs N]
//
// --no-sync runs every side with commits that are not synced to the disk (commit.sync = no),
// to show what durability costs.
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "platform/recman/definition.h"
#include "platform/recman/key.h"
#include "platform/recman/recman.h"
#include "platform/recman/storage.h"
#include "posting_fixture.h"
#include "records/inventory.h"
#include "records/order_records.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace so;
using records::InvoicePostingEntry;
using namespace posting::testing;

constexpr int kLines = 10;
constexpr int kLayersPerItem = 100;
bool gDurable = true;

// The processor time of the process so far, in seconds: what a side costs apart from its
// waits for the disk, which on a shared machine vary the most. The system's part is mostly
// the writes of the log and the record locks.
struct Processor {
  double user = 0;
  double system = 0;
  double Total() const { return user + system; }
  Processor operator-(const Processor& before) const {
    return {user - before.user, system - before.system};
  }
};
Processor ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

std::string Item(int n) {
  return "BENCH-ITEM-" + frame::ZeroPadNumber(n, 2);
}

// A data file of the company opened by a record manager of its own.
struct File {
  File(recman::Engine& shared, const fs::path& path) : engine(shared) {
    std::string name = path.string() + '\0';
    std::string owner;
    engine.Request(recman::kOpen, name, 0, owner, pos);
  }
  void Insert(std::string record) {
    std::string key(255, ' ');
    engine.Request(recman::kInsert, key, 0, record, pos);
  }
  std::string Position() {
    std::string key(255, ' '), place(4, '\0');
    engine.Request(recman::kGetPosition, key, 0, place, pos);
    return place.substr(0, 4);
  }
  void Transaction(int operation) {
    std::string key, none;
    engine.Request(operation, key, 0, none, pos);
  }
  recman::Engine& engine;
  recman::PositionBlock pos;
};

// The ten items, with layers enough for every invoice, and the printed orders of Harbour
// Marine - ten lines of one unit each at 10.25, taxed NH - with the entries that list them.
std::vector<InvoicePostingEntry> WriteInvoices(PostingCompany& company, int invoices) {
  std::vector<LineSpec> specs;
  for (int n = 1; n <= kLines; ++n)
    specs.push_back(Line(Item(n), "BENCH ITEM", "10.25", "1", "1", "1"));
  // The money each invoice bills, by the billing walk over an order of the same lines that
  // no entry lists.
  const InvoicePostingEntry billed = company.WriteOrder(PrintedHeader("09999", "09999"), specs);
  company.CloseFiles();

  const fs::path data = company.Company();
  recman::Engine engine;
  File items(engine, data / "IVMAST");
  File locations(engine, data / "IVLOC");
  File layers(engine, data / "IVCOST");
  File headers(engine, data / "SOHDR");
  File lines(engine, data / "SOLIN");
  const int unitsPerLayer = invoices / kLayersPerItem + 1;
  headers.Transaction(recman::kBeginTransaction);
  for (int n = 1; n <= kLines; ++n) {
    items.Insert(
        MakeRecord(records::Item::kLayout, {{"ItemKey", Item(n)}, {"Description", "BENCH ITEM"}}));
    locations.Insert(MakeRecord(records::ItemLocation::kLayout,
                                {{"ItemKey", Item(n)},
                                 {"Location", "MAIN"},
                                 {"CostA", "5"},
                                 {"OnHandQty", std::to_string(unitsPerLayer * kLayersPerItem)},
                                 {"CommittedQty", std::to_string(invoices)}}));
    for (int layer = 1; layer <= kLayersPerItem; ++layer) {
      layers.Insert(MakeRecord(records::CostLayer::kLayout,
                               {{"ItemKey", Item(n)},
                                {"Location", "MAIN"},
                                {"ReceiptDate", frame::ZeroPadNumber(20000 + layer, 6)},
                                {"Quantity", std::to_string(unitsPerLayer)},
                                {"UnitCost", std::to_string(4.5 + layer * 0.01)}}));
    }
  }
  std::vector<InvoicePostingEntry> entries;
  for (int i = 0; i < invoices; ++i) {
    const std::string order = frame::ZeroPadNumber(10001 + i, 5);
    const std::string invoice = frame::ZeroPadNumber(20001 + i, 5);
    headers.Insert(PrintedHeader(order, invoice));
    InvoicePostingEntry entry = billed;
    entry.invoiceNumber = invoice;
    entry.orderNumber = order;
    entry.headerPosition = headers.Position();
    for (const LineSpec& spec : specs) lines.Insert(PrintedLine(order, spec));
    entries.push_back(entry);
    if (i % 500 == 499) {
      headers.Transaction(recman::kEndTransaction);
      headers.Transaction(recman::kBeginTransaction);
    }
  }
  headers.Transaction(recman::kEndTransaction);
  return entries;
}

// One request as the station sent it to the engine, with what a replay needs of its buffers.
struct Request {
  int slot;
  int operation;
  int keyNumber;
  std::string key;   // trailing blanks cut; a path for Open and Create
  std::string data;  // the record of a write, the position of a Get Direct, else empty
};

bool CarriesData(int operation) {
  switch (operation % recman::kNoWaitLock) {
    case recman::kOpen:
    case recman::kCreate:
    case recman::kInsert:
    case recman::kUpdate:
    case recman::kGetDirect:
      return true;
    default:
      return false;
  }
}

// What one side of a run took.
struct Side {
  double seconds = 0;
  Processor processor;  // seconds
  long requests = 0;    // requests to the engine, or statements of the floor
};

// Runs SOBOOK over the entries on a copy of the company; how many invoices it posted. With
// `trace`, every request is recorded there.
Side PostThroughTheStation(PostingCompany& company, CompanyCopy& copy,
                           const std::vector<InvoicePostingEntry>& entries, int& posted,
                           std::vector<Request>* trace) {
  WritePostingFile(copy.Work(), entries);
  PostingStation station(copy.settings, company.Programs(), {{nullptr, ""}});
  // A screen kept for every screen shown is for the tests to look back at, not the station's.
  station.Driver().KeepHistory(false);
  Side side;
  station.Station().WatchRequests([&side, trace](int slot, int operation, const std::string& key,
                                                 int keyNumber, const std::string& data) {
    ++side.requests;
    if (trace == nullptr) return;
    Request request{slot, operation, keyNumber, key, ""};
    if (operation == recman::kOpen || operation == recman::kCreate) {
      request.key = key.substr(0, key.find('\0'));
    } else {
      request.key.erase(request.key.find_last_not_of(' ') + 1);
    }
    if (CarriesData(operation)) request.data = data;
    trace->push_back(std::move(request));
  });
  const Processor processorStart = ProcessorSeconds();
  const auto start = Clock::now();
  station.Run();
  side.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  side.processor = ProcessorSeconds() - processorStart;
  posted = 0;
  for (const InvoicePostingEntry& entry : ReadPostingFile(copy.Work())) {
    if (entry.entryFlag == "P") ++posted;
  }
  return side;
}

// The recorded requests, straight through the engine on a fresh copy.
[[gnu::noinline]] Side Replay(const CompanyCopy& copy, const std::vector<Request>& trace,
                              const fs::path& recordedRoot, int& failed) {
  const std::string from = recordedRoot.string();
  const std::string to = copy.dir.Path().string();
  recman::EngineOptions options;
  options.durableCommits = gDurable;
  recman::Engine engine(options);
  std::map<int, recman::PositionBlock> positions;
  std::string key, data;
  failed = 0;
  Side side;
  const Processor processorStart = ProcessorSeconds();
  const auto start = Clock::now();
  for (const Request& request : trace) {
    key = request.key;
    if (request.operation == recman::kOpen || request.operation == recman::kCreate) {
      if (key.compare(0, from.size(), from) == 0) key = to + key.substr(from.size());
      key.push_back('\0');
    } else {
      key.resize(255, ' ');
    }
    if (request.data.empty()) {
      data.assign(4096, ' ');
    } else {
      data = request.data;
    }
    const int status =
        engine.Request(request.operation, key, request.keyNumber, data, positions[request.slot]);
    if (status != recman::kSuccess && status != recman::kKeyNotFound &&
        status != recman::kEndOfFile && status != recman::kFileNotOpen) {
      ++failed;
    }
  }
  side.processor = ProcessorSeconds() - processorStart;
  side.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  side.requests = static_cast<long>(trace.size());
  return side;
}

// ----- The floor.

// A write of a posting unit as the recorded run made it, and how its record was found.
struct Write {
  std::string file;
  int operation = 0;  // insert, update or delete
  const std::string* record = nullptr;
  const Request* found = nullptr;  // the read before it on the same slot
};

// An invoice's unit: the order header's position and the writes, in order.
struct Unit {
  std::string headerPosition;
  std::vector<Write> writes;
};

std::string FileName(const std::string& path) {
  return recman::NormalizeName(fs::path(path).filename().string());
}

// The units of a recorded run, one per invoice posted.
std::vector<Unit> UnitsOf(const std::vector<Request>& trace) {
  std::vector<Unit> units;
  std::map<int, std::string> files;        // slot -> file name
  std::map<int, const Request*> lastRead;  // slot -> the last read made on it
  bool inUnit = false;
  for (const Request& request : trace) {
    const int operation = request.operation % recman::kNoWaitLock;
    switch (operation) {
      case recman::kOpen:
        files[request.slot] = FileName(request.key);
        break;
      case recman::kBeginTransaction:
        inUnit = true;
        units.emplace_back();
        break;
      case recman::kEndTransaction:
      case recman::kAbortTransaction:
        inUnit = false;
        break;
      case recman::kInsert:
      case recman::kUpdate:
      case recman::kDelete:
        if (inUnit) {
          units.back().writes.push_back(
              {files[request.slot], operation, &request.data, lastRead[request.slot]});
        }
        break;
      case recman::kGetDirect:
        if (inUnit && files[request.slot] == "SOHDR") {
          units.back().headerPosition = request.data.substr(0, 4);
        }
        lastRead[request.slot] = &request;
        break;
      default:
        if (operation >= recman::kGetEqual && operation <= recman::kGetLast) {
          lastRead[request.slot] = &request;
        }
        break;
    }
  }
  // The end-of-run unit of posting ("R9") is no invoice.
  std::erase_if(units, [](const Unit& unit) { return unit.headerPosition.empty(); });
  return units;
}

// A prepared statement of the floor, finalized with it.
class Sql {
 public:
  Sql() = default;
  Sql(sqlite3* db, const std::string& text) {
    if (sqlite3_prepare_v3(db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK) {
      std::fprintf(stderr, "floor: %s: %s\n", text.c_str(), sqlite3_errmsg(db));
      std::exit(2);
    }
  }
  ~Sql() { sqlite3_finalize(statement_); }
  Sql(Sql&& other) noexcept : statement_(other.statement_) { other.statement_ = nullptr; }
  Sql& operator=(Sql&& other) noexcept {
    std::swap(statement_, other.statement_);
    return *this;
  }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Hand-written SQL for the records of posting, on a copy's database.
class PostingFloor {
 public:
  explicit PostingFloor(const fs::path& company) {
    const std::string path = (company / recman::kDatabaseFileName).string();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      std::fprintf(stderr, "floor: cannot open %s\n", path.c_str());
      std::exit(2);
    }
    Exec(gDurable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    Exec("PRAGMA wal_autocheckpoint=10000");
    begin_ = Sql(db_, "BEGIN IMMEDIATE");
    commit_ = Sql(db_, "COMMIT");
    readCounter_ = Sql(db_, "SELECT position, sequence FROM recman_counter WHERE file = ?1");
    writeCounter_ = Sql(
        db_, "INSERT OR REPLACE INTO recman_counter(file, position, sequence) VALUES (?1, ?2, ?3)");
    Sql catalog(db_, "SELECT id, lookup, definition FROM recman_catalog");
    while (sqlite3_step(catalog.get()) == SQLITE_ROW) {
      auto table = std::make_unique<Table>();
      table->id = sqlite3_column_int64(catalog.get(), 0);
      const auto* definition = static_cast<const char*>(sqlite3_column_blob(catalog.get(), 2));
      recman::DecodeStat(std::string_view(definition, sqlite3_column_bytes(catalog.get(), 2)),
                         table->definition);
      tables_[reinterpret_cast<const char*>(sqlite3_column_text(catalog.get(), 1))] =
          std::move(table);
    }
  }
  ~PostingFloor() {
    tables_.clear();
    begin_ = Sql();
    commit_ = Sql();
    readCounter_ = Sql();
    writeCounter_ = Sql();
    sqlite3_close(db_);
  }
  PostingFloor(const PostingFloor&) = delete;
  PostingFloor& operator=(const PostingFloor&) = delete;

  // One invoice in one durable transaction; false when a statement failed.
  bool Post(const Unit& unit) {
    ok_ = true;
    Step(begin_.get(), SQLITE_DONE);
    // The order header at its position, and its lines by the order number.
    Table& headers = TableOf("SOHDR");
    Found header;
    sqlite3_bind_int64(ById(headers), 1, LittleEndian(unit.headerPosition));
    Read(headers, ById(headers), header);
    const std::string order = frame::GetText(header.record, records::OrderHeader::kOrderNumber);
    Table& lines = TableOf("SOLIN");
    std::vector<Found> orderLines;  // in their order
    {
      sqlite3_stmt* statement = Range(lines, order);
      for (Found line; Read(lines, statement, line, false);) orderLines.push_back(line);
      sqlite3_reset(statement);
    }
    std::size_t nextLine = 0;  // posting writes the lines back in their order
    // The customer and its ship-to (only read, unless missing), and the order's serials.
    const std::string customer = frame::GetText(header.record, records::OrderHeader::kCustomerKey);
    ReadByKey("ARCUST", customer);
    ReadByKey("ARSHIP", customer + frame::GetText(header.record, records::OrderHeader::kShipToKey));
    {
      Table& serials = TableOf("SOSER");
      sqlite3_stmt* statement = Range(serials, order);
      for (Found serial; Read(serials, statement, serial, false);) {
      }
      sqlite3_reset(statement);
    }
    for (const Write& write : unit.writes) {
      Table& table = TableOf(write.file);
      if (write.operation == recman::kInsert) {
        Insert(table, *write.record);
        continue;
      }
      Found target;
      if (&table == &headers) {
        target = header;
      } else if (&table == &lines) {
        const frame::FieldSpec& item = records::OrderLine::kItemKey;
        while (nextLine + 1 < orderLines.size() &&
               frame::GetText(orderLines[nextLine].record, item) !=
                   frame::GetText(*write.record, item)) {
          ++nextLine;
        }
        if (nextLine < orderLines.size()) target = orderLines[nextLine++];
      } else {
        FindAsPostingDid(table, *write.found, target);
      }
      if (write.operation == recman::kUpdate) {
        Update(table, target, *write.record);
      } else {
        Remove(table, target);
      }
    }
    // The counters of the files written, back before the commit.
    for (auto& [id, counter] : counters_) {
      sqlite3_bind_int64(writeCounter_.get(), 1, id);
      sqlite3_bind_int64(writeCounter_.get(), 2, counter.position);
      sqlite3_bind_int64(writeCounter_.get(), 3, static_cast<std::int64_t>(counter.sequence));
      Step(writeCounter_.get(), SQLITE_DONE);
    }
    counters_.clear();
    Step(commit_.get(), SQLITE_DONE);
    return ok_;
  }

  long statements() const { return statements_; }

 private:
  struct Table {
    std::int64_t id = 0;
    recman::FileDefinition definition;
    std::map<int, Sql> reads;  // by key number and kind
    Sql insert;
    Sql remove;
    std::map<std::uint64_t, Sql> updates;  // by the keys whose value changes
  };
  struct Found {
    std::int64_t id = 0;
    std::int64_t chg = 0;
    std::string record;
  };
  struct Counter {
    std::int64_t position = 0;
    std::uint64_t sequence = 0;
  };
  enum ReadKind { kById = 0, kEqual, kFrom, kUpTo, kRange };

  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ok_ = false;
  }
  void Step(sqlite3_stmt* statement, int expected) {
    ++statements_;
    if (sqlite3_step(statement) != expected) {
      ok_ = false;
      if (getenv("FLOOR_DEBUG"))
        fprintf(stderr, "step: %s: %s\n", sqlite3_sql(statement), sqlite3_errmsg(db_));
    }
    sqlite3_reset(statement);
  }
  static std::int64_t LittleEndian(const std::string& bytes) {
    std::int64_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
  }
  static void Bind(sqlite3_stmt* statement, int index, const std::string& bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }

  Table& TableOf(const std::string& name) {
    auto found = tables_.find(name);
    if (found == tables_.end()) {
      std::fprintf(stderr, "floor: no file %s\n", name.c_str());
      std::exit(2);
    }
    return *found->second;
  }
  std::string Name(const Table& table) const { return "f" + std::to_string(table.id); }

  sqlite3_stmt* Statement(Table& table, int keyNumber, ReadKind kind) {
    Sql& sql = table.reads[keyNumber * 8 + kind];
    if (sql.get() == nullptr) {
      const std::string k = "k" + std::to_string(keyNumber);
      std::string text = "SELECT id, chg, rec FROM " + Name(table);
      switch (kind) {
        case kById:
          text += " WHERE id = ?1";
          break;
        case kEqual:
          text += " WHERE " + k + " = ?1";
          break;
        case kFrom:
          text += " WHERE " + k + " >= ?1 ORDER BY " + k + " LIMIT 1";
          break;
        case kUpTo:
          text += " WHERE " + k + " <= ?1 ORDER BY " + k + " DESC LIMIT 1";
          break;
        case kRange:
          text += " WHERE " + k + " >= ?1 AND " + k + " < ?2 ORDER BY " + k;
          break;
      }
      sql = Sql(db_, text);
    }
    return sql.get();
  }
  sqlite3_stmt* ById(Table& table) { return Statement(table, 0, kById); }
  // The records of key 0 that begin with `prefix`.
  sqlite3_stmt* Range(Table& table, const std::string& prefix) {
    sqlite3_stmt* statement = Statement(table, 0, kRange);
    std::string past = prefix;
    while (!past.empty() && static_cast<unsigned char>(past.back()) == 0xFF) past.pop_back();
    if (!past.empty()) past.back() = static_cast<char>(past.back() + 1);
    Bind(statement, 1, prefix);
    Bind(statement, 2, past);
    return statement;
  }
  // Steps a read; false at its end. `once`: a read of one record, reset after it.
  bool Read(Table& table, sqlite3_stmt* statement, Found& found, bool once = true) {
    if (once) ++statements_;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      found.id = sqlite3_column_int64(statement, 0);
      found.chg = sqlite3_column_int64(statement, 1);
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 2));
      found.record.assign(bytes, sqlite3_column_bytes(statement, 2));
    } else if (rc != SQLITE_DONE) {
      ok_ = false;
    }
    if (once) {
      sqlite3_reset(statement);
    } else if (rc != SQLITE_ROW) {
      ++statements_;  // a range counts as one statement, at its end
    }
    (void)table;
    return rc == SQLITE_ROW;
  }
  void ReadByKey(const std::string& file, const std::string& key) {
    Table& table = TableOf(file);
    sqlite3_stmt* statement = Statement(table, 0, kEqual);
    Bind(statement, 1, recman::EncodeKey(table.definition.keys[0], key));
    Found unused;
    Read(table, statement, unused);
  }
  // The record a write changes, found by the read posting made before it.
  void FindAsPostingDid(Table& table, const Request& read, Found& found) {
    const int operation = read.operation % recman::kNoWaitLock;
    const recman::KeyDefinition& key = table.definition.keys[read.keyNumber];
    std::string sought = read.key;
    sought.resize(static_cast<std::size_t>(key.Length()), ' ');
    sought = recman::EncodeKey(key, sought);
    ReadKind kind = kEqual;
    if (operation == recman::kGetGreaterOrEqual) {
      kind = kFrom;
    } else if (operation == recman::kGetLessOrEqual) {
      kind = kUpTo;
      if (key.duplicates) sought = recman::UpperBound(sought);
    } else if (operation != recman::kGetEqual || key.duplicates) {
      std::fprintf(stderr, "floor: a write after a read it does not make\n");
      std::exit(2);
    }
    sqlite3_stmt* statement = Statement(table, read.keyNumber, kind);
    Bind(statement, 1, sought);
    if (!Read(table, statement, found)) {
      ok_ = false;
      if (getenv("FLOOR_DEBUG"))
        fprintf(stderr, "not found %s [%s]\n", sqlite3_sql(statement), read.key.c_str());
    }
  }

  Counter& CounterOf(const Table& table) {
    auto found = counters_.find(table.id);
    if (found != counters_.end()) return found->second;
    Counter counter;
    sqlite3_bind_int64(readCounter_.get(), 1, table.id);
    ++statements_;
    if (sqlite3_step(readCounter_.get()) == SQLITE_ROW) {
      counter.position = sqlite3_column_int64(readCounter_.get(), 0);
      counter.sequence = static_cast<std::uint64_t>(sqlite3_column_int64(readCounter_.get(), 1));
      sqlite3_reset(readCounter_.get());
    } else {
      // A file nothing was added to yet: after its largest position, the first sequence.
      sqlite3_reset(readCounter_.get());
      Sql largest(db_, "SELECT coalesce(max(id), 0) FROM " + Name(table));
      ++statements_;
      if (sqlite3_step(largest.get()) != SQLITE_ROW) ok_ = false;
      counter.position = sqlite3_column_int64(largest.get(), 0) + 1;
      counter.sequence = 1;
    }
    return counters_.emplace(table.id, counter).first->second;
  }

  // The index entry of key k of a record, a duplicate's with the next sequence.
  std::string Entry(const Table& table, std::size_t k, const std::string& record,
                    Counter* counter) {
    std::string entry = recman::EncodeRecordKey(table.definition.keys[k], record);
    if (table.definition.keys[k].duplicates) recman::AppendSequence(entry, counter->sequence);
    return entry;
  }
  bool Duplicates(const Table& table) const {
    for (const recman::KeyDefinition& key : table.definition.keys) {
      if (key.duplicates) return true;
    }
    return false;
  }

  void Insert(Table& table, const std::string& data) {
    const std::size_t keys = table.definition.keys.size();
    if (table.insert.get() == nullptr) {
      std::string columns = "id, chg, rec", values = "?1, 1, ?2";
      for (std::size_t k = 0; k < keys; ++k) {
        columns += ", k" + std::to_string(k);
        values += ", ?" + std::to_string(3 + k);
      }
      table.insert =
          Sql(db_, "INSERT INTO " + Name(table) + "(" + columns + ") VALUES (" + values + ")");
    }
    const std::string record = data.substr(0, table.definition.recordLength);
    Counter& counter = CounterOf(table);
    sqlite3_stmt* statement = table.insert.get();
    sqlite3_bind_int64(statement, 1, counter.position);
    Bind(statement, 2, record);
    for (std::size_t k = 0; k < keys; ++k) {
      Bind(statement, static_cast<int>(3 + k), Entry(table, k, record, &counter));
    }
    Step(statement, SQLITE_DONE);
    ++counter.position;
    if (Duplicates(table)) ++counter.sequence;
  }

  void Update(Table& table, const Found& target, const std::string& data) {
    const std::string record = data.substr(0, table.definition.recordLength);
    const std::size_t keys = table.definition.keys.size();
    std::uint64_t changed = 0;
    bool sequenced = false;
    for (std::size_t k = 0; k < keys; ++k) {
      const recman::KeyDefinition& key = table.definition.keys[k];
      if (recman::EncodeRecordKey(key, record) != recman::EncodeRecordKey(key, target.record)) {
        changed |= 1ULL << k;
        sequenced = sequenced || key.duplicates;
      }
    }
    Sql& sql = table.updates[changed];
    if (sql.get() == nullptr) {
      std::string text = "UPDATE " + Name(table) + " SET rec = ?1, chg = chg + 1";
      for (std::size_t k = 0; k < keys; ++k) {
        if ((changed & (1ULL << k)) != 0) {
          text += ", k" + std::to_string(k) + " = ?" + std::to_string(4 + k);
        }
      }
      sql = Sql(db_, text + " WHERE id = ?2 AND chg = ?3");
    }
    Counter* counter = sequenced ? &CounterOf(table) : nullptr;
    sqlite3_stmt* statement = sql.get();
    Bind(statement, 1, record);
    sqlite3_bind_int64(statement, 2, target.id);
    sqlite3_bind_int64(statement, 3, target.chg);
    for (std::size_t k = 0; k < keys; ++k) {
      if ((changed & (1ULL << k)) != 0) {
        Bind(statement, static_cast<int>(4 + k), Entry(table, k, record, counter));
      }
    }
    Step(statement, SQLITE_DONE);
    if (sqlite3_changes(db_) != 1) {
      ok_ = false;
      if (getenv("FLOOR_DEBUG")) fprintf(stderr, "update no change %s\n", sqlite3_sql(statement));
    }
    if (counter != nullptr) ++counter->sequence;
  }

  void Remove(Table& table, const Found& target) {
    if (table.remove.get() == nullptr) {
      table.remove = Sql(db_, "DELETE FROM " + Name(table) + " WHERE id = ?1 AND chg = ?2");
    }
    sqlite3_bind_int64(table.remove.get(), 1, target.id);
    sqlite3_bind_int64(table.remove.get(), 2, target.chg);
    Step(table.remove.get(), SQLITE_DONE);
    if (sqlite3_changes(db_) != 1) ok_ = false;
  }

  sqlite3* db_ = nullptr;
  bool ok_ = true;
  long statements_ = 0;
  std::map<std::string, std::unique_ptr<Table>> tables_;
  std::map<std::int64_t, Counter> counters_;  // of the files the invoice writes
  Sql begin_, commit_, readCounter_, writeCounter_;
};

// The recorded run's units on a fresh copy, through the floor.
[[gnu::noinline]] Side PostThroughTheFloor(const CompanyCopy& copy, const std::vector<Unit>& units,
                                           int& failed) {
  PostingFloor floor(copy.Company());
  Side side;
  failed = 0;
  const Processor processorStart = ProcessorSeconds();
  const auto start = Clock::now();
  for (const Unit& unit : units) {
    if (!floor.Post(unit)) ++failed;
  }
  side.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  side.processor = ProcessorSeconds() - processorStart;
  side.requests = floor.statements();
  return side;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median, min and max of a figure over the runs.
struct Spread {
  std::vector<double> values;
  void Add(double value) { values.push_back(value); }
  double Med() const { return Median(values); }
  double Min() const { return *std::min_element(values.begin(), values.end()); }
  double Max() const { return *std::max_element(values.begin(), values.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  int invoices = 10000;
  int runs = 3;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--no-sync") {
      gDurable = false;
    } else if (arg == "--runs" && a + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++a]));
    } else {
      invoices = std::max(1, std::atoi(argv[a]));
    }
  }
  std::printf("invoice posting: %d invoices of %d lines, commits %s, %d run%s\n", invoices, kLines,
              gDurable ? "synced" : "not synced", runs, runs == 1 ? "" : "s");
  PostingCompany company([](demo::Definitions& definitions) {
    if (!gDurable) definitions.settings += "\ncommit.sync = no\n";
  });
  const std::vector<InvoicePostingEntry> entries = WriteInvoices(company, invoices);

  // The run whose requests the replay sends and whose records the floor writes.
  int recorded = 0;
  std::vector<Request> trace;
  trace.reserve(static_cast<std::size_t>(invoices) * 160);
  CompanyCopy recording(company.Root());
  PostThroughTheStation(company, recording, entries, recorded, &trace);
  const std::vector<Unit> units = UnitsOf(trace);

  const char* names[] = {"station", "replay", "floor"};
  Spread seconds[3], processor[3], systemPart[3], throughputRatio[2], processorRatio[2];
  long requests[3] = {0, 0, 0};
  bool complete = recorded == invoices && static_cast<int>(units.size()) == invoices;
  for (int run = 1; run <= runs; ++run) {
    int posted = 0, refused = 0, failed = 0;
    Side sides[3];
    std::string dumps[3];
    for (int s = 0; s < 3; ++s) {
      CompanyCopy copy(company.Root());
      if (s == 0) sides[s] = PostThroughTheStation(company, copy, entries, posted, nullptr);
      if (s == 1) sides[s] = Replay(copy, trace, recording.dir.Path(), refused);
      if (s == 2) sides[s] = PostThroughTheFloor(copy, units, failed);
      // The first run checks that every side wrote the same records.
      if (run == 1) dumps[s] = CompanyDump(copy.Company());
    }
    std::printf("  run %d:", run);
    for (int s = 0; s < 3; ++s) {
      seconds[s].Add(sides[s].seconds);
      processor[s].Add(1000 * sides[s].processor.Total() / invoices);
      systemPart[s].Add(1000 * sides[s].processor.system / invoices);
      requests[s] = sides[s].requests;
      std::printf("  %s %.2f s", names[s], sides[s].seconds);
    }
    std::printf("\n");
    for (int s = 0; s < 2; ++s) {
      throughputRatio[s].Add(sides[2].seconds / sides[s].seconds);
      processorRatio[s].Add(sides[s].processor.Total() / sides[2].processor.Total());
    }
    if (posted != invoices) std::printf("  (the station posted %d)\n", posted);
    if (refused > 0) std::printf("  (%d requests of the replay were refused)\n", refused);
    if (failed > 0) std::printf("  (%d invoices of the floor failed)\n", failed);
    const bool same = run > 1 || (dumps[0] == dumps[1] && dumps[0] == dumps[2]);
    if (!same) std::printf("  (the sides did not write the same records)\n");
    complete = complete && posted == invoices && failed == 0 && same;
  }
  std::printf("  %-8s %21s %21s %27s %12s\n", "", "seconds", "invoices/s",
              "ms processor an invoice", "requests");
  for (int s = 0; s < 3; ++s) {
    std::printf("  %-8s %6.2f (%5.2f-%5.2f) %6.0f (%6.0f-%6.0f) %7.3f (%6.3f-%6.3f) %12.1f\n",
                names[s], seconds[s].Med(), seconds[s].Min(), seconds[s].Max(),
                invoices / seconds[s].Med(), invoices / seconds[s].Max(),
                invoices / seconds[s].Min(), processor[s].Med(), processor[s].Min(),
                processor[s].Max(), static_cast<double>(requests[s]) / invoices);
  }
  std::printf("  of the processor time, the system's: station %.3f, replay %.3f, floor %.3f ms\n",
              systemPart[0].Med(), systemPart[1].Med(), systemPart[2].Med());
  std::map<int, long> kinds;
  for (const Request& request : trace) ++kinds[request.operation % recman::kNoWaitLock];
  auto share = [&](int operation) { return static_cast<double>(kinds[operation]) / invoices; };
  std::printf(
      "  an invoice of the station: %.1f inserts, %.1f updates, %.1f deletes, %.1f others;"
      " of the floor: statements\n",
      share(recman::kInsert), share(recman::kUpdate), share(recman::kDelete),
      static_cast<double>(trace.size()) / invoices - share(recman::kInsert) -
          share(recman::kUpdate) - share(recman::kDelete));
  std::printf("  targets: station/floor throughput at least 0.80, processor at most 1.25\n");
  std::printf("station/floor  throughput %.2f  processor %.2f\n", throughputRatio[0].Med(),
              processorRatio[0].Med());
  std::printf("replay/floor  throughput %.2f  processor %.2f\n", throughputRatio[1].Med(),
              processorRatio[1].Med());
  return complete ? 0 : 1;
}
