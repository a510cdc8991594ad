// What the load benchmark checks once its stations have worked: the clerks' logs against the
// company's files, what posting wrote into receivables and inventory, the locks, and the
// figures the programs keep.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace so::bench::load {

struct Invariant {
  std::string name;
  std::vector<std::string> faults;  // none: it held
  bool Held() const { return faults.empty(); }
};

// What one invoice's posting shipped, as the replay of its order's units gives it: each line
// posted with its item, the quantity shipped and what remained after it (below 0: shipped
// more than remained).
struct PostedLine {
  std::string item;
  double shipped = 0;
  double remainingAfter = 0;
};
struct PostedInvoice {
  std::string order;
  std::string invoice;
  std::string location;   // the order's
  bool replayed = false;  // false: the order's units did not replay, the lines are not known
  std::vector<PostedLine> lines;
};

struct OrderChecks {
  std::vector<Invariant> invariants;
  // The invoices posted, in the order they were posted; the invoices printed and not posted.
  std::vector<PostedInvoice> posted;
  std::set<std::string> printedNotPosted;
};

// Every order that a station stored is on file whole - its header and every line it was
// stored with, no line without its header, no order that no station stored; no update was
// lost: each order's log lines, replayed in an order that each line's view of the order allows
// (what the clerk saw before the unit; the order invoice printing and posting take), end in
// the order as it is on file; every invoice was printed once with a number of its own and
// posted at most once, and the counters of order and invoice numbers lie past every number
// given. `logs` are the clerks' logs (clerk.h).
OrderChecks CheckOrders(const std::filesystem::path& companyDirectory,
                        const std::vector<std::filesystem::path>& logs);

// The company's files as they were before the stations worked: copied into `startDirectory`
// for the checks of what posting added.
void KeepStartFiles(const std::filesystem::path& companyDirectory,
                    const std::filesystem::path& startDirectory);

// What posting wrote, against the invoices posted and the files at the start: one open item
// (ARTRAN) and one invoice history record (ARINVHST) for each invoice posted, none for an
// invoice not posted; each customer's aging buckets grew by the totals of its new open items,
// and each invoice's distributions balance to its total; its tax distributions credit the tax
// it billed, and the tax codes accumulated the taxes of all the invoices posted; each item
// location's on hand fell by the quantities posted as shipped (a kit's components by their
// quantities per kit, IVBOM) and its committed quantity by the relief posting gives them.
std::vector<Invariant> CheckPosting(const std::filesystem::path& companyDirectory,
                                    const std::filesystem::path& startDirectory,
                                    const OrderChecks& orders);

// Invoice printing handed every order it printed to posting, and posting took what it
// posted: the last print run's hand-over file (SOBOOK.TMP in the work directory of the
// station that printed, under `signOnDirectory`) lists each order on file whose invoice is
// printed and not posted, once, with the invoice number the order holds and without the
// posted mark; each entry marked posted is an invoice posted (an open item for it), its order
// no longer waiting for it; each other entry is an invoice not posted (no open item), its
// order waiting for it or, the invoice taken back by an unselect, no longer.
Invariant CheckHandOver(const std::filesystem::path& signOnDirectory,
                        const std::filesystem::path& companyDirectory);

// No record of any file of the company is locked: run while every station is at its menu.
Invariant CheckNoLockHeld(const std::filesystem::path& companyDirectory);

// The kept open-order quantities agree with the scan of the orders on file.
Invariant CheckOpenOrderQuantities(const std::filesystem::path& companyDirectory);

}  // namespace so::bench::load
