// The report programs' tests: the demo company with its orders for the reports (and
// without those of the other programs' tests), the test's own stored parameter sets in
// place of the demo's, and headless stations that go from the menu through the report menu
// to the report and its output in the station's work directory.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "reports/picture.h"
#include "soentry_fixture.h"

namespace so::reports::testing {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of output written with CR LF line ends; what follows the last line end (the
// closing printer codes) is the last element.
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

// A stored set's parameter fields, each at its length on the parameter screen.
inline std::string Fields(std::initializer_list<std::pair<std::string, int>> fields) {
  std::string text;
  for (auto [value, length] : fields) {
    value.resize(static_cast<std::size_t>(length), ' ');
    text += value;
  }
  return text;
}

// A stored parameter set of report `report` and sort choice `choice`, key "01".
inline std::string ParameterSet(int report, int choice, const std::string& parameters) {
  return "[SOPARAMS]\nParamKey = 01\nDescription = TEST SET\nParameters = \"" + parameters +
         "\"\nReportNumber = 0" + std::to_string(report) +
         "\nSortChoice = " + std::to_string(choice) + "\n";
}

// From the top menu to report n's item of the REPORTS menu, its sort choice and its first
// stored set.
inline std::string ToReportSet(int report, int choice) {
  std::string keys = "R{Enter}";
  for (int n = 1; n < report; ++n) keys += "{Down}";
  keys += "{Enter}";
  for (int n = 1; n < choice; ++n) keys += "{Down}";
  return keys + "{Enter}{Enter}";
}

// The output selection's destinations: the first printer (REPORT FILE, which writes
// PRINTER.OUT in the work directory), the screen, a disk file REPORT.OUT.
inline constexpr char kToPrinter[] = "{Enter}{Enter}";
inline constexpr char kToScreen[] = "{Down}{Enter}";
inline constexpr char kToDisk[] = "{Down}{Down}{Enter}REPORT{Enter}";

struct ReportCompanyOptions {
  std::vector<std::string> sets;                   // data texts of the stored parameter sets
  bool countryFile = true;                         // the demo's country names (ARCNTRY) are kept
  std::string moreData;                            // more records, as a data text
  std::function<void(demo::Definitions&)> adjust;  // last changes to the definitions
};

class ReportCompany {
 public:
  explicit ReportCompany(const ReportCompanyOptions& options)
      : company_("MANAGER", "", [&](demo::Definitions& d) {
          const demo::Definitions all = demo::LoadDefinitions(SO_DEMO_SOURCE_DIR);
          // The demo's stored sets give way to the test's; the purge's old orders to ours.
          std::erase_if(d.data, [](const auto& data) {
            return data.first == "reports.txt" || data.first == "purge.txt";
          });
          for (const auto& data : all.data) {
            if (data.first == "report_orders.txt") d.data.push_back(data);
          }
          if (!options.countryFile) {
            for (auto& [origin, text] : d.data) {
              if (origin != "report_orders.txt") continue;
              std::size_t at;
              while ((at = text.find("[ARCNTRY]")) != std::string::npos) {
                text.erase(at, text.find("\n\n", at) + 2 - at);
              }
            }
          }
          std::string sets;
          for (const std::string& set : options.sets) sets += set + "\n";
          d.data.emplace_back("test_sets.txt", sets + options.moreData);
          if (options.adjust) options.adjust(d);
        }) {}

  // Signs on and types the keys; the station runs until they are used up.
  std::unique_ptr<entry::testing::EntryStation> Run(const std::string& keys) {
    auto station = company_.Station(keys);
    station->Run();
    return station;
  }
  std::unique_ptr<entry::testing::EntryStation> Run(std::vector<entry::testing::KeyStep> steps) {
    auto station = company_.Station(std::move(steps));
    station->Run();
    return station;
  }

  fs::path WorkFile(const std::string& name) const {
    return company_.Root() / "C" / "KESTROVA" / "STN001" / name;
  }
  std::string Output(const std::string& name) const { return ReadFile(WorkFile(name)); }
  std::vector<std::string> OutputLines(const std::string& name) const {
    return CrLfLines(Output(name));
  }
  entry::testing::EntryCompany& Company() { return company_; }

 private:
  entry::testing::EntryCompany company_;
};

// The lines of a report that begin with `prefix`.
inline std::vector<std::string> LinesStarting(const std::vector<std::string>& lines,
                                              const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// The report's lines from the first that begins with `start`, `count` of them, blanks at
// their ends dropped (nothing when no line begins so).
inline std::vector<std::string> LinesFrom(const std::vector<std::string>& lines,
                                          const std::string& start, std::size_t count) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(start, 0) != 0) continue;
    std::vector<std::string> block;
    for (std::size_t j = i; j < lines.size() && block.size() < count; ++j) {
      block.push_back(TrimRight(lines[j]));
    }
    return block;
  }
  return {};
}

// Expected lines laid out by hand: each text from its column on; a text right-aligned in its
// width.
inline std::string Columns(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string line;
  for (const auto& [column, text] : texts) {
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}
inline std::string Right(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace so::reports::testing
