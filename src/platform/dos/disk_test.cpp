/*
 * Runs the disk services against a real temporary directory tree and a fake record-file catalog,
 * checking both the results and what is left behind. The fixture is built anew for each test, so
 * deletions and renames in one do not reach the next. Failures are compared as error numbers
 * through ErrorNumberOf, with 0 for a call that threw nothing.
 */
#include "platform/dos/disk.h"

#include <gtest/gtest.h>

#include "platform/dos/test_support.h"

namespace so::dos {
namespace {

namespace fs = std::filesystem;
using testing::ErrorNumberOf;
using testing::FakeCatalog;
using testing::ReadHostFile;
using testing::TempDir;
using testing::WriteHostFile;

// Drive C with a work directory \SO\WORK holding plain files, a directory whose name looks
// like a file, a hidden host file, and two record-manager files; drive D beside it.
class DiskTest : public ::testing::Test {
 protected:
  DiskTest() {
    WriteHostFile(Work() / "A.TMP", "a");
    WriteHostFile(Work() / "b.tmp", "b");
    WriteHostFile(Work() / "KEEP.DAT", "keep");
    WriteHostFile(Work() / "UTSEC", "sec");
    WriteHostFile(Work() / ".recman.db", "database");
    // The name matches *.TMP, so only the file test keeps this directory out of searches and
    // deletes.
    fs::create_directories(Work() / "SUB.TMP");
    WriteHostFile(temp_.Path() / "outside/X.TMP", "outside");
    // The link also matches *.TMP, but its target lies outside the root of drive C, so IsDriveFile
    // must reject it.
    fs::create_symlink(temp_.Path() / "outside/X.TMP", Work() / "LINKOUT.TMP");
    catalog_.Add(Work() / "SOBOOK.TMP");
    catalog_.Add(Work() / "SOHDR");
    fs::create_directories(temp_.Path() / "D");
    paths_ = std::make_unique<DosPaths>(
        DriveMap({{'C', temp_.Path() / "C"}, {'D', temp_.Path() / "D"}}), &catalog_);
  }

  fs::path Work() const { return temp_.Path() / "C/SO/WORK"; }

  TempDir temp_;
  FakeCatalog catalog_;
  // Declared last so that it is destroyed first: it holds a pointer to catalog_.
  std::unique_ptr<DosPaths> paths_;
};

using Names = std::vector<std::string>;

TEST_F(DiskTest, FindsHostAndRecordManagerFiles) {
  // SUB.TMP and LINKOUT.TMP match by name and are still absent, one being a directory and the
  // other a link out of the drive.
  EXPECT_EQ(FindFiles(*paths_, "C:\\SO\\WORK\\*.TMP"), (Names{"A.TMP", "b.tmp", "SOBOOK.TMP"}));
  // *.* also takes names without a dot, such as UTSEC, while .recman.db is skipped for its leading
  // dot.
  EXPECT_EQ(FindFiles(*paths_, "c:\\so\\work\\*.*"),
            (Names{"A.TMP", "b.tmp", "KEEP.DAT", "SOBOOK.TMP", "SOHDR", "UTSEC"}));
  // The trailing dot stands for an empty extension, so this names UTSEC.
  EXPECT_EQ(FindFiles(*paths_, "\\SO\\WORK\\UTSEC."), (Names{"UTSEC"}));
  EXPECT_EQ(FindFiles(*paths_, "\\SO\\WORK\\so*"), (Names{"SOBOOK.TMP", "SOHDR"}));
  EXPECT_EQ(FindFiles(*paths_, "\\SO\\WORK\\*.XYZ"), Names{});
  EXPECT_EQ(FindFiles(*paths_, "\\SO\\NOWHERE\\*.TMP"), Names{});
  // A missing directory gives an empty list, but a path that climbs above the drive's root throws.
  EXPECT_EQ(ErrorNumberOf([&] { FindFiles(*paths_, "..\\*.TMP"); }), kPathNotFound);
}

TEST_F(DiskTest, FilePresent) {
  EXPECT_TRUE(FilePresent(*paths_, "C:\\SO\\WORK\\KEEP.DAT"));
  EXPECT_TRUE(FilePresent(*paths_, "C:\\SO\\WORK\\utsec."));
  // The 15 bytes are the 14 of the path and a closing NUL, which must not become part of the name.
  EXPECT_TRUE(FilePresent(*paths_, std::string("\\SO\\WORK\\SOHDR\0", 15)));  // record file
  EXPECT_FALSE(FilePresent(*paths_, "C:\\SO\\WORK\\SUB.TMP"));                // a directory
  EXPECT_FALSE(FilePresent(*paths_, "C:\\SO\\WORK\\NONE"));
  // is_regular_file would follow the link to a real file, so the answer rests on ToHost not
  // handing out this path.
  EXPECT_FALSE(FilePresent(*paths_, "C:\\SO\\WORK\\LINKOUT.TMP"));
  EXPECT_FALSE(FilePresent(*paths_, "C:\\..\\outside\\X.TMP"));  // refused, not thrown
  // No drive Q is mapped; the failure comes back as false because FilePresent lets no exception
  // out.
  EXPECT_FALSE(FilePresent(*paths_, "Q:\\X"));
}

TEST_F(DiskTest, DeleteByWildcardTakesFilesOnly) {
  // The three are A.TMP, b.tmp and the record file SOBOOK.TMP.
  EXPECT_EQ(DeleteFiles(*paths_, "C:\\SO\\WORK\\*.TMP"), 3);
  EXPECT_FALSE(fs::exists(Work() / "A.TMP"));
  EXPECT_FALSE(fs::exists(Work() / "b.tmp"));
  EXPECT_FALSE(catalog_.Has(Work() / "SOBOOK.TMP"));
  EXPECT_TRUE(catalog_.Has(Work() / "SOHDR"));
  EXPECT_TRUE(fs::is_directory(Work() / "SUB.TMP"));
  EXPECT_TRUE(fs::exists(Work() / "KEEP.DAT"));
  EXPECT_EQ(ReadHostFile(temp_.Path() / "outside/X.TMP"), "outside");
  // SUB.TMP and LINKOUT.TMP are still there, but neither counts as a file, so nothing matches.
  EXPECT_EQ(ErrorNumberOf([&] { DeleteFiles(*paths_, "C:\\SO\\WORK\\*.TMP"); }), kFileNotFound);

  EXPECT_EQ(DeleteFiles(*paths_, "C:\\SO\\WORK\\*.*"), 3);  // KEEP.DAT, SOHDR, UTSEC
  EXPECT_EQ(ReadHostFile(Work() / ".recman.db"), "database");
}

TEST_F(DiskTest, DeleteGoesOnPastAFileItCannotDelete) {
  catalog_.RefuseRemove(Work() / "SOBOOK.TMP");  // e.g. open at another station
  EXPECT_EQ(ErrorNumberOf([&] { DeleteFiles(*paths_, "C:\\SO\\WORK\\*.TMP"); }),
            kPathFileAccessError);
  EXPECT_FALSE(fs::exists(Work() / "A.TMP"));
  EXPECT_FALSE(fs::exists(Work() / "b.tmp"));
  EXPECT_TRUE(catalog_.Has(Work() / "SOBOOK.TMP"));
}

TEST_F(DiskTest, RenameHostAndRecordManagerFiles) {
  // The source is given in lower case and still finds KEEP.DAT.
  RenameFile(*paths_, "C:\\SO\\WORK\\keep.dat", "C:\\SO\\WORK\\KEEP.BAK");
  EXPECT_EQ(ReadHostFile(Work() / "KEEP.BAK"), "keep");
  EXPECT_FALSE(fs::exists(Work() / "KEEP.DAT"));

  RenameFile(*paths_, "C:\\SO\\WORK\\sohdr", "C:\\SO\\WORK\\SOHDR.BAK");
  EXPECT_TRUE(catalog_.Has(Work() / "SOHDR.BAK"));
  EXPECT_FALSE(catalog_.Has(Work() / "SOHDR"));

  RenameFile(*paths_, "C:\\SO\\WORK\\A.TMP", "C:\\SO\\MOVED.TMP");  // same drive, other dir
  EXPECT_EQ(ReadHostFile(temp_.Path() / "C/SO/MOVED.TMP"), "a");

  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(*paths_, "\\SO\\WORK\\NONE", "\\SO\\WORK\\N2"); }),
            kFileNotFound);
  // "UTSEC." is the existing UTSEC, so the trailing dot does not get round the check for a taken
  // name.
  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(*paths_, "\\SO\\WORK\\b.tmp", "\\SO\\WORK\\UTSEC."); }),
            kFileAlreadyExists);
  // The target exists only as a record file, which blocks the rename of a host file just the same.
  EXPECT_EQ(
      ErrorNumberOf([&] { RenameFile(*paths_, "\\SO\\WORK\\b.tmp", "\\SO\\WORK\\SOBOOK.TMP"); }),
      kFileAlreadyExists);
  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(*paths_, "\\SO\\WORK\\b.tmp", "D:\\B.TMP"); }),
            kRenameAcrossDisks);
  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(*paths_, "\\SO\\WORK\\b.tmp", "\\NODIR\\B.TMP"); }),
            kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { RenameFile(*paths_, "\\SO\\WORK\\b.tmp", "\\..\\B.TMP"); }),
            kPathNotFound);
  // The refused renames must have left both source and target as they were.
  EXPECT_EQ(ReadHostFile(Work() / "b.tmp"), "b");
  EXPECT_EQ(ReadHostFile(Work() / "UTSEC"), "sec");
}

TEST_F(DiskTest, MakeAndRemoveDirectories) {
  MakeDirectory(*paths_, "C:\\SO\\NEW");
  EXPECT_TRUE(fs::is_directory(temp_.Path() / "C/SO/NEW"));
  // Case is ignored, so "new" is the directory NEW made above.
  EXPECT_EQ(ErrorNumberOf([&] { MakeDirectory(*paths_, "C:\\SO\\new"); }), kPathFileAccessError);
  EXPECT_EQ(ErrorNumberOf([&] { MakeDirectory(*paths_, "C:\\SO\\WORK\\KEEP.DAT"); }),
            kPathFileAccessError);
  EXPECT_EQ(ErrorNumberOf([&] { MakeDirectory(*paths_, "C:\\NO\\SUB"); }), kPathNotFound);

  EXPECT_EQ(ErrorNumberOf([&] { RemoveDirectory(*paths_, "C:\\SO\\WORK"); }),
            kPathFileAccessError);  // not empty
  // A file in the directory's place gives 76, not 75, and must survive the call.
  EXPECT_EQ(ErrorNumberOf([&] { RemoveDirectory(*paths_, "C:\\SO\\WORK\\KEEP.DAT"); }),
            kPathNotFound);
  EXPECT_TRUE(fs::exists(Work() / "KEEP.DAT"));
  EXPECT_EQ(ErrorNumberOf([&] { RemoveDirectory(*paths_, "C:\\SO\\GONE"); }), kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { RemoveDirectory(*paths_, "C:\\"); }), kPathFileAccessError);

  // NEW is empty, so only the check for the current directory can refuse its removal.
  paths_->ChDir("C:\\SO\\NEW");
  EXPECT_EQ(ErrorNumberOf([&] { RemoveDirectory(*paths_, "C:\\SO\\NEW"); }),
            kPathFileAccessError);  // the drive's current directory
  // Leaving NEW makes it removable, and the relative name below is then resolved from C:\SO.
  paths_->ChDir("C:\\SO");
  RemoveDirectory(*paths_, "NEW");
  EXPECT_FALSE(fs::exists(temp_.Path() / "C/SO/NEW"));
}

// The station's work directory as the menu makes and clears it: enter or create, then at
// the end delete the .TMP files and remove the directory, which stays when other files
// are left in it.
TEST_F(DiskTest, WorkDirectoryLifecycle) {
  auto enterOrCreate = [&](const std::string& dir) {
    // MakeDirectory makes one level only, so the parent has to be made by an earlier call. A
    // directory made here is not entered.
    if (ErrorNumberOf([&] { paths_->ChDir(dir); }) != 0) MakeDirectory(*paths_, dir);
  };
  enterOrCreate("C:\\KESTROVA");
  enterOrCreate("C:\\KESTROVA\\ST01");
  // ST01 must not be the current directory when clean() runs, or its removal would be refused.
  paths_->ChDir("C:\\KESTROVA");
  EXPECT_EQ(paths_->CurrentDir('C'), "C:\\KESTROVA");

  WriteHostFile(temp_.Path() / "C/KESTROVA/ST01/SO07FLD.TMP", "");
  catalog_.Add(temp_.Path() / "C/KESTROVA/ST01/SOBOOK.TMP");
  auto clean = [&] {
    // The result is dropped on purpose: 53 only means that no .TMP file was left. The number
    // returned is that of RemoveDirectory.
    ErrorNumberOf([&] { DeleteFiles(*paths_, "C:\\KESTROVA\\ST01\\*.TMP"); });
    return ErrorNumberOf([&] { RemoveDirectory(*paths_, "C:\\KESTROVA\\ST01"); });
  };

  WriteHostFile(temp_.Path() / "C/KESTROVA/ST01/NOTES.TXT", "");
  // NOTES.TXT is not matched by *.TMP and keeps the directory in place, though the .TMP files are
  // already gone.
  EXPECT_EQ(clean(), kPathFileAccessError);
  EXPECT_FALSE(catalog_.Has(temp_.Path() / "C/KESTROVA/ST01/SOBOOK.TMP"));
  fs::remove(temp_.Path() / "C/KESTROVA/ST01/NOTES.TXT");
  EXPECT_EQ(clean(), 0);
  EXPECT_FALSE(fs::exists(temp_.Path() / "C/KESTROVA/ST01"));
  EXPECT_EQ(clean(), kPathNotFound);  // nothing left: both errors, both ignored by the menu
}

}  // namespace
}  // namespace so::dos
