#include "station_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/recman/recman.h"
#include "platform/sysmgr/system_manager.h"

namespace so::testing {

// Works through an engine of its own rather than a station's. An empty result can mean either a
// file without records or one that did not open.
std::vector<std::string> ReadRecordFile(const std::filesystem::path& file, int keyNumber,
                                        std::size_t length) {
  recman::Engine engine;
  recman::PositionBlock pos;
  std::string path = file.string();
  // The open request takes the file name in the key buffer, closed by a NUL.
  path.push_back('\0');
  std::string owner;
  std::vector<std::string> records;
  if (engine.Request(recman::kOpen, path, 0, owner, pos) != recman::kSuccess) return records;
  std::string key(255, ' ');
  std::string data(4096, ' ');
  int status = engine.Request(recman::kGetFirst, key, keyNumber, data, pos);
  while (status == recman::kSuccess) {
    records.push_back(data.substr(0, length));
    status = engine.Request(recman::kGetNext, key, keyNumber, data, pos);
  }
  std::string none;
  engine.Request(recman::kClose, none, 0, none, pos);
  return records;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "so-test-XXXXXX").string();
  // mkdtemp writes the generated name over the X's, so it needs the writable buffer of a string
  // that is not const.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Resolves symbolic links, so that the kept path still matches when the temporary directory is
  // itself reached through a link.
  path_ = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {

// A file that is missing reads as an empty string; Calls() counts on that before the first run of
// `lp`.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

StubSpooler::StubSpooler() {
  const std::string dir = dir_.Path().string();
  // The script raises the count before it looks for `refuse`, so a refused run is counted but
  // leaves neither arguments nor job. The last argument is taken as the file and the others are
  // joined by blanks: a first run with `-d Q1 f.prn` writes `-d Q1` to args1 and the bytes of
  // f.prn to job1.
  std::ofstream(dir_.Path() / "lp")
      << "#!/bin/sh\n"
      << "dir='" << dir << "'\n"
      << "n=$(( $(cat \"$dir/calls\" 2>/dev/null || echo 0) + 1 ))\n"
      << "echo $n > \"$dir/calls\"\n"
      << "if [ -e \"$dir/refuse\" ]; then\n"
      << "  echo \"lp: Destination \\\"$2\\\" is not accepting jobs.\" >&2\n"
      << "  exit 1\n"
      << "fi\n"
      << "args=; i=0\n"
      << "for a; do i=$((i + 1)); [ $i -lt $# ] && args=\"$args $a\"; "
      << "file=$a; done\n"
      << "printf '%s' \"${args# }\" > \"$dir/args$n\"\n"
      << "cat \"$file\" > \"$dir/job$n\"\n";
  std::ofstream(dir_.Path() / "lpstat") << "#!/bin/sh\necho \"$1 accepting requests\"\n";
  for (const char* name : {"lp", "lpstat"}) {
    std::filesystem::permissions(dir_.Path() / name, std::filesystem::perms::owner_all);
  }
}

std::string StubSpooler::Settings() const {
  return "spool.command = " + (dir_.Path() / "lp").string() +
         "\nspool.query = " + (dir_.Path() / "lpstat").string() + "\n";
}

void StubSpooler::UseIn(rt::StationSettings& settings) const {
  settings.spoolCommand = (dir_.Path() / "lp").string();
  settings.spoolQuery = (dir_.Path() / "lpstat").string();
}

// The script tests only whether this file exists; its content does not matter.
void StubSpooler::Refuse() const {
  std::ofstream(dir_.Path() / "refuse") << "\n";
}

void StubSpooler::Accept() const {
  std::filesystem::remove(dir_.Path() / "refuse");
}

int StubSpooler::Calls() const {
  const std::string calls = ReadWhole(dir_.Path() / "calls");
  return calls.empty() ? 0 : std::stoi(calls);
}

// Numbers of refused runs are skipped. With run 2 of 3 refused, the result holds job1 and job3, so
// an index is not a run number; Arguments() skips the same runs and stays in step.
std::vector<std::string> StubSpooler::Jobs() const {
  std::vector<std::string> jobs;
  for (int n = 1; n <= Calls(); ++n) {
    const std::filesystem::path job = dir_.Path() / ("job" + std::to_string(n));
    if (std::filesystem::exists(job)) jobs.push_back(ReadWhole(job));
  }
  return jobs;
}

std::vector<std::string> StubSpooler::Arguments() const {
  std::vector<std::string> arguments;
  for (int n = 1; n <= Calls(); ++n) {
    const std::filesystem::path args = dir_.Path() / ("args" + std::to_string(n));
    if (std::filesystem::exists(args)) arguments.push_back(ReadWhole(args));
  }
  return arguments;
}

rt::StationSettings TestSettings(const std::filesystem::path& root) {
  rt::StationSettings s;
  s.baseDirectory = root;
  s.companyCode = "CO1";
  s.companyName = "TEST COMPANY";
  s.homeDirectory = "\\KESTROVA";
  s.currentDrive = 'C';
  // DOS paths on C are resolved below this directory, which is why the directories made further
  // down lie under root/C/KESTROVA.
  s.drives['C'] = root / "C";
  s.users.push_back({"MANAGER", "MGR"});
  s.user = "MANAGER";
  s.security = false;
  s.lockRetries = 0;
  s.lockWait = 0;
  for (const char* dir : {"CO1", "STN001", "MGR", "RESOURCE", "HELP"}) {
    std::filesystem::create_directories(root / "C" / "KESTROVA" / dir);
  }
  return s;
}

TestStation::TestStation(const std::string& keys, rt::StationSettings settings,
                         const rt::ProgramRegistry* programs) {
  // Settings without drives count as not given. The temporary directory exists in either case, but
  // it holds the company only when the settings are made here.
  if (settings.drives.empty()) settings = TestSettings(dir_.Path());
  auto driver = std::make_unique<console::HeadlessDriver>(keys);
  // Kept before ownership moves to the station; the pointer is good for as long as the station
  // lives.
  driver_ = driver.get();
  driver_->KeepHistory(true);
  station_ = std::make_unique<rt::Station>(std::move(settings), std::move(driver), programs);
  station_->SetPauseScale(0);
  station_->SetDirectories("STN001", "MGR", 1);
  sysmgr::FillStartupBlock(*station_, "123126");
  sysmgr::RegisterStandIns(*station_);
}

}  // namespace so::testing
