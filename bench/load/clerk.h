// The clerks of the load benchmark: each sits at one station and works through its screens by
// keys, as a clerk does - enters orders, changes them, selects them for invoicing and takes
// selections back - over the orders that all the stations share; one billing clerk prints the
// invoices of the selected orders every few seconds, to a disk file whose invoices it reads
// back for its log, and posts them (POST ALL INVOICES), reading back from the hand-over file
// which of them posting marked posted. A clerk looks at the screen
// after every step: a "LOCK ACTIVE" dialogue is answered with Enter (retry) until the lock
// clears, an update conflict with Enter (the change is not stored; the clerk goes on with
// other work), a credit question with N (go on). Every unit the station stored is written to
// the clerk's log, a line each, with what the clerk saw before it: the log is replayed
// against the files at the end (load_checks.h).
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "load/station_process.h"
#include "records/posting_file.h"

namespace so::bench::load {

enum class UnitKind { kAdd, kChange, kSelect, kUnselect, kPrint, kPost };
inline constexpr int kUnitKinds = 6;
// "orders added", ... as the report names them.
const char* UnitName(UnitKind kind);

// What one clerk counted.
struct Tally {
  std::array<long, kUnitKinds> units{};
  // "LOCK ACTIVE" shown and answered with Enter, by the program that showed it.
  std::map<std::string, long> lockDialogues;
  long conflicts = 0;    // "UPDATE CONFLICT" shown: the unit was not stored
  long passedOver = 0;   // orders found unfit for the unit (selected, no longer open)
  long notInvoiced = 0;  // invoices printed for an order changed meanwhile: not invoiced
  long notPosted = 0;    // invoices that posting listed as not posted
  // What the clerk did not expect: the description and the screen, one each.
  std::vector<std::string> troubles;

  Tally& operator+=(const Tally& other);
};

// The orders the stations stored, shared by every clerk: a clerk picks the orders it changes
// and selects among the most recent ones, so that stations meet on the same orders.
class OrderPool {
 public:
  static constexpr std::size_t kRecent = 24;
  void Add(const std::string& number);
  std::optional<std::string> Pick(std::mt19937& random);
  // A label count for the next Select of the order, other than the counts of its earlier
  // selections (2, 3, ... 99, then again from 2): each selection of an order leaves a
  // header of its own, which the replay of the logs tells apart.
  int NextLabelCount(const std::string& number);
  // A selection that ships less than the order has open: its posting leaves a back order,
  // which goes back among the recent orders to be selected again.
  void ShipsShort(const std::string& number);
  void Posted(const std::string& number);

 private:
  std::mutex mutex_;
  std::vector<std::string> numbers_;
  std::map<std::string, int> labelCounts_;
  std::set<std::string> shipsShort_;
};

// The invoices of a printout on disk (an invoice form's file): the order and invoice
// numbers of each invoice's first page, in the order printed.
struct PrintedInvoice {
  std::string order;
  std::string invoice;
};
std::vector<PrintedInvoice> ReadPrintedInvoices(const std::filesystem::path& printout);

// The entries of a hand-over file (SOBOOK.TMP) that its control record counts, in order.
std::vector<records::InvoicePostingEntry> ReadHandOver(const std::filesystem::path& file);

class Clerk {
 public:
  // An order clerk enters, changes, selects and unselects orders; the billing clerk prints
  // the invoices of the selected orders in rounds and posts them.
  enum class Role { kOrders, kBilling };
  // `signOnDirectory`: the host directory of the sign-on, where the stations' work
  // directories lie (the billing clerk reads its printout there).
  Clerk(int number, Role role, StationProcess& station, OrderPool& pool,
        const std::filesystem::path& signOnDirectory, const std::filesystem::path& log,
        std::uint32_t seed);

  // Works from the menu until `until` and ends back at the menu: an order clerk in sessions of
  // a few units at order entry or at order selection, the billing clerk in rounds a few
  // seconds apart.
  void Work(std::chrono::steady_clock::time_point until);
  // From the menu: leaves the station (Esc on the menu, Esc in the system manager's menu).
  void SignOff();
  // Whether the station stands at the menu (every clerk's station does when the work is done).
  bool AtMenu() const;

  const Tally& Counted() const { return tally_; }
  int Number() const { return number_; }

 private:
  enum class Outcome { kStored, kConflict, kFailed };
  struct StationEnded {};

  // Types keys and answers the lock dialogues that come up; throws StationEnded when the
  // station is gone.
  void Type(const std::string& keys);
  // Types F1 and answers what comes up until the unit is stored, refused by a conflict, or
  // went wrong.
  Outcome Process();
  void AnswerLocks();
  const ScreenView& Screen() const { return station_.Screen(); }
  // Something the clerk did not expect: recorded with the screen; the clerk goes back to the
  // menu and carries on from there.
  void Trouble(const std::string& what);
  bool Troubled(const std::string& what);
  void BackToMenu();
  bool Open(const std::string& keys, const std::string& title);

  void EntrySession(int units, std::chrono::steady_clock::time_point until);
  void SelectionSession(int units, std::chrono::steady_clock::time_point until);
  void AddOrder();
  void ChangeOrder();
  void SelectOrUnselect();
  void BillingRound();
  // From the print and post options: POST ALL INVOICES, then the invoices posting marked
  // posted in the round's hand-over file go to the log.
  void PostRound(const std::filesystem::path& workDirectory);
  std::string NextBuyer();
  void Log(const std::string& line);

  int number_;
  Role role_;
  StationProcess& station_;
  std::filesystem::path signOnDirectory_;
  int rounds_ = 0;
  OrderPool& pool_;
  std::ofstream log_;
  std::mt19937 random_;
  int buyers_ = 0;
  Tally tally_;
};

}  // namespace so::bench::load
