// Converting a receivables file kept in an older, shorter layout (the line history without
// its cost, the sold serials of 60 bytes) to the current one. The file is held exclusively,
// its records copied to ARCNVT.TMP in the work directory, and the file made anew and filled
// in one unit: a stopped conversion leaves the old file as it was, a finished one the new file
// whole, and no other station has the file open meanwhile.
#include "frame/codec.h"
#include "frame/data_file.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"

namespace so::posting {
namespace {

constexpr char kConversionFile[] = "ARCNVT.TMP";
constexpr int kCostPosition = 110;  // the line history's unit cost, 110-117

// The conversion is abandoned: the file stays as it was.
struct ConversionFailed {
  std::string text;
};

}  // namespace

void InvoicePosting::ConvertFileLayout(const std::string& title, int slot,
                                       const frame::DataFileSpec& spec) {
  const std::string name = common_.FileName[slot];
  const std::string destination = common_.FilePath[slot] + "\\" + name;
  const int oldLength = static_cast<int>(common_.RecLen[slot]);

  // The file to this station alone, for as long as the conversion lasts.
  std::string path = destination;
  path.push_back('\0');
  std::string owner;
  const int held = st_.BtrieveRequest(recman::kOpen, path, recman::kOpenExclusive, owner,
                                      slots::kConversionHold);
  if (held != recman::kSuccess) {
    FailureDialogue("Can't Init: " + destination +
                    " currently in use (Error=" + frame::DecimalText(held) + ")");
    ExitRoutine();
  }
  auto release = [&] {
    std::string none;
    st_.BtrieveRequest(recman::kClose, none, 0, none, slots::kConversionHold);
  };

  PrintAt(13, 1, std::string(80, ' '));
  PrintAt(13, 1, "CONVERTING " + title + "FILE");
  ShowMessageLine("");
  OpenPlainFile(slots::kScratch, kConversionFile, oldLength);
  long count = 0;
  std::string key;
  for (int status = Read(slot, recman::kGetFirst, key); status == recman::kSuccess;
       status = Read(slot, recman::kGetNext, key)) {
    Buffer(slots::kScratch) = Buffer(slot);
    PutRecord(slots::kScratch, ++count);
  }

  std::string failure;
  try {
    const bool done = RunUnit(slots::kConversionHold, [&] {
      // Made anew at the current length, from the file's definition.
      ColourPairReverse();
      PrintAt(25, 1, "INITIALIZING FILE:");
      ColourPairNormal();
      PrintAt(25, 19, " " + name);
      CloseDataFile(slot);
      std::string created = destination;
      created.push_back('\0');
      std::string definition = recman::EncodeStat(frame::ToFileDefinition(spec), 0);
      const int status =
          st_.BtrieveRequest(recman::kCreate, created, 0, definition, slots::kConversionHold);
      if (status != recman::kSuccess) {
        throw ConversionFailed{"Init Failed: Dest=" + destination +
                               ", Status=" + std::to_string(status)};
      }
      OpenRecordFile(slot, name);
      for (long n = 1; n <= count; ++n) {
        GetRecord(slots::kScratch, n);
        std::string record = Fit(slot, Buffer(slots::kScratch).substr(0, oldLength));
        if (spec.recordLength >= kCostPosition + 7) frame::PutReal8(record, kCostPosition, 0);
        PrintAt(15, 1,
                "   Record:" + frame::DecimalText(n) + " of" + frame::DecimalText(count) + "   ");
        Buffer(slot) = record;
        std::string none;
        const int inserted = BtrieveCall(slot, recman::kInsert, none, 0);
        if (inserted != recman::kSuccess) {
          throw ConversionFailed{"Record " + std::to_string(n) + " of " + name +
                                 " not written, Status=" + std::to_string(inserted)};
        }
      }
    });
    if (!done) failure = "Update conflict";
  } catch (const ConversionFailed& failed) {
    failure = failed.text;
  }
  CloseDataFile(slots::kScratch);
  if (!failure.empty()) {
    // Nothing of the unit stands: the file is the old one, open as it was.
    CloseDataFile(slot);
    OpenRecordFile(slot, name);
    release();
    FailureDialogue(failure + " - " + name + " is kept as it was");
    ExitRoutine();
  }
  release();
  ShowMessageLine(std::string(50, ' '));
}

void InvoicePosting::FailureDialogue(const std::string& text) {
  st_.CursorOn(false);
  st_.Notice(kPostingTitle, {text}, "<Esc>=Return to Menu", {console::kKeyEsc});
}

}  // namespace so::posting
