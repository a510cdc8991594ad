// SOREPDEF, the report menu: where each of the four reports is defined and started. The user
// picks the sort sequence (SEQUENCE BY), then a stored parameter set of that report and
// sequence - which runs at once unless a field of it asks for a value ("!") - or the parameter
// screen, where sets are added, changed, deleted and browsed and where the report is started
// with the parameters on the screen (the Output action). Starting a report: the output
// selection opens the report channel, the report values go into the common block
// (ReportCommon), and control passes to the report program - or first to the index builder
// SOSORTX when the sequence has no record manager key of its own - with the channel open.
//
// The program is split by subject:
//   sorepdef.cpp         start, the cycle (sequence, set list, screen), actions, the exit
//   sorepdef_checks.cpp  the parameter screen: painting, legends, the field checks
//   sorepdef_output.cpp  the lists, the output selection and the report channel
#pragma once

#include <string>
#include <vector>

#include "fieldentry/field_entry.h"
#include "lib/screen_defs.h"
#include "reportout/pick_list.h"
#include "reports/report_common.h"
#include "reports/report_definitions.h"

namespace so::reports {

inline constexpr int kLocationsSlot = 13;  // IVLOCD
inline constexpr int kParamsSlot = 14;     // SOPARAMS
// The first field a stored set can leave to be asked for ("!") when it is chosen.
inline constexpr int kFirstAskedField = 4;

// The texts of the report menu's messages.
inline constexpr std::string_view kRecordNotFound = "RECORD NOT FOUND";
inline constexpr std::string_view kNoKeyGiven = "NO KEY GIVEN";
inline constexpr std::string_view kEndOfKey = "   END OF KEY - '";
inline constexpr std::string_view kStartOfKey = "   START OF KEY - '";
inline constexpr std::string_view kQuoteMark = "'";

class ReportMenu : public fieldentry::FieldEntryProgram {
 public:
  explicit ReportMenu(rt::Station& station);

 protected:
  void Main() override;
  void ExitSteps() override;

  // ----- Engine hooks (sorepdef_checks.cpp).
  void CheckField(int field) override;
  bool ValidatesOnProcess() override;
  int ValidateScreen() override;
  void PaintScreen() override;
  void ClearScreenKey() override;

 private:
  ReportCommon& R() { return report_; }

  // ----- The flow (sorepdef.cpp).
  void Start();
  void Cycle();
  // False when the user left the list (Esc).
  bool ChooseSortSequence();
  enum class SetPick { kScreen, kAgain };
  SetPick PickParameterSet();
  void RunStoredSet();
  void ParameterKeyLoop();
  void RunAction(char letter);
  void NextOrPrior(char letter);
  void FirstOrLast(char letter);
  void Inquire();
  void Add();
  void Change();
  void Delete();
  struct InquiryKey {
    std::string key;
    int keyNumber = 0;
    int field = 2;
  };
  InquiryKey BuildInquiryKey();
  // A message on row 25 until Enter.
  void ShowMessage(const std::string& text);
  void ShowStatus(int status);
  // The message that the key ran out: the text, the label of the field searched, a quote.
  void ShowEndOfKey(std::string_view text);
  // A stored set read: kept as the record area, unpacked into the values and shown.
  void ShowStoredSet(const std::string& record);
  // The set the screen shows, read again by its key: true, SOPARAMS positioned on it, when it
  // is on file as it was shown. Change and Delete act on nothing else.
  bool RereadShownSet();
  // The report code of the record in SOPARAMS's buffer.
  std::string BufferReportCode() const;
  // A request on SOPARAMS; its key and key number are remembered as the last access.
  int ParamsCall(int operation, std::string& key, int keyNumber);
  [[noreturn]] void ProcessParameters();
  [[noreturn]] void LeaveFor(const std::string& program);

  // ----- The screen and its checks (sorepdef_checks.cpp).
  void ShowTitleLine();
  void ShowKeyMarkers();
  void DrawLegendBoxes();
  // ParamValue of fields 2 to the last into the edit buffer, and shown.
  void ShowParameterValues();
  // A bound as it stands: its value, or the mark of a blank bound.
  void ShowBound(int kind);
  // The checks; each false when the field failed (the signal given, checkFailedAt_ set).
  bool EditParameterField(int kind);
  bool CheckDate(int monthField);
  bool CheckKind(int field);
  bool CheckLocationKey(int field);
  // The check of a field by its kind (a bound, the location, an answer).
  bool CheckParameter(int field);
  // The whole screen: 0, or the field where entry goes on.
  int CheckWholeScreen();
  bool Fail(int field);
  // The six characters of a split bound, or the text of a bound (the edit buffer's).
  std::string BoundText(int kind);
  // The key a bound stands for as the edit buffer holds it (a date "@" is today's), without
  // checking it.
  std::string BoundKey(int kind);

  // ----- The lists and the output (sorepdef_output.cpp).
  // A list of the report menu: 10 rows, centred, left on the screen after Enter.
  reportout::PickListSpec MenuList(std::string title, std::vector<std::string> items) const;
  // The sort choices' names, item 1 first.
  std::vector<std::string> SortChoiceNames() const;
  // The output selection for the report: destination, pitch, page geometry and printer into
  // the report values, and the report channel open. False when the user left it (Esc).
  bool SelectOutput();

  ReportCommon& report_;
  int reportNumber_ = 1;     // the report of the table (1-4)
  std::string pitchLetter_;  // the report's pitch for the output selection
  std::string reportCode_;   // report number, two digits, and the sort choice's digit
  std::string baseTitle_;
  std::vector<SortChoice> choices_;
  int choice_ = 1;
  std::string sequenceState_;  // the SEQUENCE BY list's state, empty before the first choice
  lib::ScreenFieldTables tables_;
  int promptField_ = 0;  // the first field of a chosen set that asks for its value
  std::string recordArea_;
  // The stored set the screen shows, as it was read or written last; empty when the screen
  // shows none (cleared, a new cycle, the set deleted).
  std::string shownSet_;
  // The key and key number of the last access to SOPARAMS, and as the screen loop saved them.
  std::string accessKey_;
  int accessKeyNumber_ = 0;
  std::string savedKey_;
  int savedKeyNumber_ = 0;
  int inquiryField_ = 2;  // the field BuildInquiryKey chose last
  bool runFlag_ = false;
  bool processing_ = false;   // the whole-screen check for Output: "@" is today
  bool adjusted_ = false;     // the report adjustments of this cycle are made
  bool screenShown_ = false;  // the parameter screen is on the screen (checks show values)
  bool locationsOpen_ = false;
  int checkFailedAt_ = 0;
  std::string today_;  // MMDDYY
  bool exiting_ = false;
};

}  // namespace so::reports
