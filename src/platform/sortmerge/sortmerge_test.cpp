/*
 * Runs SortMerge on real files in a scratch directory and compares record counts, statuses and
 * output bytes with expected values, either written out by hand or computed separately. Small
 * helpers write raw input, read output whole and cut it into fixed-length records, while
 * OrdersFile builds the keyed input for extraction and fetches records back through the positions
 * that extraction wrote. Each test declares its own scratch directory first, so it is destroyed
 * last and no test depends on another's files. Within one test, calls may share files: a later
 * sort can read an earlier extraction's output or replace an earlier result.
 */
#include "platform/sortmerge/sortmerge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "recman_fixture.h"

namespace so::sortmerge {
namespace {

namespace fs = std::filesystem;
using recman::testing::ScratchDirectory;

std::string ReadAll(const fs::path& path) {
  // Binary mode matters because positions, integers and reals may hold any byte value, including
  // ones that a text-mode stream could translate.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // SortMerge opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Records(const std::string& bytes, std::size_t length) {
  std::vector<std::string> records;
  // Takes whole records only: a tail shorter than length is left out. The length must not be zero,
  // or the loop would never advance.
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) {
    records.push_back(bytes.substr(at, length));
  }
  return records;
}

std::string Le16(int value) {
  return recman::testing::Le16(value);
}
template <class T>
std::string Bytes(T value) {
  // Copies the value in the host's own byte order, which agrees with the low-byte-first sort types
  // on a little-endian host.
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// A record-manager file of 12-byte records: a 3-character code (key 0) then 9 characters.
class OrdersFile {
 public:
  explicit OrdersFile(const fs::path& path) : path_(path) {
    recman::FileDefinition definition;
    definition.recordLength = 12;
    definition.keys.push_back({{{1, 3, recman::SegmentType::kText, false}}, false, false});
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_EQ(station_.Create(path, definition), recman::kSuccess);
    EXPECT_EQ(station_.Open(pos_, path), recman::kSuccess);
  }
  void Insert(const std::string& record) {
    ASSERT_EQ(station_.Insert(pos_, record), recman::kSuccess);
  }
  void Delete(const std::string& code) {
    std::string record(12, ' ');
    // The Get makes the record current in the position block, and the Delete then acts on that
    // current record. The code is looked up on key 0, the first three bytes.
    ASSERT_EQ(station_.Get(recman::kGetEqual, pos_, 0, code, record), recman::kSuccess);
    ASSERT_EQ(station_.Delete(pos_), recman::kSuccess);
  }
  // The record at a position the extraction wrote, by Get Direct.
  std::string Direct(const std::string& position) {
    std::string key(30, ' ');
    // The buffer carries the position in and the record out: 4 position bytes plus 8 blanks give
    // the 12 bytes a record needs.
    std::string data = position + std::string(8, ' ');
    int status = station_.Call(recman::kGetDirect, pos_, key, 0, data);
    // A failure comes back as text, so a comparison with the expected code fails and no stale
    // buffer is mistaken for a record.
    return status == recman::kSuccess ? data.substr(0, 12) : "status " + std::to_string(status);
  }

 private:
  fs::path path_;
  recman::testing::Station station_;
  recman::PositionBlock pos_;
};

TEST(SortMerge, ExtractionWritesEachRecordsPositionAndFieldsInPositionOrder) {
  ScratchDirectory dir;
  OrdersFile file(dir.path() / "ORDERS");
  // Inserted out of key order; one goes again before the extraction.
  for (const char* record : {"300ALPHA0101", "100BRAVO0202", "200GONE 0303", "150DELTA0404"}) {
    file.Insert(record);
  }
  file.Delete("200");
  Options options;
  options.currentDirectory = dir.path();
  // Relative names in the current directory, a trailing blank dropped from each.
  Result result = SortMerge("ORDERS ", "IDX.TMP ", "F(BT) OUTR(RBA,4,5,11,2,1,3)", options);
  ASSERT_EQ(result.status, kSuccess);
  EXPECT_EQ(result.count, 3);
  EXPECT_FALSE(fs::exists(dir.path() / "IDX.TMP "));
  std::vector<std::string> entries = Records(ReadAll(dir.path() / "IDX.TMP"), 4 + 5 + 2 + 3);
  ASSERT_EQ(entries.size(), 3u);
  // For 300ALPHA0101, bytes 4-8 give ALPHA, 11-12 give 01 and 1-3 give 300. The rows follow
  // insertion order, not key order, and the deleted 200 is absent.
  const char* fields[] = {"ALPHA01300", "BRAVO02100", "DELTA04150"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].substr(4), fields[i]);
    // The code field starts at offset 11, after 4 position, 5 name and 2 digit bytes. Reading the
    // record back by its position proves that the position belongs to that very record.
    EXPECT_EQ(file.Direct(entries[i].substr(0, 4)).substr(0, 3), entries[i].substr(11, 3));
  }
}

TEST(SortMerge, SortsByTypedRangesInMixedOrdersAndKeepsTheInputOrderOfEqualKeys) {
  ScratchDirectory dir;
  // 9-byte records: a letter group (C ascending), a 2-byte integer (I descending), a 4-byte
  // real (S ascending) and a tag that only shows the input order.
  auto record = [](char group, int number, float real, char tag) {
    return std::string(1, group) + Le16(number) + Bytes(real) + std::string(1, tag) + ".";
  };
  // The -3 records show that integers compare as signed: read as unsigned, -3 would be 65533 and
  // come before 300 in descending order.
  const std::string input = record('B', 5, 1.5f, 'a') + record('A', -3, 2.0f, 'b') +
                            record('B', 40, -7.25f, 'c') + record('A', 300, 0.0f, 'd') +
                            record('B', 5, -1.0f, 'e') + record('A', -3, 2.0f, 'f') +
                            record('B', 5, 1.5f, 'g');
  WriteAll(dir.path() / "IN", input);
  // Both names are absolute, so the default options, with no current directory, are enough.
  Result result = SortMerge((dir.path() / "IN").string(), (dir.path() / "OUT").string(),
                            "S(1,1,C,A,2,2,I,D,4,4,S,A) F(FIX,9)");
  ASSERT_EQ(result.status, kSuccess);
  EXPECT_EQ(result.count, 7);
  std::string tags;
  for (const std::string& r : Records(ReadAll(dir.path() / "OUT"), 9)) tags += r[7];
  // A: 300, then -3 twice (b before f); B: 40, then 5 by the real: -1.0 (e), 1.5 (a, g).
  EXPECT_EQ(tags, "dbfceag");
}

TEST(SortMerge, RealsOfEightBytesSortAsNumbers) {
  ScratchDirectory dir;
  std::string input;
  // Negative values of different size are included because their order runs against their
  // magnitude: -0.5 must come before -0.001.
  for (double value : {2.5, -100.0, 0.0, -0.5, 1e12, -1e-3}) input += Bytes(value);
  WriteAll(dir.path() / "IN", input);
  ASSERT_EQ(
      SortMerge((dir.path() / "IN").string(), (dir.path() / "OUT").string(), "S(1,8,D,A) F(FIX,8)")
          .status,
      kSuccess);
  std::vector<double> sorted;
  for (const std::string& r : Records(ReadAll(dir.path() / "OUT"), 8)) {
    double value;
    std::memcpy(&value, r.data(), 8);
    sorted.push_back(value);
  }
  EXPECT_EQ(sorted, (std::vector<double>{-100.0, -0.5, -1e-3, 0.0, 2.5, 1e12}));
}

TEST(SortMerge, TheYearTypePlacesTwoDigitYearsInTheirCentury) {
  ScratchDirectory dir;
  // Year, then month-day: dates of 1969 to 2068, and a blank date, which comes first.
  std::string input;
  for (const char* date : {"050115", "991231", "  0000", "680101", "000229", "690101", "990101"}) {
    input += date;
  }
  WriteAll(dir.path() / "IN", input);
  ASSERT_EQ(SortMerge((dir.path() / "IN").string(), (dir.path() / "OUT").string(),
                      "S(1,2,Y,A,3,4,C,A) F(FIX,6)")
                .status,
            kSuccess);
  // The years read as 1969, 1999, 1999, 2000, 2005 and 2068. The second range decides between the
  // two 99 dates, putting 0101 before 1231.
  EXPECT_EQ(ReadAll(dir.path() / "OUT"), "  0000690101990101991231000229050115680101");
  ASSERT_EQ(SortMerge((dir.path() / "IN").string(), (dir.path() / "OUT").string(),
                      "S(1,2,Y,D,3,4,C,D) F(FIX,6)")
                .status,
            kSuccess);
  // Descending order turns the whole sequence round, so the blank date, which ranks below every
  // year, now comes last. This call also replaces the OUT of the first one.
  EXPECT_EQ(ReadAll(dir.path() / "OUT"), "680101050115000229991231990101690101  0000");
}

TEST(SortMerge, EmptyInputsGiveNoRecordsAndSuccess) {
  ScratchDirectory dir;
  OrdersFile file(dir.path() / "ORDERS");
  Options options;
  options.currentDirectory = dir.path();
  Result extracted = SortMerge("ORDERS", "IDX.TMP", "F(BT) OUTR(RBA,1,3)", options);
  EXPECT_EQ(extracted.status, kSuccess);
  EXPECT_EQ(extracted.count, 0);
  // The empty extraction must still have created IDX.TMP, or this sort would answer kInputMissing.
  // Its 7-byte records are a 4-byte position and a 3-byte field, hence the range starting at 5.
  Result sorted = SortMerge("IDX.TMP", "TIM.TMP", "S(5,3,C,A) F(FIX,7)", options);
  EXPECT_EQ(sorted.status, kSuccess);
  EXPECT_EQ(sorted.count, 0);
  EXPECT_TRUE(fs::exists(dir.path() / "TIM.TMP"));
  EXPECT_EQ(fs::file_size(dir.path() / "TIM.TMP"), 0u);
}

TEST(SortMerge, RefusedCommandsAndInputsGiveTheirOwnStatus) {
  ScratchDirectory dir;
  OrdersFile file(dir.path() / "ORDERS");
  file.Insert("100ALPHA0101");
  WriteAll(dir.path() / "FIXED", std::string(20, 'x'));  // two 10-byte records
  Options options;
  options.currentDirectory = dir.path();
  struct Case {
    const char* input;
    const char* output;
    const char* command;
    int status;
  };
  // The range cases step just outside the limits: 10,4 ends at byte 13 of 12, and 9,4 at byte 12
  // of 10. With n = 3, 20 bytes leave 2 over.
  const Case cases[] = {
      {"ORDERS", "OUT", "", kBadCommand},
      {"ORDERS", "OUT", "F(BT) OUTR(RBA,1)", kBadCommand},
      {"ORDERS", "OUT", "F(BT) OUTR(RBA,0,3)", kBadCommand},
      {"ORDERS", "OUT", "F(BT) OUTR(RBA,10,4)", kBadCommand},  // past the 12-byte record
      {"ORDERS", "OUT", "F(BT) OUTR(RBA,1,3) EXTRA", kBadCommand},
      {"FIXED", "OUT", "S(1,2,X,A) F(FIX,10)", kBadCommand},  // no such type
      {"FIXED", "OUT", "S(1,2,C,B) F(FIX,10)", kBadCommand},  // no such order
      {"FIXED", "OUT", "S(9,4,C,A) F(FIX,10)", kBadCommand},  // past the record
      {"FIXED", "OUT", "S(1,2,C,A) F(FIX,3)", kBadCommand},   // 20 bytes are no 3-byte records
      {"FIXED", "OUT", "S(1,2,C,A)", kBadCommand},
      {"MISSING", "OUT", "F(BT) OUTR(RBA,1,3)", kInputMissing},
      {"FIXED", "OUT", "F(BT) OUTR(RBA,1,3)", kInputMissing},  // not a record-manager file
      {"MISSING", "OUT", "S(1,2,C,A) F(FIX,10)", kInputMissing},
      {"ORDERS", "NO-SUCH-DIR/OUT", "F(BT) OUTR(RBA,1,3)", kIoError},
      {"FIXED", "NO-SUCH-DIR/OUT", "S(1,2,C,A) F(FIX,10)", kIoError},
      {"FIXED", "OUT", "S(1,4,I,A) F(FIX,10)", kTypeLength},
      {"FIXED", "OUT", "S(1,2,S,A) F(FIX,10)", kTypeLength},
      {"FIXED", "OUT", "S(1,4,D,D) F(FIX,10)", kTypeLength},
      {"FIXED", "OUT", "S(1,4,Y,A) F(FIX,10)", kTypeLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " -> " + c.output + ": " + c.command);
    Result result = SortMerge(c.input, c.output, c.command, options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.count, 0);
    // The cases share one directory, so an OUT left by a refused call would also show up in the
    // cases after it.
    EXPECT_FALSE(fs::exists(dir.path() / "OUT"));
  }
}

// Records of 8 bytes: a key of 3 letters drawn from a small set (many equal keys), then the
// input number, so the output shows the order of equal keys.
std::string ManyRecords(int count) {
  // The seed is fixed and the standard defines this generator's sequence, so the same input is
  // built on every run.
  std::mt19937 random(7);
  std::string input;
  for (int i = 0; i < count; ++i) {
    std::string key(3, 'A');
    // Four letters in three places give at most 64 different keys, so 5000 records are bound to
    // contain many ties.
    for (char& c : key) c = static_cast<char>('A' + random() % 4);
    // Five digits and the terminator. Numbers up to 99999 keep each record at exactly 8 bytes.
    char number[6];
    std::snprintf(number, sizeof number, "%05d", i);
    input += key + number;
  }
  return input;
}

TEST(SortMerge, ASmallMemoryBudgetGivesTheSameOutputThroughWorkFilesAndTheMerge) {
  ScratchDirectory dir;
  const std::string input = ManyRecords(5000);
  WriteAll(dir.path() / "IN", input);
  std::vector<std::string> expected = Records(input, 8);
  // The expected order comes from the library's stable sort. Only the key is compared, so ties
  // stay in rising input number even though the keys descend.
  std::stable_sort(
      expected.begin(), expected.end(),
      [](const std::string& a, const std::string& b) { return a.substr(0, 3) > b.substr(0, 3); });
  std::string want;
  for (const std::string& r : expected) want += r;

  // Enough for everything at once; for a few runs; for so many runs that the merge needs
  // passes of its own.
  for (std::size_t budget : {std::size_t{1} << 20, std::size_t{16000}, std::size_t{200}}) {
    SCOPED_TRACE(budget);
    Options options;
    options.currentDirectory = dir.path();
    options.memoryBudget = budget;
    Result result = SortMerge("IN", "OUT", "S(1,3,C,D) F(FIX,8)", options);
    ASSERT_EQ(result.status, kSuccess);
    EXPECT_EQ(result.count, 5000);
    EXPECT_EQ(ReadAll(dir.path() / "OUT"), want);
    // Nothing left behind but the input and the output.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IN", "OUT"}));
  }
}

TEST(SortMerge, ANameMapperPlacesTheFiles) {
  ScratchDirectory dir;
  WriteAll(dir.path() / "IN", "BA");
  Options options;
  // The mapper sees names with the trailing blank already dropped, so "OUT " arrives as OUT. It
  // replaces the current-directory rule, which is why that option stays unset.
  options.mapName = [&](std::string_view name) -> std::optional<fs::path> {
    if (name == "OUTSIDE") return std::nullopt;
    return dir.path() / name;
  };
  EXPECT_EQ(SortMerge("IN ", "OUT ", "S(1,1,C,A) F(FIX,1)", options).status, kSuccess);
  EXPECT_EQ(ReadAll(dir.path() / "OUT"), "AB");
  // A name the mapper declines counts as a missing input here, but as an output that cannot be
  // written in the next call.
  EXPECT_EQ(SortMerge("OUTSIDE", "OUT", "S(1,1,C,A) F(FIX,1)", options).status, kInputMissing);
  EXPECT_EQ(SortMerge("IN", "OUTSIDE", "S(1,1,C,A) F(FIX,1)", options).status, kIoError);
}

}  // namespace
}  // namespace so::sortmerge
