// so-demo: builds the demo company (or any company described the same way).
//   so-demo build DIR [--force] [--source DEFINITIONS-DIR]
#include <iostream>
#include <string>

#include "demo_builder.h"

// Exit codes: 0 when the company was built or was already up to date, 1 when loading or building
// threw, 2 when the command line was wrong.
int main(int argc, char** argv) {
  std::string target;
  std::string source = SO_DEMO_SOURCE_DIR;
  bool force = false;
  bool build = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Only the first "build" is the command; a second one falls through to the target branch, so
    // "build build" makes a directory named build.
    if (arg == "build" && !build) {
      build = true;
    } else if (arg == "--force") {
      force = true;
    } else if (arg == "--source" && i + 1 < argc) {
      source = argv[++i];
    } else if (build && target.empty() && !arg.empty() && arg[0] != '-') {
      target = arg;
    } else {
      // Clearing both values sends a bad argument to the usage text below. A "--source" without a
      // value also lands here, because the target branch refuses a leading dash.
      target.clear();
      build = false;
      break;
    }
  }
  if (!build || target.empty()) {
    std::cerr << "usage: so-demo build DIR [--force] [--source DEFINITIONS-DIR]\n";
    return 2;
  }
  try {
    so::demo::Definitions definitions = so::demo::LoadDefinitions(source);
    so::demo::BuildReport report = so::demo::BuildCompany(definitions, target, {force});
    if (report.unchanged) {
      std::cout << "so-demo: " << target << " is up to date; nothing to do\n";
      return 0;
    }
    for (const std::string& line : report.made) std::cout << "made " << line << "\n";
    std::cout << "so-demo: the company is ready; start it with: so --settings " << target
              << "/so.settings\n";
    return 0;
  } catch (const so::demo::DemoError& error) {
    std::cerr << "so-demo: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "so-demo: " << error.what() << "\n";
    return 1;
  }
}
