// The output selection of every printing program and the report channel it opens.
//
// OutputSelect asks where a report goes - PRINTER, SCREEN, DISK or a fourth destination the
// caller offers (a worksheet) - and opens it on the report channel: for a printer, the
// printer the user picks (a network printer is tested for readiness first) with its
// initialisation and pitch control texts written; for the screen the station's "SCRN.TMP",
// for disk or worksheet a file the user names, both in the station's work directory, with
// the viewer command "UTVIEW " + path left in StatusText(0) for the command runner. It hands
// back the destination, the pitch and the page geometry.
//
// The report channel is a channel of the station (15 unless the caller names another). It
// stays open after the selection returns and through a transfer of control: a program's
// exit closes it unless the program hands it on open to the next one (the report menu does,
// so that the report program prints on it). Lines go out as the DOS run time wrote them:
// CP437 bytes, each line ended by CR LF, control texts as they stand, nothing ever wrapped.
// A write or a close that fails is a run-time error; a print job for a spooler goes to it
// when the channel closes.
//
// A program calls the selection through its frame, under the error trap:
//   reportout::OutputSelection out;
//   out.title = title;
//   out.pitchLetter = "W";
//   CallOutputSelection([&] { reportout::OutputSelect(st_, common_, out); });
//   if (out.choice == 0) ...  // Esc: nothing was opened
#pragma once

#include <string>
#include <string_view>

#include "frame/common.h"
#include "platform/runtime/station.h"

namespace so::reportout {

// Destinations, as OutputSelection::destination and the report values keep them.
inline constexpr int kPrinter = 1;
inline constexpr int kScreen = 2;
inline constexpr int kDisk = 3;
inline constexpr int kWorksheet = 4;  // the caller's fourth destination

inline constexpr int kDefaultReportChannel = 15;

// The values of one output selection: what the caller asks, and what the selection leaves.
struct OutputSelection {
  // ----- Set by the caller.
  std::string title;        // the message window's title
  std::string pitchLetter;  // "W" wide, "S" special, anything else narrow
  // The fourth destination of the list; empty: none. A text holding "WORKSHEET" writes
  // name + ".WKS"; "WORKSHEET,XLS" lists "WORKSHEET" and writes name + ".XLS"; any other
  // text writes name + ".OUT", as DISK does.
  std::string fourthDestination;
  int channel = 0;  // the report channel; 0 becomes 15

  // ----- Left by the selection. With choice 0 (the user left the destination list with
  // Esc) nothing is opened and the values below keep what they held.
  int choice = 0;         // the last list choice: the printer number for printer output
  int destination = 0;    // kPrinter, kScreen, kDisk or kWorksheet
  int pitch = 0;          // 1 narrow, 2 wide, 3 special
  int pageLength = 0;     // lines per page of the output
  int usableLines = 0;    // lines of a page the report may print on
  int printerNumber = 0;  // the printer chosen; 0 when the output is not a printer
};

// The dialogue described above. Any start-over (Esc at the name or printer prompt, a printer
// not listening, no printer defined) begins again from the caller's values. Raises a
// RunTimeError when the output cannot be opened (a port not mapped, a file that will not
// open); the frame's CallOutputSelection shows it and runs the selection again on Enter.
void OutputSelect(rt::Station& station, frame::SessionCommon& common, OutputSelection& output);

// Writes a one-line message on screen row 25 (the row blanked first); an empty text only
// blanks it.
void StatusLine(rt::Station& station, std::string_view text);

// ----- The report channel (the one the last output selection opened).

// The end of every line of the report channel.
inline constexpr std::string_view kReportLineEnd = "\r\n";
// Bytes as they stand, without a line end: a control text, part of a line.
void WriteReport(rt::Station& station, std::string_view bytes);
// A line and its CR LF.
void WriteReportLine(rt::Station& station, std::string_view line = {});
// What the channel holds back goes to its file now; a write that fails is a run-time error.
void FlushReportChannel(rt::Station& station);
// Closes the report channel; a spooled print job goes to the spooler.
void CloseReportChannel(rt::Station& station);

}  // namespace so::reportout
