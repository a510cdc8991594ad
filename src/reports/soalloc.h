// SOALLOC, the inventory commitment report: for one location, item by item in the chosen
// item sequence and range, the item's quantities there and what the open orders' lines
// commit of it - the quantity, their sales value and its cost - and, when asked, each
// committing order with its customer, P.O., dates, quantity, price and extension. The
// committing lines of the current item wait in SOCMT.TMP until the item's line is printed.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "frame/record_layout.h"
#include "reports/report_program.h"

namespace so::reports {

// One committing order line of the current item, in SOCMT.TMP (records from 1 for each
// item). The file is the run's own: besides the order's facts it carries the order's P.O.,
// so that each detail line shows its own order's.
struct CommitmentDetail {
  static constexpr int kLength = 90;
  using F = frame::FieldForm;
  static constexpr frame::FieldSpec kOrderNumber{"OrderNumber", 1, 5, F::kText};
  static constexpr frame::FieldSpec kBillName{"BillName", 6, 30, F::kText};
  static constexpr frame::FieldSpec kOrderDate{"OrderDate", 36, 6, F::kDate};
  // The request date, or the cancel date for the cancel-date sequences.
  static constexpr frame::FieldSpec kSecondDate{"SecondDate", 42, 6, F::kDate};
  static constexpr frame::FieldSpec kQuantity{"Quantity", 48, 8, F::kReal8};
  static constexpr frame::FieldSpec kUnitPrice{"UnitPrice", 56, 8, F::kReal8};
  static constexpr frame::FieldSpec kExtension{"Extension", 64, 8, F::kReal8};
  static constexpr frame::FieldSpec kCustomerPO{"CustomerPO", 72, 15, F::kText};
  static constexpr frame::FieldSpec kFields[] = {kOrderNumber, kBillName,  kOrderDate, kSecondDate,
                                                 kQuantity,    kUnitPrice, kExtension, kCustomerPO};
  static constexpr frame::RecordLayout kLayout{"CommitmentDetail", kLength, kFields};
};

// The commitment report's parameter fields: the level-2 bounds of a date sequence are split
// into month, day and year, which moves the fields after them by 4.
struct CommitmentReportFields {
  explicit CommitmentReportFields(int sortSequence)
      : dates(sortSequence != 1 && sortSequence != 4) {}
  bool dates;
  int Location() const { return dates ? 12 : 8; }
  int Detail() const { return dates ? 13 : 9; }
  // The cancel-date sequences show the cancel date where the others show the request date.
  static bool CancelDates(int sortSequence) { return sortSequence == 3 || sortSequence == 6; }
};

// The heading line naming the location: its key, " - " and its description from column 11.
std::string CommitmentLocationHeading(std::string_view locationKey, std::string_view description);
// The heading of the detail lines ("REQ." or "CNCL" for its second date).
std::string CommitmentDetailHeading(bool cancelDates);
// The text columns of an item line and of a detail line (the amounts follow them).
std::string CommitmentItemText(std::string_view itemKey, std::string_view description);
std::string CommitmentDetailText(std::string_view detail);

class CommitmentReport : public ReportProgram {
 public:
  explicit CommitmentReport(rt::Station& station);

 protected:
  void Main() override;

 private:
  struct ItemValues {
    double averageCost = 0, onHand = 0, committed = 0, onOrder = 0;
    double reported = 0, orderValue = 0, committedValue = 0;
    int details = 0;
  };
  void SetUpHeading();
  // The item's committing lines into SOCMT.TMP, with its location quantities and sums.
  ItemValues CollectDetails(std::string_view item);
  // Whether the order line just read by the item walk lies above its order's discount line:
  // the discount takes its share of those lines only, as in the order's own totals.
  bool AboveDiscountLine(const std::string& orderNumber);
  // False when the user aborted.
  bool PrintItem(std::string_view item, const ItemValues& values);
  void PrintDetailHeading();
  void PrintTotals();

  CommitmentReportFields fields_;
  std::string location_;  // the location key, 5 characters
  std::string detailHeading_;
  int itemsListed_ = 0;
  double reportedTotal_ = 0, committedValueTotal_ = 0, orderValueTotal_ = 0;
  // Per discounted order met: the positions of its lines, and of those above its discount
  // line.
  struct OrderLinePositions {
    std::set<std::string> all, above;
  };
  std::map<std::string, OrderLinePositions> discountedOrders_;
};

}  // namespace so::reports
