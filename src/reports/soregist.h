// SOREGIST, the order report: the order headers of SOHDR in the chosen sequence and range
// that pass the report's filters, each with its status banner, the sold-to and ship-to
// lines, four lines of order facts with the descriptions of its codes and its money, and
// (when asked) its lines with their extensions; then the grand totals. An order's lines are
// kept in SOORD.TMP until the block above them is printed; their money is the whole-order
// pass that every program showing an order's totals makes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "lib/sales_tax.h"
#include "reports/order_report_lines.h"
#include "reports/report_program.h"

namespace so::reports {

// The order report's parameter fields by their place on the screen; a date sequence (3 to
// 5) splits each bound into month, day and year, which moves the fields after them by 4.
struct OrderReportFields {
  explicit OrderReportFields(int sortSequence)
      : shift(sortSequence >= 3 && sortSequence <= 5 ? 4 : 0) {}
  int shift;
  static constexpr int kTitle = 4;
  int RecurringOnly() const { return 7 + shift; }
  int CustomerAddress() const { return 8 + shift; }
  int LineDetail() const { return 9 + shift; }
  int ShippedItems() const { return 10 + shift; }
  int Location() const { return 11 + shift; }
  int WhichOrders() const { return 12 + shift; }
  int PrintStatuses() const { return 13 + shift; }
  int SelectedOnly() const { return 14 + shift; }
};

class OrderReport : public ReportProgram, private lib::TaxFiles {
 public:
  explicit OrderReport(rt::Station& station);

 protected:
  void Main() override;

 private:
  // ----- lib::TaxFiles: the tax codes and bracket tables, each read once a run.
  std::optional<std::string> ReadTaxCode(std::string_view taxCode) override;
  std::optional<std::string> ReadBracketTable(std::string_view tableCode) override;

  void SetUpHeading();
  // Whether the order passes the filters of the parameters.
  bool Wanted(std::string_view header) const;
  // Reads the order's lines, keeps the printable ones in SOORD.TMP and returns its money.
  OrderMoney CollectLines(std::string_view header);
  // Prints the order's block and its lines; false when the user aborted the report.
  bool PrintOrder(std::string_view header, const OrderMoney& money);
  void PrintAddresses(std::string_view header);
  void PrintLines();
  void PrintLineColumnHeading();
  void PrintTotals();
  OrderDescriptions Describe(std::string_view header);
  // The record of a code in another file by Get Equal (the descriptions, the tax codes and
  // bracket tables), read once a run for each code; nothing when there is none.
  const std::optional<std::string>& Record(int slot, int keyNumber, const std::string& code);
  // The characters at `from` (1-based) of that record.
  std::optional<std::string> Lookup(int slot, int keyNumber, const std::string& code, int from,
                                    int length);

  OrderReportFields fields_;
  int lineCount_ = 0;  // records of SOORD.TMP for the order
  int ordersListed_ = 0;
  double freightTotal_ = 0, taxTotal_ = 0, discountTotal_ = 0, valueTotal_ = 0;
  std::map<std::pair<int, std::string>, std::optional<std::string>> read_;
};

}  // namespace so::reports
