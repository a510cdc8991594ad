/*
 * Derives a file's directory and owner name from the letters of its name, the station's
 * directories and its drive table. The owner is settled first, so a name with a drive of its own
 * can return early with an empty path and still carry it. After that the tests run in order and
 * the first match decides.
 */
#include "frame/data_path.h"

#include <cctype>

#include "platform/text/text.h"

namespace so::frame {
namespace {

using text::Upper;

}  // namespace

ResolvedPath ResolveDataPath(const rt::Station& station, std::string_view name,
                             std::string_view owner) {
  ResolvedPath result;
  std::string upper = Upper(name);
  std::string extension = upper.size() >= 4 ? upper.substr(upper.size() - 4) : upper;
  if (extension == ".DDF") {
    auto setting = station.Settings().values.find("ddf_owner");
    result.owner = setting != station.Settings().values.end()
                       ? setting->second
                       : std::string(kDefaultDictionaryOwner);
  } else {
    result.owner = std::string(owner);
  }
  // The end character is added whatever the source of the owner, so an empty owner comes out as
  // one character 0, not as an empty string.
  result.owner.push_back('\0');

  if (upper.find(':') != std::string::npos) return result;
  std::string home = station.GetHomeDirectory();
  // The home's own drive is cut off, since most branches put one from the table in front.
  std::string homePath = home.size() >= 2 && home[1] == ':' ? home.substr(2) : home;
  bool dot = upper.find('.') != std::string::npos;
  std::string two = upper.substr(0, 2);  // the file name's application code: "UT", "SO", ...
  if (extension == ".ZDF" || extension == ".DDF") {
    result.path = std::string(1, station.GetDriveForKey("LOW")) + ":" + homePath + "\\RESOURCE";
  } else if (two == "UT" && !dot) {
    result.path = home + "\\" + station.GetDirectoryB();
  } else if (!dot || (two == "GL" && upper.find(".TMP") == std::string::npos)) {
    // GLCHART.CO1 comes here despite its dot; GLSORT.TMP goes on to the work directory.
    std::string code, company;
    station.GetCompany(code, company);
    result.path = std::string(1, station.GetDriveForKey(two)) + ":" + homePath + "\\" + code;
  } else {
    result.path = std::string(1, station.GetDriveForKey(two + "W")) + ":" + homePath + "\\" +
                  station.GetDirectoryA();
  }
  return result;
}

}  // namespace so::frame
