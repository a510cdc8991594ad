// Plain files: random files of fixed-length records addressed by record number, and
// sequential text files. Both take host paths (DosPaths::ToHost gives them); failures are
// RunTimeErrors. The channel table holds the files a program opened by number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace so::dos {

// A file of fixed-length records numbered from 1. Opening creates a missing file; a file
// that may not be written is opened for reading only (a write then gives 70). Anything but a
// regular file (a directory, FIFO or device) is 75.
class RandomFile {
 public:
  static constexpr int kMaxRecordLength = 32767;

  RandomFile() = default;
  static RandomFile Open(const std::filesystem::path& hostPath, int recordLength);
  RandomFile(RandomFile&& other) noexcept;
  RandomFile& operator=(RandomFile&& other) noexcept;
  ~RandomFile();

  bool IsOpen() const { return fd_ >= 0; }
  int RecordLength() const { return recordLength_; }
  const std::filesystem::path& HostPath() const { return path_; }
  // Records in the file, a partial last record counted.
  long RecordCount() const;

  // The record's bytes; what lies past the end of the file reads as blanks, as a fresh
  // record does. 63 for a record number below 1.
  std::string Read(long recordNumber) const;
  // Records `first` to `first` + `count` - 1 in one read, one after the other (blanks past
  // the end, as Read gives them).
  std::string ReadRecords(long first, long count) const;
  // Writes the data cut or padded with blanks to the record length. Writing past the end
  // extends the file; records skipped over are filled with blanks.
  void Write(long recordNumber, std::string_view data);
  // Consecutive records from `first` on in one write: the data in records of the record
  // length, the last one padded with blanks.
  void WriteRecords(long first, std::string_view data);
  void Close();

 private:
  int fd_ = -1;
  int recordLength_ = 0;
  bool writable_ = false;
  std::filesystem::path path_;
};

enum class TextMode { kInput, kOutput, kAppend };

// A sequential text file. Input accepts lines ended by CR LF, LF or CR, and a Ctrl+Z ends
// the file as it did in DOS text files. Output ends each line with LF alone: the files are
// read by this layer and by host tools (the viewer, the spooler), which all take LF.
class TextFile {
 public:
  TextFile() = default;
  // Input: 53 when the file is missing. Output: created or emptied. Append: created when
  // missing, written at its end. In every mode 75 when the name is not a regular file (a
  // directory, FIFO or device), which is never opened in a way that could wait.
  static TextFile Open(const std::filesystem::path& hostPath, TextMode mode);
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();

  bool IsOpen() const { return fd_ >= 0; }
  TextMode Mode() const { return mode_; }
  const std::filesystem::path& HostPath() const { return path_; }

  // The next line without its line end; 62 at the end of the file.
  std::string ReadLine();
  // The next item: items end at a comma or at the line end. Leading blanks are skipped and
  // trailing blanks dropped; an item starting with a quote runs to the closing quote (and
  // may hold commas). An empty line is one empty item. 62 at the end of the file.
  std::string ReadItem();
  // True when nothing more can be read.
  bool Eof();

  void Print(std::string_view text);      // the text as it stands
  void PrintLine(std::string_view text);  // the text and a line end
  void Flush();
  void Close();

 private:
  int Peek();  // next byte or -1 at the end (a Ctrl+Z is the end)
  int Get();
  void RequireInput() const;
  void RequireOutput() const;
  void SkipLineEnd();  // after a CR or LF was read: a CR's LF goes too

  int fd_ = -1;
  TextMode mode_ = TextMode::kInput;
  std::filesystem::path path_;
  std::string buffer_;  // input read ahead, or output not yet written
  size_t next_ = 0;     // input: position in buffer_
  bool atEnd_ = false;  // input: the host file is read to its end (or a Ctrl+Z was met)
};

// The whole of a file the programs read in one piece (a help file, the settings): 53 when
// it is missing, 75 when it is not a regular file (a directory, FIFO or device is never
// opened in a way that could wait), 70 when it may not be read.
std::string ReadRegularFile(const std::filesystem::path& hostPath);

// A regular file read in pieces where they lie, as the viewer pages a long report without
// holding it: opening fails as ReadRegularFile does (53, 75, 70).
class FileReader {
 public:
  FileReader() = default;
  static FileReader Open(const std::filesystem::path& hostPath);
  FileReader(FileReader&& other) noexcept;
  FileReader& operator=(FileReader&& other) noexcept;
  ~FileReader();

  const std::filesystem::path& HostPath() const { return path_; }
  // Up to `count` bytes from byte `offset` (from 0) into `bytes`: fewer at the end of the
  // file, none past it.
  void Read(std::int64_t offset, std::size_t count, std::string& bytes) const;

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// Files open by channel number 1-255, as the programs address them.
class ChannelTable {
 public:
  static constexpr int kMaxChannel = 255;

  // 52 for a channel outside 1-255, 55 when the channel is in use (the file is not touched).
  void OpenRandom(int channel, const std::filesystem::path& hostPath, int recordLength);
  void OpenText(int channel, const std::filesystem::path& hostPath, TextMode mode);
  bool IsOpen(int channel) const;
  // The open channels, in order.
  std::vector<int> OpenChannels() const;
  // 52 when the channel is not open, 54 when it holds the other kind of file.
  RandomFile& Random(int channel);
  TextFile& Text(int channel);
  // Closing a channel that is not open is harmless.
  void Close(int channel);
  void CloseAll();

 private:
  void RequireFree(int channel) const;
  std::map<int, std::variant<RandomFile, TextFile>> files_;
};

}  // namespace so::dos
