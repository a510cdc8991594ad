/*
 * Turns text definitions into a company on disk: data files, look-up file, menu, text files and
 * settings. Loading only gathers the texts; building parses them, plans the data files with their
 * records, compares the plan with what the target already holds, and only then makes the files. A
 * manifest in the target links one build to the next: it keeps the fingerprint of the definitions
 * and the record count and digest of each planned data file. From these a later build tells an
 * unchanged company, which it leaves alone, from one whose data has changed since, which it
 * replaces only when forced.
 */
#include "demo_builder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "frame/codec.h"
#include "frame/common.h"
#include "frame/data_path.h"
#include "frame/program.h"
#include "lib/open_orders.h"
#include "platform/console/headless_driver.h"
#include "platform/recman/recman.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/station.h"
#include "platform/sysmgr/system_manager.h"
#include "platform/text/text.h"
#include "records/all_files.h"
#include "records/menu_definition.h"
#include "records/open_orders.h"
#include "records/order_records.h"
#include "records/receivables.h"
#include "records/system_files.h"

namespace so::demo {
namespace fs = std::filesystem;
namespace {

constexpr char kManifestName[] = ".so-demo";
constexpr char kMenuFileName[] = "SOMENU.MDF";
constexpr char kZoomFileName[] = "SOZOOM.ZDF";
// One slot serves every file, so State() and Make() must each close what they opened before the
// next open.
constexpr int kSlot = 1;
// The builder's own station directory name; no file of the company lives there.
constexpr char kBuilderStation[] = "STN000";

using text::Upper;

// Read in binary, so that the bytes reach the fingerprint and the parsers unaltered.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DemoError(path.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw DemoError(path.string() + ": cannot be written");
}

// A stable 64-bit fingerprint (FNV-1a).
struct Fingerprint {
  // These constants shape the digests stored in manifests. Changing them makes the files of an
  // existing company look altered, and its next build then needs force.
  std::uint64_t value = 1469598103934665603ULL;
  void Add(std::string_view bytes) {
    // Taken as unsigned, so that bytes above 127 are not sign-extended into the upper bits of the
    // value.
    for (unsigned char c : bytes) {
      value ^= c;
      value *= 1099511628211ULL;
    }
    // Adding the length keeps the boundaries between texts significant: "ab" then "c" gives a
    // different input from "a" then "bc".
    Add8(bytes.size());
  }
  void Add8(std::uint64_t n) {
    for (int i = 0; i < 8; ++i) {
      // Lowest byte first by shifting, so the result does not depend on the byte order of the
      // host.
      value ^= (n >> (8 * i)) & 0xFF;
      value *= 1099511628211ULL;
    }
  }
  std::string Hex() const {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
  }
};

// One data file to make: where, its definition and its records.
struct PlannedFile {
  std::string directory;  // DOS form, no trailing backslash
  std::string name;
  // Not owned; the definition must outlive the plan.
  const frame::DataFileSpec* spec = nullptr;
  std::vector<std::string> records;
  // Runs parallel to `records`: entry i says where record i came from, and Make() uses it to name
  // the culprit when a record cannot be stored. Whoever adds a record must add its origin too.
  std::vector<std::string> origins;
  std::string Path() const { return directory + "\\" + name; }
};

// What the open orders among the planned order files hold, by item and location.
lib::OpenQuantities PlannedOpenOrders(const std::vector<PlannedFile>& planned) {
  const PlannedFile* headers = nullptr;
  const PlannedFile* lines = nullptr;
  for (const PlannedFile& file : planned) {
    if (file.name == records::kSohdrFile.name) headers = &file;
    if (file.name == records::kSolinFile.name) lines = &file;
  }
  lib::OpenQuantities figures;
  // Without both headers and lines in the plan there is nothing to add up, and the result is
  // empty.
  if (headers == nullptr || lines == nullptr) return figures;
  for (const std::string& header : headers->records) {
    const std::string number = frame::GetText(header, records::OrderHeader::kOrderNumber);
    std::vector<std::string> own;
    for (const std::string& line : lines->records) {
      // Lines are matched to their header by the text of the order number; a line whose order has
      // no header adds nothing.
      if (frame::GetText(line, records::OrderLine::kOrderNumber) == number) own.push_back(line);
    }
    // Orders for the same item and location add up: contributions of 3 and 5 give a figure of 8.
    for (const auto& [at, quantity] : lib::OrderContribution(header, own)) figures[at] += quantity;
  }
  return figures;
}

// What a data file holds at the moment. An absent file has count 0 and an empty digest, one that
// does not open has count 0 and the digest "unreadable", so the two differ when compared as text.
struct FileState {
  bool present = false;
  long count = 0;
  std::string digest;
};

// The record-manager requests of the builder, on its own headless station.
class Builder {
 public:
  Builder(rt::StationSettings settings)
      : station_(std::move(settings), std::make_unique<console::HeadlessDriver>()) {
    station_.SetPauseScale(0);
    sysmgr::FillStartupBlock(station_, "010101");
    // The path look-up in DirectoryFor() is handed this session block, so the fields are filled
    // here although no program runs.
    common_.AppList = rt::kApplicationList;
    common_.SessionDir = station_.Settings().homeDirectory;
    common_.DriveTableOff = rt::startup::kDriveTable;
  }

  rt::Station& Station() { return station_; }

  // The directory the programs look in for a file, for the user given.
  std::string DirectoryFor(std::string_view name, const std::string& userDirectory) {
    std::string code, company;
    station_.GetCompany(code, company);
    // Set anew on each call, in the station and in the session block alike, because the user
    // changes from call to call. With company CO1 and user directory MGR the block gets \CO1,
    // \STN000 and \MGR.
    station_.SetDirectories(kBuilderStation, userDirectory, 0);
    common_.SubDir = {"\\" + code, std::string("\\") + kBuilderStation, "\\" + userDirectory};
    return frame::DataFilePathFor(common_, station_.Startup(), station_.GetCurrentDrive(), name,
                                  true);
  }

  std::string Home() const { return station_.GetHomeDirectory(); }

  // Reads the whole file in the order of key 0, so the digest depends on the stored records and
  // their key order, not on the order in which they were inserted.
  FileState State(const std::string& path) {
    FileState state;
    if (!station_.FilePresent(path)) return state;
    state.present = true;
    std::string key = path + '\0';
    std::string owner;
    if (station_.BtrieveRequest(recman::kOpen, key, 0, owner, kSlot) != recman::kSuccess) {
      state.digest = "unreadable";
      return state;
    }
    std::string stat(recman::kStatLength, ' ');
    std::string k(64, ' ');
    station_.BtrieveRequest(recman::kStat, k, 0, stat, kSlot);
    // The record length comes from the file itself rather than from the planned definition, so a
    // file made under another definition is still read at its own length.
    int length = frame::GetInt2(stat, 1);
    Fingerprint print;
    // At least one byte, so that the buffer is not empty even if the length comes back as zero.
    std::string record(static_cast<size_t>(std::max(length, 1)), ' ');
    std::string keyBuffer(recman::kMaxKeyLength, ' ');
    int status = station_.BtrieveRequest(recman::kGetFirst, keyBuffer, 0, record, kSlot);
    while (status == recman::kSuccess) {
      ++state.count;
      print.Add(std::string_view(record).substr(0, static_cast<size_t>(length)));
      status = station_.BtrieveRequest(recman::kGetNext, keyBuffer, 0, record, kSlot);
    }
    std::string none;
    station_.BtrieveRequest(recman::kClose, none, 0, none, kSlot);
    state.digest = print.Hex();
    return state;
  }

  void Make(const PlannedFile& file) {
    fs::create_directories(station_.HostPath(file.directory));
    recman::FileDefinition definition = frame::ToFileDefinition(*file.spec);
    std::string key = file.Path() + '\0';
    // The create request takes the file's definition in its data buffer, in the form of a stat
    // block.
    std::string stat = recman::EncodeStat(definition, 0);
    int status = station_.BtrieveRequest(recman::kCreate, key, 0, stat, kSlot);
    if (status != recman::kSuccess) {
      throw DemoError(file.Path() + ": cannot be created (status " + std::to_string(status) + ")");
    }
    // Built afresh, so that the open does not depend on what the create request left in the
    // buffer.
    key = file.Path() + '\0';
    std::string owner;
    status = station_.BtrieveRequest(recman::kOpen, key, 0, owner, kSlot);
    if (status != recman::kSuccess) {
      throw DemoError(file.Path() + ": cannot be opened (status " + std::to_string(status) + ")");
    }
    for (size_t i = 0; i < file.records.size(); ++i) {
      // Requests take writable buffers; the copy keeps the planned record as it was.
      std::string record = file.records[i];
      std::string k(recman::kMaxKeyLength, ' ');
      status = station_.BtrieveRequest(recman::kInsert, k, 0, record, kSlot);
      if (status != recman::kSuccess) {
        // The file is closed before the throw, or the shared slot would stay occupied.
        std::string none;
        station_.BtrieveRequest(recman::kClose, none, 0, none, kSlot);
        throw DemoError(file.origins[i] + ": the record cannot be stored in " + file.Path() +
                        (status == recman::kDuplicateKey
                             ? " (its key is there already)"
                             : " (status " + std::to_string(status) + ")"));
      }
    }
    std::string none;
    station_.BtrieveRequest(recman::kClose, none, 0, none, kSlot);
  }

 private:
  rt::Station station_;
  frame::SessionCommon common_;
};

// A missing manifest gives an empty map. Each line splits at its first tab into a key, either
// "definitions" or the DOS path of a file, and its value; lines without a tab are passed over.
std::map<std::string, std::string> ReadManifest(const fs::path& path) {
  std::map<std::string, std::string> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) entries[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return entries;
}

// The one form in which states are both written to the manifest and compared with it, such as "3 "
// followed by the digest. An absent file gives "0 " with nothing after it.
std::string StateText(const FileState& state) {
  return std::to_string(state.count) + " " + state.digest;
}

}  // namespace

// Only so.settings is required; a missing menu, look-up or data part stays empty. Failure to read
// a file that is there throws DemoError.
Definitions LoadDefinitions(const fs::path& directory) {
  Definitions definitions;
  definitions.settings = ReadFile(directory / "so.settings");
  if (fs::exists(directory / "menu.txt")) definitions.menu = ReadFile(directory / "menu.txt");
  if (fs::exists(directory / "zoom.txt")) definitions.zoom = ReadFile(directory / "zoom.txt");
  std::vector<fs::path> dataFiles;
  if (fs::is_directory(directory / "data")) {
    for (const auto& entry : fs::directory_iterator(directory / "data")) {
      if (entry.is_regular_file() && entry.path().extension() == ".txt") {
        dataFiles.push_back(entry.path());
      }
    }
  }
  // Directory iteration has no defined order. Sorting fixes the order of the records and, with it,
  // the fingerprint of the definitions.
  std::sort(dataFiles.begin(), dataFiles.end());
  for (const fs::path& file : dataFiles) {
    definitions.data.emplace_back(file.filename().string(), ReadFile(file));
  }
  if (fs::is_directory(directory / "text")) {
    std::vector<fs::path> texts;
    for (const auto& place : fs::directory_iterator(directory / "text")) {
      if (!place.is_directory()) continue;
      for (const auto& entry : fs::directory_iterator(place.path())) {
        if (entry.is_regular_file()) texts.push_back(entry.path());
      }
    }
    std::sort(texts.begin(), texts.end());
    for (const fs::path& file : texts) {
      // The name of the directory below `text` becomes the place, in capitals: text/help/a.txt is
      // the file A.TXT of place HELP.
      definitions.texts.push_back({Upper(file.parent_path().filename().string()),
                                   Upper(file.filename().string()), ReadFile(file)});
    }
  }
  return definitions;
}

BuildReport BuildCompany(const Definitions& definitions, const fs::path& target,
                         const BuildOptions& options) {
  // ----- Everything is read and checked before anything is written.
  fs::create_directories(target);
  // canonical() fails on a path that does not exist, which is why the target is created even
  // before the checks.
  fs::path base = fs::canonical(target);
  rt::StationSettings settings;
  try {
    // Settings errors are passed on as DemoError, so the caller meets the same type as for the
    // other definition errors raised here.
    settings = rt::ParseSettings(definitions.settings, base, "so.settings");
  } catch (const rt::SettingsError& error) {
    throw DemoError(error.what());
  }
  // Later steps take the first user's directory to resolve the shared files, so the list must not
  // be empty.
  if (settings.users.empty()) throw DemoError("so.settings: no user is defined");
  std::string menuFile =
      definitions.menu.empty() ? std::string() : BuildMenuFile(definitions.menu, "menu.txt");
  std::vector<std::string> zoomRecords = BuildZoomRecords(definitions.zoom, "zoom.txt");
  std::vector<DataRecord> data;
  for (const auto& [origin, text] : definitions.data) {
    std::vector<DataRecord> records = ParseData(text, origin);
    data.insert(data.end(), records.begin(), records.end());
  }
  for (const TextFileDefinition& text : definitions.texts) {
    static const std::set<std::string> kPlaces = {"HOME", "HELP", "RESOURCE", "COMPANY", "USERS"};
    // Checked here because the writing step further down matches places one by one and would pass
    // over an unknown one without a word.
    if (kPlaces.count(text.place) == 0) {
      throw DemoError("text/" + text.place +
                      ": not a place (HOME, HELP, RESOURCE, COMPANY, USERS)");
    }
  }

  Fingerprint definitionPrint;
  definitionPrint.Add(definitions.settings);
  definitionPrint.Add(definitions.menu);
  definitionPrint.Add(definitions.zoom);
  for (const auto& [origin, text] : definitions.data) {
    // The file name goes in with the text, so renaming a data file counts as a changed definition.
    definitionPrint.Add(origin);
    definitionPrint.Add(text);
  }
  for (const TextFileDefinition& text : definitions.texts) {
    definitionPrint.Add(text.place + "/" + text.name);
    definitionPrint.Add(text.content);
  }

  for (const auto& [letter, directory] : settings.drives) fs::create_directories(directory);
  Builder builder(settings);
  const std::vector<rt::UserSettings>& users = settings.users;

  // The ledger chart takes the ledger company of the "GL" control record as its extension.
  std::string ledgerCompany = settings.companyCode;
  for (const DataRecord& record : data) {
    if (record.file == "ARONE" && record.record.substr(0, 2) == records::GlLink::kKind) {
      std::string code =
          text::TrimRight(frame::GetText(record.record, records::GlLink::kLedgerCompany));
      // A blank code keeps the company's own code. If several such records name one, the last
      // wins.
      if (!code.empty()) ledgerCompany = code;
    }
  }

  std::vector<PlannedFile> planned;
  // Indexes of the data records that found a file; whatever is left over after planning is
  // reported as an error.
  std::set<size_t> used;
  // Moves the matching data records into a planned file. For a per-user file, a record without a
  // user goes to every user's copy and one with a user only to that user's: with two users, an
  // unnamed record is stored twice. A shared file refuses records that name a user.
  auto recordsFor = [&](PlannedFile& file, const std::string& user, bool perUser) {
    for (size_t i = 0; i < data.size(); ++i) {
      const DataRecord& record = data[i];
      // Compared with the name in the definition, not the planned name, which may carry the ledger
      // company as its extension.
      if (record.file != file.spec->name) continue;
      if (!perUser && !record.user.empty()) {
        throw DemoError(record.origin + ": " + record.file + " is not a file of a user");
      }
      if (perUser && !record.user.empty() && record.user != user) continue;
      file.records.push_back(record.record);
      file.origins.push_back(record.origin);
      used.insert(i);
    }
  };
  for (const records::DataFileEntry& entry : records::AllDataFiles()) {
    std::string name(entry.spec->name);
    if (entry.ledgerExtension) name += ledgerCompany;
    if (entry.place == records::FilePlace::kUser) {
      for (const rt::UserSettings& user : users) {
        PlannedFile file{builder.DirectoryFor(name, user.directory), name, entry.spec, {}, {}};
        recordsFor(file, user.name, true);
        planned.push_back(std::move(file));
      }
      continue;
    }
    PlannedFile file;
    file.name = name;
    file.spec = entry.spec;
    // Files that are neither per user nor in the resource directory are looked up with the first
    // user's directory.
    file.directory = entry.place == records::FilePlace::kResource
                         ? frame::ResolveDataPath(builder.Station(), name).path
                         : builder.DirectoryFor(name, users.front().directory);
    recordsFor(file, "", false);
    // Such a file is left out when it has no records, and so gets no manifest entry either.
    if (entry.onlyWithRecords && file.records.empty()) continue;
    if (name == records::kLockFile.name) {
      // The lock record and the holder record of every lock code.
      for (int code : records::LockCodes()) {
        // Each code takes two records, its own number and the next: code 10 would give 10 and 11.
        for (int key : {code, code + 1}) {
          std::string record = records::OptionLock::kLayout.BlankRecord();
          frame::PutNumber(record, records::OptionLock::kCode, key);
          file.records.push_back(record);
          file.origins.push_back("lock code " + std::to_string(code));
        }
      }
    }
    if (name == records::kSoopenFile.name) {
      // Built from the orders the company starts with, as the first sign-on would build it.
      for (std::string& record : lib::BuiltRecords(PlannedOpenOrders(planned))) {
        file.records.push_back(std::move(record));
        file.origins.push_back("the open orders");
      }
    }
    planned.push_back(std::move(file));
  }
  for (size_t i = 0; i < data.size(); ++i) {
    if (used.count(i) == 0) {
      // A record is left over either because its user is not in the settings or because no planned
      // file has its name; the message tells the two apart.
      throw DemoError(data[i].origin + ": " + data[i].file +
                      (settings.FindUser(data[i].user) == nullptr && !data[i].user.empty()
                           ? " of user " + data[i].user + ": no such user in so.settings"
                           : " is not a file of the company"));
    }
  }

  // ----- A company that holds data of its own is kept unless the caller insists.
  fs::path manifestPath = base / kManifestName;
  bool haveManifest = fs::exists(manifestPath);
  std::map<std::string, std::string> manifest = ReadManifest(manifestPath);
  bool dataOfItsOwn = false;
  // A missing manifest must not pass for a match, hence the test on its presence first. The
  // fingerprint alone does not settle it: the loop below can still withdraw the answer.
  bool sameAsBuilt = haveManifest && manifest["definitions"] == definitionPrint.Hex();
  for (const PlannedFile& file : planned) {
    FileState state = builder.State(file.Path());
    auto built = manifest.find(file.Path());
    if (haveManifest && built != manifest.end()) {
      // Any difference from the recorded state counts as data of the company's own, a deleted file
      // included, since its state "0 " no longer equals the recorded text.
      if (built->second != StateText(state)) dataOfItsOwn = true;
    } else {
      sameAsBuilt = false;
      // A file the manifest does not list blocks the build only if it holds records; an empty one
      // merely means that the company is not as built.
      if (state.count > 0) dataOfItsOwn = true;
    }
  }
  if (dataOfItsOwn) sameAsBuilt = false;
  BuildReport report;
  // The settings file must still be there, or the company is built again. Menu, look-up and text
  // files are not compared on disk; only their definitions count.
  if (sameAsBuilt && fs::exists(base / "so.settings")) {
    report.unchanged = true;
    return report;
  }
  if (dataOfItsOwn && !options.force) {
    throw DemoError(base.string() +
                    " holds a company with data of its own; build with --force to replace it");
  }

  // ----- The company.
  std::map<std::string, std::string> newManifest;
  newManifest["definitions"] = definitionPrint.Hex();
  for (const PlannedFile& file : planned) {
    builder.Make(file);
    // The state is read back from the finished file rather than worked out from the plan, because
    // State() digests records in key order while the plan holds them in input order.
    newManifest[file.Path()] = StateText(builder.State(file.Path()));
    report.made.push_back(file.Path() + " (" + std::to_string(file.records.size()) +
                          (file.records.size() == 1 ? " record)" : " records)"));
  }
  rt::Station& station = builder.Station();
  std::string home = builder.Home();
  // Puts the drive for "LOW" in place of the home directory's own: home C:\KESTROVA with drive F
  // gives F:\KESTROVA\RESOURCE.
  std::string resource =
      std::string(1, station.GetDriveForKey("LOW")) + ":" + home.substr(2) + "\\RESOURCE";
  fs::create_directories(station.HostPath(home + "\\HELP"));
  for (const rt::UserSettings& user : users) {
    fs::create_directories(station.HostPath(home + "\\" + user.directory));
  }

  // A look-up definition that has text but yields no records still makes an empty file; only an
  // empty definition makes none.
  if (!zoomRecords.empty() || !definitions.zoom.empty()) {
    PlannedFile zoom;
    zoom.directory = frame::ResolveDataPath(station, kZoomFileName).path;
    zoom.name = kZoomFileName;
    static const frame::KeySegment kZoomKey[] = {{1, 21, frame::KeyType::kText}};
    static const frame::KeyDefinition kZoomKeys[] = {{0, kZoomKey, false, false}};
    static const frame::DataFileSpec kZoomSpec{kZoomFileName, lib::kZoomRecordLength, kZoomKeys};
    zoom.spec = &kZoomSpec;
    zoom.records = zoomRecords;
    zoom.origins.assign(zoomRecords.size(), "zoom.txt");
    // This file gets no manifest entry, so later changes to it do not count as data of the
    // company's own.
    builder.Make(zoom);
    report.made.push_back(zoom.Path() + " (" + std::to_string(zoomRecords.size()) +
                          " look-up records)");
  }
  if (!menuFile.empty()) {
    std::string path = resource + "\\" + kMenuFileName;
    WriteFile(station.HostPath(path), menuFile);
    report.made.push_back(path + " (" +
                          std::to_string(menuFile.size() / records::kMenuRecordLength) +
                          " menu records)");
  }
  for (const TextFileDefinition& text : definitions.texts) {
    std::vector<std::string> directories;
    if (text.place == "HOME") directories = {home};
    if (text.place == "HELP") directories = {home + "\\HELP"};
    if (text.place == "RESOURCE") directories = {resource};
    if (text.place == "COMPANY") {
      // The company directory is found by asking where a program would look for SOPARAMS.
      directories = {builder.DirectoryFor("SOPARAMS", users.front().directory)};
    }
    if (text.place == "USERS") {
      // One copy for each user.
      for (const rt::UserSettings& user : users)
        directories.push_back(home + "\\" + user.directory);
    }
    for (const std::string& directory : directories) {
      std::string path = directory + "\\" + text.name;
      // Stored in code page 437; the fingerprint above was taken from the text before this
      // conversion.
      WriteFile(station.HostPath(path), ToCp437(text.content));
      report.made.push_back(path);
    }
  }
  WriteFile(base / "so.settings", definitions.settings);
  report.made.push_back((base / "so.settings").string());

  std::ostringstream out;
  // ReadManifest() splits at the first tab, so a key must hold neither a tab nor a line break.
  for (const auto& [key, value] : newManifest) out << key << '\t' << value << '\n';
  // Written last, so that a build that breaks off does not leave a manifest describing files it
  // never finished.
  WriteFile(manifestPath, out.str());
  return report;
}

}  // namespace so::demo
