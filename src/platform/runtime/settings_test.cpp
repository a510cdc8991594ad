/*
 * Tests parsing, the sign-on path check and the loading of a file. Parsing needs no file, as the
 * text is passed in with a base directory; the other two work in a temporary directory. Failures
 * are matched against the SettingsError text, so rewording a message can break these tests.
 */
#include "platform/runtime/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/dos/test_support.h"
#include "station_fixture.h"

namespace so::rt {
namespace {

// The input mixes letter case, slashes and colons on purpose, so the expectations below show the
// normalised form of each value. The raw string opens with a newline, which also covers a blank
// first line.
TEST(Settings, ReadsEveryKind) {
  StationSettings s = ParseSettings(R"(
# demo station
company.code = co1
company.name = Demo Company
signon.directory = /kestrova/
drive.current = c:
drive.c = data/c
drive.D = /srv/d
drive.table = CC CD, DD
user.clerk.directory = clerk
user.MANAGER.directory = mgr
user = clerk
security = off
lock.retries = 2
lock.wait = 500
commit.sync = no
colour.normal = 15, 1
cursor = 6,7
port.lpt1: = file:PRINTER.PRN
port.LPT2 = spool:office
spool.query = /opt/spool/ready
spool.timeout = 45
setting.ddf_owner = secret
)",
                                    "/base");
  EXPECT_EQ(s.companyCode, "CO1");
  EXPECT_EQ(s.companyName, "Demo Company");
  EXPECT_EQ(s.homeDirectory, "\\KESTROVA");
  EXPECT_EQ(s.currentDrive, 'C');
  EXPECT_EQ(s.drives.at('C'), std::filesystem::path("/base/data/c"));
  // An absolute drive path is not put under "/base".
  EXPECT_EQ(s.drives.at('D'), std::filesystem::path("/srv/d"));
  EXPECT_EQ(s.driveTable, "CCCDDD");
  ASSERT_EQ(s.users.size(), 2u);
  EXPECT_EQ(s.FindUser("Clerk")->directory, "CLERK");
  EXPECT_EQ(s.FindUser("manager")->directory, "MGR");
  EXPECT_EQ(s.user, "CLERK");
  EXPECT_FALSE(s.security);
  EXPECT_EQ(s.lockRetries, 2);
  EXPECT_EQ(s.lockWait, 500);
  EXPECT_FALSE(s.commitSync);
  // Parses a minimal text to see the default, since the main text turns this setting off.
  EXPECT_TRUE(ParseSettings("drive.c = x", "/base").commitSync);
  EXPECT_EQ(s.colourNormalFore, 15);
  EXPECT_EQ(s.colourNormalBack, 1);
  EXPECT_EQ(s.ports.at("LPT1"), "file:PRINTER.PRN");
  EXPECT_EQ(s.ports.at("LPT2"), "spool:office");
  EXPECT_EQ(s.spoolQuery, "/opt/spool/ready");
  EXPECT_EQ(s.spoolTimeout, 45);
  EXPECT_EQ(ParseSettings("drive.c = x", "/base").spoolQuery, "lpstat -a");
  // A key with nothing after "=" is still a setting: it replaces the default query with an empty
  // one instead of leaving "lpstat -a".
  EXPECT_EQ(ParseSettings("drive.c = x\nspool.query =", "/base").spoolQuery, "");
  EXPECT_EQ(s.values.at("ddf_owner"), "secret");
}

// "settings" is the default origin and the number after it counts from 1. The last case has no
// number, because a current drive without a directory is found only after all lines are read.
TEST(Settings, RefusesBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"drive.c = x\nnonsense", "settings:2: expected \"key = value\""},
      {"drive.c = x\nlock.retries = many", "settings:2: \"many\" is not a number from 0 to 255"},
      {"drive.c = x\nfoo.bar = 1", "settings:2: unknown setting \"foo.bar\""},
      {"drive.c = x\nsecurity = maybe", "settings:2: \"maybe\" is not yes or no"},
      {"drive.c = x\nsignon.directory = KESTROVA", "must begin with"},
      {"drive.c = x\nport.LPT1 = /dev/lp0", "a port is"},
      {"drive.c = x\nspool.timeout = 0", "settings:2: \"0\" is not a number from 1 to 3600"},
      {"drive.c = x\nuser.a.directory = a\nuser.A.directory = b",
       "settings:3: user A is defined twice"},
      {"drive.c = x\ncompany.code = ../x", "may hold only letters"},
      {"drive.d = x", "the current drive C: has no drive.c setting"},
  };
  for (const Case& c : cases) {
    try {
      ParseSettings(c.text, "/base");
      // Reached only when the bad text was accepted; the loop still goes on to the remaining
      // cases.
      ADD_FAILURE() << c.text;
    } catch (const SettingsError& e) {
      // A search, not an equality test, so a case may give only the telling part of the message.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << " gave " << e.what();
    }
  }
}

TEST(Settings, ASignOnThatCannotStartNamesTheSettingAndItsValue) {
  so::testing::TempDir dir;
  const std::filesystem::path root = dir.Path();
  std::filesystem::create_directories(root / "C");
  std::ofstream(root / "C" / "FILE") << "not a directory";
  // OUT lies inside drive C but leads to the directory above it, so a sign-on directory of \OUT
  // leaves the drive through a link rather than through "..".
  std::filesystem::create_directory_symlink(root, root / "C" / "OUT");
  struct Case {
    std::string text;
    std::string message;  // empty: the sign-on can start
  };
  const Case cases[] = {
      {"drive.c = C", ""},
      {"drive.c = C\nsignon.directory = \\NEW\\SIGNON", ""},  // made at the sign-on
      {"drive.c = nowhere/x",
       "drive.C = " + (root / "nowhere/x").string() + ": there is no such directory"},
      {"drive.c = /dev/null", "drive.C = /dev/null: not a directory"},
      {"drive.c = C/FILE", "drive.C = " + (root / "C/FILE").string() + ": not a directory"},
      {"drive.c = C\nsignon.directory = \\KESTROVA\\..\\..\\..",
       "signon.directory = \\KESTROVA\\..\\..\\..: Path not found: C:\\KESTROVA\\..\\..\\.. "
       "leaves drive C:"},
      {"drive.c = C\nsignon.directory = \\OUT", "signon.directory = \\OUT: Path not found"},
      {"drive.c = C\nsignon.directory = \\FILE",
       "signon.directory = \\FILE: C:\\FILE is not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StationSettings settings = ParseSettings(c.text, root);
    try {
      CheckSignOnPaths(settings);
      // Getting here without a throw is right only for the cases whose message is empty; the
      // handler checks the opposite.
      EXPECT_EQ(c.message, "");
    } catch (const SettingsError& e) {
      EXPECT_NE(c.message, "");
      // Only the start is compared, so a case may leave out the end of the message.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
  }
}

TEST(Settings, ASettingsFileThatIsNoFileSaysSoAndNothingWaits) {
  so::testing::TempDir dir;
  const std::filesystem::path fifo = dir.Path() / "fifo.settings";
  // Opening a FIFO for reading normally blocks until a writer comes, and here none does. A loader
  // that simply opened the file would hang on it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path file;
    const char* message;
  };
  const Case cases[] = {
      {dir.Path(), ": a directory, not a settings file"},
      {fifo, ": cannot be read (File or directory cannot be accessed)"},
      {dir.Path() / "none.settings", ": cannot be read (File not found)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string expected = c.file.string() + c.message;
    // The load runs in a child process under a time limit, so a hang fails the test instead of
    // stopping the whole run. The child answers 1 for the expected text, 2 for another text and 0
    // when nothing was thrown.
    EXPECT_EQ(dos::testing::InChildWithin(5000,
                                          [&] {
                                            try {
                                              LoadSettings(c.file);
                                            } catch (const SettingsError& e) {
                                              return e.what() == expected ? 1 : 2;
                                            }
                                            return 0;
                                          }),
              1);
  }
}

}  // namespace
}  // namespace so::rt
