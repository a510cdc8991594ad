/*
 * Checks record files, text files, whole-file reads and channels against real files in a temporary
 * directory. Content is planted with WriteHostFile or inspected with ReadHostFile, so results are
 * compared with the bytes on the host and not only with a class's own view of them. Failures are
 * compared as numbers: ErrorNumberOf runs a call and gives its error number, or 0 when it
 * succeeds. Opens that could block, as on a FIFO, run under InChildWithin with a limit, and the
 * error number must still come back.
 */
#include "platform/dos/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/test_support.h"

namespace so::dos {
namespace {

namespace fs = std::filesystem;
using testing::ErrorNumberOf;
using testing::InChildWithin;
using testing::ReadHostFile;
using testing::TempDir;
using testing::WriteHostFile;

// GoogleTest builds a new fixture for each test, so each starts with its own TempDir. Within one
// test File() is the same path every time, which lets several handles and the host helpers meet on
// one file.
class RandomFileTest : public ::testing::Test {
 protected:
  fs::path File() const { return temp_.Path() / "SO07FLD.TMP"; }
  TempDir temp_;
};

TEST_F(RandomFileTest, RecordsByNumberWithBlanksPastTheEnd) {
  RandomFile file = RandomFile::Open(File(), 8);
  EXPECT_TRUE(fs::exists(File()));  // opening creates the file
  EXPECT_EQ(file.RecordCount(), 0);
  EXPECT_EQ(file.Read(1), std::string(8, ' '));  // a fresh record is blank

  // Record 3 of an empty file starts at byte 16, which leaves records 1 and 2 as a gap. Record 1
  // is then written over, and record 2 stays to show the fill.
  file.Write(3, "ABC");         // padded to the record length
  file.Write(1, "0123456789");  // cut to it
  EXPECT_EQ(file.RecordCount(), 3);
  EXPECT_EQ(file.Read(1), "01234567");
  EXPECT_EQ(file.Read(2), std::string(8, ' '));  // skipped over: blank, not zero bytes
  EXPECT_EQ(file.Read(3), "ABC     ");
  EXPECT_EQ(file.Read(4), std::string(8, ' '));
  EXPECT_EQ(ReadHostFile(File()), "01234567" + std::string(8, ' ') + "ABC     ");

  // The explicit length is needed: built from the literal alone, the string would stop at its zero
  // byte and be empty.
  file.Write(2, std::string("\0\x01\xff", 3));  // records are bytes, not text
  EXPECT_EQ(file.Read(2), std::string("\0\x01\xff     ", 8));
}

TEST_F(RandomFileTest, SeveralRecordsInOneRead) {
  WriteHostFile(File(), "AAAABBBBCC");
  RandomFile file = RandomFile::Open(File(), 4);
  // Records 2 to 4 are bytes 4 to 15. The file ends after byte 9, so six bytes come from it and
  // six are blanks.
  EXPECT_EQ(file.ReadRecords(2, 3), "BBBBCC      ");  // past the end: blanks
  EXPECT_EQ(file.ReadRecords(1, 1), file.Read(1));
  // A count of 0 is refused like a bad record number; it does not give an empty string.
  EXPECT_EQ(ErrorNumberOf([&] { file.ReadRecords(1, 0); }), kBadRecordNumber);
  // Record 4 starts at byte 12, so bytes 10 and 11 are filled first; six bytes of data then take
  // records 4 and 5, and the file is 20 bytes long.
  file.WriteRecords(4, "DDDDEE");  // the last one padded; record 3 completed with blanks
  EXPECT_EQ(ReadHostFile(File()), "AAAABBBBCC  DDDDEE  ");
}

TEST_F(RandomFileTest, RecordLengthDecidesWhereRecordsLie) {
  WriteHostFile(File(), "AAAABBBBCC");
  RandomFile file = RandomFile::Open(File(), 4);
  EXPECT_EQ(file.RecordCount(), 3);
  EXPECT_EQ(file.Read(2), "BBBB");
  EXPECT_EQ(file.Read(3), "CC  ");  // a partial last record is completed with blanks
  // Record 5 starts at byte 16: bytes 10 to 15 are filled and the CC before them stays.
  file.Write(5, "EEEE");            // the partial record and record 4 become blanks
  EXPECT_EQ(ReadHostFile(File()), "AAAABBBBCC      EEEE");

  // The length belongs to the handle, not to the file. This second handle sees bytes 10 to 19 as
  // its record 2 while the first is still open, so a write must reach the host without a Close.
  RandomFile wide = RandomFile::Open(File(), 10);
  EXPECT_EQ(wide.Read(1), "AAAABBBBCC");
  EXPECT_EQ(wide.Read(2), "      EEEE");
}

TEST_F(RandomFileTest, RefusesBadRecordNumbersAndLengths) {
  RandomFile file = RandomFile::Open(File(), 8);
  EXPECT_EQ(ErrorNumberOf([&] { file.Read(0); }), kBadRecordNumber);
  EXPECT_EQ(ErrorNumberOf([&] { file.Write(-1, "X"); }), kBadRecordNumber);
  EXPECT_EQ(ErrorNumberOf([&] { RandomFile::Open(File(), 0); }), kRequestNotAllowed);
  EXPECT_EQ(ErrorNumberOf([&] { RandomFile::Open(File(), 32768); }), kRequestNotAllowed);
  EXPECT_EQ(ErrorNumberOf([&] { RandomFile::Open(File(), 32767); }), 0);
  file.Close();
  // Record 1 would be a valid number, so the error comes from the closed handle.
  EXPECT_EQ(ErrorNumberOf([&] { file.Read(1); }), kBadFileNumber);
}

TEST_F(RandomFileTest, OpenFailuresHaveTheirNumbers) {
  EXPECT_EQ(ErrorNumberOf([&] { RandomFile::Open(temp_.Path() / "NODIR/X", 8); }), kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { RandomFile::Open(temp_.Path(), 8); }), kPathFileAccessError);
}

TEST_F(RandomFileTest, ReadOnlyFileReadsButRefusesWrites) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  WriteHostFile(File(), "AAAA");
  // With the default options this replaces all permission bits, so the owner can read but not
  // write. The open must still succeed; the refusal comes with the write.
  fs::permissions(File(), fs::perms::owner_read);
  RandomFile file = RandomFile::Open(File(), 4);
  EXPECT_EQ(file.Read(1), "AAAA");
  EXPECT_EQ(ErrorNumberOf([&] { file.Write(1, "BBBB"); }), kPermissionDenied);
}

class TextFileTest : public ::testing::Test {
 protected:
  TextFile Input(const std::string& content) {
    WriteHostFile(File(), content);
    return TextFile::Open(File(), TextMode::kInput);
  }
  // Eof is asked before each item because ReadItem fails at the end instead of giving an empty
  // one. The file is taken by reference, so the caller finds it at its end afterwards.
  static std::vector<std::string> Items(TextFile& file) {
    std::vector<std::string> items;
    while (!file.Eof()) items.push_back(file.ReadItem());
    return items;
  }
  fs::path File() const { return temp_.Path() / "EPSON"; }
  TempDir temp_;
};

struct ItemCase {
  const char* name;
  std::string content;
  std::vector<std::string> items;
};

TEST_F(TextFileTest, ItemsEndAtCommaOrLineEnd) {
  // A line end at the end of the file adds no further item, and backslashes do not separate. The
  // Ctrl+Z row is split into two literals because a hex escape takes in all hex digits that
  // follow: written together, the 999 would become part of the escape.
  const ItemCase cases[] = {
      {"control file, CR LF", "27\\69\\999\r\n27,15,999\r\n", {"27\\69\\999", "27", "15", "999"}},
      {"control file, LF", "27\\69\\999\n27,15,999\n", {"27\\69\\999", "27", "15", "999"}},
      {"no line end at the end", "27\\0\\69", {"27\\0\\69"}},
      {"empty line is an empty item", "27\n\n999\n", {"27", "", "999"}},
      {"text menu",
       "MY PROGRAMS\nPayroll , PAYROLL\n  Notes,UTVIEW NOTES.TXT  \n",
       {"MY PROGRAMS", "Payroll", "PAYROLL", "Notes", "UTVIEW NOTES.TXT"}},
      {"quoted item holds a comma", "\"A, B\" ,C\n", {"A, B", "C"}},
      {"empty items between commas", "1,,3\n", {"1", "", "3"}},
      {"Ctrl+Z ends the file",
       "27,15\n\x1a"
       "999\n",
       {"27", "15"}},
      {"lone CR ends a line", "A\rB\r", {"A", "B"}},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile file = Input(c.content);
    EXPECT_EQ(Items(file), c.items);
    EXPECT_EQ(ErrorNumberOf([&] { file.ReadItem(); }), kInputPastEnd);
  }
}

TEST_F(TextFileTest, LinesEndAtCrLfLfOrCr) {
  TextFile file = Input("first, with comma\r\nsecond\nthird\rlast");
  EXPECT_EQ(file.ReadLine(), "first, with comma");
  EXPECT_EQ(file.ReadLine(), "second");
  EXPECT_EQ(file.ReadLine(), "third");
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.ReadLine(), "last");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(ErrorNumberOf([&] { file.ReadLine(); }), kInputPastEnd);
}

TEST_F(TextFileTest, CrLfSplitAcrossReadChunks) {
  // The reader takes the file in pieces of 8192 bytes: the CR ends one, the LF starts the
  // next, and they must still make one line end.
  std::string longLine(8191, 'x');
  // The x's are bytes 0 to 8190 and the CR is byte 8191, the last of the first piece. Were the LF
  // then taken for a line end of its own, the second ReadLine would give an empty line and not B.
  TextFile file = Input(longLine + "\r\nB\r\n");
  EXPECT_EQ(file.ReadLine(), longLine);
  EXPECT_EQ(file.ReadLine(), "B");
  EXPECT_TRUE(file.Eof());
}

TEST_F(TextFileTest, OutputAndAppendWriteLinesWithLf) {
  {
    // No Close here: leaving the block destroys the file object, and that must write out what is
    // still buffered before the host file is compared.
    TextFile out = TextFile::Open(File(), TextMode::kOutput);
    out.PrintLine("27,15,999");
    out.Print("PAGE ");
    out.PrintLine("1");
  }
  EXPECT_EQ(ReadHostFile(File()), "27,15,999\nPAGE 1\n");
  {
    TextFile out = TextFile::Open(File(), TextMode::kAppend);
    out.PrintLine("more");
    out.Close();
  }
  EXPECT_EQ(ReadHostFile(File()), "27,15,999\nPAGE 1\nmore\n");
  TextFile::Open(File(), TextMode::kOutput).Close();
  EXPECT_EQ(ReadHostFile(File()), "");

  TextFile appended = TextFile::Open(temp_.Path() / "NEW.OUT", TextMode::kAppend);
  appended.PrintLine(std::string(20000, 'y'));  // more than one buffer
  appended.Close();
  EXPECT_EQ(ReadHostFile(temp_.Path() / "NEW.OUT"), std::string(20000, 'y') + "\n");
}

TEST_F(TextFileTest, ModeAndOpenErrors) {
  EXPECT_EQ(ErrorNumberOf([&] { TextFile::Open(temp_.Path() / "NONE", TextMode::kInput); }),
            kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { TextFile::Open(temp_.Path() / "NODIR/X", TextMode::kOutput); }),
            kPathNotFound);
  TextFile in = Input("x\n");
  EXPECT_EQ(ErrorNumberOf([&] { in.PrintLine("y"); }), kBadFileMode);
  TextFile out = TextFile::Open(temp_.Path() / "OUT", TextMode::kOutput);
  EXPECT_EQ(ErrorNumberOf([&] { out.ReadLine(); }), kBadFileMode);
  EXPECT_EQ(ErrorNumberOf([&] { out.Eof(); }), kBadFileMode);
}

TEST(FilesThatAreRead, OnlyRegularFilesAreOpenedAndNothingWaits) {
  TempDir temp;
  const fs::path fifo = temp.Path() / "SOHELP";
  // Opening a FIFO for reading normally waits until some process opens it for writing, and here
  // none does. ASSERT ends the test if the FIFO cannot be made, as its row would then test a
  // missing file.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path directory = temp.Path() / "SOMENU.";
  fs::create_directory(directory);
  struct Case {
    const char* name;
    fs::path path;
    int error;
  };
  const Case cases[] = {
      {"FIFO", fifo, kPathFileAccessError},
      {"directory", directory, kPathFileAccessError},
      {"device", "/dev/null", kPathFileAccessError},
      {"missing", temp.Path() / "NONE", kFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InChildWithin(5000, [&] { return ErrorNumberOf([&] { ReadRegularFile(c.path); }); }),
              c.error);
    EXPECT_EQ(InChildWithin(5000,
                            [&] {
                              return ErrorNumberOf(
                                  [&] { TextFile::Open(c.path, TextMode::kInput).ReadLine(); });
                            }),
              c.error);
    if (c.error != kFileNotFound) {  // a missing random file is made
      EXPECT_EQ(
          InChildWithin(
              5000, [&] { return ErrorNumberOf([&] { RandomFile::Open(c.path, 64).Read(1); }); }),
          c.error);
    }
  }
  // Ctrl+Z is the end only for TextFile; ReadRegularFile gives the bytes after it too.
  WriteHostFile(temp.Path() / "SONOTES", "notes\n\x1a after the end\n");
  EXPECT_EQ(ReadRegularFile(temp.Path() / "SONOTES"), "notes\n\x1a after the end\n");
}

TEST(FilesThatAreWritten, OnlyRegularOrMissingFilesAreOpenedAndNothingWaits) {
  TempDir temp;
  const fs::path fifo = temp.Path() / "SCRN.TMP";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path directory = temp.Path() / "REPORT.OUT";
  fs::create_directory(directory);
  WriteHostFile(temp.Path() / "OLD.OUT", "old\n");
  struct Case {
    const char* name;
    fs::path path;
    int error;
  };
  const Case cases[] = {
      {"FIFO", fifo, kPathFileAccessError},          {"directory", directory, kPathFileAccessError},
      {"device", "/dev/null", kPathFileAccessError}, {"missing", temp.Path() / "NEW.OUT", 0},
      {"regular", temp.Path() / "OLD.OUT", 0},
  };
  for (const Case& c : cases) {
    for (TextMode mode : {TextMode::kOutput, TextMode::kAppend}) {
      SCOPED_TRACE(std::string(c.name) + (mode == TextMode::kOutput ? " output" : " append"));
      EXPECT_EQ(InChildWithin(5000,
                              [&] {
                                // Close is inside the measured call, so a failure that shows only
                                // when the buffer is written would count as well.
                                return ErrorNumberOf([&] {
                                  TextFile file = TextFile::Open(c.path, mode);
                                  file.PrintLine("x");
                                  file.Close();
                                });
                              }),
                c.error);
    }
  }
}

TEST(ChannelTable, ChannelsByNumber) {
  TempDir temp;
  fs::path text = temp.Path() / "SOMENU.";
  WriteHostFile(text, "keep\n");
  ChannelTable channels;
  channels.OpenText(4, text, TextMode::kInput);
  channels.OpenRandom(99, temp.Path() / "SOMENU.MDF", 64);

  // A channel in use is refused before the file is opened: the output open would empty it.
  EXPECT_EQ(ErrorNumberOf([&] { channels.OpenText(4, text, TextMode::kOutput); }),
            kFileAlreadyOpen);
  EXPECT_EQ(ReadHostFile(text), "keep\n");
  // The refused open left the channel's reader as it was: its first line is still to come.
  EXPECT_EQ(channels.Text(4).ReadLine(), "keep");

  EXPECT_EQ(ErrorNumberOf([&] { channels.OpenText(0, text, TextMode::kInput); }), kBadFileNumber);
  EXPECT_EQ(ErrorNumberOf([&] { channels.OpenText(256, text, TextMode::kInput); }), kBadFileNumber);
  EXPECT_EQ(ErrorNumberOf([&] { channels.Text(5); }), kBadFileNumber);
  EXPECT_EQ(ErrorNumberOf([&] { channels.Text(99); }), kBadFileMode);
  EXPECT_EQ(ErrorNumberOf([&] { channels.Random(4); }), kBadFileMode);
  EXPECT_EQ(channels.Random(99).RecordLength(), 64);

  channels.Close(99);
  EXPECT_FALSE(channels.IsOpen(99));
  EXPECT_EQ(ErrorNumberOf([&] { channels.Close(99); }), 0);  // closing twice is harmless
  channels.OpenText(15, temp.Path() / "SCRN.TMP", TextMode::kOutput);
  channels.Text(15).PrintLine("report line");
  // The line may still be in the buffer; CloseAll must write it.
  channels.CloseAll();
  EXPECT_FALSE(channels.IsOpen(4));
  EXPECT_EQ(ReadHostFile(temp.Path() / "SCRN.TMP"), "report line\n");
}

}  // namespace
}  // namespace so::dos
