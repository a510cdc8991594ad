// The older, shorter line history and sold serial files, converted by posting before it posts:
// whole or not at all, and never under another station.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/data_file.h"
#include "posting/sobook.h"
#include "posting_fixture.h"
#include "records/receivables.h"

namespace so::posting {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The line cost option: posting keeps the cost of each line in its history.
void WithCostOption(demo::Definitions& definitions) {
  definitions.texts.push_back({"COMPANY", "SOCOST", "A\n"});
}

std::string OldLine(int n) {
  std::string record(records::LineHistoryRecord::kShortLength, ' ');
  const std::string text = "0090" + std::to_string(n) + "MAIN 00100OLD LINE " + std::to_string(n);
  record.replace(0, text.size(), text);
  record[108] = '#';  // the last position of the old layout
  return record;
}

class PostingConversion : public ::testing::Test {
 protected:
  explicit PostingConversion(const std::function<void(demo::Definitions&)>& adjust = WithCostOption)
      : company_(adjust) {}
  void SetUp() override {
    // The history files as an older site keeps them: the line history without its cost.
    Remake(records::kArlinhShortFile, {OldLine(1), OldLine(2), OldLine(3)});
    company_.WritePostingFile({});
  }
  void Remake(const frame::DataFileSpec& spec, const std::vector<std::string>& records) {
    recman::Engine engine;
    recman::PositionBlock unused, pos;
    std::string path = (company_.Company() / std::string(spec.name)).string() + '\0';
    std::string stat = recman::EncodeStat(frame::ToFileDefinition(spec), 0);
    ASSERT_EQ(engine.Request(recman::kCreate, path, 0, stat, unused), 0);
    std::string owner;
    ASSERT_EQ(engine.Request(recman::kOpen, path, 0, owner, pos), 0);
    for (std::string record : records) {
      std::string key(255, ' ');
      ASSERT_EQ(engine.Request(recman::kInsert, key, 0, record, pos), 0);
    }
  }
  // The record length and records of a company file.
  std::pair<int, std::vector<std::string>> File(const std::string& name) {
    recman::Engine engine;
    recman::PositionBlock pos;
    std::string path = (company_.Company() / name).string() + '\0';
    std::string owner;
    EXPECT_EQ(engine.Request(recman::kOpen, path, 0, owner, pos), 0);
    std::string stat(recman::kStatLength, ' ');
    std::string key(255, ' ');
    engine.Request(recman::kStat, key, 0, stat, pos);
    const int length = static_cast<unsigned char>(stat[0]) | static_cast<unsigned char>(stat[1])
                                                                 << 8;
    std::vector<std::string> records;
    std::string data(4096, ' ');
    for (int s = engine.Request(recman::kGetFirst, key, 0, data, pos); s == 0;
         s = engine.Request(recman::kGetNext, key, 0, data, pos)) {
      records.push_back(data.substr(0, static_cast<std::size_t>(length)));
    }
    return {length, records};
  }

  PostingCompany company_;
};

TEST_F(PostingConversion, TheLineHistoryGainsItsCostAndKeepsItsRecords) {
  PostingStation station(company_, "");
  station.Run();
  EXPECT_TRUE(station.Showed("CONVERTING LINE HISTORY FILE")) << station.Dump();
  EXPECT_TRUE(station.Showed("   Record: 3 of 3"));
  const auto [length, lines] = File("ARLINH");
  EXPECT_EQ(length, 120);
  ASSERT_EQ(lines.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    const std::string& line = lines[static_cast<std::size_t>(n) - 1];
    EXPECT_EQ(line.substr(0, 109), OldLine(n).substr(0, 109));
    EXPECT_EQ(line.substr(109, 8), std::string(8, '\0')) << "an 8-byte zero cost";
    EXPECT_EQ(line.substr(117), "   ");
  }
  // The old records stay in the work directory, the run goes on to the menu.
  EXPECT_TRUE(fs::exists(company_.WorkDirectory() / "ARCNVT.TMP"));
  EXPECT_TRUE(station.Showed("SALES ORDER ENTRY"));
}

TEST_F(PostingConversion, TheSoldSerialsOfAnOlderSiteGrowTo80) {
  std::string old(records::SoldSerial::kShortLength, ' ');
  old.replace(0, 23, "00100WINCH-200         ");
  Remake(records::kArserialShortFile, {old});
  PostingStation(company_, "").Run();
  const auto [length, sold] = File("ARSERIAL");
  EXPECT_EQ(length, 80);
  ASSERT_EQ(sold.size(), 1u);
  EXPECT_EQ(sold[0], old + std::string(20, ' '));
}

TEST_F(PostingConversion, AFileOpenAtAnotherStationIsLeftAsItIs) {
  auto other = company_.Other("ARLINH");
  PostingStation station(company_, "{Esc}");
  station.Run();
  EXPECT_TRUE(station.Showed("Can't Init: C:\\KESTROVA\\CO1\\ARLINH currently in use (Error= 85)"))
      << station.Dump();
  other.reset();
  const auto [length, lines] = File("ARLINH");
  EXPECT_EQ(length, 110);
  EXPECT_EQ(lines.size(), 3u);
}

TEST_F(PostingConversion, AConversionKilledMidwayLeavesTheOldFileWhole) {
  // Killed before each of its record manager requests in turn, from the first insert of the
  // new file on.
  bool old = false, converted = false;
  for (int at = 1; at <= 8; ++at) {
    Remake(records::kArlinhShortFile, {OldLine(1), OldLine(2), OldLine(3)});
    const pid_t pid = fork();
    if (pid == 0) {
      PostingStation station(company_, "");
      int inserts = 0;
      station.Station().WatchRequests(
          [&](int slot, int operation, const std::string&, int, const std::string&) {
            if (slot == slots::kLineHistory && operation == recman::kInsert && ++inserts == 1) {
              inserts = 100;  // from here on, count every request
            }
            if (inserts >= 100 && ++inserts == 100 + at) raise(SIGKILL);
          });
      station.Run();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto [length, lines] = File("ARLINH");
    if (length == 110) {
      old = true;
      EXPECT_EQ(lines.size(), 3u) << "the old file, whole, after kill " << at;
    } else {
      converted = true;
      EXPECT_EQ(length, 120);
      EXPECT_EQ(lines.size(), 3u) << "the new file, whole, after kill " << at;
    }
  }
  EXPECT_TRUE(old && converted) << "killed before and after the conversion's end";
}

// Without the line cost option the older line history serves as it is.
class PostingWithoutCost : public PostingConversion {
 protected:
  PostingWithoutCost() : PostingConversion([](demo::Definitions&) {}) {}
};

TEST_F(PostingWithoutCost, TheShortLineHistoryIsNotConverted) {
  PostingStation station(company_, "");
  station.Run();
  EXPECT_FALSE(station.Showed("CONVERTING"));
  EXPECT_EQ(File("ARLINH").first, 110);
}

}  // namespace
}  // namespace so::posting
