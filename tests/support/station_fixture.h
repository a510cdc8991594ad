// Shared fixtures of the station tests: a temporary company tree with one drive, station
// settings for it, and a station on a headless driver whose keys come from a script.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/headless_driver.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/station.h"

namespace so::testing {

// Every record of a record-manager file, in the order of key `keyNumber`, each cut to
// `length` bytes; nothing when the file does not open.
std::vector<std::string> ReadRecordFile(const std::filesystem::path& file, int keyNumber,
                                        std::size_t length);

// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A spooler in a directory of its own, in place of the real one: its `lp` keeps each job it
// is given - the file's bytes, and its arguments but the file - and its `lpstat` says that
// every queue accepts jobs. Refuse() makes `lp` refuse every job from then on, as a queue
// that rejects jobs does, until Accept().
class StubSpooler {
 public:
  StubSpooler();
  // The settings lines that make a station use it.
  std::string Settings() const;
  void UseIn(rt::StationSettings& settings) const;
  void Refuse() const;
  void Accept() const;
  // How often `lp` was run, and the jobs it took, in turn.
  int Calls() const;
  std::vector<std::string> Jobs() const;
  std::vector<std::string> Arguments() const;

 private:
  TempDir dir_;
};

// Settings for a sign-on under `root`: drive C is root/C, the sign-on directory
// \KESTROVA with the company CO1, station directory STN001 and user directory MGR (all
// created), security off, no lock retries' wait.
rt::StationSettings TestSettings(const std::filesystem::path& root);

// A station on a headless driver with the given key script, directories set and the
// start-up block filled as the system manager does; busy waits cost nothing. `programs`
// (may be null) is the registry the station knows its programs by.
class TestStation {
 public:
  explicit TestStation(const std::string& keys = "", rt::StationSettings settings = {},
                       const rt::ProgramRegistry* programs = nullptr);
  rt::Station& Station() { return *station_; }
  console::HeadlessDriver& Driver() { return *driver_; }
  const std::filesystem::path& Root() const { return dir_.Path(); }
  // The host directory of a DOS path.
  std::filesystem::path Host(const std::string& dosPath) { return station_->HostPath(dosPath); }
  // The screen as shown last, as UTF-8 lines (for failure messages).
  std::string Dump() { return driver_->Dump(); }
  // Whether some screen shown during the test held the text (UTF-8).
  bool Showed(const std::string& text) const { return driver_->Showed(text); }
  // The screen as the station holds it now, row 1-25, as CP437 bytes.
  std::string Row(int row) { return station_->Screen().RowText(row); }

 private:
  TempDir dir_;
  console::HeadlessDriver* driver_ = nullptr;
  std::unique_ptr<rt::Station> station_;
};

}  // namespace so::testing
