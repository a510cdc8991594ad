// SOAMEND, line change entry: every pending change to an order line (SOTRAN) on a grid of 17
// rows a page, on the field-entry engine. A row names an order, an item, its description and
// price, a signed change of the ordered quantity, a tax code and a ledger account; the rows
// are checked against the order header, the inventory and the chart of accounts as they are
// typed. The pages live in the scratch file SOTRAN.TMP while the program runs. Process (F1)
// stores the whole set back into SOTRAN as one unit; Esc leaves it as it was.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "fieldentry/field_entry.h"
#include "lib/pricing.h"
#include "lib/screen_defs.h"
#include "linechanges/line_change_rules.h"

namespace so::linechanges {

// The slots of the program: its own files, and those the menu left open.
inline constexpr int kAmendSlotItems = 13;          // IVMAST (inventory interface on)
inline constexpr int kAmendSlotItemLocations = 14;  // IVLOC
inline constexpr int kAmendSlotLocations = 15;      // IVLOCD
inline constexpr int kAmendSlotChanges = 19;        // SOTRAN
inline constexpr int kAmendSlotWorkFile = 20;       // SOTRAN.TMP, plain random file
inline constexpr int kSlotCustomers = 1;            // ARCUST
inline constexpr int kSlotClasses = 5;              // ARCLASS
inline constexpr int kSlotPriceTables = 9;          // ARPRICE
inline constexpr int kSlotSpecials = 10;            // ARSPECL
inline constexpr int kSlotHeaders = 16;             // SOHDR
inline constexpr int kSlotChart = 30;               // the chart of accounts

// The columns of a row.
inline constexpr int kColumnOrder = 1;
inline constexpr int kColumnItem = 2;
inline constexpr int kColumnDescription = 3;
inline constexpr int kColumnPrice = 4;
inline constexpr int kColumnQuantity = 5;
inline constexpr int kColumnTax = 6;
inline constexpr int kColumnAccount1 = 7;
inline constexpr int kColumnAccount2 = 8;

inline constexpr std::string_view kAmendProgram = "SOAMEND";
inline constexpr std::string_view kWorkFileName = "SOTRAN.TMP";
inline constexpr std::string_view kAmendTitle = "ENTER LINE ITEM CHANGES";
inline constexpr std::string_view kAmendLegend =
    "<F1>=Process, <F2>=Clear, <Home>,<End>,<PgUp>,<PgDn>,<Esc>=Exit";
inline constexpr std::string_view kAmendHeading =
    "ORD NO.    ITEM KEY         DESCRIPTION       UNIT PRC  QTY ORD TAX G/L ACCOUNT";
inline constexpr std::string_view kOrderNotFound = "***** ORDER NOT FOUND ***** ";
inline constexpr std::string_view kAbortQuestion = "Abort without processing entries (Y/N)? ";
// The recording found SOTRAN changed since this session read it: nothing was stored.
inline constexpr std::string_view kChangedElsewhere =
    "LINE CHANGES WERE ALTERED ON ANOTHER STATION - NOTHING RECORDED";

// The grid's column definition: the count row, then one row per column (an empty label,
// row, entry column, length, type, A, B).
extern const std::string_view kLineChangeDefinition;
// The screen field tables of one row of the grid.
lib::ScreenFieldTables BuildLineChangeScreen();

class LineChangeEntry : public fieldentry::FieldEntryProgram {
 public:
  explicit LineChangeEntry(rt::Station& station);

 protected:
  void Main() override;

  std::string& LineBuffer(int line) override;
  void CheckField(int field) override;
  void OnFieldArrival() override;
  void OnFieldLeave(int field, int line, bool changed) override;
  void BeforeFieldEdit() override;
  bool HandleKey(int key) override;
  void PaintScreen() override;

 private:
  // ----- The pages (soamend.cpp).
  void OpenFiles();
  // SOTRAN into the scratch file and page 1; the pages counted.
  void LoadLineChanges();
  // The current page's rows into their records of the scratch file, and back.
  void SwapPageOut();
  void SwapPageIn();
  void BlankPage(int page);
  void GoToPage(int page, int line, int field);
  // Process: SOTRAN emptied and every row that is not empty stored, as one unit.
  void RecordSession();
  // Inside the unit: whether SOTRAN holds exactly the records read at the start.
  bool ChangesAsLoaded();
  void PurgeChanges();
  void RecordLineChanges();

  // ----- Keys (soamend.cpp).
  void Escape();
  void BackspaceBlank();
  void ClearRow();
  void ZoomColumn();
  // Enter on a row's last column: the account checked first; false when it was not found.
  bool AccountBeforeEnter();

  // ----- Checks (soamend_checks.cpp).
  // The order of the current row looked up; shown on row 23.
  void CheckOrderNumber();
  // The working values of the current row's order, read when the row names another order
  // than the one they hold. False when the row names no order on file.
  bool EnsureRowOrder();
  // The working values from the order's header (nothing: not on file), shown on row 23;
  // noOrder: the row names none.
  void TakeOrder(const std::optional<std::string>& header, bool noOrder);
  void CheckItem(bool byDescription);
  // The item at the order's location; false when it is not stocked there.
  bool ReadItemLocation(const std::string& itemKey);
  // The price of the row's item for its quantity into UNIT PRC; the pricing's outcome.
  std::optional<lib::PricingResult> PriceRow(bool repricing);
  void PutAlternateDescription(const std::string& alternate);
  void DefaultTaxCode();
  // False when the account part 1 was left as it was (not blank, or no order).
  bool DefaultAccount();
  // The account of both parts looked up in the chart; false when it is not on file.
  bool CheckAccount();

  // The row buffers, 1-17: 92 characters each, the record of the row.
  std::array<std::string, kRowsPerPage + 1> rows_;
  lib::ScreenFieldTables tables_;
  int pageNumber_ = 1;
  int pageCount_ = 1;
  bool changesMade_ = false;
  bool descriptionTyped_ = false;
  std::vector<std::string> loaded_;  // SOTRAN as it was read at the start

  // The working values of the order of the current row.
  std::optional<std::string> orderNumber_;  // the order they are for; nothing: none read
  bool orderFound_ = false;
  std::string location_ = std::string(5, ' ');
  std::string customerClass_ = std::string(5, ' ');
  std::string orderDate_ = std::string(6, ' ');  // MMDDYY
  std::string customerKey_ = std::string(5, ' ');
  std::string customerTaxCode_ = std::string(4, ' ');

  // The item location read last: its key (item + location) and record.
  std::string itemLocationKey_;
  std::optional<std::string> itemLocation_;
};

}  // namespace so::linechanges
