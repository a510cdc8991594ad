// The menu's set-up duties: the station's work directory, the help and notes files, the
// company line, and the printer table.
#include <cctype>
#include <filesystem>

#include "frame/codec.h"
#include "lib/zoom.h"
#include "menu/comm_area.h"
#include "menu/menu_program.h"
#include "menu/menu_rules.h"
#include "platform/recman/recman.h"
#include "records/system_files.h"

namespace so::menu {
namespace {

// The slot is borrowed: LoadPrinterTable closes it before OpenReceivablesFiles puts ARTRANH, the
// third receivables file, in the same slot. The printer table must therefore be loaded before
// those files are opened.
constexpr int kPrinterSlot = 3;
constexpr int kControlFileChannel = 4;

}  // namespace

// Only the drive letter of the resolved path is kept, in upper case with a colon:
// "d:\KESTROVA\CO1" gives "D:". An empty path falls back to the current drive.
std::string MenuProgram::WorkDrive() {
  // Where the application's temporary files go: the path rule of a dotted name.
  std::string path = frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(),
                                            common_.SystemCode + "UT.TMP", true);
  char drive = path.empty() ? st_.GetCurrentDrive() : path[0];
  // toupper is defined for unsigned char values and EOF, so a plain char that is negative must be
  // converted first.
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))) + ":";
}

// Makes sure that the sign-on directory and the station's directory below it exist on the work
// drive and on the current drive. It needs SessionDir, SubDir[1] and FilePath[0] from
// ReadSessionParameters.
void MenuProgram::PrepareWorkDirectory() {
  auto enterOrCreate = [&](const std::string& path) {
    try {
      // Changing into the directory doubles as the test for its existence; a failure leads to
      // creating it. The parent is handled before the child, as in C:\KESTROVA and then
      // C:\KESTROVA\STN001.
      st_.ChangeDirectory(path);
    } catch (const rt::RunTimeError&) {
      Trap([&] { st_.MakeDirectory(path); });
    }
  };
  auto prepare = [&](const std::string& drive) {
    enterOrCreate(drive + common_.SessionDir);
    enterOrCreate(drive + common_.SessionDir + common_.SubDir[1]);
    // Ends in the parent, so that the drive's current directory is not the one CleanWorkDirectory
    // later removes.
    Trap([&] { st_.ChangeDirectory(drive + common_.SessionDir); });
  };
  std::string drive = WorkDrive();
  prepare(drive);
  if (drive != common_.FilePath[0]) prepare(common_.FilePath[0]);
}

// SubDir[1] is a backslash plus the station's directory name, so a length of 1 means there is no
// name, and the path built below would be the sign-on directory itself. Each step catches its own
// run-time errors, so a failed deletion does not stop the next step or the second drive.
void MenuProgram::CleanWorkDirectory() {
  // Only a directory of the station's own: never the sign-on directory itself.
  if (common_.SubDir[1].size() <= 1) return;
  auto clean = [&](const std::string& drive) {
    std::string path = drive + common_.SessionDir + common_.SubDir[1];
    try {
      st_.DeleteFiles(path + "\\*.TMP");
    } catch (const rt::RunTimeError&) {
    }
    // With no file left, the record manager's own hidden files (the database of the
    // temporary record-manager files) go too, so that the directory can be removed.
    try {
      if (st_.FindFiles(path + "\\*.*").empty()) {
        std::filesystem::path host = st_.HostPath(path);
        std::error_code ec;
        // With the error code, a directory that cannot be opened gives an empty walk, and a file
        // that cannot be removed is passed over.
        for (const auto& entry : std::filesystem::directory_iterator(host, ec)) {
          if (recman::IsEngineFile(entry.path().filename().string())) {
            std::filesystem::remove(entry.path(), ec);
          }
        }
      }
    } catch (const rt::RunTimeError&) {
    }
    try {
      // Fails while anything is left inside, for example a report that is not a .TMP file; the
      // directory then stays.
      st_.RemoveDirectory(path);
    } catch (const rt::RunTimeError&) {
    }
  };
  std::string drive = WorkDrive();
  clean(drive);
  if (drive != common_.FilePath[0]) clean(common_.FilePath[0]);
}

void MenuProgram::SetHelpPaths() {
  SetSystemId(st_, common_.SystemCode);
  std::string help = common_.FilePath[0] + common_.SessionDir + "\\HELP\\" + common_.SystemCode;
  st_.SetHotKeyFile(1, help + "HELP");
  st_.SetHotKeyFile(2, help + "NOTES");
  lib::SetZoomName(st_, common_.SystemCode + "ZOOM");
}

void MenuProgram::MenuLayoutValues() {
  itemWidth_ = 29;
  // Centres the items on 80 columns: (80 - 29) / 2 + 1 = 26, so they cover columns 26 to 54.
  textColumn_ = (80 - itemWidth_) / 2 + 1;
  fillText_ = " ";
  std::string code, name;
  st_.GetCompany(code, name);
  const std::string line(5, static_cast<char>(196));
  companyLine_ = " " + line + " PROCESSING COMPANY: " + code + " - " + name + " " + line + " ";
}

void MenuProgram::LoadPrinterTable() {
  using records::Printer;
  common_.PrinterCount = 0;
  OpenSlot(kPrinterSlot, "UTPRNTR.");
  std::string key = "04";
  // A printer's control texts start empty: nothing of a printer of an earlier sign-on stays.
  auto clearControlTexts = [&](int n) {
    for (auto& row : common_.PrinterCodes) {
      for (auto& codes : row) codes[n].clear();
    }
  };
  int status = BtrieveCall(kPrinterSlot, recman::kGetFirst, key, 0);
  if (status == recman::kEndOfFile) {
    clearControlTexts(1);
    common_.PrinterCount = 1;
    common_.PrinterTable[0][1].clear();
    common_.PrinterTable[1][1] = "DEFALUT PRINTER";
    common_.PrinterTable[2][1] = "LPT1:";
    common_.PrinterPageLen[1] = 66;
  }
  // The count is tested before it is raised, so n runs from 1 to kMaxPrinters and further records
  // are ignored. A status other than success also ends the loop.
  while (status == recman::kSuccess && common_.PrinterCount < frame::kMaxPrinters) {
    int n = static_cast<int>(++common_.PrinterCount);
    std::string record = common_.FileBuffer[kPrinterSlot];
    // A short record is padded with blanks, so that the field positions below lie inside the
    // string.
    record.resize(Printer::kLength, ' ');
    auto text = [&](const frame::FieldSpec& field) {
      return FieldTextPrepare(frame::GetText(record, field));
    };
    common_.PrinterTable[1][n] = text(Printer::kName);
    common_.PrinterTable[2][n] = text(Printer::kPort);
    common_.PrinterPageLen[n] = frame::GetInt2(record, Printer::kPageLength.position);
    common_.PrinterTable[0][n].clear();
    std::string server = text(Printer::kServer);
    if (!server.empty()) {
      std::string queue = text(Printer::kQueue);
      if (!queue.empty()) common_.PrinterTable[0][n] = "\\\\" + server + "\\" + queue;
    }
    clearControlTexts(n);
    std::string controlFile = text(Printer::kControlFile);
    if (controlFile.empty()) {
      // The record holds its texts one after another, 12 bytes each: the text for t = 2 starts 24
      // bytes after the first.
      for (size_t t = 0; t < kControlTextOrder.size(); ++t) {
        auto [a, b] = kControlTextOrder[t];
        common_.PrinterCodes[a][b][n] =
            RecordControlText(record, Printer::kControlTexts.position + 12 * static_cast<int>(t));
      }
    } else {
      ControlTextsFromFile(n, controlFile);
    }
    status = BtrieveCall(kPrinterSlot, recman::kGetNext, key, 0);
  }
  CloseDataFile(kPrinterSlot);
}

// Fills the texts of one printer from a file such as C:\KESTROVA\MGR\LASER.CTL. The caller has
// already cleared them, so a file that cannot be opened leaves them empty. DriveTableOff,
// SessionDir and SubDir[2] must be set beforehand.
void MenuProgram::ControlTextsFromFile(int printer, const std::string& fileName) {
  std::string path = std::string(1, static_cast<char>(StartupByte(common_.DriveTableOff))) + ":" +
                     common_.SessionDir + common_.SubDir[2] + "\\" + fileName;
  // Every error from here on (a missing file, its end) ends the reading; the texts read so
  // far stay.
  try {
    st_.OpenText(kControlFileChannel, path, dos::TextMode::kInput);
  } catch (const rt::RunTimeError&) {
    return;
  }
  // An empty optional tells ReadControlTexts that no item is left. The eight texts come back in
  // the sequence of kControlTextOrder, which the loop below relies on.
  std::array<std::string, 8> texts = ReadControlTexts([&]() -> std::optional<std::string> {
    try {
      return st_.Text(kControlFileChannel).ReadItem();
    } catch (const rt::RunTimeError&) {
      return std::nullopt;
    }
  });
  st_.CloseChannel(kControlFileChannel);
  for (size_t t = 0; t < kControlTextOrder.size(); ++t) {
    auto [a, b] = kControlTextOrder[t];
    common_.PrinterCodes[a][b][printer] = texts[t];
  }
}

}  // namespace so::menu
