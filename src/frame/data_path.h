// Where a file of the suite lives, from its name alone: the resource directory for zoom
// definition and data dictionary files, the user's directory for the system manager's
// files, the company data directory for data files, the station's work directory for the
// rest. It also gives the owner name a data file is opened with. The frame's slot files
// and the look-up window use it.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/station.h"

namespace so::frame {

struct ResolvedPath {
  std::string path;   // drive, colon and directory, no trailing backslash; empty when the
                      // name holds a drive of its own
  std::string owner;  // the owner name to open the file with, ended by character 0
};

// `owner` is the caller's owner name; a data dictionary (".DDF") has the installation's own,
// the setting "ddf_owner" (never shown or logged).
ResolvedPath ResolveDataPath(const rt::Station& station, std::string_view name,
                             std::string_view owner = {});

// The installed owner name of the data dictionary when the settings give none.
inline constexpr std::string_view kDefaultDictionaryOwner = "..XJ--..";

}  // namespace so::frame
