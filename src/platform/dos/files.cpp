/*
 * Gives access to host files as fixed-length records, as buffered text and as byte ranges. The
 * file classes open through OpenHost and each object alone owns its descriptor, with -1 marking
 * one that is closed or moved from. ChannelTable maps a channel number to one open file, random or
 * text, and hands out references on which callers read and write. Text output waits in a buffer
 * until a chunk has gathered or the file is flushed or closed, so a write failure may show only in
 * Close.
 */
#include "platform/dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include "platform/dos/errors.h"
#include "platform/text/text.h"

namespace so::dos {
namespace fs = std::filesystem;
namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kChunk = 8192;

// Leaves -1 behind, so a second call on the same descriptor does nothing and cannot close a number
// the system has since given to another file.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Writes all of `data` at `offset`, or at the file position when `offset` is negative.
void WriteAll(int fd, const char* data, size_t size, off_t offset, const fs::path& path) {
  // A single call may write fewer bytes than asked, so the loop moves on by what was taken and
  // tries the rest.
  while (size > 0) {
    ssize_t done = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
    if (done < 0) {
      // A signal came before any byte was written; the same piece is tried again.
      if (errno == EINTR) continue;
      throw ErrorFromErrno(errno, path.string());
    }
    data += done;
    size -= static_cast<size_t>(done);
    if (offset >= 0) offset += done;
  }
}

// Opens a host file and returns the descriptor, or -1 with errno set. A missing directory
// is 76 and a directory in the file's place 75, thrown here.
//
// A file that is read or written (`regularOnly`) must be a regular file or not be there
// yet: a FIFO or a device in its place would block the open, the reads or the writes for
// good, so anything else is 75 as well. It is checked before the open and again on the
// descriptor, which is opened without waiting.
int OpenHost(const fs::path& path, int flags, bool regularOnly) {
  struct stat info {};
  // A failed stat decides nothing here: the file may be about to be created, and otherwise the
  // open reports the reason.
  if (regularOnly && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw RunTimeError(kPathFileAccessError, path.string());
  }
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0), 0666);
  if (fd < 0) {
    // The directory checks below may change errno, so it is kept here and put back for callers
    // that read it after a result of -1.
    int err = errno;
    std::error_code ec;
    // ENOENT covers both a missing file and a missing directory; looking at the parent tells them
    // apart.
    if (err == ENOENT && !fs::is_directory(path.parent_path(), ec)) {
      throw RunTimeError(kPathNotFound, path.string());
    }
    if (err == EISDIR || fs::is_directory(path, ec)) {
      throw RunTimeError(kPathFileAccessError, path.string());
    }
    errno = err;
    return fd;
  }
  if (regularOnly) {
    // The name may have come to stand for something else since the first check; fstat describes
    // what was really opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      throw RunTimeError(kPathFileAccessError, path.string());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  }
  return fd;
}

}  // namespace

// ---- RandomFile

RandomFile RandomFile::Open(const fs::path& hostPath, int recordLength) {
  // A length of 0 must not get through, because RecordCount and WriteRecords divide by it.
  if (recordLength < 1 || recordLength > kMaxRecordLength) {
    throw RunTimeError(kRequestNotAllowed, "record length " + std::to_string(recordLength));
  }
  RandomFile file;
  file.path_ = hostPath;
  file.recordLength_ = recordLength;
  file.fd_ = OpenHost(hostPath, O_RDWR | O_CREAT, true);
  file.writable_ = true;
  // A file that may not be written is opened for reading instead, and a later write then gives 70.
  // If the first open failed because a missing file could not be created, the second one reports
  // it as missing.
  if (file.fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    file.fd_ = OpenHost(hostPath, O_RDONLY, true);
    file.writable_ = false;
  }
  if (file.fd_ < 0) throw ErrorFromErrno(errno, hostPath.string());
  return file;
}

RandomFile::RandomFile(RandomFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      recordLength_(other.recordLength_),
      writable_(other.writable_),
      path_(std::move(other.path_)) {}

RandomFile& RandomFile::operator=(RandomFile&& other) noexcept {
  // Without this test, assigning a file to itself would close its own descriptor.
  if (this != &other) {
    CloseFd(fd_);
    fd_ = std::exchange(other.fd_, -1);
    recordLength_ = other.recordLength_;
    writable_ = other.writable_;
    path_ = std::move(other.path_);
  }
  return *this;
}

RandomFile::~RandomFile() {
  CloseFd(fd_);
}

void RandomFile::Close() {
  CloseFd(fd_);
}

long RandomFile::RecordCount() const {
  if (fd_ < 0) throw RunTimeError(kBadFileNumber, path_.string());
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw ErrorFromErrno(errno, path_.string());
  // Rounds up, so a partly filled last record counts: 300 bytes at length 128 give (300 + 127) /
  // 128 = 3.
  return static_cast<long>((info.st_size + recordLength_ - 1) / recordLength_);
}

std::string RandomFile::Read(long recordNumber) const {
  return ReadRecords(recordNumber, 1);
}

std::string RandomFile::ReadRecords(long first, long count) const {
  if (fd_ < 0) throw RunTimeError(kBadFileNumber, path_.string());
  // The limit on first is tested before the subtraction, which therefore cannot go below zero;
  // together they keep first + count within INT_MAX.
  if (first < 1 || count < 1 || first > INT_MAX || count > INT_MAX - first) {
    throw RunTimeError(kBadRecordNumber, std::to_string(first));
  }
  // Starting from blanks means that a short last record, or one wholly past the end, reads as
  // blank-filled and not as an error.
  std::string record(static_cast<size_t>(recordLength_) * static_cast<size_t>(count), ' ');
  // Record numbers start at 1: with length 128, record 3 begins at byte 256.
  off_t offset = static_cast<off_t>(first - 1) * recordLength_;
  size_t got = 0;
  while (got < record.size()) {
    ssize_t done =
        ::pread(fd_, record.data() + got, record.size() - got, offset + static_cast<off_t>(got));
    if (done < 0) {
      if (errno == EINTR) continue;
      throw ErrorFromErrno(errno, path_.string());
    }
    if (done == 0) break;  // the end of the file: the rest stays blank
    got += static_cast<size_t>(done);
  }
  return record;
}

void RandomFile::Write(long recordNumber, std::string_view data) {
  // Cuts the data to one record; anything longer would run on into the record that follows.
  WriteRecords(recordNumber, data.substr(0, static_cast<size_t>(recordLength_)));
}

void RandomFile::WriteRecords(long first, std::string_view data) {
  if (fd_ < 0) throw RunTimeError(kBadFileNumber, path_.string());
  if (first < 1 || first > INT_MAX) throw RunTimeError(kBadRecordNumber, std::to_string(first));
  if (!writable_) throw RunTimeError(kPermissionDenied, path_.string());
  const auto length = static_cast<size_t>(recordLength_);
  std::string record(data);
  // Pads with blanks to whole records, and to one at least: with length 128, 130 bytes become 256
  // and empty data becomes 128 blanks.
  record.resize(std::max<size_t>(1, (record.size() + length - 1) / length) * length, ' ');
  off_t offset = static_cast<off_t>(first - 1) * recordLength_;

  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw ErrorFromErrno(errno, path_.string());
  // Writing beyond the end would otherwise leave a gap of zero bytes.
  if (info.st_size < offset) {
    // Blank the records skipped over, so that they read as fresh records do.
    const std::string blanks(kChunk, ' ');
    // Starts at the old end, so a partly filled last record is completed too. With length 100 and
    // a file of 150 bytes, writing record 5 first blanks bytes 150 to 399.
    for (off_t at = info.st_size; at < offset;) {
      size_t size = static_cast<size_t>(std::min<off_t>(offset - at, kChunk));
      WriteAll(fd_, blanks.data(), size, at, path_);
      at += static_cast<off_t>(size);
    }
  }
  WriteAll(fd_, record.data(), record.size(), offset, path_);
}

// ---- TextFile

TextFile TextFile::Open(const fs::path& hostPath, TextMode mode) {
  TextFile file;
  file.path_ = hostPath;
  file.mode_ = mode;
  int flags = O_RDONLY;
  if (mode == TextMode::kOutput) flags = O_WRONLY | O_CREAT | O_TRUNC;
  // With O_APPEND each write lands at the end the file has at that moment, which is why Flush
  // writes without an offset.
  if (mode == TextMode::kAppend) flags = O_WRONLY | O_CREAT | O_APPEND;
  file.fd_ = OpenHost(hostPath, flags, true);
  if (file.fd_ < 0) throw ErrorFromErrno(errno, hostPath.string());
  struct stat info {};
  if (::fstat(file.fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    throw RunTimeError(kPathFileAccessError, hostPath.string());
  }
  return file;
}

TextFile::TextFile(TextFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      mode_(other.mode_),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      atEnd_(other.atEnd_) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    try {
      // Close, not just CloseFd, so that output still in the buffer of the replaced file is
      // written first.
      Close();
    } catch (const RunTimeError&) {
      // A failed flush of the file being replaced cannot be reported from here.
    }
    fd_ = std::exchange(other.fd_, -1);
    mode_ = other.mode_;
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    next_ = other.next_;
    atEnd_ = other.atEnd_;
  }
  return *this;
}

TextFile::~TextFile() {
  try {
    Close();
  } catch (const RunTimeError&) {
    // Output not written at destruction is lost; Close() reports it to callers that ask.
  }
}

void TextFile::RequireInput() const {
  // Tested before the mode, so a closed file gives 52 whichever way it was opened.
  if (fd_ < 0) throw RunTimeError(kBadFileNumber, path_.string());
  if (mode_ != TextMode::kInput) throw RunTimeError(kBadFileMode, path_.string());
}

void TextFile::RequireOutput() const {
  if (fd_ < 0) throw RunTimeError(kBadFileNumber, path_.string());
  if (mode_ == TextMode::kInput) throw RunTimeError(kBadFileMode, path_.string());
}

// Gives the next byte without taking it, or -1 at the end. The buffer is refilled only when all of
// it has been used, and atEnd_ keeps a finished file from being read again.
int TextFile::Peek() {
  if (next_ >= buffer_.size() && !atEnd_) {
    buffer_.resize(kChunk);
    next_ = 0;
    ssize_t done;
    do {
      done = ::read(fd_, buffer_.data(), kChunk);
    } while (done < 0 && errno == EINTR);
    if (done < 0) {
      buffer_.clear();
      throw ErrorFromErrno(errno, path_.string());
    }
    buffer_.resize(static_cast<size_t>(done));
    if (done == 0) atEnd_ = true;
  }
  if (next_ >= buffer_.size()) return -1;
  // Ctrl-Z ends the text even when bytes follow it: "AB", Ctrl-Z, "CD" reads as "AB". Dropping the
  // buffer and setting atEnd_ makes later calls give -1 as well.
  if (buffer_[next_] == kCtrlZ) {
    atEnd_ = true;
    buffer_.clear();
    next_ = 0;
    return -1;
  }
  // The cast turns byte 0xFF into 255; as a signed char it would look like the -1 of the end.
  return static_cast<unsigned char>(buffer_[next_]);
}

int TextFile::Get() {
  int c = Peek();
  if (c >= 0) ++next_;
  return c;
}

// Makes CR LF count as one line end, even when the CR was the last byte of a chunk: the CR is
// tested first, and Peek may then refill the buffer to find the LF. A lone CR or LF also ends a
// line.
void TextFile::SkipLineEnd() {
  // Called with the CR or LF just read; only a CR can have an LF after it.
  if (next_ > 0 && buffer_[next_ - 1] == '\r' && Peek() == '\n') ++next_;
}

bool TextFile::Eof() {
  RequireInput();
  return Peek() < 0;
}

std::string TextFile::ReadLine() {
  RequireInput();
  // Only a read with nothing left is an error. An empty line gives an empty string, and a last
  // line without a line end is returned as it stands.
  if (Peek() < 0) throw RunTimeError(kInputPastEnd, path_.string());
  std::string line;
  for (int c = Get(); c >= 0; c = Get()) {
    if (c == '\r' || c == '\n') {
      SkipLineEnd();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

std::string TextFile::ReadItem() {
  RequireInput();
  if (Peek() < 0) throw RunTimeError(kInputPastEnd, path_.string());
  while (Peek() == ' ' || Peek() == '\t') Get();
  std::string item;
  bool quoted = Peek() == '"';
  if (quoted) {
    Get();
    // A comma inside the quotes belongs to the item, but a line end closes it even if the second
    // quote is absent; that line end is left for the loop below.
    for (int c = Peek(); c >= 0 && c != '"' && c != '\r' && c != '\n'; c = Peek()) {
      item.push_back(static_cast<char>(Get()));
    }
    if (Peek() == '"') Get();
  }
  // To the comma or the line end; after a closing quote whatever stands there is dropped.
  for (int c = Get(); c >= 0; c = Get()) {
    if (c == ',') break;
    if (c == '\r' || c == '\n') {
      SkipLineEnd();
      break;
    }
    if (!quoted) item.push_back(static_cast<char>(c));
  }
  if (!quoted) {
    // Blanks before the comma are dropped only here; a quoted item keeps its own.
    item = text::TrimRight(item, " \t");
  }
  return item;
}

void TextFile::Print(std::string_view text) {
  RequireOutput();
  buffer_.append(text);
  // The whole buffer goes out at once, so one long text may be written in a piece larger than a
  // chunk.
  if (buffer_.size() >= kChunk) Flush();
}

void TextFile::PrintLine(std::string_view text) {
  Print(text);
  Print("\n");
}

void TextFile::Flush() {
  // In input mode the buffer holds bytes read ahead, which must not be written back.
  if (fd_ < 0 || mode_ == TextMode::kInput || buffer_.empty()) return;
  // The text leaves the buffer before the write, so after a failure neither a later Flush nor the
  // destructor writes it a second time.
  std::string pending = std::move(buffer_);
  buffer_.clear();
  WriteAll(fd_, pending.data(), pending.size(), -1, path_);
}

void TextFile::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (const RunTimeError&) {
    // The descriptor is released even though the flush failed; the destructor then finds -1 and
    // does nothing more.
    CloseFd(fd_);
    buffer_.clear();
    throw;
  }
  CloseFd(fd_);
  buffer_.clear();
  next_ = 0;
  atEnd_ = false;
}

// ---- ChannelTable

void ChannelTable::RequireFree(int channel) const {
  if (channel < 1 || channel > kMaxChannel) {
    throw RunTimeError(kBadFileNumber, "#" + std::to_string(channel));
  }
  if (files_.count(channel) != 0) {
    throw RunTimeError(kFileAlreadyOpen, "#" + std::to_string(channel));
  }
}

void ChannelTable::OpenRandom(int channel, const fs::path& hostPath, int recordLength) {
  RequireFree(channel);
  // A failed open throws before anything enters the table, so the channel stays free.
  files_.emplace(channel, RandomFile::Open(hostPath, recordLength));
}

void ChannelTable::OpenText(int channel, const fs::path& hostPath, TextMode mode) {
  // Must come before the open: with kOutput the open itself would already empty the file, even if
  // the channel turned out to be in use.
  RequireFree(channel);
  files_.emplace(channel, TextFile::Open(hostPath, mode));
}

bool ChannelTable::IsOpen(int channel) const {
  return files_.count(channel) != 0;
}

std::vector<int> ChannelTable::OpenChannels() const {
  std::vector<int> channels;
  for (const auto& [channel, file] : files_) channels.push_back(channel);
  return channels;
}

// A channel that is not open gives 52, and one holding a text file gives 54. The reference lasts
// only until the channel is closed.
RandomFile& ChannelTable::Random(int channel) {
  auto it = files_.find(channel);
  if (it == files_.end()) throw RunTimeError(kBadFileNumber, "#" + std::to_string(channel));
  auto* file = std::get_if<RandomFile>(&it->second);
  if (file == nullptr) throw RunTimeError(kBadFileMode, "#" + std::to_string(channel));
  return *file;
}

TextFile& ChannelTable::Text(int channel) {
  auto it = files_.find(channel);
  if (it == files_.end()) throw RunTimeError(kBadFileNumber, "#" + std::to_string(channel));
  auto* file = std::get_if<TextFile>(&it->second);
  if (file == nullptr) throw RunTimeError(kBadFileMode, "#" + std::to_string(channel));
  return *file;
}

void ChannelTable::Close(int channel) {
  if (channel < 1 || channel > kMaxChannel) {
    throw RunTimeError(kBadFileNumber, "#" + std::to_string(channel));
  }
  auto it = files_.find(channel);
  // Closing a valid channel that is not open does nothing.
  if (it == files_.end()) return;
  // The entry leaves the table first, so the channel is free even if Close throws. A random file
  // has no buffered output and is closed when the node is destroyed.
  auto node = files_.extract(it);
  if (auto* text = std::get_if<TextFile>(&node.mapped())) text->Close();
}

void ChannelTable::CloseAll() {
  // Every channel is closed; the first failure is reported after all of them.
  std::exception_ptr first;
  // The loop ends despite failures because Close removes the entry before it can throw.
  while (!files_.empty()) {
    try {
      Close(files_.begin()->first);
    } catch (const RunTimeError&) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

std::string ReadRegularFile(const fs::path& hostPath) {
  const FileReader file = FileReader::Open(hostPath);
  std::string content, chunk;
  // Reads on until an empty chunk instead of asking for the size first: 10000 bytes arrive as
  // 8192, 1808 and then none.
  for (;;) {
    file.Read(static_cast<std::int64_t>(content.size()), kChunk, chunk);
    if (chunk.empty()) return content;
    content += chunk;
  }
}

// ---- FileReader

FileReader FileReader::Open(const fs::path& hostPath) {
  FileReader file;
  file.path_ = hostPath;
  file.fd_ = OpenHost(hostPath, O_RDONLY, true);
  if (file.fd_ < 0) throw ErrorFromErrno(errno, hostPath.string());
  return file;
}

FileReader::FileReader(FileReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
  if (this != &other) {
    CloseFd(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

FileReader::~FileReader() {
  CloseFd(fd_);
}

// Replaces the contents of bytes with up to count bytes from offset. Fewer come back when the file
// ends sooner, and none when offset is at or past the end. pread leaves the file position alone,
// so calls do not depend on their order.
void FileReader::Read(std::int64_t offset, std::size_t count, std::string& bytes) const {
  if (fd_ < 0) throw RunTimeError(kBadFileNumber, path_.string());
  bytes.resize(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t done = ::pread(fd_, bytes.data() + got, count - got,
                                 static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (done < 0) {
      if (errno == EINTR) continue;
      throw ErrorFromErrno(errno, path_.string());
    }
    if (done == 0) break;
    got += static_cast<std::size_t>(done);
  }
  bytes.resize(got);
}

}  // namespace so::dos
