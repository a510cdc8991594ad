// What the load benchmark checks once its stations have worked: the clerks' logs against the
// company's files, the locks, and the figures the programs keep.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace so::bench::load {

struct Invariant {
  std::string name;
  std::vector<std::string> faults;  // none: it held
  bool Held() const { return faults.empty(); }
};

// Every order that a station stored is on file whole - its header and every line it was
// stored with, no line without its header, no order that no station stored; no update was
// lost: each order's log lines, replayed in an order that each line's view of the order allows
// (what the clerk saw before the unit; the order invoice printing takes), end in the order as
// it is on file; every invoice was printed once with a number of its own, and the counters of
// order and invoice numbers lie past every number given. `logs` are the clerks' logs
// (clerk.h).
std::vector<Invariant> CheckOrders(const std::filesystem::path& companyDirectory,
                                   const std::vector<std::filesystem::path>& logs);

// Invoice printing handed every order it printed to posting: the last print run's hand-over
// file (SOBOOK.TMP in the work directory of the station that printed, under
// `signOnDirectory`) lists each order on file whose invoice is printed, once, with the
// invoice number the order holds, and no other order.
Invariant CheckHandOver(const std::filesystem::path& signOnDirectory,
                        const std::filesystem::path& companyDirectory);

// No record of any file of the company is locked: run while every station is at its menu.
Invariant CheckNoLockHeld(const std::filesystem::path& companyDirectory);

// The kept open-order quantities agree with the scan of the orders on file.
Invariant CheckOpenOrderQuantities(const std::filesystem::path& companyDirectory);

}  // namespace so::bench::load
