// Stand-ins for the outside programs the application names: the viewer is a real one; the
// system manager's menu offers the way back to the application or out; the rest say that
// they are not installed here.
#include <algorithm>

#include "platform/console/keys.h"
#include "platform/runtime/viewer.h"
#include "platform/sysmgr/system_manager.h"

namespace so::sysmgr {
namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

int View(rt::Station& station, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return 1;
  std::filesystem::path host;
  try {
    host = station.HostPath(arguments[0]);
  } catch (const rt::RunTimeError& error) {
    station.Notice("VIEW", {error.what()}, "<Esc>=Continue", {console::kKeyEsc});
    return 1;
  }
  return rt::ViewTextFile(station, host, "VIEW") == 0 ? 0 : 1;
}

// The system manager's own menu: back to the application, or sign off.
int MasterMenu(rt::Station& station, const std::vector<std::string>&) {
  const rt::StationSettings& s = station.Settings();
  station.ColourSelectA();
  station.ClearScreen();
  station.CursorOn(false);
  station.DrawScreenBox(7, 20, 40, 9);
  station.PrintAtRowCol(8, 32, "SYSTEM MANAGER");
  // The company's name, as much of it as the box holds.
  station.PrintAtRowCol(10, 22, "Company " + s.companyCode + " - " + s.companyName.substr(0, 24));
  station.PrintAtRowCol(12, 25, "<Enter>  Sales Order Entry");
  station.PrintAtRowCol(13, 25, "<Esc>    Sign off");
  station.MessageLine(1, "<Enter>=Sales Order Entry   <Esc>=Sign off");
  for (;;) {
    int key = station.GetKey().code;
    if (key == console::kKeyEnter) return 0;
    if (key == console::kKeyEsc) return 1;
    station.RejectKey();
  }
}

int ServerGone(rt::Station& station, const std::vector<std::string>&) {
  station.Notice("RECORD MANAGER",
                 {"The data files can no longer be reached.", "Sign on again once they are back."},
                 "<Esc>=Sign off", {console::kKeyEsc});
  return 0;
}

int NotHere(rt::Station& station, const std::vector<std::string>& arguments) {
  std::string name = arguments.empty() ? std::string("This program") : arguments[0];
  std::vector<std::string> lines = {name + " is not installed here."};
  station.Notice("NOT INSTALLED", lines, "<Esc>=Continue", {console::kKeyEsc});
  return 1;
}

int Failed(rt::Station& station, const std::vector<std::string>& arguments) {
  station.Notice("PROGRAM STOPPED",
                 {"The program stopped on an error it could not handle:",
                  Joined(arguments).substr(0, 60),  // as much as the notice's line holds
                  "The menu starts again."},
                 "<Esc>=Continue", {console::kKeyEsc});
  return 1;
}

}  // namespace

void RegisterStandIns(rt::Station& station) {
  station.RegisterOutsideProgram("UTVIEW", View);
  station.RegisterOutsideProgram("UTMENU", MasterMenu);
  station.RegisterOutsideProgram("UTDATE", ServerGone);
  station.RegisterOutsideProgram("UTNOTHERE", NotHere);
  station.RegisterOutsideProgram("UTFAILED", Failed);
  // Utilities and other applications of the suite that a menu or a program may name.
  for (const char* name : {"QJZOOM", "QJMACP/T", "QJMACR/T", "QJCOLORS", "ARCONVRT"}) {
    station.RegisterOutsideProgram(name, [name](rt::Station& s, const std::vector<std::string>&) {
      return NotHere(s, {name});
    });
  }
}

}  // namespace so::sysmgr
