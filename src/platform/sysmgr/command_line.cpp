#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/console/curses_driver.h"
#include "platform/console/headless_driver.h"
#include "platform/sysmgr/system_manager.h"

namespace so::sysmgr {
namespace {

int Usage() {
  std::cerr << "usage: so [--settings FILE] [--user NAME] [--keys SCRIPT-FILE|- [--screen FILE]] "
               "[PROGRAM]\n";
  return 2;
}

// A failure the session did not handle (a sign-on directory that cannot be made, no free
// station number): told after the station has ended.
int SignOnFailed(const std::exception& error) {
  std::cerr << "so: " << error.what() << "\n";
  return 1;
}

// `--keys -`: the station shows its screen on standard output each time it waits for a key
// and has none left - its 25 rows as UTF-8 lines, then "cursor ROW COLUMN" (or "cursor off")
// - and takes the next keys from standard input, one key script a line, as a user who looks
// at the screen before typing on. A line that is no key script is told on standard error and
// the screen is shown again; the end of the input is the end of the script.
std::optional<std::string> KeysFromStandardInput(const console::HeadlessDriver& shown) {
  for (;;) {
    const console::Screen& screen = shown.Shown();
    std::cout << shown.Dump() << "cursor ";
    if (screen.CursorShown()) {
      std::cout << screen.CursorRow() << ' ' << screen.CursorColumn() << '\n';
    } else {
      std::cout << "off\n";
    }
    std::cout << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    try {
      console::ParseKeyScript(line);
      return line;
    } catch (const console::KeyScriptError& error) {
      std::cerr << "so: standard input: " << error.what() << "\n";
    }
  }
}

}  // namespace

int StationMain(int argc, char** argv, const rt::ProgramRegistry& programs) {
  std::string settingsFile;
  std::string keysFile;
  std::string screenFile;
  SignOnOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--settings") {
      if (!value(settingsFile)) return Usage();
    } else if (arg == "--user") {
      if (!value(options.user)) return Usage();
    } else if (arg == "--keys") {
      if (!value(keysFile)) return Usage();
    } else if (arg == "--screen") {
      if (!value(screenFile)) return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (options.firstProgram.empty()) {
      options.firstProgram = arg;
    } else {
      return Usage();
    }
  }
  if (settingsFile.empty()) {
    const char* env = std::getenv("SO_SETTINGS");
    settingsFile = env != nullptr && *env != '\0' ? env : "so.settings";
  }

  // Everything the sign-on needs of the settings is checked before the terminal is taken
  // over, so that a bad value is told plainly on a terminal as the user left it.
  rt::StationSettings settings;
  try {
    settings = rt::LoadSettings(settingsFile);
    rt::CheckSignOnPaths(settings);
  } catch (const rt::SettingsError& error) {
    std::cerr << "so: " << error.what() << "\n";
    return 2;
  }

  if (!keysFile.empty()) {
    auto driver = std::make_unique<console::HeadlessDriver>();
    console::HeadlessDriver* headless = driver.get();
    if (keysFile == "-") {
      driver->SetKeySource(KeysFromStandardInput);
    } else {
      std::ifstream in(keysFile, std::ios::binary);
      if (!in) {
        std::cerr << "so: cannot read " << keysFile << "\n";
        return 2;
      }
      std::stringstream script;
      script << in.rdbuf();
      try {
        driver->QueueKeys(script.str());
      } catch (const console::KeyScriptError& error) {
        std::cerr << "so: " << keysFile << ": " << error.what() << "\n";
        return 2;
      }
    }
    int status = 0;
    bool exhausted = false;
    // The driver lives in the station; the last screen is read before the station ends.
    std::string lastScreen;
    try {
      status = RunSystemManager(std::move(settings), std::move(driver), programs, options,
                                [&] { lastScreen = headless->Dump(); });
    } catch (const console::ScriptExhausted&) {
      exhausted = true;
    } catch (const std::exception& error) {
      status = SignOnFailed(error);
    }
    if (!screenFile.empty()) std::ofstream(screenFile, std::ios::binary) << lastScreen;
    return exhausted ? 3 : status;
  }

  try {
    auto driver = std::make_unique<console::CursesDriver>();
    return RunSystemManager(std::move(settings), std::move(driver), programs, options);
  } catch (const std::exception& error) {
    // The station, and with it the terminal driver, is gone: the terminal is as it was.
    return SignOnFailed(error);
  }
}

}  // namespace so::sysmgr
