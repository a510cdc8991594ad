// The demo company builder: from readable definitions (the files under demo/) it makes a
// complete sign-on in a directory - the station settings, the directories, every data file
// of the application created with its keys where the programs look for it, the records of
// the data texts, the lock file's record pairs, the menu definition file, the look-up
// definitions, help, notes and other text files. Tests build their small fixture sign-ons
// the same way.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "demo_text.h"

namespace so::demo {

struct TextFileDefinition {
  // Where the file goes: HOME (the sign-on directory), HELP, RESOURCE, COMPANY (the
  // company's data directory) or USERS (every user's directory).
  std::string place;
  std::string name;
  std::string content;
};

struct Definitions {
  std::string settings;  // the station settings, as so.settings holds them
  std::string menu;      // the menu text (empty: no menu definition file)
  std::vector<std::pair<std::string, std::string>> data;  // (origin, data text)
  std::string zoom;                                       // the look-up definitions
  std::vector<TextFileDefinition> texts;
};

// Reads a definitions directory: so.settings, menu.txt, zoom.txt, data/*.txt and
// text/<PLACE>/<NAME>. Throws DemoError when so.settings is missing.
Definitions LoadDefinitions(const std::filesystem::path& directory);

struct BuildOptions {
  bool force = false;  // rebuild even when the company holds data of its own
};

struct BuildReport {
  bool unchanged = false;         // the company was built from the same definitions and
                                  // nothing changed its data since: nothing was done
  std::vector<std::string> made;  // one line for each thing made
};

// Builds the sign-on in `target` (created when missing). A target whose data files hold
// records that the builder did not put there (or a company it did not make that holds
// records) is refused with DemoError unless `force`; every fault of the definitions is
// reported before anything is written.
BuildReport BuildCompany(const Definitions& definitions, const std::filesystem::path& target,
                         const BuildOptions& options = {});

}  // namespace so::demo
