#include "reportout/output_selection.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/console/keys.h"
#include "platform/text/text.h"
#include "reportout/pick_list.h"

namespace so::reportout {
namespace {

constexpr int kListRows = 10;
constexpr int kNameLength = 8;
// The pause after "NOT LISTENING" and "NO PRINTER DEFINED" before the list comes back: about
// a second and a half, long enough to read the message.
constexpr int kMessagePauseCounts = 150'000;

std::string Legend() {
  return std::string("<Home> <End> <") + '\x18' + "> <" + '\x19' +
         ">=Move Window,   <Enter>=Select,   <Esc>=Return to Menu";
}

// A name the user may give an output file: 1 to 8 letters, digits, "_" or "-", so that it
// names a file of the work directory and nothing else (no dot, drive, separator, wildcard or
// blank reaches a path or the viewer's command line).
bool ValidOutputName(std::string_view name) {
  if (name.empty() || name.size() > kNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// The station's work directory, where the screen, disk and worksheet files go.
std::string WorkDirectory(const frame::SessionCommon& common) {
  return common.FilePath[0] + common.SessionDir + common.SubDir[1];
}

// Whether a file name of the work directory stays in it once mapped to the host.
bool InWorkDirectory(rt::Station& st, const frame::SessionCommon& common,
                     const std::string& fileName) {
  try {
    std::filesystem::path directory = st.HostPath(WorkDirectory(common)).lexically_normal();
    std::filesystem::path file =
        st.HostPath(WorkDirectory(common) + "\\" + fileName).lexically_normal();
    return file.parent_path() == directory && file.filename() != "." && file.filename() != "..";
  } catch (const rt::RunTimeError&) {
    return false;
  }
}

// What one pass of the dialogue chose; a pass that ends in a start-over chooses nothing.
struct Choice {
  int choice = 0;
  int destination = 0;
  int printer = 0;
  std::string fileName;  // screen, disk and worksheet output
};

class Dialogue {
 public:
  Dialogue(rt::Station& station, frame::SessionCommon& common, OutputSelection& output)
      : st_(station), common_(common), out_(output) {}

  void Run() {
    std::optional<Choice> choice;
    while (!(choice = OnePass())) {
    }
    out_.choice = choice->choice;
    if (choice->choice == 0) return;
    Open(*choice);
  }

 private:
  // One pass from the top: the destination list and what it leads to. Nothing when the
  // selection starts over.
  std::optional<Choice> OnePass();
  std::optional<std::string> AskFileName(const std::string& extension);
  std::optional<int> PickPrinter();
  // The message at the start of row 25 after a printer could not be used, what the spooler
  // said on the row above when it said something, and the pause.
  void Refusal(const std::string& text, const std::string& why = "");
  void Open(const Choice& choice);

  rt::Station& st_;
  frame::SessionCommon& common_;
  OutputSelection& out_;
  // The destination list as the pass showed it, to draw it again behind the printer list.
  std::string listTitle_;
  std::vector<std::string> destinations_;
  std::string destinationState_;
};

std::optional<Choice> Dialogue::OnePass() {
  std::string fourth = out_.fourthDestination;
  std::string fourthExtension = ".OUT";
  if (text::Upper(fourth).find("WORKSHEET") != std::string::npos) {
    fourthExtension = ".WKS";
    if (size_t comma = fourth.find(','); comma != std::string::npos) {
      fourthExtension = "." + fourth.substr(comma + 1);
      fourth.resize(comma);
    }
  }
  if (out_.channel == 0) out_.channel = kDefaultReportChannel;
  st_.ScreenReset();

  std::string pitchText = "(Narrow):";
  if (out_.pitchLetter == "W") pitchText = "(Wide):";
  if (out_.pitchLetter == "S") pitchText = "(Special): ";

  destinations_ = {"PRINTER", "SCREEN", "DISK", fourth};
  st_.MessageWindow({});
  st_.MessageLine(3, Legend());
  PickListSpec list;
  list.rows = kListRows;
  listTitle_ = "OUTPUT SELECTION " + pitchText;
  list.title = listTitle_;
  list.items = destinations_;
  destinationState_.clear();
  Choice chosen;
  chosen.choice = PickList(st_, list, destinationState_);
  if (chosen.choice == 0) return chosen;
  chosen.destination = chosen.choice;

  switch (chosen.destination) {
    case kScreen:
      chosen.fileName = "SCRN.TMP";
      return chosen;
    case kDisk:
    case kWorksheet: {
      std::optional<std::string> name =
          AskFileName(chosen.destination == kDisk ? ".OUT" : fourthExtension);
      if (!name) return std::nullopt;
      chosen.fileName = *name;
      return chosen;
    }
    default: {
      std::optional<int> printer = PickPrinter();
      if (!printer) return std::nullopt;
      chosen.printer = *printer;
      if (common_.PrinterCount > 1) chosen.choice = *printer;
      return chosen;
    }
  }
}

std::optional<std::string> Dialogue::AskFileName(const std::string& extension) {
  for (;;) {
    st_.SetColourPair(common_.ColourNormalFore, common_.ColourNormalBack);
    st_.Locate(25, 1);
    st_.PrintAtRowCol(25, 1, std::string(79, ' '));
    st_.AlertSignal();  // also the refusal of a name that is not allowed
    rt::MessageWindowRequest request;
    request.row = 25;
    request.column = 1;
    request.text = "Specify Disk Output File Name: ";
    request.inputLength = kNameLength;
    request.uppercase = true;
    request.title = out_.title;
    rt::MessageWindowAnswer answer = st_.MessageWindow(request);
    if (answer.key != console::kKeyEnter || answer.answer.empty()) return std::nullopt;
    std::string fileName = text::Upper(answer.answer) + extension;
    if (ValidOutputName(answer.answer) && InWorkDirectory(st_, common_, fileName)) {
      return fileName;
    }
  }
}

std::optional<int> Dialogue::PickPrinter() {
  const int count = std::min(static_cast<int>(common_.PrinterCount), frame::kMaxPrinters);
  if (count < 1) {
    Refusal("NO PRINTER DEFINED");
    return std::nullopt;
  }
  int printer = 1;
  if (count > 1) {
    std::vector<std::string> names;
    for (int p = 1; p <= count; ++p) names.push_back(common_.PrinterTable[1][p]);
    st_.MessageWindow({});
    st_.MessageLine(3, Legend());
    PickListRedraw(st_, 8, 10, listTitle_, destinations_, destinationState_);
    PickListSpec list;
    list.rows = kListRows;
    list.title = "   SELECT PRINTER   ";
    list.items = std::move(names);
    std::string state;
    printer = PickList(st_, list, state);
    if (printer == 0) return std::nullopt;
  }
  st_.MessageLine(1, Legend());
  StatusLine(st_, "INITIALIZING PRINTER");
  const std::string& queue = common_.PrinterTable[0][printer];
  std::string why;
  if (!queue.empty() && st_.PrinterReady(common_.PrinterTable[2][printer], &why) != 0) {
    // The queue as the readiness test had it, with its two characters 0 (shown as blanks),
    // and above it what the spooler said.
    Refusal("PRINTER " + queue + std::string(2, '\0') + " NOT LISTENING", why);
    return std::nullopt;
  }
  return printer;
}

void Dialogue::Refusal(const std::string& text, const std::string& why) {
  StatusLine(st_, "");
  st_.AlertSignal();
  rt::MessageWindowRequest request;
  request.row = 25;
  request.column = 0;
  request.text = text;
  request.title = out_.title;
  st_.MessageWindow(request);
  if (!why.empty()) {
    st_.SetColourPair(common_.ColourNormalFore, common_.ColourNormalBack);
    st_.PrintAtRowCol(24, 1, std::string(80, ' '));
    st_.PrintAtRowCol(24, 1, why.substr(0, 80));  // as much as the screen row holds
  }
  st_.Pause(kMessagePauseCounts);
  if (!why.empty()) st_.PrintAtRowCol(24, 1, std::string(80, ' '));
}

void Dialogue::Open(const Choice& choice) {
  int pitch = out_.pitchLetter == "W" ? 2 : out_.pitchLetter == "S" ? 3 : 1;
  int pageLength = 0;
  int reserved = 5;  // lines of a page the report leaves free
  if (choice.destination == kPrinter) {
    pageLength = static_cast<int>(common_.PrinterPageLen[choice.printer]);
  } else if (choice.destination == kScreen) {
    pageLength = static_cast<int>(common_.PageLength[1]);
    reserved = 2;
  } else {
    pageLength = static_cast<int>(common_.PageLength[2]);
  }

  const int channel = out_.channel;
  if (choice.destination == kPrinter) {
    const int p = choice.printer;
    st_.CloseChannel(channel);
    st_.OpenText(channel, common_.PrinterTable[2][p], dos::TextMode::kOutput);
    st_.SetPrintJobTitle(channel, out_.title);
    st_.SetReportChannel(channel);
    WriteReport(st_, common_.PrinterCodes[1][0][p]);
    WriteReport(st_, common_.PrinterCodes[1][pitch][p]);
  } else {
    std::string path = WorkDirectory(common_) + "\\" + choice.fileName;
    common_.StatusText[0] = "UTVIEW " + path;
    st_.CloseChannel(channel);
    st_.OpenText(channel, path, dos::TextMode::kOutput);
    st_.SetReportChannel(channel);
  }
  out_.destination = choice.destination;
  out_.pitch = pitch;
  out_.pageLength = pageLength;
  out_.usableLines = pageLength - reserved;
  out_.printerNumber = choice.printer;
}

}  // namespace

void OutputSelect(rt::Station& station, frame::SessionCommon& common, OutputSelection& output) {
  Dialogue(station, common, output).Run();
}

void StatusLine(rt::Station& station, std::string_view text) {
  station.ColourSelectA();
  station.PrintAtRowCol(25, 1, std::string(80, ' '));
  if (text.empty()) return;
  station.ColourSelectB();
  station.PrintAtRowCol(25, 1, text);
}

void WriteReport(rt::Station& station, std::string_view bytes) {
  if (!bytes.empty()) station.Text(station.ReportChannel()).Print(bytes);
}

void WriteReportLine(rt::Station& station, std::string_view line) {
  dos::TextFile& file = station.Text(station.ReportChannel());
  file.Print(line);
  file.Print(kReportLineEnd);
}

void FlushReportChannel(rt::Station& station) {
  station.Text(station.ReportChannel()).Flush();
}

void CloseReportChannel(rt::Station& station) {
  station.CloseChannel(station.ReportChannel());
}

}  // namespace so::reportout
