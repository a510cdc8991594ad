/*
 * Builds a small keyed file and a look-up definition with direct record-manager requests, then
 * uses both from two chained programs. The first fills the session fields, makes the files, opens
 * the data file through the frame and reads from it before it transfers. The second neither
 * creates nor opens the data file: it depends on the slot being open and positioned, and on the
 * text left in TestBlock, so it has to be entered from the first.
 */
#include "test_programs.h"

#include "entry_test_program.h"
#include "frame/program.h"
#include "lib/zoom.h"
#include "platform/recman/recman.h"
#include "report_test_programs.h"

namespace so::testing {
namespace {

// Shared by the set-up requests and both programs; each set-up step closes its file before the
// slot is used again.
constexpr int kSlot = 5;

// Has to run before CreateTestFile, which joins FilePath, SessionDir and SubDir into its path. The
// parts of SubDir bring their own leading backslash, and the drive its colon.
void SignOnValues(frame::SessionCommon& c, rt::Station& station) {
  c.AppList = rt::kApplicationList;
  c.SessionDir = station.Settings().homeDirectory;
  c.SubDir = {"\\" + station.Settings().companyCode, "\\" + station.GetDirectoryA(),
              "\\" + station.GetDirectoryB()};
  c.FilePath[0] = std::string(1, station.GetCurrentDrive()) + ":";
  frame::FillStatusTexts(c);
}

class TestOne : public frame::Program {
 public:
  explicit TestOne(rt::Station& station) : Program(station, "TEST ONE") {}

  void Main() override {
    SignOnValues(common_, st_);
    ColourPairNormal();
    ClearScreen();
    DrawScreenBox(3, 10, 60, 8);
    PrintAt(4, 12, "TEST ONE: opens TESTFILE in slot 5");
    CreateTestFile();
    common_.FileName[kSlot] = "TESTFILE";
    // Name and state are set first because OpenDataFile is given only the slot number.
    common_.FileState[kSlot] = frame::kStateToOpen;
    OpenDataFile(kSlot);
    std::string key;
    // Besides fetching "0001 ALPHA", this sets the position from which TestTwo's kGetNext goes on.
    BtrieveCall(kSlot, recman::kGetFirst, key, 0);
    PrintAt(6, 12, "First record: " + common_.FileBuffer[kSlot]);
    st_.Block<TestBlock>().handedOver = "value from TEST ONE";
    ShowMessageLine("<Enter>=Go to TEST TWO   <Esc>=Leave");
    if (WaitForOneOf({frame::kEnter, frame::kEsc}) == frame::kEsc) EndProgram();
    nextProgram_ = "SOTEST2";
    transferFlag_ = "Y";
  }

 private:
  // Three records; made again on every run so the test starts from a known file.
  void CreateTestFile() {
    recman::FileDefinition definition;
    // Four key characters, a blank and a seven-character name make 12; shorter names are padded
    // with blanks to fill the record.
    definition.recordLength = 12;
    definition.keys.push_back({{{1, 4, recman::SegmentType::kText}}, false, false});
    std::string path = common_.FilePath[0] + common_.SessionDir + common_.SubDir[0] + "\\TESTFILE";
    // The path travels as the key argument, with its terminating zero byte as part of the string.
    path.push_back('\0');
    std::string data = recman::EncodeStat(definition, 0);
    st_.BtrieveRequest(recman::kCreate, path, 0, data, kSlot);
    std::string owner;
    st_.BtrieveRequest(recman::kOpen, path, 0, owner, kSlot);
    for (const char* record : {"0001 ALPHA  ", "0002 BRAVO  ", "0003 CHARLIE"}) {
      std::string r = record;
      std::string k(30, ' ');
      st_.BtrieveRequest(recman::kInsert, k, 0, r, kSlot);
    }
    std::string k;
    // Frees the slot for CreateZoomFile, and later for OpenDataFile in Main.
    st_.BtrieveRequest(recman::kClose, k, 0, data, kSlot);
    CreateZoomFile();
  }

  // A look-up over the test file: the key and the name, returning the key.
  void CreateZoomFile() {
    std::string path = common_.FilePath[0] + common_.SessionDir + "\\RESOURCE\\TESTZOOM.ZDF";
    path.push_back('\0');
    std::string data = recman::EncodeStat(lib::ZoomFileDefinition(), 0);
    st_.BtrieveRequest(recman::kCreate, path, 0, data, kSlot);
    std::string owner;
    st_.BtrieveRequest(recman::kOpen, path, 0, owner, kSlot);
    lib::ZoomDefinition zoom;
    // TestTwo passes this id to ZoomWindow, and the file name TESTZOOM with option 'F'; a change
    // here must be made there too.
    zoom.id = "TESTFILE";
    zoom.title = "TEST RECORDS";
    zoom.geometry = {5, 20, 40, 5};
    zoom.dataFile = "TESTFILE";
    zoom.heading = "KEY    NAME";
    // The columns follow the 12-character record: "0003 CHARLIE" shows "0003" from position 1 and
    // "CHARLIE" from position 6.
    zoom.rowLayout = {{lib::kZoomText, 1, 4, "", false, lib::ZoomSeparator::kBar},
                      {lib::kZoomText, 6, 7, "", false, lib::ZoomSeparator::kBar}};
    zoom.resultLayout = {{lib::kZoomText, 1, 4, "", false, lib::ZoomSeparator::kNone}};
    zoom.keyLayout = zoom.resultLayout;
    std::string record = lib::BuildZoomDefinitionRecord(zoom);
    std::string k(30, ' ');
    st_.BtrieveRequest(recman::kInsert, k, 0, record, kSlot);
    st_.BtrieveRequest(recman::kClose, k, 0, data, kSlot);
  }
};

class TestTwo : public frame::Program {
 public:
  explicit TestTwo(rt::Station& station) : Program(station, "TEST TWO") {}

  void Main() override {
    ColourPairNormal();
    ClearScreen();
    DrawScreenBox(3, 10, 60, 8);
    PrintAt(4, 12, "TEST TWO: inherited " + st_.Block<TestBlock>().handedOver);
    std::string key;
    // Reads on in key order, so after TestOne this is "0002 BRAVO"; a non-zero status shows "none"
    // instead of the buffer.
    int status = BtrieveCall(kSlot, recman::kGetNext, key, 0);
    PrintAt(6, 12, "Next record: " + (status == 0 ? common_.FileBuffer[kSlot] : "none"));
    ShowMessageLine("<F2>=Look up   <Esc>=Leave");
    while (WaitForOneOf({frame::kEsc, frame::kF2}) == frame::kF2) {
      std::string picked = lib::ZoomWindow(st_, "TESTFILE", "",
                                           lib::ZoomOption('D') + lib::ZoomOption('F', "TESTZOOM"));
      // The three blanks wipe what a longer answer left: "0002" and the blanks cover the seven
      // letters of "nothing".
      PrintAt(7, 12, "Picked: " + (picked.empty() ? std::string("nothing") : picked) + "   ");
    }
    ownFiles_ = {kSlot};
    EndProgramAfterClose();
  }

 private:
  // Closes the slot before ending, as the file was opened by the program before this one.
  void EndProgramAfterClose() {
    CloseDataFile(kSlot);
    EndProgram();
  }
};

}  // namespace

void RegisterTestPrograms(rt::ProgramRegistry& programs) {
  programs.Add("SOTEST1", [](rt::Station& s) { TestOne(s).Run(); });
  programs.Add("SOTEST2", [](rt::Station& s) { TestTwo(s).Run(); });
  RegisterEntryTestProgram(programs);
  RegisterReportTestPrograms(programs);
}

}  // namespace so::testing
