// The sort/merge utility: the extraction from a record-manager file and the sort of fixed
// records, in runs of a bounded size merged through work files.
#include "platform/sortmerge/sortmerge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <queue>
#include <system_error>

#include "platform/dos/clock.h"
#include "platform/recman/recman.h"
#include "platform/text/text.h"

namespace so::sortmerge {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kFileBuffer = std::size_t{64} << 10;
// Runs merged at once; more runs are merged in passes.
constexpr std::size_t kMergeFanIn = 32;

// Trailing blanks are dropped, and a name of blanks alone gives no path. A mapName function takes
// precedence over the current directory, and its result is returned as it is.
std::optional<fs::path> ResolveName(std::string_view given, const Options& options) {
  const std::string name = text::TrimRight(given);
  if (name.empty()) return std::nullopt;
  if (options.mapName) return options.mapName(name);
  fs::path path{name};
  if (path.is_absolute() || options.currentDirectory.empty()) return path;
  return options.currentDirectory / path;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const fs::path& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  // The buffer has to be set before the first read or write on the stream.
  if (file) std::setvbuf(file.get(), nullptr, _IOFBF, kFileBuffer);
  return file;
}

// A file written under a work name beside its own; Commit gives it its name. Dropped
// uncommitted, the work file goes.
class OutputFile {
 public:
  // The suffix is added to the whole name, REPORT.DAT becoming REPORT.DAT.SM~, so the work file
  // lies in the same directory and the rename in Commit need not cross file systems.
  explicit OutputFile(fs::path path) : path_(std::move(path)) {
    work_ = path_;
    work_ += ".SM~";
    file_ = OpenFile(work_, "wb");
    failed_ = !file_;
  }
  ~OutputFile() {
    // Closed before the removal, since some systems do not remove a file that is still open.
    file_.reset();
    if (!committed_) {
      std::error_code ignored;
      fs::remove(work_, ignored);
    }
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(const char* bytes, std::size_t length) {
    // The first failure sticks and later writes do nothing, so a caller may write many pieces and
    // learn of it from Commit.
    if (failed_) return;
    if (std::fwrite(bytes, 1, length, file_.get()) != length) failed_ = true;
  }
  bool Commit() {
    if (failed_) return false;
    // Ownership is given up first because fclose ends the stream even when it reports an error,
    // and the deleter must not close it again. Buffered bytes may reach the disk only at this
    // close, so its result is checked before the rename.
    std::FILE* file = file_.release();
    if (std::fclose(file) != 0) return failed_ = true, false;
    std::error_code error;
    fs::rename(work_, path_, error);
    if (error) return failed_ = true, false;
    committed_ = true;
    return true;
  }
  bool Failed() const { return failed_; }

 private:
  fs::path path_;
  fs::path work_;
  File file_;
  bool failed_ = false;
  bool committed_ = false;
};

// ----- Extraction.

Result Extract(const fs::path& input, OutputFile& output, const ExtractCommand& command) {
  recman::Engine engine;
  recman::PositionBlock pos;
  std::string key = input.string() + '\0';
  std::string data(recman::kStatLength, ' ');
  int status = engine.Request(recman::kOpen, key, recman::kOpenReadOnly, data, pos);
  if (status == recman::kFileNotFound || status == recman::kNotRecordFile)
    return {0, kInputMissing};
  if (status != recman::kSuccess) return {0, kIoError};
  std::string stat(recman::kStatLength, ' ');
  std::string statKey(64, ' ');
  if (engine.Request(recman::kStat, statKey, 0, stat, pos) != recman::kSuccess)
    return {0, kIoError};
  // The record length is in the first two bytes of the statistics, low byte first: 0x80 0x01 is
  // 384.
  const int recordLength =
      static_cast<unsigned char>(stat[0]) | (static_cast<unsigned char>(stat[1]) << 8);
  // The parser could not make this check: an extract command names no record length, so it is
  // known only once the file is open.
  for (const ExtractField& field : command.fields) {
    if (field.position - 1 > recordLength - field.length) return {0, kBadCommand};
  }

  Result result;
  std::string out;
  bool tooMany = false;
  status = engine.ScanInPositionOrder(pos, [&](std::uint32_t position, std::string_view record) {
    if (result.count == std::numeric_limits<std::int32_t>::max()) {
      tooMany = true;  // more records than the count can tell
      return false;
    }
    out.clear();
    // The position goes ahead of the fields as 4 bytes, low byte first: 0x00010203 is written as
    // 03 02 01 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((position >> (8 * i)) & 0xFF));
    for (const ExtractField& field : command.fields) {
      out.append(record.substr(static_cast<std::size_t>(field.position - 1),
                               static_cast<std::size_t>(field.length)));
    }
    output.Write(out.data(), out.size());
    ++result.count;
    return !output.Failed();
  });
  std::string none;
  engine.Request(recman::kClose, none, 0, none, pos);
  // The close is requested before this test, so that it happens after a failed scan too. Commit
  // comes last in the condition: after a failed scan or too many records it is not called, and the
  // output's destructor drops the work file.
  if (status != recman::kSuccess || tooMany || !output.Commit()) return {result.count, kIoError};
  return result;
}

// ----- Sorting.

// Each range of a record turned into bytes that compare with memcmp as the range's type and
// order say, the ranges one after the other: the record's sort key.
class KeyMaker {
 public:
  explicit KeyMaker(const SortCommand& command) : command_(command) {
    for (const SortRange& range : command.ranges) length_ += EncodedLength(range);
  }
  std::size_t Length() const { return length_; }

  // The caller provides Length() bytes at `key`. The numeric cases write a fixed number of bytes,
  // which equals the range's length only because ParseSort refuses other lengths.
  void Make(const char* record, unsigned char* key) const {
    for (const SortRange& range : command_.ranges) {
      const char* field = record + range.start - 1;
      const std::size_t length = EncodedLength(range);
      switch (range.type) {
        case SortType::kText:
          std::memcpy(key, field, length);
          break;
        case SortType::kInt2: {
          std::uint16_t value =
              static_cast<unsigned char>(field[0]) | (static_cast<unsigned char>(field[1]) << 8);
          value ^= 0x8000;  // the sign bit flipped: negative numbers first
          // High byte first, as memcmp decides on the first byte that differs: -1 gives 7F FF, 0
          // gives 80 00, 1 gives 80 01 and 256 gives 81 00. Low byte first would put 256 before 1.
          key[0] = static_cast<unsigned char>(value >> 8);
          key[1] = static_cast<unsigned char>(value);
          break;
        }
        case SortType::kReal4: {
          float value;
          std::memcpy(&value, field, 4);  // the stored form is little-endian IEEE 754
          // A NaN may carry a sign bit, and PutReal would then invert it to a key below that of
          // minus infinity; replacing it keeps all NaNs together at the other end.
          PutReal(std::bit_cast<std::uint32_t>(std::isnan(value) ? NAN : value), key, 4);
          break;
        }
        case SortType::kReal8: {
          double value;
          std::memcpy(&value, field, 8);
          PutReal(std::bit_cast<std::uint64_t>(std::isnan(value) ? NAN : value), key, 8);
          break;
        }
        case SortType::kYear: {
          // The leading byte puts fields that are not two digits before all years in ascending
          // order, among themselves by their raw bytes. A year of 1999 becomes 01 07 CF.
          const bool digits = text::IsDigit(field[0]) && text::IsDigit(field[1]);
          if (digits) {
            const int year = dos::CenturyYear((field[0] - '0') * 10 + (field[1] - '0'));
            key[0] = 1;
            key[1] = static_cast<unsigned char>(year >> 8);
            key[2] = static_cast<unsigned char>(year);
          } else {
            key[0] = 0;
            key[1] = static_cast<unsigned char>(field[0]);
            key[2] = static_cast<unsigned char>(field[1]);
          }
          break;
        }
      }
      if (range.descending) {
        // Inverting each byte reverses the order of this range alone, so ascending and descending
        // ranges can be mixed in one key. Equal fields stay equal, and ties still fall back to
        // input order.
        for (std::size_t i = 0; i < length; ++i) key[i] = static_cast<unsigned char>(~key[i]);
      }
      key += length;
    }
  }

 private:
  static std::size_t EncodedLength(const SortRange& range) {
    // A year takes 3 key bytes for its 2 stored ones; the other types keep their length.
    return range.type == SortType::kYear ? 3 : static_cast<std::size_t>(range.length);
  }
  // An IEEE 754 number as bytes that compare as the numbers do: a positive one with its sign
  // bit set, a negative one with every bit inverted; high byte first. Every NaN is the one
  // quiet NaN, which sorts after every number.
  template <class Bits>
  static void PutReal(Bits bits, unsigned char* key, int size) {
    constexpr Bits sign = Bits{1} << (sizeof(Bits) * 8 - 1);
    // As 4-byte numbers, -2 (C0000000) becomes 3FFFFFFF, -1 (BF800000) becomes 407FFFFF and 1
    // (3F800000) becomes BF800000, which rise in that order. Minus zero gets 7FFFFFFF and zero
    // 80000000, so the two are not equal keys.
    bits = (bits & sign) ? static_cast<Bits>(~bits) : static_cast<Bits>(bits | sign);
    for (int i = 0; i < size; ++i) {
      key[i] = static_cast<unsigned char>(bits >> (8 * (size - 1 - i)));
    }
  }

  // A reference, not a copy: the command must outlive the KeyMaker.
  const SortCommand& command_;
  std::size_t length_ = 0;
};

// A run file of entries (sort key, then record) read back in order.
class RunReader {
 public:
  RunReader(const fs::path& path, std::size_t entryLength)
      : file_(OpenFile(path, "rb")), entry_(entryLength) {}
  bool Open() const { return file_ != nullptr; }
  // The next entry; false at the end of the run (or on a read error, see Failed).
  bool Next() {
    std::size_t got = std::fread(entry_.data(), 1, entry_.size(), file_.get());
    if (got == entry_.size()) return true;
    // Some bytes but not a whole entry mean a run cut short, which counts as a failure; no bytes
    // and no stream error are the normal end.
    failed_ = got != 0 || std::ferror(file_.get()) != 0;
    return false;
  }
  // Points into the one buffer that Next fills again, so an entry has to be used before the reader
  // moves on.
  const unsigned char* Entry() const { return entry_.data(); }
  bool Failed() const { return failed_; }

 private:
  File file_;
  std::vector<unsigned char> entry_;
  bool failed_ = false;
};

// Sorts a file of fixed-length records within a memory budget. Run reads chunks, turns each record
// into an entry (key, then record) and sorts the entries by index; input that fits in one chunk
// goes straight to the output, otherwise each chunk becomes a run file and the runs are merged.
// Meant for one Run per object.
class Sorter {
 public:
  Sorter(const SortCommand& command, const Options& options, const fs::path& output)
      : keys_(command),
        recordLength_(static_cast<std::size_t>(command.recordLength)),
        entryLength_(keys_.Length() + recordLength_),
        workBase_(output) {
    // Each record costs its entry and its index in order_. A budget of 1,000,000 with 100-byte
    // records and 8-byte keys gives 1,000,000 / 112 = 8928 entries. At least 1 is needed, as a
    // chunk of 0 would never advance the reading loop.
    const std::size_t perRecord = entryLength_ + sizeof(std::uint32_t);
    capacity_ = std::max<std::size_t>(1, options.memoryBudget / perRecord);
  }
  ~Sorter() {
    std::error_code ignored;
    // Takes away the runs on success and on early returns alike; those already removed after a
    // merge pass only set the ignored error.
    for (const fs::path& run : made_) fs::remove(run, ignored);
  }
  Sorter(const Sorter&) = delete;
  Sorter& operator=(const Sorter&) = delete;

  Result Run(const fs::path& input, OutputFile& output) {
    std::error_code error;
    if (!fs::is_regular_file(input, error)) return {0, kInputMissing};
    const std::uintmax_t size = fs::file_size(input, error);
    if (error) return {0, kIoError};
    // A remainder means the record length does not fit the file: 130 bytes in records of 64 leave
    // 2 over.
    if (size % recordLength_ != 0) return {0, kBadCommand};
    const std::uintmax_t total = size / recordLength_;
    // Result counts in 32 bits, so a larger file is refused before any work. This also keeps the
    // indexes in order_ within their 32 bits.
    if (total > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
      return {0, kIoError};
    }
    File in = OpenFile(input, "rb");
    if (!in) return {0, kIoError};

    std::vector<fs::path> runs;
    // A small file takes only the memory it needs. For an empty file the chunk is 0, the loop
    // below runs once without reading, and an empty output is committed.
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uintmax_t>(total, capacity_));
    entries_.resize(chunk * entryLength_);
    order_.reserve(chunk);
    std::vector<char> record(recordLength_);
    std::uintmax_t read = 0;
    do {
      std::size_t n = 0;
      while (n < chunk && read < total) {
        if (std::fread(record.data(), 1, recordLength_, in.get()) != recordLength_) {
          return {0, kIoError};
        }
        unsigned char* entry = entries_.data() + n * entryLength_;
        keys_.Make(record.data(), entry);
        std::memcpy(entry + keys_.Length(), record.data(), recordLength_);
        ++n;
        ++read;
      }
      SortChunk(n);
      // True only for a first chunk that is also the last. Once a run exists, the final chunk must
      // become a run too, so that it takes part in the merge.
      if (runs.empty() && read == total) {
        // Everything fitted: straight to the output.
        for (std::uint32_t i : order_) WriteRecord(output, EntryAt(i));
      } else {
        std::optional<fs::path> run = WriteRun(n);
        if (!run) return {0, kIoError};
        runs.push_back(*run);
      }
    } while (read < total);
    // The input is closed before Commit renames the output, which may bear the same name. The
    // chunk's memory is released before the merge opens its readers.
    in.reset();
    entries_ = {};
    order_ = {};

    if (!runs.empty()) {
      // 70 runs become 3 in one pass (groups of 32, 32 and 6), and those 3 go to the final merge.
      while (runs.size() > kMergeFanIn) {
        std::vector<fs::path> merged;
        for (std::size_t first = 0; first < runs.size(); first += kMergeFanIn) {
          // Groups are neighbouring runs taken in order, so the merged runs still follow the input
          // order on which Merge relies for equal keys.
          std::vector<fs::path> group(runs.begin() + static_cast<std::ptrdiff_t>(first),
                                      runs.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                         runs.size(), first + kMergeFanIn)));
          fs::path target = NextRunName();
          OutputFile pass(target);
          if (!Merge(group, pass, true) || !pass.Commit()) return {0, kIoError};
          // Noted only once the file bears its final name; before that, the destructor of `pass`
          // removes the work file.
          made_.push_back(target);
          // Removed at once to limit the disk space in use. A failure here is not acted on, and
          // the destructor tries again.
          for (const fs::path& done : group) fs::remove(done, error);
          merged.push_back(target);
        }
        runs = std::move(merged);
      }
      if (!Merge(runs, output, false)) return {0, kIoError};
    }
    if (!output.Commit()) return {0, kIoError};
    return {static_cast<std::int32_t>(total), kSuccess};
  }

 private:
  const unsigned char* EntryAt(std::uint32_t i) const {
    return entries_.data() + static_cast<std::size_t>(i) * entryLength_;
  }

  // The chunk's entries in key order; equal keys in input order, so the sort is stable.
  void SortChunk(std::size_t n) {
    order_.resize(n);
    // Only indexes are sorted, so the entries, which may be long, stay where they were read.
    for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<std::uint32_t>(i);
    const std::size_t keyLength = keys_.Length();
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
      int c = std::memcmp(EntryAt(a), EntryAt(b), keyLength);
      // std::sort promises nothing about equal elements; comparing the indexes, which follow
      // reading order, settles them.
      return c != 0 ? c < 0 : a < b;
    });
  }

  void WriteRecord(OutputFile& output, const unsigned char* entry) {
    output.Write(reinterpret_cast<const char*>(entry + keys_.Length()), recordLength_);
  }

  fs::path NextRunName() {
    fs::path name = workBase_;
    // The number goes on rising through all merge passes, so a target never takes the name of a
    // run still being read: OUT.DAT.R1, OUT.DAT.R2 and so on.
    name += ".R" + std::to_string(++runNumber_);
    return name;
  }

  std::optional<fs::path> WriteRun(std::size_t n) {
    fs::path path = NextRunName();
    OutputFile run(path);
    for (std::size_t i = 0; i < n; ++i) {
      // The key is stored with the record, so that merging compares entries without making keys
      // again.
      run.Write(reinterpret_cast<const char*>(EntryAt(order_[i])), entryLength_);
    }
    if (!run.Commit()) return std::nullopt;
    made_.push_back(path);
    return path;
  }

  // Merges runs into `target`: whole entries into a run of the next pass (`entries`), the
  // records alone into the output. Among equal keys the earlier run comes first, and the
  // runs hold the input in order, so the merge keeps the sort stable.
  bool Merge(const std::vector<fs::path>& runs, OutputFile& target, bool entries) {
    std::vector<std::unique_ptr<RunReader>> readers;
    for (const fs::path& run : runs) {
      readers.push_back(std::make_unique<RunReader>(run, entryLength_));
      if (!readers.back()->Open()) return false;
    }
    const std::size_t keyLength = keys_.Length();
    // priority_queue keeps its greatest element on top, so the comparison is turned round to bring
    // up the smallest key. For equal keys in runs 0 and 1, later(1, 0) is true and run 0 comes out
    // first.
    auto later = [&](std::size_t a, std::size_t b) {
      int c = std::memcmp(readers[a]->Entry(), readers[b]->Entry(), keyLength);
      return c != 0 ? c > 0 : a > b;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heads(later);
    for (std::size_t i = 0; i < readers.size(); ++i) {
      if (readers[i]->Next()) heads.push(i);
      if (readers[i]->Failed()) return false;
    }
    while (!heads.empty()) {
      std::size_t i = heads.top();
      // The reader leaves the queue before Next overwrites its entry: the comparison reads entries
      // through the readers, and a change to one still queued would break the heap order. It is
      // pushed again only if it has another entry.
      heads.pop();
      const unsigned char* entry = readers[i]->Entry();
      if (entries) {
        target.Write(reinterpret_cast<const char*>(entry), entryLength_);
      } else {
        WriteRecord(target, entry);
      }
      if (target.Failed()) return false;
      if (readers[i]->Next()) heads.push(i);
      if (readers[i]->Failed()) return false;
    }
    return true;
  }

  // Members are initialised in the order declared here, and entryLength_ is computed from keys_
  // and recordLength_, so those two must stay ahead of it.
  KeyMaker keys_;
  std::size_t recordLength_;
  std::size_t entryLength_;
  fs::path workBase_;
  std::size_t capacity_ = 1;  // entries held at once
  std::vector<unsigned char> entries_;
  std::vector<std::uint32_t> order_;
  std::vector<fs::path> made_;
  int runNumber_ = 0;
};

}  // namespace

Result SortMerge(std::string_view input, std::string_view output, std::string_view command,
                 const Options& options) {
  std::variant<ExtractCommand, SortCommand, Status> parsed = ParseCommand(command);
  // A refused command returns before the output is opened, so it leaves no work file.
  if (const Status* refused = std::get_if<Status>(&parsed)) return {0, *refused};
  std::optional<fs::path> in = ResolveName(input, options);
  if (!in) return {0, kInputMissing};
  std::optional<fs::path> out = ResolveName(output, options);
  if (!out) return {0, kIoError};
  OutputFile target(*out);
  if (target.Failed()) return {0, kIoError};
  if (const ExtractCommand* extract = std::get_if<ExtractCommand>(&parsed)) {
    return Extract(*in, target, *extract);
  }
  // The sorter refers to the command inside `parsed`, which therefore has to stay alive and
  // unchanged until Run returns.
  Sorter sorter(std::get<SortCommand>(parsed), options, *out);
  return sorter.Run(*in, target);
}

}  // namespace so::sortmerge
