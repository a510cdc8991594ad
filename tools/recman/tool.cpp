/*
 * Creates, describes, dumps and reloads record files, doing all file work through requests to a
 * recman Engine. RunRecmanTool parses the arguments into Options and runs one command; failures
 * travel up as UsageError, DumpError or StatusError and become a message and an exit code there. A
 * dump is definition text followed by one escaped "data" line per record, and load reads that same
 * form back. EscapeRecord and UnescapeRecord must therefore stay inverses, apart from trailing
 * blanks, which escaping drops and ReadDump pads on again. Loading checks the whole dump in memory
 * before it touches the target, then inserts inside a transaction.
 */
#include "tool.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/recman/definition.h"
#include "platform/recman/recman.h"

namespace so::tools {

namespace {

using recman::Engine;
using recman::FileDefinition;
using recman::PositionBlock;

constexpr const char* kUsage =
    "usage: recman create FILE (--definition DEFFILE | --record N --key SPEC...) "
    "[--owner-file F]\n"
    "       recman stat FILE [--owner-file F]\n"
    "       recman dump FILE [--key N] [--owner-file F]\n"
    "       recman load FILE [DUMPFILE] [--owner-file F]\n"
    "SPEC is POS:LEN[:TYPE[:desc]][+POS:LEN...][,dup][,mod], TYPE text, int16 or int32.\n"
    "dump writes records in position order unless --key N asks for the order of key N;\n"
    "load makes FILE anew from a whole dump, in one step: a load that fails leaves FILE\n"
    "as it was.\n";

// The parsed command line. An empty string means the option was not given, so an option given an
// empty value counts as absent.
struct Options {
  std::string command;
  std::string file;
  std::string dumpFile;
  std::string definitionFile;
  std::string ownerFile;
  int recordLength = 0;
  // Kept apart from the number, so that "--record 0" still counts as given and reaches the
  // definition checks.
  bool haveRecordLength = false;
  // Key specs of create; the --key of dump goes to keyNumber instead.
  std::vector<std::string> keys;
  // Negative means position order; 0 and up name the key whose order the dump follows.
  int keyNumber = -1;
};

// A command line that cannot be carried out, including a named text file that cannot be read. It
// is answered with the usage text.
class UsageError {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// Accepts a number only when it uses up the whole text: for "12x" stoi stops after 2 of 3
// characters, so it is refused. Text without digits and values outside int make stoi throw, and
// end in the same message.
int ToInt(const std::string& text, const char* what) {
  try {
    size_t used = 0;
    int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (...) {
  }
  throw UsageError(std::string(what) + " wants a number, not '" + text + "'");
}

// Checks everything that can be judged from the arguments alone, so the commands can rely on a
// file name and, for create, on exactly one source of the definition.
Options Parse(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("no command");
  Options options;
  options.command = args[0];
  if (options.command != "create" && options.command != "stat" && options.command != "dump" &&
      options.command != "load") {
    throw UsageError("unknown command '" + options.command + "'");
  }
  std::vector<std::string> plain;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option, whatever it looks like, and moves i onto it so that the
    // loop does not read it again as a file name.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " wants a value");
      return args[++i];
    };
    if (arg == "--definition") {
      options.definitionFile = value();
    } else if (arg == "--owner-file") {
      options.ownerFile = value();
    } else if (arg == "--record") {
      options.recordLength = ToInt(value(), "--record");
      options.haveRecordLength = true;
    } else if (arg == "--key") {
      if (options.command == "dump") {
        options.keyNumber = ToInt(value(), "--key");
      } else {
        // Also collects keys for stat and load, which take none; the last check of this function
        // refuses them.
        options.keys.push_back(value());
      }
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError("unknown option " + arg);
    } else {
      plain.push_back(arg);
    }
  }
  // Only load has a second file name, the dump; without it the dump is read from the input stream.
  size_t allowed = options.command == "load" ? 2 : 1;
  if (plain.empty()) throw UsageError("no file named");
  if (plain.size() > allowed) throw UsageError("unexpected argument '" + plain.back() + "'");
  options.file = plain[0];
  if (plain.size() > 1) options.dumpFile = plain[1];
  if (options.command == "create") {
    bool inline_ = options.haveRecordLength || !options.keys.empty();
    // Equal means both sources were given or neither was. With --record and --definition both
    // sides are true, with no option at all both are false, and each case is refused.
    if (inline_ == !options.definitionFile.empty()) {
      throw UsageError("create wants either --definition or --record with --key");
    }
    if (inline_ && (!options.haveRecordLength || options.keys.empty())) {
      throw UsageError("create wants --record and at least one --key");
    }
  } else if (!options.definitionFile.empty() || options.haveRecordLength || !options.keys.empty()) {
    throw UsageError(options.command + " takes no definition");
  }
  return options;
}

// Copies the stream to its end in one go; an empty stream gives an empty string.
std::string ReadAll(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opened in binary, so line ends arrive unchanged; Owner and ReadDump deal with a carriage return
// themselves.
std::string ReadTextFile(const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError(std::string("cannot read ") + what + " " + path);
  return ReadAll(in);
}

// The owner name is the first line of the owner file without its line end: "abc\r\n" gives "abc".
// Without an owner file it is empty.
std::string Owner(const Options& options) {
  if (options.ownerFile.empty()) return "";
  std::string text = ReadTextFile(options.ownerFile, "owner file");
  std::string owner = text.substr(0, text.find_first_of("\r\n"));
  return owner;
}

// A request that failed: the status with its text.
class StatusError {
 public:
  StatusError(int status, std::string context) : status_(status), context_(std::move(context)) {}
  int status() const { return status_; }
  const std::string& context() const { return context_; }

 private:
  int status_;
  std::string context_;
};

// A dump that cannot be loaded as it stands.
class DumpError {
 public:
  explicit DumpError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// One file as seen through the engine. Its position block carries the state of the open file from
// request to request, so a series of calls such as first, position, next must go through the same
// object. The engine is held by reference and must outlive it.
class File {
 public:
  File(Engine& engine, std::string path) : engine_(engine), path_(std::move(path)) {}

  // Key and data are passed by non-const reference because requests also answer through them:
  // reads fill data, and a position comes back in it. Callers size the buffers before the call.
  int Call(int operation, std::string& key, int keyNumber, std::string& data) {
    return engine_.Request(operation, key, keyNumber, data, pos_);
  }

  void Check(int status, const std::string& context) {
    if (status != recman::kSuccess) throw StatusError(status, context);
  }

  // Returns the status instead of throwing, since LoadDump treats a file that is not found as an
  // ordinary case. Path and owner are each ended with a zero byte; an empty owner is sent as that
  // byte alone.
  int TryOpen(const std::string& owner) {
    std::string key = path_ + '\0';
    std::string data = owner + '\0';
    return Call(recman::kOpen, key, 0, data);
  }
  void Open(const std::string& owner) { Check(TryOpen(owner), "open " + path_); }
  // Begin, End or Abort Transaction: on every file of this file's directory.
  void Transaction(int operation, const char* what) {
    std::string key(recman::kMaxKeyLength, ' ');
    std::string data;
    Check(Call(operation, key, 0, data), what);
  }
  // The status is dropped: LoadDump closes both files while handling a failure, when one of them
  // may not be open, and the first error is the one to report.
  void Close() {
    std::string key;
    std::string data;
    Call(recman::kClose, key, 0, data);
  }

  // Uses a position block of its own, so creating does not open the file for this object; Open
  // must follow before records can be inserted.
  void Create(const FileDefinition& definition) {
    std::string key = path_ + '\0';
    std::string data = recman::EncodeStat(definition, 0);
    PositionBlock unused;
    Check(engine_.Request(recman::kCreate, key, 0, data, unused), "create " + path_);
  }

  // Returns the definition together with the number of records, both taken from the one stat
  // answer.
  std::pair<FileDefinition, std::int64_t> Stat() {
    std::string key(64, ' ');
    std::string data(recman::kStatLength, ' ');
    Check(Call(recman::kStat, key, 0, data), "stat " + path_);
    FileDefinition definition;
    Check(recman::DecodeStat(data, definition), "stat " + path_);
    std::int64_t count = 0;
    // The count is four bytes from offset 2, lowest byte first, so the loop runs from the highest
    // down: 2C 01 00 00 gives 0x12C, or 300. The cast keeps bytes above 7F from being extended
    // with their sign.
    for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<unsigned char>(data[2 + i]);
    return {definition, count};
  }

 private:
  Engine& engine_;
  std::string path_;
  PositionBlock pos_;
};

// Both ways of describing a file end in the same parser: the options are first written out as
// definition text.
int Create(const Options& options) {
  FileDefinition definition;
  std::string error;
  if (!options.definitionFile.empty()) {
    if (!recman::ParseDefinition(ReadTextFile(options.definitionFile, "definition file"),
                                 definition, error)) {
      throw UsageError(options.definitionFile + ": " + error);
    }
  } else {
    // "--record 80 --key 1:5" becomes the lines "record 80" and "key 1:5".
    std::string text = "record " + std::to_string(options.recordLength) + "\n";
    for (const std::string& key : options.keys) text += "key " + key + "\n";
    if (!recman::ParseDefinition(text, definition, error)) throw UsageError(error);
  }
  // An owner file overrides the owner name of the definition; without the option the definition
  // keeps what the parser gave it.
  if (!options.ownerFile.empty()) definition.ownerName = Owner(options);
  if (recman::Status status = recman::Validate(definition); status != recman::kSuccess) {
    throw StatusError(status, "definition");
  }
  Engine engine;
  File(engine, options.file).Create(definition);
  return kExitOk;
}

int Stat(const Options& options, std::ostream& out) {
  Engine engine;
  File file(engine, options.file);
  file.Open(Owner(options));
  auto [definition, count] = file.Stat();
  out << "# " << options.file << ": " << count << (count == 1 ? " record\n" : " records\n")
      << recman::FormatDefinition(definition, false);
  return kExitOk;
}

// Collects all records in memory before writing, because the first line declares their number and
// position order needs a sort. A read that fails midway thus writes nothing.
int DumpFile(const Options& options, std::ostream& out) {
  Engine engine;
  File file(engine, options.file);
  file.Open(Owner(options));
  FileDefinition definition = file.Stat().first;
  // Position order still needs some key to walk the file by, and takes key 0. A file without keys
  // is therefore refused just below.
  int keyNumber = options.keyNumber < 0 ? 0 : options.keyNumber;
  if (keyNumber >= static_cast<int>(definition.keys.size())) {
    throw StatusError(recman::kInvalidKeyNumber, "dump by key " + std::to_string(keyNumber));
  }
  std::vector<std::pair<std::uint32_t, std::string>> records;
  std::string key(recman::kMaxKeyLength, ' ');
  std::string data(definition.recordLength, ' ');
  int status = file.Call(recman::kGetFirst, key, keyNumber, data);
  while (status == recman::kSuccess) {
    std::uint32_t position = 0;
    // The position is asked for right after each read, as it belongs to the record just read. It
    // is needed only for sorting, so a dump by key skips the request.
    if (options.keyNumber < 0) {
      std::string place(4, '\0');
      file.Check(file.Call(recman::kGetPosition, key, keyNumber, place), "position");
      for (int i = 3; i >= 0; --i)
        position = (position << 8) | static_cast<unsigned char>(place[i]);
    }
    records.emplace_back(position, data);
    status = file.Call(recman::kGetNext, key, keyNumber, data);
  }
  // Running off the end is how the walk finishes, also for an empty file; every other status is an
  // error.
  if (status != recman::kEndOfFile) file.Check(status, "read " + options.file);
  // Positions grow with insertion, so position order loads duplicates back in their order.
  if (options.keyNumber < 0) {
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // DeclaredCount reads this line back on load, so its wording and the one there must change
  // together.
  out << "# recman dump of " << options.file << ", " << records.size()
      << (records.size() == 1 ? " record\n" : " records\n")
      << recman::FormatDefinition(definition, false);
  for (const auto& record : records) out << "data " << EscapeRecord(record.second) << "\n";
  return kExitOk;
}

// The record count a dump made by `dump` declares on its first line ("# recman dump of
// FILE, N records"); none for a dump written by hand.
std::optional<size_t> DeclaredCount(const std::string& firstLine) {
  const std::string head = "# recman dump of ";
  if (firstLine.rfind(head, 0) != 0) return std::nullopt;
  // The last ", " is the one before the count, so a file name may hold commas itself: "# recman
  // dump of a, b, 3 records" gives 3.
  size_t comma = firstLine.rfind(", ");
  if (comma == std::string::npos) return std::nullopt;
  std::istringstream rest(firstLine.substr(comma + 2));
  size_t count = 0;
  std::string word;
  if (!(rest >> count >> word) || (word != "record" && word != "records")) return std::nullopt;
  return count;
}

// A dump after all checks: records are unescaped and padded to the record length, and lineNumbers
// runs parallel to records so that a failed insert can name its line.
struct Dump {
  FileDefinition definition;
  std::vector<std::string> records;
  std::vector<int> lineNumbers;  // of each record's data line
};

// Reads a dump, and refuses one that is not whole: cut inside a line, or holding fewer or
// more records than it declares.
Dump ReadDump(const std::string& text) {
  // Each line of a written dump ends in a newline. A cut inside the last data line would otherwise
  // pass as a shorter record and be padded with blanks.
  if (!text.empty() && text.back() != '\n') {
    throw DumpError("the dump ends inside a line: it was cut short");
  }
  Dump dump;
  std::string header;
  std::optional<size_t> declared;
  std::vector<std::string> escaped;
  std::istringstream stream(text);
  std::string line;
  for (int number = 1; std::getline(stream, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the very first line can declare a count; a hand-written dump without one skips the
    // comparison below.
    if (number == 1) declared = DeclaredCount(line);
    if (line.rfind("data ", 0) == 0 || line == "data") {
      // Both "data" and "data " stand for a record of blanks, whose escaped text is empty.
      escaped.push_back(line.size() > 5 ? line.substr(5) : "");
      // Data lines are only gathered here, since the record length is not known until the header
      // has been parsed.
      dump.lineNumbers.push_back(number);
    } else if (!escaped.empty() && !line.empty() && line[0] != '#') {
      throw DumpError("line " + std::to_string(number) + ": only data lines may follow data");
    } else {
      // Besides the definition this takes comments and empty lines, even those between data lines.
      header += line + "\n";
    }
  }
  if (declared && *declared != escaped.size()) {
    throw DumpError("the dump declares " + std::to_string(*declared) + " records but holds " +
                    std::to_string(escaped.size()) + ": it was cut short");
  }
  std::string error;
  if (!recman::ParseDefinition(header, dump.definition, error)) throw DumpError(error);
  const size_t length = static_cast<size_t>(dump.definition.recordLength);
  for (size_t i = 0; i < escaped.size(); ++i) {
    const std::string where = "line " + std::to_string(dump.lineNumbers[i]) + ": ";
    std::string record;
    if (!UnescapeRecord(escaped[i], record, error)) throw DumpError(where + error);
    if (record.size() > length) {
      throw DumpError(where + "record longer than " + std::to_string(length) + " bytes");
    }
    // Puts back the trailing blanks that EscapeRecord left out: with length 8, "AB" becomes "AB"
    // and six blanks.
    record.resize(length, ' ');
    dump.records.push_back(std::move(record));
  }
  return dump;
}

// Makes the file anew from the dump inside one transaction of its directory: a file that was
// there is replaced only when every record went in, and a load that fails or is killed
// leaves it as it was. A file that was not there is made, filled in the transaction, and
// removed again when the load fails.
void LoadDump(const Options& options, Dump& dump) {
  // The owner comes from the options alone and replaces any in the dump. The same name opens the
  // existing file and protects the new one.
  dump.definition.ownerName = Owner(options);
  const std::string& owner = dump.definition.ownerName;
  Engine engine;
  // Two objects are used because the existing file has to be open to begin the transaction before
  // its replacement is created and opened through the other.
  File old(engine, options.file);
  const int opened = old.TryOpen(owner);
  // Anything but success or a missing file, such as a refused owner, stops here before anything
  // has changed.
  if (opened != recman::kSuccess && opened != recman::kFileNotFound) {
    throw StatusError(opened, "open " + options.file);
  }
  const bool replacing = opened == recman::kSuccess;
  File file(engine, options.file);
  bool made = false;
  bool begun = false;
  try {
    if (replacing) {
      // The transaction must begin before Create, so that replacing the file is itself part of
      // what an abort takes back.
      old.Transaction(recman::kBeginTransaction, "begin transaction");
      begun = true;
      file.Create(dump.definition);
      file.Open(owner);
    } else {
      // A transaction is begun on an open file, and here none exists yet. The file is made outside
      // the transaction, so an abort cannot be relied on to remove it; made records that it has to
      // be deleted.
      file.Create(dump.definition);
      made = true;
      file.Open(owner);
      file.Transaction(recman::kBeginTransaction, "begin transaction");
      begun = true;
    }
    std::string key(recman::kMaxKeyLength, ' ');
    std::string data;
    for (size_t i = 0; i < dump.records.size(); ++i) {
      // Call takes a modifiable buffer, so it gets a copy and the dump stays unchanged.
      data = dump.records[i];
      file.Check(file.Call(recman::kInsert, key, 0, data),
                 "line " + std::to_string(dump.lineNumbers[i]));
    }
    // Still inside the try: if ending fails, begun is set and the handler aborts.
    file.Transaction(recman::kEndTransaction, "end transaction");
  } catch (const StatusError&) {
    // Abort comes before closing, because the request needs an open file. When replacing fails in
    // Create or Open, file is not open and the abort goes through old.
    if (begun) {
      // On whichever of the two is open: the transaction is the directory's.
      std::string key(recman::kMaxKeyLength, ' ');
      std::string data;
      if (file.Call(recman::kAbortTransaction, key, 0, data) == recman::kFileNotOpen) {
        old.Call(recman::kAbortTransaction, key, 0, data);
      }
    }
    file.Close();
    old.Close();
    // Done after both closes, and only for a file this call created; a file that was there before
    // is never removed here.
    if (made) recman::RemoveRecordFile(options.file);
    // Passes the original status on, so the message names the insert or open that failed and not
    // the clean-up.
    throw;
  }
}

int Load(const Options& options, std::istream& in) {
  std::string text =
      options.dumpFile.empty() ? ReadAll(in) : ReadTextFile(options.dumpFile, "dump file");
  // The dump is read and checked completely first; a malformed one throws before the target is
  // opened.
  Dump dump = ReadDump(text);
  LoadDump(options, dump);
  return kExitOk;
}

// Returns the value 0 to 15 for a digit in either case, and -1 for any other character, which
// UnescapeRecord uses as its test.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Turns a record into printable ASCII on one line. Trailing blanks are dropped, blanks inside
// stay, and a record of blanks gives an empty string.
std::string EscapeRecord(const std::string& record) {
  size_t end = record.find_last_not_of(' ');
  std::string_view kept(record.data(), end == std::string::npos ? 0 : end + 1);
  std::string out;
  // Unsigned, so that bytes above 7F shift to a table index from 0 to 15 and not to a negative
  // one.
  for (unsigned char c : kept) {
    // Tested before the printable range, which includes the backslash; left single, it would be
    // read back as the start of an escape.
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c <= 0x7E) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      // High half first: byte E1 gives 14 and 1, written as \xE1.
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 15];
    }
  }
  return out;
}

// Reverses EscapeRecord without padding. On false, error is set and record holds only what was
// decoded before the bad escape.
bool UnescapeRecord(const std::string& text, std::string& record, std::string& error) {
  record.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      record += c;
      continue;
    }
    // The bounds are checked before each look ahead, so a backslash at the end of the text is
    // reported as a bad escape.
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      record += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      // "\x1F" gives 1 * 16 + 15 = 31. The extra step of 3, with the loop's own, passes all four
      // characters.
      record += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      // Columns count from 1 within the escaped text, not from the start of the dump line.
      error = "bad escape at column " + std::to_string(i + 1) + " (\\\\ or \\xHH)";
      return false;
    }
  }
  return true;
}

int RunRecmanTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err) {
  // Declared outside the try so that the handlers can see it. If Parse throws, it is still empty
  // and refused prints nothing.
  Options options;
  // A load that fails has changed nothing; it says so.
  auto refused = [&] {
    if (options.command == "load") {
      err << "recman: nothing was loaded; " << options.file << " is as it was\n";
    }
  };
  try {
    options = Parse(args);
    if (options.command == "create") return Create(options);
    if (options.command == "stat") return Stat(options, out);
    if (options.command == "dump") return DumpFile(options, out);
    // Parse lets only four commands through, so load is the one left.
    return Load(options, in);
  } catch (const UsageError& error) {
    err << "recman: " << error.message() << "\n" << kUsage;
    // Bad usage and a bad dump share one exit code; a status from the engine has its own, so a
    // caller can tell the two apart.
    return kExitUsage;
  } catch (const DumpError& error) {
    err << "recman: " << error.message() << "\n";
    refused();
    return kExitUsage;
  } catch (const StatusError& error) {
    err << "recman: " << error.context() << ": " << recman::StatusText(error.status())
        << " (status " << error.status() << ")\n";
    refused();
    return kExitStatus;
  }
}

}  // namespace so::tools
