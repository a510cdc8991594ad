/*
 * Runs the recman commands in-process through RunRecmanTool, against files in a scratch directory,
 * and checks the exit code and the text on both streams. One fixture owns the directory and the
 * captured output, and two parameterized fixtures build on it. One of these runs a table of
 * commands that must fail, the other a table of damaged dumps that must leave the target
 * untouched. Within a test the order of runs matters, since later commands read the files that
 * earlier ones made. The escape functions are tested directly at the end, without files.
 */
#include "tool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/recman/recman.h"

namespace so::tools {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test and each table row, so every case starts with an
// empty directory and can reuse names such as ITEMS or X.
class RecmanTool : public ::testing::Test {
 protected:
  RecmanTool() {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
    // writable buffer and not a literal.
    std::string pattern = (fs::temp_directory_path() / "recman-tool-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~RecmanTool() override {
    // The error_code overload reports failure without throwing a filesystem_error, which would end
    // the program if it left a destructor.
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // Replaces out_ and err_ on each call, so a test that needs earlier output must copy it before
  // the next run. The assertions stream err_ only on failure, after the command has run, so they
  // show that command's message.
  int Run(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    int code = RunRecmanTool(args, in, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
  }

  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // command opens the file. Binary mode keeps newlines as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
  std::string out_;
  std::string err_;
};

TEST_F(RecmanTool, CreateStatDumpLoadRoundTrip) {
  // Positions count from 1: in a 12-byte record, 1:2 is bytes 1 and 2, and 3:4 is bytes 3 to 6.
  // The second key names no type, and stat below shows it as text.
  ASSERT_EQ(Run({"create", Path("ITEMS"), "--record", "12", "--key", "1:2:int16", "--key",
                 "3:4,dup,mod"}),
            kExitOk)
      << err_;
  ASSERT_EQ(Run({"stat", Path("ITEMS")}), kExitOk) << err_;
  EXPECT_EQ(out_,
            "# " + Path("ITEMS") + ": 0 records\nrecord 12\nkey 1:2:int16\nkey 3:4:text,dup,mod\n");

  // Binary bytes, a backslash, inner and trailing blanks, duplicates in a chosen order.
  const std::string dump =
      "# hand-written\n"
      "record 12\n"
      "key 1:2:int16\n"
      "key 3:4:text,dup,mod\n"
      "data \\x05\\x00GRP1 a\\\\b\n"
      "data \\xFF\\xFFGRP1\\x00\\x01\\x7F\n"
      "data \\x01\\x00GRP0\n"
      "data \\x02\\x00GRP1 last\n";
  ASSERT_EQ(Run({"load", Path("ITEMS")}, dump), kExitOk) << err_;
  ASSERT_EQ(Run({"dump", Path("ITEMS")}), kExitOk) << err_;
  std::string first = out_;
  EXPECT_NE(first.find("data \\x05\\x00GRP1 a\\\\b\n"), std::string::npos) << first;
  // Compared from the record line on, because the leading comment lines differ. The data lines
  // must come back in load order (5, -1, 1, 2 as int16), not sorted by the first key.
  EXPECT_EQ(first.substr(first.find("\nrecord ")), dump.substr(dump.find("\nrecord ")));

  Write("dump.txt", first);
  ASSERT_EQ(Run({"load", Path("COPY"), Path("dump.txt")}), kExitOk) << err_;
  ASSERT_EQ(Run({"dump", Path("COPY")}), kExitOk) << err_;
  // Skips the first line, which differs between the two files; definition and records must match
  // exactly.
  EXPECT_EQ(out_.substr(out_.find('\n')), first.substr(first.find('\n')));

  // In the order of key 1: group, duplicates in insertion order.
  ASSERT_EQ(Run({"dump", Path("COPY"), "--key", "1"}), kExitOk) << err_;
  // Key numbers start at 0, so --key 1 is the one on bytes 3 to 6. GRP0 moves to the front and the
  // three GRP1 records keep their load order.
  std::string byGroup = out_.substr(out_.find("data"));
  EXPECT_EQ(byGroup,
            "data \\x01\\x00GRP0\n"
            "data \\x05\\x00GRP1 a\\\\b\n"
            "data \\xFF\\xFFGRP1\\x00\\x01\\x7F\n"
            "data \\x02\\x00GRP1 last\n");
  ASSERT_EQ(Run({"stat", Path("COPY")}), kExitOk);
  EXPECT_NE(out_.find(": 4 records"), std::string::npos);
}

TEST_F(RecmanTool, DefinitionAndOwnerComeFromFiles) {
  Write("def.txt", "record 30\nkey 1:10\n");
  Write("owner", "S3CRET\n");
  ASSERT_EQ(Run({"create", Path("OWNED"), "--definition", Path("def.txt"), "--owner-file",
                 Path("owner")}),
            kExitOk)
      << err_;
  // Without the owner file even stat is refused, with the record manager's status and not a usage
  // error.
  EXPECT_EQ(Run({"stat", Path("OWNED")}), kExitStatus);
  EXPECT_NE(err_.find("Invalid owner name (status 51)"), std::string::npos) << err_;
  ASSERT_EQ(Run({"stat", Path("OWNED"), "--owner-file", Path("owner")}), kExitOk) << err_;
  EXPECT_EQ(out_.find("S3CRET"), std::string::npos);  // the owner name is never printed
  ASSERT_EQ(Run({"dump", Path("OWNED"), "--owner-file", Path("owner")}), kExitOk) << err_;
  EXPECT_EQ(out_.find("S3CRET"), std::string::npos);
}

struct Failure {
  // Becomes the last part of the test's name, so it must be unique within the table and made of
  // letters, digits or underscores.
  const char* name;
  std::vector<std::string> args;  // "@" stands for the scratch directory
  std::string input;
  int code;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Failure.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const Failure& f, std::ostream* os) {
  *os << f.name;
}

class RecmanToolFailures : public RecmanTool, public ::testing::WithParamInterface<Failure> {};

TEST_P(RecmanToolFailures, ExplainAndExitWithTheirCode) {
  // Written for every row: some use it as a definition, and NotARecordFile uses it as a file that
  // exists but isn't a record file.
  Write("def.txt", "record 30\nkey 1:10\n");
  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    // "@X" becomes the path of X in this test's directory, which isn't known when the table is
    // built.
    if (!arg.empty() && arg[0] == '@') arg = Path(arg.substr(1));
    args.push_back(arg);
  }
  EXPECT_EQ(Run(args, GetParam().input), GetParam().code);
  EXPECT_NE(err_.find(GetParam().message), std::string::npos) << err_;
  EXPECT_TRUE(out_.empty());
}

// Errors in the command line or text expect kExitUsage, refusals by the record manager
// kExitStatus. Key 9:5 would need bytes 9 to 13 of a 10-byte record. Line numbers count from 1
// over the whole input, while the escape's column counts within the record text: in "ab\q" the
// backslash is column 3.
INSTANTIATE_TEST_SUITE_P(
    Table, RecmanToolFailures,
    ::testing::Values(
        Failure{"NoCommand", {}, "", kExitUsage, "no command"},
        Failure{"UnknownCommand", {"list", "@X"}, "", kExitUsage, "unknown command 'list'"},
        Failure{"NoFile", {"stat"}, "", kExitUsage, "no file named"},
        Failure{"NoKey", {"create", "@X", "--record", "10"}, "", kExitUsage, "at least one --key"},
        Failure{"RecordNotANumber",
                {"create", "@X", "--record", "ten", "--key", "1:2"},
                "",
                kExitUsage,
                "--record wants a number"},
        Failure{"DefinitionAndInline",
                {"create", "@X", "--definition", "@def.txt", "--record", "10"},
                "",
                kExitUsage,
                "either --definition or --record"},
        Failure{"UnknownType",
                {"create", "@X", "--record", "10", "--key", "1:2:real"},
                "",
                kExitUsage,
                "unknown segment type 'real'"},
        Failure{"KeyOutsideRecord",
                {"create", "@X", "--record", "10", "--key", "9:5"},
                "",
                kExitUsage,
                "Key position outside the record"},
        Failure{"MissingDefinitionFile",
                {"create", "@X", "--definition", "@none.txt"},
                "",
                kExitUsage,
                "cannot read definition file"},
        Failure{"MissingFile", {"stat", "@NOSUCH"}, "", kExitStatus, "File not found (status 12)"},
        Failure{"NotARecordFile", {"stat", "@def.txt"}, "", kExitStatus, "(status 30)"},
        Failure{"BadEscape",
                {"load", "@X"},
                "record 4\nkey 1:2\ndata ab\\q\n",
                kExitUsage,
                "line 3: bad escape at column 3"},
        Failure{"RecordTooLong",
                {"load", "@X"},
                "record 4\nkey 1:2\ndata abcde\n",
                kExitUsage,
                "line 3: record longer than 4 bytes"},
        Failure{"DuplicateKey",
                {"load", "@X"},
                "record 4\nkey 1:2\ndata ab\ndata ab\n",
                kExitStatus,
                "line 4: Duplicate key value (status 5)"},
        Failure{
            "NoRecordLength", {"load", "@X"}, "key 1:2\ndata ab\n", kExitUsage, "no record length"},
        Failure{"DumpMissingFile", {"dump", "@X", "--key", "1"}, "", kExitStatus, "(status 12)"}),
    [](const auto& param) { return std::string(param.param.name); });

// A load that fails changes nothing: the file that was there keeps its definition and every
// record, and a file that was not there is not made.
struct LoadFailure {
  const char* name;
  // From the dump of the file as it stands (three records, made by the dump command).
  std::function<std::string(const std::string&)> dump;
  int code;
  std::string message;
};

void PrintTo(const LoadFailure& f, std::ostream* os) {
  *os << f.name;
}

class RecmanToolLoadFailures : public RecmanTool,
                               public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(RecmanToolLoadFailures, LeaveTheFileAsItWas) {
  // Two records share GRP1, which the key allows through dup; the first row of the table depends
  // on this pair.
  ASSERT_EQ(
      Run({"load", Path("ITEMS")},
          "record 16\nkey 1:2:int16\nkey 3:4,dup\n"
          "data \\x01\\x00GRP1 first\ndata \\x02\\x00GRP1 second\ndata \\x03\\x00GRP2 third\n"),
      kExitOk)
      << err_;
  ASSERT_EQ(Run({"dump", Path("ITEMS")}), kExitOk) << err_;
  const std::string before = out_;
  const std::string bad = GetParam().dump(before);
  // The same bad dump goes to a file that exists and to one that doesn't, as each has its own
  // state to preserve.
  for (const char* target : {"ITEMS", "NEW"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Run({"load", Path(target)}, bad), GetParam().code);
    EXPECT_NE(err_.find(GetParam().message), std::string::npos) << err_;
    EXPECT_NE(err_.find("nothing was loaded"), std::string::npos) << err_;
  }
  ASSERT_EQ(Run({"dump", Path("ITEMS")}), kExitOk) << err_;
  EXPECT_EQ(out_, before);
  // Status 12 is file not found, so the failed load left no empty or partial file behind.
  EXPECT_EQ(Run({"stat", Path("NEW")}), kExitStatus);
  EXPECT_NE(err_.find("(status 12)"), std::string::npos) << err_;
}

// The dump up to the first `count` characters after the first occurrence of `text`.
std::string CutAfter(const std::string& dump, const std::string& text, size_t count = 0) {
  // The text must occur in the dump, as the result of find is used unchecked. The cut falls right
  // after it, so a text ending in a newline leaves only whole lines.
  return dump.substr(0, dump.find(text) + text.size() + count);
}

// The cut rows cover two signs of a truncated dump. A last line without its newline is reported as
// a cut, even when it stops inside an escape. A cut between lines leaves well-formed text, so only
// the record count, which the dump states ahead of its definition, gives it away: 3 declared
// against 2 or 0 held.
INSTANTIATE_TEST_SUITE_P(
    Table, RecmanToolLoadFailures,
    ::testing::Values(
        LoadFailure{"DuplicateOnAKeyMadeUnique",
                    [](const std::string& dump) {
                      std::string changed = dump;
                      changed.replace(changed.find("key 3:4:text,dup"), 16, "key 3:4:text");
                      return changed;
                    },
                    kExitStatus, "line 6: Duplicate key value (status 5)"},
        LoadFailure{"BadEscape",
                    [](const std::string& dump) {
                      std::string changed = dump;
                      changed.replace(changed.find("\\x03"), 4, "\\q03");
                      return changed;
                    },
                    kExitUsage, "line 7: bad escape at column 1"},
        LoadFailure{"CutInsideTheLastRecord",
                    [](const std::string& dump) { return CutAfter(dump, "GRP2 th"); }, kExitUsage,
                    "the dump ends inside a line: it was cut short"},
        LoadFailure{"CutInsideAnEscape",
                    [](const std::string& dump) { return CutAfter(dump, "data \\x03\\x0"); },
                    kExitUsage, "the dump ends inside a line: it was cut short"},
        LoadFailure{"CutAfterARecord",
                    [](const std::string& dump) { return CutAfter(dump, "second\n"); }, kExitUsage,
                    "the dump declares 3 records but holds 2: it was cut short"},
        LoadFailure{"CutInsideTheDefinition",
                    [](const std::string& dump) { return CutAfter(dump, "key 1:2:int16\n"); },
                    kExitUsage, "the dump declares 3 records but holds 0: it was cut short"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RecordEscapes, RoundTripEveryByte) {
  std::string all;
  // The counter is an int because a char could never reach 256. The last byte is 0xFF, so the
  // three blanks added next are the only trailing ones, and the blank at 0x20 must survive.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  all += "   ";
  std::string text = EscapeRecord(all);
  // A raw line break would split a record over two lines of the dump.
  EXPECT_EQ(text.find_first_of("\n\r"), std::string::npos);
  std::string back;
  std::string error;
  ASSERT_TRUE(UnescapeRecord(text, back, error)) << error;
  // Escaping dropped the trailing blanks and unescaping doesn't restore them; load does that by
  // padding to the record length.
  EXPECT_EQ(back + "   ", all);
  EXPECT_EQ(EscapeRecord("A\\B\x01  "), "A\\\\B\\x01");
  // An escape cut short is an error, whether it lacks its second hex digit or everything after the
  // backslash.
  EXPECT_FALSE(UnescapeRecord("\\x4", back, error));
  EXPECT_FALSE(UnescapeRecord("x\\", back, error));
}

}  // namespace
}  // namespace so::tools
