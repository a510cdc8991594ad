/*
 * Runs DosPaths and WildcardMatch against real directories, symbolic links and a fake record-file
 * catalog. The fixture builds two populated drives and a third whose directory is missing, and
 * starts each of its tests afresh with \ACCT current on C. Table cases check either the host path
 * or the error number, which ErrorNumberOf takes from the RunTimeError (0 when none was thrown).
 * The steps of the directory test depend on their order, since each ChDir moves the point from
 * which the next relative path counts.
 */
#include "platform/dos/paths.h"

#include <gtest/gtest.h>

#include "platform/dos/test_support.h"

namespace so::dos {
namespace {

namespace fs = std::filesystem;
using testing::ErrorNumberOf;
using testing::FakeCatalog;
using testing::TempDir;
using testing::WriteHostFile;

// Drive C and D on a temporary directory; C's current directory is \ACCT.
class PathsTest : public ::testing::Test {
 protected:
  PathsTest() {
    fs::path c = Root() / "C";
    WriteHostFile(c / "ACCT/CO1/SOHDR", "");
    WriteHostFile(c / "ACCT/CO1/utsec", "");
    WriteHostFile(c / "ACCT/CO1/SOMENU.MDF", "");
    fs::create_directories(c / "Work");
    fs::create_directories(Root() / "D/DATA");
    WriteHostFile(Root() / "outside/secret.txt", "secret");
    fs::create_directory_symlink(c / "ACCT", c / "LINKIN");
    // Points beside the drive's directory, not below it, so following it leaves the drive although
    // the link itself lies inside.
    fs::create_directory_symlink(Root() / "outside", c / "LINKOUT");
    // A relative target counts from the link's own directory: from C/ACCT, two levels up is the
    // temporary directory, so this reaches outside/secret.txt.
    fs::create_symlink("../../outside/secret.txt", c / "ACCT/ESCAPE.TXT");
    fs::create_symlink("/nonexistent/so-dos-target", c / "ACCT/DANGLING");
    // Known to the catalog only, with no host file behind it, so the mixed-case spelling expected
    // for SOBOOK.TMP can come from nowhere but the catalog.
    catalog_.Add(c / "ACCT/CO1/SoBook.TMP");

    DriveMap drives;
    drives.Set('C', c);
    drives.Set('d', Root() / "D");
    // Never created: the drive is mapped but has no directory, which must give a different error
    // from an unmapped letter.
    drives.Set('F', Root() / "missing");
    paths_ = std::make_unique<DosPaths>(drives, &catalog_);
    paths_->ChDir("C:\\ACCT");
  }

  const fs::path& Root() const { return temp_.Path(); }

  // Members are destroyed in reverse order: paths_ goes before the catalog it points to, and the
  // directory is removed last.
  TempDir temp_;
  FakeCatalog catalog_;
  std::unique_ptr<DosPaths> paths_;
};

// A non-zero `error` selects the failure check, and `host` is then ignored.
struct MapCase {
  std::string dosPath;
  std::string host;  // below the temporary directory; empty when an error is expected
  int error = 0;
};

TEST_F(PathsTest, MapsDosPathsToHostPaths) {
  // The character 0 case gives its length, 13 (9 for the path, the 0, then 3 more), because a
  // string built from the bare literal would end at the 0 and never test the cut.
  const MapCase cases[] = {
      {"C:\\ACCT\\CO1\\SOHDR", "C/ACCT/CO1/SOHDR"},
      {"c:\\acct\\co1\\sohdr", "C/ACCT/CO1/SOHDR"},
      {"C:/ACCT/CO1/SOHDR", "C/ACCT/CO1/SOHDR"},
      {"\\ACCT\\CO1\\SOHDR", "C/ACCT/CO1/SOHDR"},  // current drive
      {"CO1\\SOHDR", "C/ACCT/CO1/SOHDR"},          // current directory
      {".\\CO1\\.\\SOHDR", "C/ACCT/CO1/SOHDR"},
      {"CO1\\\\SOHDR", "C/ACCT/CO1/SOHDR"},  // doubled separator
      {"CO1\\UTSEC.", "C/ACCT/CO1/utsec"},   // trailing dot, existing spelling
      {"CO1\\UTSEC", "C/ACCT/CO1/utsec"},
      {"co1\\somenu.mdf", "C/ACCT/CO1/SOMENU.MDF"},
      {"CO1\\new.tmp", "C/ACCT/CO1/NEW.TMP"},  // a new file: upper case
      {"CO1\\new.", "C/ACCT/CO1/NEW"},
      {"CO1\\SOBOOK.TMP", "C/ACCT/CO1/SoBook.TMP"},  // a record-manager file's spelling
      {"..\\WORK\\X", "C/Work/X"},
      {"C:", "C/ACCT"},
      {"C:\\", "C"},
      {"C:\\ACCT\\..", "C"},
      {"D:\\DATA\\F", "D/DATA/F"},
      {"D:F", "D/F"},                                  // D's current directory is its root
      {"\\LINKIN\\CO1\\SOHDR", "C/LINKIN/CO1/SOHDR"},  // a link that stays on the drive
      {std::string("CO1\\SOHDR\0XYZ", 13), "C/ACCT/CO1/SOHDR"},  // ends at character 0
      {"/etc/passwd", "C/ETC/PASSWD"},  // root of the drive, not of the host
      // Refused: leaving the drive.
      {"..\\..\\X", "", kPathNotFound},
      {"\\..\\X", "", kPathNotFound},
      {"C:\\ACCT\\..\\..\\ETC", "", kPathNotFound},
      {"\\LINKOUT\\secret.txt", "", kPathNotFound},
      {"\\LINKOUT", "", kPathNotFound},
      {"ESCAPE.TXT", "", kPathNotFound},  // file link pointing out
      {"DANGLING", "", kPathNotFound},    // a link whose target is unknown
      {"E:\\X", "", kPathNotFound},       // drive not mapped
      {"F:\\X", "", kDiskNotReady},       // mapped, directory missing
      // Refused: not a DOS name.
      {"", "", kBadFileName},
      {"CO1\\A*B", "", kBadFileName},
      {"CO1\\A?", "", kBadFileName},
      {"CO1\\A<B", "", kBadFileName},
      {"CO1\\A|B", "", kBadFileName},
      {"C:\\X:Y", "", kBadFileName},
      {"1:\\X", "", kBadFileName},
      {"...\\X", "", kBadFileName},
      {".HIDDEN", "", kBadFileName},
      {"CO1\\A\tB", "", kBadFileName},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE("path \"" + c.dosPath + "\"");
    if (c.error != 0) {
      EXPECT_EQ(ErrorNumberOf([&] { paths_->ToHost(c.dosPath); }), c.error);
    } else {
      fs::path host;
      // Wrapped as well, so that an unexpected RunTimeError is reported as a number for this path
      // and the remaining cases still run.
      EXPECT_EQ(ErrorNumberOf([&] { host = paths_->ToHost(c.dosPath); }), 0);
      EXPECT_EQ(host, Root() / c.host);
    }
  }
}

TEST_F(PathsTest, PatternKeepsItsLastPartAsWritten) {
  DosPaths::Pattern pattern = paths_->ToHostPattern("c:\\acct\\co1\\*.tmp");
  EXPECT_EQ(pattern.drive, 'C');
  EXPECT_EQ(pattern.hostDir, Root() / "C/ACCT/CO1");
  EXPECT_EQ(pattern.pattern, "*.tmp");
  EXPECT_EQ(paths_->ToHostPattern("*.").pattern, "*.");
  // A closing separator leaves no last part to serve as the pattern, and ".." names a directory,
  // so both are refused.
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ToHostPattern("C:\\ACCT\\"); }), kBadFileName);
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ToHostPattern(".."); }), kBadFileName);
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ToHostPattern("..\\..\\*.TMP"); }), kPathNotFound);
  // Wildcards are allowed in the last part only; the directory parts must be plain names.
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ToHostPattern("A*\\*.TMP"); }), kBadFileName);
}

TEST_F(PathsTest, ChDirFollowsDosRules) {
  EXPECT_EQ(paths_->CurrentDrive(), 'C');
  EXPECT_EQ(paths_->CurrentDir(), "C:\\ACCT");

  // Changing D's directory leaves the current drive alone.
  paths_->ChDir("d:\\data");
  EXPECT_EQ(paths_->CurrentDrive(), 'C');
  EXPECT_EQ(paths_->CurrentDir('D'), "D:\\DATA");
  EXPECT_EQ(paths_->ToHost("D:X"), Root() / "D/DATA/X");
  paths_->SetCurrentDrive('d');
  EXPECT_EQ(paths_->ToHost("X"), Root() / "D/DATA/X");
  EXPECT_EQ(paths_->ToHost("\\X"), Root() / "D/X");
  paths_->SetCurrentDrive('C');

  paths_->ChDir("..\\work");  // shown in upper case, kept in the host's spelling
  EXPECT_EQ(paths_->CurrentDir(), "C:\\WORK");
  EXPECT_EQ(paths_->ToHost("X"), Root() / "C/Work/X");
  // A letter without a separator is relative to that drive's current directory, so this goes from
  // \WORK up to the root.
  paths_->ChDir("C:..");
  EXPECT_EQ(paths_->CurrentDir(), "C:\\");

  EXPECT_EQ(ErrorNumberOf([&] { paths_->ChDir("NOWHERE"); }), kPathNotFound);
  // The path exists but is a file, which is refused with the same number as a missing directory.
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ChDir("\\ACCT\\CO1\\SOHDR"); }), kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ChDir(".."); }), kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ChDir("\\LINKOUT"); }), kPathNotFound);
  // The four refused calls above must leave the current directory as it was.
  EXPECT_EQ(paths_->CurrentDir(), "C:\\");
  EXPECT_EQ(ErrorNumberOf([&] { paths_->SetCurrentDrive('E'); }), kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { paths_->CurrentDir('E'); }), kPathNotFound);
}

// The directory is genuine when ChDir accepts it and becomes an outward link afterwards, so a
// stored current directory has to be checked again when a path is resolved.
TEST_F(PathsTest, CurrentDirectoryReplacedByOutwardLinkIsRefused) {
  paths_->ChDir("\\WORK");
  // Works because the directory is empty; fs::remove throws on one that still has entries.
  fs::remove(Root() / "C/Work");
  fs::create_directory_symlink(Root() / "outside", Root() / "C/Work");
  EXPECT_EQ(ErrorNumberOf([&] { paths_->ToHost("secret.txt"); }), kPathNotFound);
}

TEST(DosPathsStart, CurrentDriveIsCWhenMappedElseTheFirstLetter) {
  TempDir temp;
  // Only the letters matter here, so both drives share one directory. The map sorts them, so in
  // the next line D comes before E although E is listed first.
  EXPECT_EQ(DosPaths(DriveMap({{'D', temp.Path()}, {'C', temp.Path()}})).CurrentDrive(), 'C');
  EXPECT_EQ(DosPaths(DriveMap({{'E', temp.Path()}, {'D', temp.Path()}})).CurrentDrive(), 'D');
  // Braces are needed: with parentheses this would declare a function. Without any drive,
  // construction succeeds and the first lookup fails.
  DosPaths none{DriveMap()};
  EXPECT_EQ(ErrorNumberOf([&] { none.ToHost("X"); }), kPathNotFound);
}

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool match;
};

TEST(WildcardMatch, MatchesDosPatterns) {
  // The pattern must cover the whole name: "*.TMP" rejects X.TMP.BAK. Each "?" takes exactly one
  // character, so in "SO?FLD.TMP" it takes the 0 of SO07FLD.TMP and F then meets 7. In "A*B*C" the
  // stars take XX and YY of AXXBYYC.
  const WildcardCase cases[] = {
      {"*.TMP", "SO07FLD.TMP", true},
      {"*.tmp", "SO07FLD.TMP", true},
      {"*.TMP", "so07fld.tmp", true},
      {"*.TMP", "SOHDR", false},
      {"*.TMP", "X.TMP.BAK", false},
      {"*.TMP", "TMP", false},
      {"*.*", "SOHDR", true},  // a name without a dot has an empty extension
      {"*.*", "SOMENU.MDF", true},
      {"*.", "SOHDR", true},
      {"*.", "A.TMP", false},
      {"*", "A.TMP", true},
      {"SO??FLD.TMP", "SO07FLD.TMP", true},
      {"SO?FLD.TMP", "SO07FLD.TMP", false},
      {"UTSEC.", "UTSEC", true},
      {"UTSEC", "UTSEC.", true},
      {"UTSEC", "UTSECX", false},
      {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},
      {"*FLD*", "SO07FLD.TMP", true},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

}  // namespace
}  // namespace so::dos
