// SOPICK, order selection for invoicing: the clerk finds an order (Inquire, First, Last,
// Next, Prior), sets each line's shipped quantity and the serial or lot numbers of what is
// shipped, and selects the order for invoicing or takes the selection back - header, lines
// and serial records written as one atomic unit.
//
// The program is split by subject:
//   sopick.cpp          the command loop, the status lines, messages, the exit
//   sopick_prepare.cpp  the preparation step: the selection block, the files, the work files
//   sopick_screens.cpp  the three screens on the field-entry engine: painting, keys, paging,
//                       checks, date defaults, look-ups and zoom
//   sopick_load.cpp     loading an order for selection, its totals, the on-account payment
//   sopick_serials.cpp  the serial list, the serial look-up, F3 and the completeness test
//   sopick_write.cpp    Select and Unselect written back
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fieldentry/field_entry.h"
#include "lib/sales_tax.h"
#include "selection/selection_common.h"

namespace so::selection {

// The slots order selection works with: the menu's, and those the preparation step opens.
inline constexpr int kSlotCustomers = 1;     // ARCUST
inline constexpr int kSlotOpenItems = 2;     // ARTRAN
inline constexpr int kSlotHeaders = 16;      // SOHDR
inline constexpr int kSlotOrderLines = 17;   // SOLIN
inline constexpr int kSlotSerials = 18;      // SOSER
inline constexpr int kSlotWorkLines = 19;    // SOPK2.TMP, plain random file
inline constexpr int kSlotWorkSerials = 20;  // SOPK3.TMP, plain random file
inline constexpr int kSlotPurchased = 21;    // APSERIAL, when it is there
inline constexpr int kSlotArDefaults = 23;   // ARDEFLTS
inline constexpr int kSlotArTax = 25;        // ARTAX

inline constexpr const char* kWorkLineFileName = "SOPK2.TMP";
inline constexpr const char* kWorkSerialFileName = "SOPK3.TMP";
inline constexpr const char* kPurchasedFileName = "APSERIAL";
inline constexpr const char* kProgramName = "SOPICK";

// The header as two work strings: positions 1-255, and 256-540 followed by three blanks
// (position p of the back is header position p + 255).
inline constexpr int kHeaderFrontLength = 255;
inline constexpr int kHeaderBackLength = 288;

// Shown when a Select or Unselect would write a discount base of 1,000,000.00 or more.
inline constexpr std::string_view kDiscountBaseTooLarge =
    "DISCOUNT BASE 1,000,000.00 OR MORE - NOTHING WRITTEN";
inline constexpr std::string_view kSerialsNotFilled = "SERIAL #'S NOT FILLED IN";
// Shown when the shipped quantities need more serial entries than the serial screen holds
// (kMaxSerialEntries).
inline constexpr std::string_view kTooManySerials = "MORE THAN 1485 SERIAL #'S - LOWER QTY SHP";

class OrderSelection : public fieldentry::FieldEntryProgram, private lib::TaxFiles {
 public:
  explicit OrderSelection(rt::Station& station);

 protected:
  void Main() override;

  // ----- Engine hooks (sopick_screens.cpp).
  std::string& LineBuffer(int line) override;
  void CheckField(int field) override;
  void OnFieldArrival() override;
  void OnFieldLeave(int field, int line, bool changed) override;
  void BeforeFieldEdit() override;
  bool HandleKey(int key) override;
  bool ValidatesOnProcess() override { return false; }
  void ChooseAction(int key) override;
  void ClearScreenKey() override;
  void OnLoopEnd() override;
  void PaintScreen() override;

 private:
  SelectionCommon& S() { return block_; }

  // ----- The preparation step (sopick_prepare.cpp).
  void PrepareOrderSelection();
  void CreateWorkFile(int slot, const char* name, int recordLength);

  // ----- The command loop (sopick.cpp).
  void StartOrderSelection();
  void OrderCommandLoop();
  void Inquire();
  void Browse(char letter);
  void FirstOrLast(char letter);
  void SelectOrUnselect(char letter);
  // After a header read: the order loaded and shown.
  void LoadAndShow(char letter, int keyNumber, const std::string& key);
  void ShowOrder(char letter);
  void ShowSelectionStatus();
  void ShowMessageAndWait(std::string_view message);
  // The message on row 25 until Enter, the screen shown staying the current one.
  void WaitOnMessage(std::string_view message);
  void ShowStatusText(int status);
  struct InquiryKey {
    std::string key;
    int keyNumber = 0;
    int field = 0;
  };
  InquiryKey BuildInquiryKey();
  void MarkKeyFields();
  // Puts the header handle back on the order on screen (Next and Prior step on from it).
  void ReestablishPosition();

  // ----- The screens (sopick_screens.cpp).
  void LineSelectionLoop();
  void UseScreen(int screenNo);
  void PaintOrderScreen(int screenNo);
  void PaintLineFrame(int screenNo);
  void ShowPageNumber();
  void ShowAllFieldValues(int screenNo);
  bool HandleOrderKey(int key);
  bool HandleGridKey(int key);
  // A screen switch from the loop: the page on a grid swapped out first.
  void SwitchToScreen(int screenNo);
  void ProcessKey();
  // Select's whole-screen check: 0, or the field in error.
  int ValidateSelection();
  bool DateAcceptedCheck(int monthField);
  void DateDefault();
  std::string TermsDueDate(const std::string& date);
  void TakeFreight();
  void SwapPageOut(int screenNo);
  void SwapPageIn(int screenNo);
  void GoToPage(int page, int line, int field);
  // The first column the cursor may enter on a row (screen 3 skips the item key of a row
  // that has one).
  int FirstColumnOf(int line);
  void MoveInGrid(int line, int field, bool checks);
  // A key that would change a serial screen cell that is not the clerk's to change: a row
  // without an entry, or the quantity of a serial number's entry (one unit). Signalled.
  bool RefusedOnSerialRow(int key);
  void ZoomField();
  void LookUpCustomer(bool byName);
  void LookUpShipVia(bool interactive);
  void PutNumberInField(double number, int field);
  std::string DateOfFields(int monthField);

  // ----- Loading (sopick_load.cpp).
  void LoadOrderForSelection();
  // The order total and tax total of the order's lines as stored (their shipped quantities),
  // by the whole-order pass of the tax library.
  void ComputeOrderMoney(const std::vector<std::string>& orderLines, double secondAmount);
  double ComputeExtension(std::string_view line) const;
  void OnAccountTotal();
  void CountPages(int screenNo, int records);
  std::string ReadWork(int slot, int record);
  // Every record of the line work file's pages (the page on the line screen as it stands),
  // and of the serial work file.
  std::vector<std::string> LineWorkRecords();
  std::vector<std::string> SerialWorkRecords();
  void WriteWork(int slot, int record, const std::string& data);
  std::optional<std::string> ReadTaxCode(std::string_view taxCode) override;
  std::optional<std::string> ReadBracketTable(std::string_view tableCode) override;

  // ----- Serial numbers (sopick_serials.cpp).
  void BuildSerialList(bool checkMode);
  void SerialLotField();
  void CopyFromAbove();
  bool SerialsComplete();
  // Whether the shipped quantities need no more entries than the serial screen holds;
  // otherwise the message, and false.
  bool SerialEntriesFit();
  void ClearSerialFlags();

  // ----- Select and Unselect (sopick_write.cpp).
  // The record manager status of the header write, or nothing when the write was abandoned
  // (the reason was shown).
  std::optional<int> WriteSelection(char letter);
  // The selection fields of the order screen into the header record, or cleared from it.
  void StampSelection(std::string& header);
  void ClearSelection(std::string& header);

  SelectionCommon& block_;
  int screenNo_ = 1;
  int pendingScreen_ = 0;
  bool repaint_ = false;
  char actionLetter_ = 'I';

  // The order loaded.
  bool orderLoaded_ = false;
  std::string loadedHeader_;  // the header record as read (540 bytes)
  std::string headerFront_, headerBack_;
  std::string headerPosition_;  // its record position, four bytes
  std::string orderNumber_;
  char selectFlag_ = ' ';
  std::string statusPair_ = "  ";
  char termsCode_ = ' ';
  int lineCount_ = 0;
  // The key and key number of the last successful read; Next and Prior go on from them.
  std::string savedKey_;
  int savedKeyNumber_ = 0;

  // Money.
  double freight_ = 0, orderTotal_ = 0, taxTotal_ = 0, multiplier_ = 1;
  double bracketSign_ = 1;
  // The tax records of the order loaded, read once: the totals after a write read no file.
  lib::CachedTaxFiles taxRecords_{*this};

  // The serial list.
  int entryCount_ = 0;
  int entryCountBefore_ = 0;
  bool listBuilt_ = false;
  bool linesChanged_ = false;
  // The item type of each entry of the list as last built ("Y" serial, "L" lot).
  std::vector<char> entryTypes_;
  // A shipped quantity typed since the cursor came to it.
  bool shippedTyped_ = false;
  int serialKeyNumber_ = -1;  // the key of APSERIAL the last look-up used
};

}  // namespace so::selection
