/*
 * Builds the sorted index that a report reads, then passes control to that report's program. The
 * key definition record of the chosen file and key is decoded into segments, and these yield two
 * sort commands: one extracts each record's position and key fields, the other sorts that extract
 * into the index. The segments, key length, record count and status go back through the shared
 * report common, which also supplies the file, the key number and the next program. When the
 * report reads no index, control passes straight on.
 */
#include "reports/sosortx.h"

#include <cstdlib>

#include "frame/codec.h"
#include "platform/recman/recman.h"
#include "records/order_files.h"

namespace so::reports {
namespace {

using records::IndexKeyDefinition;

constexpr char kSortErrorText[] = "Sort Error during Index Generation";

// The sign is dropped first, so 105 and -105 both give 5.
int UnitsDigit(int code) {
  return std::abs(code) % 10;
}

std::string Joined(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

}  // namespace

std::string IndexDefinitionKey(std::string_view fileName, int keyNumber) {
  // The file's name in eight characters, then the key number in two digits.
  std::string key(fileName.substr(0, 8));
  key.resize(8, ' ');
  // The sign and any hundreds are dropped to keep exactly two digits: 7 gives "07" and 112 gives
  // "12".
  const int number = std::abs(keyNumber) % 100;
  return key + static_cast<char>('0' + number / 10) + static_cast<char>('0' + number % 10);
}

std::vector<IndexSegment> CountedSegments(std::string_view definition) {
  std::vector<IndexSegment> segments;
  for (int n = 1; n <= IndexKeyDefinition::kSegments; ++n) {
    IndexSegment segment;
    segment.position = frame::GetInt2(
        definition, IndexKeyDefinition::At(n, IndexKeyDefinition::kSegmentPosition).position);
    // A position below 1 ends the definition, so later segments are ignored even if they are
    // filled in.
    if (segment.position < 1) break;
    segment.length = frame::GetInt2(
        definition, IndexKeyDefinition::At(n, IndexKeyDefinition::kSegmentLength).position);
    segment.code = frame::GetInt2(
        definition, IndexKeyDefinition::At(n, IndexKeyDefinition::kSegmentCode).position);
    segments.push_back(segment);
  }
  return segments;
}

// Only the units digit counts, so 5 and 105 both give 'Y'; digits without a case sort as 'C'.
char SortTypeLetter(int code) {
  switch (UnitsDigit(code)) {
    case 1:
      return 'I';
    case 2:
      return 'S';
    case 4:
      return 'D';
    case 5:
      // A two-digit year sorts in its century, so that orders of 2000 on follow 1999.
      return 'Y';
    default:
      return 'C';
  }
}

char SortOrderLetter(int code) {
  // The hundreds digit carries the order: 105 is descending, while 5 and 205 are ascending.
  return std::abs(code) / 100 % 10 == 1 ? 'D' : 'A';
}

// The extract packs the segments one after another, so the sort must address them by their place
// there and not in the data record. Segments (position 11, length 2, code 5) and (7, 4, 100) give
// "OUTR(RBA,11,2,7,4)", then "S(5,2,Y,A,7,4,C,D) F(FIX,10)" with a key length of 6.
IndexCommands BuildIndexCommands(const std::vector<IndexSegment>& segments) {
  IndexCommands commands;
  std::vector<int> extract;
  std::string sort;
  int start = 5;  // after the record's 4-byte position
  for (const IndexSegment& segment : segments) {
    extract.push_back(segment.position);
    extract.push_back(segment.length);
    if (!sort.empty()) sort += ",";
    sort += std::to_string(start) + "," + std::to_string(segment.length) + "," +
            SortTypeLetter(segment.code) + "," + SortOrderLetter(segment.code);
    start += segment.length;
    commands.keyLength += segment.length;
  }
  commands.extract = "F(BT) OUTR(RBA," + Joined(extract) + ")";
  commands.sort = "S(" + sort + ") F(FIX," + std::to_string(4 + commands.keyLength) + ")";
  return commands;
}

// Levels and segments advance separately, because a date takes two segments but one level. A date
// followed by one more field thus fills levels 1 and 2 from three segments, and the levels left
// over are zeroed.
void SetSortLevels(const std::vector<IndexSegment>& segments, ReportCommon& report) {
  std::size_t i = 0;
  for (int level = 1; level <= kSortLevels; ++level) {
    if (i >= segments.size()) {
      report.SortType[level] = 0;
      report.SortLength[level] = 0;
      report.SortOffset[level] = 0;
      continue;
    }
    report.SortType[level] = UnitsDigit(segments[i].code);
    // A date in the last segment has no partner to absorb and keeps its own length.
    if (report.SortType[level] == kRangeTypeDate && i + 1 < segments.size()) {
      report.SortLength[level] = 6;
      ++i;  // the month and day of the date
    } else {
      report.SortLength[level] = segments[i].length;
    }
    report.SortOffset[level] = segments[i].position;
    ++i;
  }
}

// The title comes from the report common, which must therefore be filled before construction.
IndexBuilder::IndexBuilder(rt::Station& station)
    : ReportProgram(station, station.Block<ReportCommon>().ReportTitle) {}

void IndexBuilder::Main() {
  TakeReportOutput();
  if (!ReadsIndex()) {
    nextProgram_ = R().ReportProgram;
    transferFlag_ = "Y";
    keepReportChannel_ = true;
    return;
  }

  // The key definition of the sequence.
  const int dataSlot = static_cast<int>(R().DataFileNo);
  OpenOwnFile(kIndexKeysSlot, std::string(records::kSokeysFile.name));
  std::string key =
      IndexDefinitionKey(common_.FileName[dataSlot], static_cast<int>(R().SortKeyNo[1]));
  const int found = BtrieveCall(kIndexKeysSlot, recman::kGetEqual, key, 0);
  if (found != recman::kSuccess)
    FatalBtrieveError(kIndexKeysSlot, recman::kGetEqual, key, 0, found);
  // The segments are decoded from the slot's buffer, so this has to follow the read above.
  const std::vector<IndexSegment> segments = CountedSegments(common_.FileBuffer[kIndexKeysSlot]);
  for (std::size_t n = 0; n < segments.size(); ++n) {
    // The common's segment tables count from 1, the vector from 0.
    R().IndexSegmentPosition[n + 1] = static_cast<std::int16_t>(segments[n].position);
    R().IndexSegmentLength[n + 1] = static_cast<std::int16_t>(segments[n].length);
    R().IndexSegmentCode[n + 1] = static_cast<std::int16_t>(segments[n].code);
  }
  CloseDataFile(kIndexKeysSlot);
  std::erase(ownFiles_, kIndexKeysSlot);
  const IndexCommands commands = BuildIndexCommands(segments);
  R().IndexKeyLen = static_cast<std::int16_t>(commands.keyLength);

  st_.MessageLine(2, "");
  ColourPairReverse();
  PrintAt(25, 1, "GENERATING INDEX");
  ColourPairNormal();

  // The utility's files in the station's work directory.
  std::string workDirectory =
      frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), kExtractFileName);
  // The record manager expects a directory path to end in a zero byte.
  workDirectory.push_back('\0');
  BtrieveCall(0, recman::kSetDirectory, workDirectory, 0);
  // The data file is given with its path, whereas the extract and the index go by bare name.
  const std::string input = common_.FilePath[dataSlot] + "\\" + common_.FileName[dataSlot] + " ";
  sortmerge::Result result = st_.SortMerge(input, kExtractFileName, commands.extract);
  if (result.status != sortmerge::kSuccess) {
    SortError(input, kExtractFileName, commands.extract, result);
  }
  // The second pass reads what the first one wrote, and its count and status are the ones reported
  // below.
  result = st_.SortMerge(kExtractFileName, kIndexFileName, commands.sort);
  if (result.status != sortmerge::kSuccess) {
    SortError(kExtractFileName, kIndexFileName, commands.sort, result);
  }
  // The sign-on directory is set again only after both passes have finished with the work
  // directory.
  std::string signOn = common_.FilePath[0] + common_.SessionDir;
  signOn.push_back('\0');
  BtrieveCall(0, recman::kSetDirectory, signOn, 0);

  R().IndexFileName = kIndexFileName;
  R().IndexRecordCount = result.count;
  R().SortStatus = static_cast<std::int16_t>(result.status);
  SetSortLevels(segments, R());
  nextProgram_ = R().ReportProgram;
  transferFlag_ = "Y";
  keepReportChannel_ = true;
}

void IndexBuilder::SortError(const std::string& input, const std::string& output,
                             const std::string& command, const sortmerge::Result& result) {
  // The count, status and text are stored first, so the common blocks already hold them when the
  // fatal error is raised.
  R().IndexRecordCount = result.count;
  R().SortStatus = static_cast<std::int16_t>(result.status);
  common_.StatusText[0] = kSortErrorText;
  // The error window of the record manager's fatal statuses, with the record count where
  // the operation stands and the sort status where the key number does.
  FatalBtrieveError(static_cast<int>(R().DataFileNo), result.count,
                    input + " " + output + " " + command, result.status, 0);
}

}  // namespace so::reports
