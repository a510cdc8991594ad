// The viewer's memory over a long report: a disk report of a few hundred megabytes (lines of
// 132 characters ended CR LF, an empty line now and then, as the order report writes them)
// shown in the viewer of a headless station, each run a process of its own:
//   - the station alone, the viewer not started (what any station process holds);
//   - the viewer on the file: the pass that counts its lines, then End, PgUp, Home, PgDn,
//     Down and Right, and Esc; and the time of the pass and of a page read anywhere in the
//     file;
//   - the same file held whole and split into its lines, as the viewer read it before.
// Prints each run's peak memory and the viewer's memory over the station's.
//
//   build/bench/viewer_bench [MEGABYTES]     (default 300)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/dos/files.h"
#include "platform/runtime/viewer.h"
#include "station_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A report of at least `megabytes` MB: numbered lines of 132 characters, every tenth line
// empty. The lines written.
long WriteReport(const fs::path& path, long megabytes) {
  std::ofstream out(path, std::ios::binary);
  const long long bytes = megabytes << 20;
  std::string block;
  long lines = 0;
  for (long long written = 0; written < bytes;) {
    block.clear();
    while (block.size() < (1u << 20)) {
      ++lines;
      if (lines % 10 == 0) {
        block += "\r\n";
        continue;
      }
      char number[24];
      std::snprintf(number, sizeof number, "%09ld", lines);
      std::string line = std::string("ORDER ") + number + "  ";
      while (line.size() < 132) line += "ITEM-KEY DESCRIPTION 1.00 ";
      line.resize(132);
      block += line + "\r\n";
    }
    out << block;
    written += static_cast<long long>(block.size());
  }
  return lines;
}

// ----- The runs, in processes of their own.

int StationAlone() {
  so::testing::TestStation station;
  return station.Station().Screen().RowText(1).empty() ? 1 : 0;
}

int ViewerRun(const fs::path& report) {
  // The pass over the file and a page read at random places, timed.
  auto started = Clock::now();
  const so::rt::ViewerText text(so::dos::FileReader::Open(report));
  const double pass = Seconds(started);
  std::mt19937 random(26);
  constexpr int kPages = 2000;
  started = Clock::now();
  std::size_t characters = 0;
  for (int n = 0; n < kPages; ++n) {
    const long top = std::uniform_int_distribution<long>(0, text.LineCount() - 1)(random);
    for (const std::string& line : text.Lines(top, 23, 80)) characters += line.size();
  }
  const double page = Seconds(started) / kPages;
  std::printf("  %ld lines counted in %.2f s; a page read anywhere in %.0f us (%zu characters)\n",
              text.LineCount(), pass, page * 1e6, characters);
  // The viewer itself through its keys.
  so::testing::TestStation station("{End}{PgUp}{Home}{PgDn}{Down}{Right}{Esc}");
  started = Clock::now();
  const int status = so::rt::ViewTextFile(station.Station(), report, "VIEW");
  std::printf("  the viewer from its start to Esc: %.2f s\n", Seconds(started));
  return status == 0 && station.Showed("Line 24 of " + std::to_string(text.LineCount())) ? 0 : 1;
}

int WholeFile(const fs::path& report) {
  const std::vector<std::string> lines = so::rt::ViewerLines(so::dos::ReadRegularFile(report));
  return lines.empty() ? 1 : 0;
}

using Run = so::bench::ChildRun;

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--station") return StationAlone();
  if (argc == 3 && std::string(argv[1]) == "--view") return ViewerRun(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--whole") return WholeFile(argv[2]);
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 300;

  so::testing::TempDir dir;
  const fs::path report = dir.Path() / "REPORT.OUT";
  std::printf("a disk report of %ld MB: writing it ...\n", megabytes);
  const long lines = WriteReport(report, megabytes);
  std::printf("  %ld lines, %lld bytes\n", lines, static_cast<long long>(fs::file_size(report)));

  const Run alone = so::bench::RunChild(argv[0], {"--station"});
  const Run viewer = so::bench::RunChild(argv[0], {"--view", report.string()});
  const Run whole = so::bench::RunChild(argv[0], {"--whole", report.string()});
  auto row = [](const char* what, const Run& run) {
    std::printf("  %-48s %8ld KB peak%s\n", what, run.peakKb, run.status == 0 ? "" : "  (failed)");
  };
  row("a station, the viewer not started", alone);
  row("the viewer paging the report", viewer);
  row("the report held whole in its lines (as before)", whole);
  std::printf("  the viewer's own memory: %ld KB over the station's\n",
              viewer.peakKb - alone.peakKb);
  return alone.status == 0 && viewer.status == 0 && whole.status == 0 ? 0 : 1;
}
