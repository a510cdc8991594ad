// The sign-on start-up of the menu: the common block from the start-up block and the
// option records of the receivables, ledger, inventory and order applications, and the
// data files the other programs use without opening them.
#include "frame/codec.h"
#include "frame/dates.h"
#include "frame/formulas.h"
#include "lib/open_orders.h"
#include "menu/menu_program.h"
#include "menu/menu_rules.h"
#include "platform/console/keys.h"
#include "platform/recman/recman.h"
#include "platform/runtime/system_areas.h"
#include "records/ledger.h"
#include "records/open_orders.h"
#include "records/receivables.h"

namespace so::menu {
namespace {

namespace su = rt::startup;
namespace keys = console;

// One slot serves ARONE, IVONE, GLONE and SOONE in turn. Each user closes it before the next one
// opens it, and it is closed again when the sign-on is done.
constexpr int kControlSlot = 13;
// The receivables application's program that converts data files of an older format.
constexpr char kConversionProgram[] = "ARCONVRT";

std::string KeyText(int code) {
  return std::string(1, static_cast<char>(code));
}

// The receivables files the other programs find open, by slot.
constexpr const char* kReceivablesFiles[] = {"ARCUST",  "ARTRAN",  "ARTRANH",  "ARCUSTH",
                                             "ARCLASS", "ARLEVEL", "ARSALESP", "ARSHIP",
                                             "ARPRICE", "ARSPECL", "ARCMNT",   "ARDIST"};

}  // namespace

// The sign-on mode byte of the start-up block decides how much of the set-up runs. Each branch
// that sets something up leaves the byte at 1, so the next start of the menu goes straight
// through.
void MenuProgram::StartSession() {
  switch (StartupByte(su::kSignOnMode)) {
    // Opens the order files again and rereads their options. The receivables options and the
    // printer table are not read again; they stay as the common block holds them.
    case 3:
      SetHelpPaths();
      OpenOrderFiles();
      ReadOrderOptions();
      SetStatusCodes();
      SetStartupByte(su::kSignOnMode, 1);
      break;
    case 1:
      break;  // the set-up is done; the common block is as the last program left it
    // Refreshes the order options and status codes without touching the order files' slots.
    case 2:
      ReadOrderOptions();
      SetStatusCodes();
      SetStartupByte(su::kSignOnMode, 1);
      break;
    // Every other value, such as the 0 left after the menu was quit, takes the whole sign-on.
    default:
      FullStart();
      break;
  }
}

void MenuProgram::FullStart() {
  // A start after a program that failed finds no file of the last sign-on still open.
  CloseEverySlot();
  // Comes before the directory and help steps because they build their paths from the SessionDir,
  // SubDir and FilePath[0] it fills.
  ReadSessionParameters();
  if (CheckCompanyData()) ExitRoutine();
  PrepareWorkDirectory();
  SetHelpPaths();
  OpenReceivablesFiles();
  OpenSlot(kLockFileSlot, "LOCKFILE");
  // A securitySlot_ of 0 means that no security file is opened for this sign-on.
  if (securitySlot_ != 0) OpenSlot(kSecuritySlot, "UTSEC.");
  ReadReceivablesOptions();
  SetFixedTables();
  OpenOrderFiles();
  ReadOrderOptions();
  SetStatusCodes();
  // Set last on purpose. If a step above leaves by an exception, as the transfer to the conversion
  // program does, the byte is not set to 1 here and an unfinished set-up does not pass for a
  // finished one.
  SetStartupByte(su::kSignOnMode, 1);
}

void MenuProgram::ReadSessionParameters() {
  common_.Blank255 = std::string(255, ' ');
  common_.DriveTableOff = su::kDriveTable;
  common_.AppList = rt::kApplicationList;
  // Entry 0 holds just a drive and a colon, such as "C:", and callers append SessionDir to it. The
  // entries of the file slots hold whole directories, such as "C:\KESTROVA\CO1".
  common_.FilePath[0] = std::string(1, st_.GetCurrentDrive()) + ":";

  auto pair = [&](int offset) {
    // Joins two neighbouring start-up bytes, read as digit characters, and pads the number to two
    // digits, so a 5 becomes "05". Three such pairs, 12, 31 and 26, make the session date
    // 12/31/26.
    std::string digits{static_cast<char>(StartupByte(offset)),
                       static_cast<char>(StartupByte(offset + 1))};
    return frame::ZeroPadNumber(frame::NumberTextValue(digits), 2);
  };
  common_.SessionDate =
      frame::SlashedDate(pair(su::kDateFirst) + pair(su::kDateMiddle) + pair(su::kDateLast));

  // Relies on the codes of F1 to F10 being consecutive: f = 10 gives kKeyF1 + 9.
  for (int f = 1; f <= 10; ++f) common_.KeyTable[f] = KeyText(keys::kKeyF1 + f - 1);
  common_.KeyTable[11] = KeyText(keys::kKeyUp);
  common_.KeyTable[12] = KeyText(keys::kKeyDown);
  common_.KeyTable[13] = KeyText(keys::kKeyRight);
  common_.KeyTable[14] = KeyText(keys::kKeyLeft);
  common_.KeyTable[15] = KeyText(keys::kKeyBackspace);
  common_.KeyTable[16] = KeyText(17);
  common_.KeyTable[17] = KeyText(29);
  common_.KeyTable[18] = KeyText(28);
  common_.KeyCtrlHome = KeyText(keys::kKeyCtrlHome);
  common_.KeyCtrlLeft = KeyText(keys::kKeyCtrlLeft);
  common_.KeyCtrlRight = KeyText(keys::kKeyCtrlRight);
  common_.KeyDel = KeyText(keys::kKeyDel);
  common_.KeyEnter = KeyText(keys::kKeyEnter);
  common_.KeyEsc = KeyText(keys::kKeyEsc);
  common_.KeyEnd = KeyText(keys::kKeyEnd);
  common_.KeyHome = KeyText(keys::kKeyHome);
  common_.KeyIns = KeyText(keys::kKeyIns);
  common_.KeyPgDn = KeyText(keys::kKeyPgDn);
  common_.KeyPgUp = KeyText(keys::kKeyPgUp);
  common_.KeyAlt1 = KeyText(keys::kKeyAlt1);
  common_.KeyAlt2 = KeyText(keys::kKeyAlt2);
  common_.KeyAlt3 = KeyText(keys::kKeyAlt3);
  common_.KeyAlt4 = KeyText(keys::kKeyAlt4);

  common_.ColourNormalFore = StartupByte(su::kColourNormalFore);
  common_.ColourNormalBack = StartupByte(su::kColourNormalBack);
  common_.ColourFurther = StartupByte(su::kColourFurther);
  common_.ColourAccent1 = StartupByte(su::kColourAccent1);
  common_.ColourAccent2 = StartupByte(su::kColourAccent2);
  common_.ColourAccent3 = StartupByte(su::kColourAccent3);
  common_.ColourLookup = StartupByte(su::kColourLookup);
  common_.CursorStop = StartupByte(su::kCursorStop);
  common_.CursorStart = StartupByte(su::kCursorStart);
  common_.KeptValue = st_.Startup().Word(su::kKeptValue);
  common_.HeadingAddressFlag = StartupByte(su::kHeadingAddressFlag);
  common_.PageLength[1] = StartupByte(su::kPageLengthScreen);
  common_.PageLength[2] = StartupByte(su::kPageLengthDisk);
  // Any byte other than 1 counts as "N".
  common_.StartFlag = StartupByte(su::kStartFlag) == 1 ? "Y" : "N";
  common_.LockRetryMax = StartupByte(su::kLockRetryMax);
  // Read as a word because the count can exceed one byte: a setting of 300 would not fit in 0 to
  // 255.
  common_.LockWaitCount = st_.Startup().Word(su::kLockWaitCount);
  frame::FillStatusTexts(common_);

  std::string code, name;
  st_.GetCompany(code, name);
  // The leading backslash lets these names be appended directly to SessionDir, as in "\KESTROVA" +
  // "\CO1". It is there even for an empty name, and CleanWorkDirectory counts on that when it
  // tests the length.
  common_.SubDir[0] = "\\" + code;
  common_.SubDir[2] = "\\" + st_.GetDirectoryB();
  common_.SubDir[1] = "\\" + st_.GetDirectoryA();
  common_.DataSubdir = "\\DATA";

  // The request writes the directory into this blank buffer. The trailing blanks have to go first,
  // so that the terminating character is the last one and pop_back removes it. An empty result is
  // skipped because pop_back on an empty string is undefined.
  std::string directory(65, ' ');
  BtrieveCall(0, recman::kGetDirectory, directory, 0);
  directory = FieldTextPrepare(directory);
  if (!directory.empty()) directory.pop_back();  // the character 0 that ends it
  common_.SessionDir = directory;

  // Stands at the end because a printer's control file is looked for under SessionDir and
  // SubDir[2], which have just been set.
  LoadPrinterTable();
}

// Names the file, marks the slot as to be opened and lets OpenDataFile do the rest. The slot's old
// name and state are overwritten without closing anything, so a slot in use must be closed by the
// caller first.
void MenuProgram::OpenSlot(int slot, const std::string& name) {
  common_.FileName[slot] = name;
  common_.FileState[slot] = frame::kStateToOpen;
  OpenDataFile(slot);
}

bool MenuProgram::ReadControlRecord(const std::string& kind, std::string& record) {
  // The call takes the key as a buffer it may write to, so it gets a copy. When the record is not
  // found, the caller's record is left unchanged.
  std::string key = kind;
  if (BtrieveCall(kControlSlot, recman::kGetEqual, key, 0) != recman::kSuccess) return false;
  record = common_.FileBuffer[kControlSlot];
  record.resize(records::kControlRecordLength, ' ');
  return true;
}

void MenuProgram::OpenReceivablesFiles() {
  int slot = 1;
  // The position in the list sets the slot: ARCUST gets 1 and ARDIST gets 12. The next number, 13,
  // is kControlSlot, so a name added to the list would run into it.
  for (const char* name : kReceivablesFiles) OpenSlot(slot++, name);
}

void MenuProgram::ReadReceivablesOptions() {
  using records::Company;
  OpenSlot(kControlSlot, "ARONE");
  std::string record;
  if (ReadControlRecord("R0", record)) {
    using records::ArOptions;
    common_.ArOptionNumber = frame::GetInt2(record, ArOptions::kDescriptionOption.position);
    common_.ArOption5 = frame::GetText(record, ArOptions::kInventoryCommissions);
    common_.ArOption6 = frame::GetText(record, ArOptions::kInventoryHistoryFlag);
  }
  // Without this, a missing R8 would leave the R0 record in the buffer and its bytes would be read
  // as company fields. Blanks turn both interfaces off, and since a blank mark is not "1", they
  // also bring up the conversion notice.
  if (!ReadControlRecord("R8", record)) {
    record = std::string(records::kControlRecordLength, ' ');
  }
  auto text = [&](const frame::FieldSpec& field) {
    return FieldTextPrepare(frame::GetText(record, field));
  };
  auto letter = [&](const frame::FieldSpec& field) { return frame::GetText(record, field); };
  common_.CompanyName = text(Company::kCompanyName);
  common_.CompanyAddr = text(Company::kCompanyAddr);
  common_.CompanyCityLine = CompanyCityLine(frame::GetText(record, Company::kCity),
                                            frame::GetText(record, Company::kState),
                                            frame::GetText(record, Company::kZip));
  common_.IVInterface = letter(Company::kIVInterface);
  common_.ArOption135 = letter(Company::kOption135);
  common_.ArOption136 = letter(Company::kOption136);
  common_.LineHistory = letter(Company::kLineHistory);
  common_.GLInterface = letter(Company::kGLInterface);
  common_.ArOption139 = letter(Company::kOption139);
  common_.ArOption140 = letter(Company::kOption140);
  common_.GLAccountSource = letter(Company::kGLAccountSource);
  common_.TaxRule = letter(Company::kTaxRule);
  common_.AgeLimit[1] = frame::GetInt2(record, Company::kAgeLimit1.position);
  common_.AgeLimit[2] = frame::GetInt2(record, Company::kAgeLimit2.position);
  common_.AgeLimit[3] = frame::GetInt2(record, Company::kAgeLimit3.position);
  common_.ArTexts[0] = letter(Company::kText1);
  common_.ArTexts[1] = letter(Company::kText2);
  common_.ArTexts[2] = letter(Company::kText3);
  common_.ArTexts[3] = letter(Company::kText4);
  // Returns here only if the user goes on without converting; the rest of the options are then
  // read as usual.
  if (letter(Company::kConversionMark) != "1") ShowConversionNotice();

  common_.GLCompany = ReadControlRecord("GL", record)
                          ? frame::GetText(record, records::GlLink::kLedgerCompany)
                          : std::string(3, ' ');
  // Must come before OpenLedgerChart, which may open GLONE in this same slot.
  CloseDataFile(kControlSlot);
  if (common_.GLInterface == "Y") OpenLedgerChart();
  if (common_.IVInterface == "Y") {
    OpenSlot(kControlSlot, "IVONE");
    if (ReadControlRecord("R0", record)) {
      // The three one-letter options are the characters at offsets 133, 134 and 135 of the record.
      // Without an R0 record the earlier values stay.
      for (int i = 0; i < 3; ++i) common_.IVOption[i] = record.substr(133 + i, 1);
    }
    CloseDataFile(kControlSlot);
  }
}

void MenuProgram::OpenLedgerChart() {
  // A function rather than a fixed string, because GLCompany may change below when GLONE names
  // another company; the second test and the final open then use the new name.
  auto chartName = [&] { return "GLCHART." + FieldTextPrepare(common_.GLCompany); };
  auto present = [&](const std::string& name) {
    return st_.FilePresent(
        frame::DataFilePathFor(common_, st_.Startup(), st_.GetCurrentDrive(), name, true) + "\\" +
        name);
  };
  if (!present(chartName())) {
    // The ledger's own options name its company.
    if (!present("GLONE")) {
      common_.GLInterface = "N";
      return;
    }
    OpenSlot(kControlSlot, "GLONE");
    std::string record;
    // If GLONE has no R0 record, the company stays the same and the second test looks for the same
    // chart name again.
    if (ReadControlRecord("R0", record)) {
      common_.GLCompany = frame::GetText(record, records::GlOptions::kLedgerCompany);
    }
    CloseDataFile(kControlSlot);
    // Without a chart the sign-on runs with the ledger interface off, rather than leaving
    // the chart's slot closed for the programs that look accounts up in it.
    if (!present(chartName())) {
      common_.GLInterface = "N";
      return;
    }
  }
  OpenSlot(kChartSlot, chartName());
}

void MenuProgram::OpenOrderFiles() {
  int slot = 16;
  for (const char* name : {"SOHDR", "SOLIN", "SOSER"}) {
    // A slot that is closed but still has a path is also passed through CloseDataFile, so that
    // OpenSlot starts from a cleared entry. This matters when the order files are opened again
    // over a common block already in use.
    if (common_.FileState[slot] != frame::kStateClosed || !common_.FilePath[slot].empty()) {
      CloseDataFile(slot);
    }
    OpenSlot(slot++, name);
  }
  // The open-order quantities kept per item and location: made from the stored orders the
  // first time a station signs on to a company without them.
  const int kept = lib::kSlotOpenOrders;
  if (common_.FileState[kept] != frame::kStateClosed || !common_.FilePath[kept].empty()) {
    CloseDataFile(kept);
  }
  // The helper makes its record calls through the menu's own BtrieveCall and so works on the
  // menu's slots.
  lib::KeptOpenOrders openOrders(st_, [this](int s, int operation, std::string& key, int n) {
    return BtrieveCall(s, operation, key, n);
  });
  // The order counts: the file is created before its slot is opened, and built after that, when
  // the slots of the order files are open as well.
  if (!openOrders.FilePresent()) RunUnit(16, [&] { openOrders.CreateIfMissing(); });
  OpenSlot(kept, std::string(records::kSoopenFile.name));
  if (!openOrders.Built()) RunUnit(16, [&] { openOrders.Build(); });
}

void MenuProgram::ReadOrderOptions() {
  OpenSlot(kControlSlot, "SOONE");
  std::string record;
  if (ReadControlRecord("R0", record)) {
    // Kept in the order 1, 8, 2, 3, 6, 7, 4, 5 of the record's options (positions 3-10).
    std::string options;
    // Option n stands at offset 1 + n, so option 1 is record[2] and option 8 is record[9]. A
    // stored "YYLSYNYN" therefore reads as option 1 = Y, 8 = Y, 2 = L, 3 = S, 6 = Y, 7 = N, 4 = Y
    // and 5 = N.
    for (int option : {1, 8, 2, 3, 6, 7, 4, 5}) options.push_back(record[1 + option]);
    common_.SOOption = options;
  }
  CloseDataFile(kControlSlot);
}

void MenuProgram::SetFixedTables() {
  const char* types[] = {"ADJUSTMENT    ", "CREDIT MEMO   ", "FINANCE CHARGE", "INVOICE       ",
                         "PAYMENT       "};
  // The tables count from 1, hence i + 1. The names are padded to one width per table, 14
  // characters here and 18 for the distributions.
  for (int i = 0; i < 5; ++i) common_.ARTypeName[i + 1] = types[i];
  const char* distributions[] = {"CASH              ", "DISCOUNTS GIVEN   ", "E -DISCOUNTS TAKEN",
                                 "FREIGHT           ", "I -FINANCE CHARGE ", "REVENUE           ",
                                 "TAX               "};
  for (int i = 0; i < 7; ++i) common_.DistTypeName[i + 1] = distributions[i];
}

void MenuProgram::SetStatusCodes() {
  const char* codes[] = {"BN", "BP", "NN", "NP", "QN", "QP", "S "};
  for (int i = 0; i < 7; ++i) common_.StatusCodes[i + 1] = codes[i];
  // Must agree with the number of codes copied above, which fill entries 1 to 7.
  common_.StatusCodeCount = 7;
}

// F1 with the conversion program present leaves by an exception, and F1 without it returns to
// ReadReceivablesOptions after a message. Esc goes to ExitRoutine.
void MenuProgram::ShowConversionNotice() {
  common_.StatusText[0] = "1";
  ColourPairNormal();
  ClearScreen();
  DrawScreenBox(3, 2, 78, 19);
  const std::vector<std::pair<int, std::string>> lines = {
      {4, "                        NOTICE: CONVERSION REQUIRED"},
      {6, "Before you can access this new version of S/O,  the system must convert some"},
      {7, "of your existing data files to the new format.  Before you proceed:"},
      {9, "BACKUP DATA      -  Make a complete backup of your data files first."},
      {11, "NO MULTI-USER    -  The conversion needs the data files to itself: make sure"},
      {12, "                    that there are NO other users accessing Kestrova while"},
      {13, "                    the conversion runs."},
      {15, "ALLOW TIME       -  Depending on the size of your files, the conversion may"},
      {16, "                    take some time.  Do not interrupt it."},
      {18, "Press <F1> to convert the data files now, or <Esc> to return to the System"},
      {19, "Manager without converting."},
  };
  for (const auto& [row, text] : lines) {
    if (row == 4) ColourPairAccent1();
    PrintAt(row, 4, text);
    ColourPairNormal();
  }
  ShowMessageLine("<F1>=Proceed,  <Esc>=Return to System Manager");
  int key = WaitForOneOf({keys::kKeyF1, keys::kKeyEsc});
  if (key == keys::kKeyEsc) ExitRoutine();
  if (!ProgramPresent(kConversionProgram)) {
    // Nothing here converts the files: said once, and the sign-on goes on, rather than the
    // notice coming back each time the menu starts again after the missing program.
    ColourPairNormal();
    ClearScreen();
    WindowLine(12, 0, "Conversion Unavailable:");
    WindowLine(14, 0, std::string(kConversionProgram) + " is not currently installed.");
    WaitForEscape("<Esc>=Continue without converting");
    return;
  }
  // Everything the menu holds is closed before the transfer, since the conversion needs the data
  // files to itself. The exception also abandons the rest of the sign-on.
  reader_.Close();
  st_.CloseAllChannels();
  throw rt::TransferControl{std::string(kConversionProgram)};
}

}  // namespace so::menu
