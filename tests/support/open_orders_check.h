// The check of the kept open-order quantities (lib/open_orders.h): the scan of the stored
// orders that the quantity available was first defined by, for one item at one location - the
// order headers along the status key from "NN" while they are "NN", those of another location
// passed over, and for each the QtyOrdered of its lines of the item through the line file's
// item key - compared with what SOOPEN keeps. Every program that writes orders checks its
// writes with OpenOrderMismatches after each of them.
//
// The same files serve fixtures and benchmarks: orders written straight into SOHDR and SOLIN,
// past every program. The kept quantities cannot follow them: the write empties SOOPEN, and
// the next sign-on builds the figures from the orders on file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace so::testing {

struct StoredOrderLine {
  std::string itemKey;
  std::string qtyOrdered;  // the number text of the line, "3", "2.5"
};

struct StoredOrder {
  std::string number;  // five digits
  std::string status;  // header positions 373-374: "NN", "NP", "QN", "BN", "S "
  std::string location = "MAIN";
  std::string customer = "00100";
  std::vector<StoredOrderLine> lines;
};

// The order files of a company directory (SOHDR, SOLIN and SOOPEN), opened by a record
// manager of their own.
class CompanyOrderFiles {
 public:
  explicit CompanyOrderFiles(const std::filesystem::path& companyDirectory);
  ~CompanyOrderFiles();
  CompanyOrderFiles(const CompanyOrderFiles&) = delete;
  CompanyOrderFiles& operator=(const CompanyOrderFiles&) = delete;

  // Writes the orders, a thousand to a transaction - the header with its customer, number,
  // status, location and a new order's invoice block, each line with its item and quantity -
  // and makes SOOPEN again empty, not built.
  void Write(const std::vector<StoredOrder>& orders);

  // The open orders' quantity of the item at the location by the scan of the stored orders.
  double ScannedOpenQuantity(std::string_view itemKey, std::string_view location);
  // What SOOPEN keeps for it (0 without a record); nothing when SOOPEN is not there or not
  // built.
  std::optional<double> KeptOpenQuantity(std::string_view itemKey, std::string_view location);

 private:
  struct Files;
  std::unique_ptr<Files> files_;
};

// Every item and location - each item of a stored line at each location of a stored order,
// and each kept figure - whose kept quantity differs from the scan, as "ITEM at LOCATION: kept
// K, scanned S"; "SOOPEN is not built" when it is not. Empty when all agree.
std::vector<std::string> OpenOrderMismatches(const std::filesystem::path& companyDirectory);

}  // namespace so::testing
