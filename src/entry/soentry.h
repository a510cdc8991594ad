// SOENTRY, order entry: the order header and line-item screens on the field-entry engine,
// with the modes Add, Change, Delete, Inquire, First, Last, Next and Prior; customer,
// ship-to, item, price and tax look-ups; line extension, tax, freight, discount line and
// order totals; the credit check; loading an order and saving it - header and every line as
// one atomic unit - with a new order number from the receivables control record "R9".
//
// The program is split by subject:
//   soentry.cpp           the main loop and the modes, messages, the exit
//   soentry_customer.cpp  customer, ship-to and the credit check
//   soentry_items.cpp     line items, prices, availability, item substitution, defaults
//   soentry_totals.cpp    line recalculation, tax, totals box, freight and discount line
//   soentry_orders.cpp    loading and saving an order, the next order number
//   soentry_screens.cpp   the two screens: painting, keys, paging, checks, look-ups, zoom
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/entry_common.h"
#include "fieldentry/field_entry.h"
#include "lib/open_orders.h"
#include "lib/pricing.h"
#include "lib/sales_tax.h"

namespace so::entry {

// The slots order entry works with, as the menu and the start-up program left them open.
inline constexpr int kSlotCustomers = 1;    // ARCUST
inline constexpr int kSlotBalances = 4;     // ARCUSTH
inline constexpr int kSlotClasses = 5;      // ARCLASS
inline constexpr int kSlotTerritories = 6;  // ARLEVEL
inline constexpr int kSlotSalespeople = 7;  // ARSALESP
inline constexpr int kSlotShipTo = 8;       // ARSHIP
inline constexpr int kSlotPriceTables = 9;  // ARPRICE
inline constexpr int kSlotSpecials = 10;    // ARSPECL
inline constexpr int kSlotComments = 11;    // ARCMNT
inline constexpr int kSlotHeaders = 16;     // SOHDR
inline constexpr int kSlotOrderLines = 17;  // SOLIN
inline constexpr int kSlotChart = 30;       // GLCHART

inline constexpr int kRowsPerPage = 15;

// Header screen fields by number.
inline constexpr int kFieldCustomer = 2;
inline constexpr int kFieldBillName = 3;
inline constexpr int kFieldBillAttention = 11;
inline constexpr int kFieldShipToCode = 12;
inline constexpr int kFieldShipName = 13;
inline constexpr int kFieldShipAddress1 = 14;
inline constexpr int kFieldShipAttention = 21;
inline constexpr int kFieldOrderNumber = 22;
inline constexpr int kFieldSelect = 23;
inline constexpr int kFieldStatus = 24;
inline constexpr int kFieldOrderMonth = 25;
inline constexpr int kFieldRequestMonth = 28;
inline constexpr int kFieldCancelMonth = 31;
inline constexpr int kFieldRecurKey = 35;
inline constexpr int kFieldCheckNumber = 38;
inline constexpr int kFieldLocation = 41;
inline constexpr int kFieldTerritory = 42;
inline constexpr int kFieldSalesperson = 43;
inline constexpr int kFieldTerms = 44;
inline constexpr int kFieldFob = 45;
inline constexpr int kFieldShipVia = 46;
inline constexpr int kFieldComments = 47;
inline constexpr int kFieldClass = 48;

// The texts order entry shows that no other part of the system shows.
inline constexpr std::string_view kTaxNotFound = "*** NOT FOUND ***        ";
inline constexpr std::string_view kLookUpNotFound = "NOT FOUND";

class OrderEntry : public fieldentry::FieldEntryProgram, private lib::TaxFiles {
 public:
  explicit OrderEntry(rt::Station& station);

 protected:
  void Main() override;

  // ----- Engine hooks (soentry_screens.cpp).
  std::string& LineBuffer(int line) override;
  void CheckField(int field) override;
  void OnFieldArrival() override;
  void OnFieldLeave(int field, int line, bool changed) override;
  void BeforeFieldEdit() override;
  bool HandleKey(int key) override;
  bool ValidatesOnProcess() override { return false; }
  void PaintScreen() override;
  void OnLoopEnd() override;
  void CheckDateParts(int monthField) override;

 private:
  EntryCommon& E() { return entry_; }
  const EntryCommon& E() const { return entry_; }

  // ----- The main loop and the modes (soentry.cpp).
  void RunOrderMaintenance();
  // Carries out the mode letter of a loop that ended with a command; true when the screen is
  // to be painted again before the next pass.
  bool Dispatch(char mode);
  void Inquire();
  void Browse(char mode);
  void FirstOrLast(char mode);
  // After a successful read of a header into the buffer of slot 16.
  void ShowRecordAfterRead();
  void ShowMessageAndWait(const std::string& message);
  void ShowStatusMessage(int status);
  // A refusal inside the field loop: the reason on the message line until Enter.
  void ShowRefusal(std::string_view reason);
  struct InquiryKey {
    std::string key;
    int keyNumber = 0;
    int field = 0;
  };
  InquiryKey BuildInquiryKey();
  void ReestablishPosition();
  void MarkKeyFields();
  void ResetOrderTotals();

  // ----- The screens (soentry_screens.cpp).
  void EditOrderScreens();
  void UseScreen(int screenNo);
  void PaintEntryFrame(int screenNo);
  void ShowPageNumber();
  void ShowAllFieldValues(int screenNo);
  bool HandleHeaderKey(int key);
  bool HandleLineKey(int key);
  void ProcessKey();
  int RevalidateHeader();
  // F2 on the header screen: a new, empty order.
  void ClearWholeOrder();
  void SavePage();
  void LoadPage(int page);
  void GoToPage(int page, int line, int field);
  void InsertLine();
  void CopyFromAbove();
  void ShowFullDescriptions();
  void ClearCurrentLine();
  void ZoomField();
  void LoadStandardComments();
  void DateDefault();
  // The leave-field hook of the line screen: a line taken out of the totals for a change is
  // added again, and a changed remaining quantity prices the line again.
  void LeaveHook(int field, int line);
  // Order entry's form of the field look-up.
  struct OrderLookUp {
    int file = 0;
    int keyNumber = 0;
    int descriptionPosition = 1;
    int descriptionLength = 10;
    int descriptionOffset = 0;
    bool showDescription = true;
    bool quiet = false;
    bool clearing = false;           // nothing read, the description place blanked
    int field = 0;                   // the field looked up: 0 the field checked
    int line = 0;                    // its line: 0 the current one
    std::optional<std::string> key;  // nothing: the field's text prepared as a key
    int operation = 0;               // 0: Get Equal, or the browse's operation
    bool writeBack = true;           // the key found replaces the field's text
    int keyToField = 0;              // from this character of the key
    bool moveCursor = true;          // not found: the cursor back to the field
    bool signalNotFound = true;
    // A record it refuses counts as not found (ship-to of another customer).
    std::function<bool(const std::string&)> accept;
    std::string customerPrefix;  // browsing wraps within the keys beginning with it
  };
  fieldentry::LookUpResult LookUpCode(const OrderLookUp& spec);
  void CheckHeaderField(int field);
  void CheckLineField(int field);
  void ValidateCodeFields();
  // The records read for the order on screen are read again for the next one.
  void ForgetOrderReads();
  // The look-up of a code field 41-48; false when it was not found.
  bool CheckCodeField(int field, bool interactive);
  // Whether the status field (two letters) may be kept in `mode`: a status code of the table
  // the menu set at sign-on; in mode Add also blank (the save makes it "NN"); in mode Change
  // also the status of the order as read (invoicing and posting set others, "Np", "C ").
  // Modes that write no status accept either.
  bool StatusAccepted(char mode);
  void CheckAccount(int line);
  // F7 or F8 in the tax code column: the line's tax follows the code browsed to.
  void BrowseTaxCode();
  bool AboveDiscountLine(int line) const;
  // A line that refuses changes of its columns: above the discount line, or the discount line.
  bool KeepsItsColumns(int line);
  std::string RowText(int line);  // the 128-character line row of a grid line

  // ----- Customer, ship-to and credit (soentry_customer.cpp).
  void LookUpCustomer(bool byName, bool quiet);
  void LookUpShipTo(bool byName, bool quiet, bool typedInCode);
  void ReadCreditFigures(std::string_view customerKey);
  void ClearCreditFigures();
  void ShowCreditLine();
  void CopyBillToAddress();
  // True when the clerk aborts the order.
  bool RunCreditCheck();

  // ----- Line items (soentry_items.cpp).
  // The item of a line looked up (or, repricing, its price found again for its quantity);
  // the column the cursor goes to next, 0 when it stays.
  int LookUpLineItem(int line, bool repricing, bool byDescription = false);
  bool ReadItemLocation(std::string_view itemKey);
  double AvailableAtLocation(std::string_view itemKey);
  void CompleteQuantity();
  void SubstituteItem();
  void PutAlternateDescription(int line, const std::string& alternate);
  void AddBlankPage();
  void DefaultTaxCode();
  void DefaultAccount();

  // ----- Totals (soentry_totals.cpp).
  // Adds (+1) or takes out (-1) a line's amounts; taxOnly: the tax code is being edited,
  // only its tax is handled.
  void RecalculateLine(int line, int lineSign, bool taxOnly = false, bool quiet = false);
  // The totals of the order as its rows stand now, unless a line is taken out.
  void RefreshOrderTotals();
  double ComputeExtension(std::string_view row, int lineSign);
  // The description of the line's tax code at row 22 (unless quiet), or that it is not on file.
  void ShowLineTaxCode(std::string_view row, bool quiet);
  void ShowTotalsBox();
  void ShowFreightTaxLine();
  void EnterFreight();
  void MakeDiscountLine();
  // The order total and the tax total rebuilt from every line of the order by the
  // whole-order pass (lib::ComputeOrderTotals), as loading the order computes them; the line
  // work file's record `leaveOut` is left out (a line being changed, the discount line being
  // cleared), or only its tax with `leaveOutTaxOnly`.
  void RebuildOrderTotals(int leaveOut = 0, bool leaveOutTaxOnly = false);
  // The line row of a work file record: the row on screen for the page shown.
  std::string OrderRow(int record);
  std::optional<std::string> ReadTaxCode(std::string_view taxCode) override;
  std::optional<std::string> ReadBracketTable(std::string_view tableCode) override;

  // ----- Orders (soentry_orders.cpp).
  void LoadOrder();
  // The save of mode A, C or D: header and lines as one unit; the status of the header write.
  int SaveOrder(int operation);
  // -1: the order changed (or went) since it was read; nothing is written.
  int SaveOrderHeader(int operation);
  // The order lines a save took away and wrote, as stored.
  struct SavedLines {
    std::vector<std::string> removed, written;
  };
  SavedLines SaveOrderLines(int operation, const std::string& orderNumber,
                            const std::vector<std::string>& rows);
  // A line of the standard comment lines loaded into the order that the save leaves out.
  bool StandardCommentLeftOut(const std::string& work) const;
  // The discount lines among the lines a save would store.
  int DiscountLinesToStore();
  std::vector<std::string> DeleteOrderLines(const std::string& orderNumber);
  // Whether the order's lines stored now are the lines it had when it was read or saved.
  bool LinesAsLoaded();
  // F1 in mode Add: false when no number can be taken (the Add is refused).
  bool AssignOrderNumber();
  std::string ReadWorkLine(int record);
  void WriteWorkLine(int record, const std::string& row);
  void BlankWorkFile();
  int WorkRecords() const { return E().PageCount[2] * kRowsPerPage; }

  EntryCommon& entry_;
  int screenNo_ = 1;
  int pendingScreen_ = 0;
  bool repaint_ = false;
  int commentFlag_ = 0;
  // The key and key number of the record last read, for Next and Prior.
  std::string currentKey_;
  int readKeyNumber_ = 1;
  int savedKeyNumber_ = 1;
  int lastOperation_ = 0;
  std::string savedPosition_;  // the header's 4-byte position, empty when none
  // False after an Add cleared the lines from the screen: the lines on screen are then not
  // the saved order's, and a Change or Delete would store it without them.
  bool linesOnScreenAreOrders_ = false;
  std::string savedFirstLinePosition_;    // the first stored line's, empty when none
  std::string invoiceBlock_;              // header 507-539 as loaded
  std::string loadedHeader_;              // the header as loaded (Change and Delete compare)
  std::vector<std::string> loadedLines_;  // its lines as loaded, in key order (they compare too)
  std::optional<std::string> proposal_;   // the proposed order number
  std::string orderDateYymmdd_, orderLocation_ = std::string(5, ' '),
                                customerClass_ = std::string(5, ' ');
  std::string message_;
  bool clearJustUsed_ = false;
  bool numberAssigned_ = false;
  std::string numberShownBefore_;
  bool saveNotWritten_ = false;

  // Customer and credit.
  double creditLimit_ = 0, creditInUse_ = 0;
  char creditCode_ = 'N';
  std::array<double, 4> buckets_{};
  int creditCheckFlag_ = 1;
  std::string customerDefaults_ = std::string(25, ' ');  // header 459-483 of the customer
  std::string customerTaxCode_ = std::string(4, ' ');
  std::string lineTaxCode_ = std::string(4, ' ');  // the order's default line tax code
  std::string lastCodeAccount_ = std::string(8, ' ');
  bool shipToFound_ = false;
  bool lastFieldChanged_ = false;

  // The item of the line last looked up, at the order's location.
  std::string itemKeyRead_;
  std::string itemTaxCode_ = std::string(4, ' ');
  std::string itemAccount_ = std::string(8, ' ');
  std::string itemPriceCode_ = std::string(5, ' ');
  double listPrice_ = 0, onHand_ = 0;
  std::array<double, 3> costs_{};
  std::array<double, 4> quantities_{};  // on hand, on order, committed, back-ordered
  bool itemRead_ = false;

  // Totals.
  double orderTotal_ = 0, taxTotal_ = 0, freight_ = 0, extension_ = 0;
  double secondAmount_ = 1;
  int discountRow_ = 0, discountPage_ = 0;
  // The current visit of a price, remaining quantity or tax column took the line out.
  bool takenOut_ = false;
  bool fieldEdited_ = false;
  std::string taxMessage_;
  // The tax codes and bracket tables read for the order on screen (read again for the next).
  std::map<std::string, std::optional<std::string>, std::less<>> taxCodes_, bracketTables_;
  double available_ = 0;
  // The open orders' quantities of each item and location, which every save keeps.
  lib::KeptOpenOrders openOrders_;
  bool accountChecked_ = false;
  // What the look-up of each code field 41-48 showed for the order on screen.
  struct CodeShown {
    std::optional<std::string> code;
    bool found = false;
    std::string description;
    std::optional<std::string> account;  // of a territory, salesperson or class record
  };
  std::array<CodeShown, 8> codesShown_;
  std::map<std::string, std::optional<std::string>, std::less<>> accounts_;
  std::map<std::string, std::optional<lib::SpecialPriceEntry>, std::less<>> specials_;
  std::map<std::string, std::optional<lib::PriceTableEntry>, std::less<>> priceTables_;
  bool boxShown_ = false;  // the totals box shows boxFigures_
  std::array<double, 4> boxFigures_{};
  std::vector<std::optional<std::string>> workLines_;  // the line work file's rows, by record
  // The standard comment files read in this run, by name (nothing: not there).
  std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> commentFiles_;
};

}  // namespace so::entry
