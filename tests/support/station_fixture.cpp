#include "station_fixture.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/recman/recman.h"
#include "platform/sysmgr/system_manager.h"

namespace so::testing {

std::vector<std::string> ReadRecordFile(const std::filesystem::path& file, int keyNumber,
                                        std::size_t length) {
  recman::Engine engine;
  recman::PositionBlock pos;
  std::string path = file.string();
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
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = std::filesystem::canonical(pattern);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

rt::StationSettings TestSettings(const std::filesystem::path& root) {
  rt::StationSettings s;
  s.baseDirectory = root;
  s.companyCode = "CO1";
  s.companyName = "TEST COMPANY";
  s.homeDirectory = "\\KESTROVA";
  s.currentDrive = 'C';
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
  if (settings.drives.empty()) settings = TestSettings(dir_.Path());
  auto driver = std::make_unique<console::HeadlessDriver>(keys);
  driver_ = driver.get();
  driver_->KeepHistory(true);
  station_ = std::make_unique<rt::Station>(std::move(settings), std::move(driver), programs);
  station_->SetPauseScale(0);
  station_->SetDirectories("STN001", "MGR", 1);
  sysmgr::FillStartupBlock(*station_, "123126");
  sysmgr::RegisterStandIns(*station_);
}

}  // namespace so::testing
