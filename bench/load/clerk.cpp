#include "load/clerk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <thread>

namespace so::bench::load {
namespace {

using Clock = std::chrono::steady_clock;

// What the screens show where (row, column, length), as a clerk reads them.
constexpr char kMenuMark[] = "PROCESSING COMPANY";
constexpr char kEntryTitle[] = "ORDER ENTRY/MAINTENANCE - Screen 1 of 2";
constexpr char kEntryLinesTitle[] = "ORDER ENTRY/MAINTENANCE - Screen 2 of 2";
constexpr char kSelectionTitle[] = "Select  Unselect  Inquire";
constexpr char kLockActive[] = "LOCK ACTIVE";
constexpr char kConflict[] = "UPDATE CONFLICT - Must Re-Inquire & Update";
constexpr char kCreditQuestion[] = "- ABORT (Y/N)";
// Windows that tell of a failure: a fatal record manager status, a run-time error, a program
// that stopped.
constexpr const char* kFailureWindows[] = {"FILE ERROR", "RUN-TIME ERROR", "PROGRAM STOPPED",
                                           "Server no longer active"};

struct Place {
  int row, column, length;
};
// Order entry, header screen.
constexpr Place kEntryOrderNumber{15, 11, 5};
constexpr Place kEntrySelect{16, 12, 1};
constexpr Place kEntryStatus{17, 12, 2};
constexpr Place kEntryBuyer{16, 33, 15};
constexpr int kEntryTotalsRow = 23;
// Order entry, line screen: the rows of a page, and the columns read.
constexpr int kEntryFirstLineRow = 5;
constexpr int kEntryLineRows = 15;
constexpr Place kEntryLineItem{0, 1, 18};
constexpr Place kEntryLineDescription{0, 20, 20};
constexpr Place kEntryLineOrdered{0, 51, 7};
// Order selection, order screen and line screen.
constexpr Place kPickOrderNumber{7, 18, 5};
constexpr Place kPickLabels{9, 66, 2};
constexpr Place kPickShipDate{12, 18, 8};
constexpr Place kPickStatus{22, 12, 2};
constexpr Place kPickSelected{23, 12, 10};
constexpr Place kPickRemaining{5, 66, 7};

// The billing clerk starts a round of printing this long after the last one started.
constexpr auto kBillingPause = std::chrono::seconds(2);
// What invoice printing shows.
constexpr char kNextInvoiceNumber[] = "Enter next INVOICE NO.";
constexpr char kFormQuestion[] = "Short or Long forms? (S/L)";
constexpr char kOutputSelection[] = "OUTPUT SELECTION";
constexpr char kDiskFileQuestion[] = "Specify Disk Output File Name:";
constexpr char kViewer[] = "VIEW: ";
constexpr char kPrintOptions[] = "PRINT & POST OPTIONS";
constexpr char kNothingSelected[] = "NO ORDERS ON FILE SELECTED FOR INVOICING";
constexpr char kCancelQuestion[] = "Cancel? (Y/N)";
constexpr char kPostAll[] = "POST ALL INVOICES";
// What invoice posting shows: the invoice at work, and the list of those it did not post.
constexpr char kPostingInvoice[] = "POSTING INVOICE";
constexpr char kNotPostedList[] = "INVOICES NOT POSTED";
constexpr int kMessageRow = 25;

// The lock dialogue is answered this often before the clerk gives the unit up: with the
// default settings (three silent retries 20 ms apart) about a minute of a lock that stays.
constexpr int kLockAnswers = 1000;

// Customers and items the stations share: customers with a ship-to and without (their header
// screens take two more Enters to the buyer), items of every kind but serial and lot items,
// which would need their numbers at selection.
struct Customer {
  const char* number;
  int entersToBuyer;
};
constexpr Customer kCustomers[] = {{"100", 11}, {"200", 13}, {"300", 13}};
constexpr const char* kItems[] = {"ROPE-NYL-50", "FENDER-M",    "FENDER-L",
                                  "BOLT-SS-025", "KIT-MOORING", "SVC-RIGGING"};

std::string Repeat(const std::string& key, int count) {
  std::string keys;
  for (int n = 0; n < count; ++n) keys += key;
  return keys;
}

std::string Text(const ScreenView& screen, Place place) {
  return screen.Text(place.row, place.column, place.length);
}

// A date as the screen shows it ("12/31/26", "/  /" when blank) as it is typed and stored:
// "123126", or "_" for none.
std::string DateDigits(const std::string& shown) {
  std::string digits;
  for (char c : shown) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits.empty() ? "_" : digits;
}

// The date `days` before today as MMDDYY.
std::string DaysAgo(int days) {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{today - std::chrono::days(days)};
  char text[8];
  std::snprintf(text, sizeof text, "%02u%02u%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100);
  return text;
}

// The program whose screen is shown, as the report names it.
std::string ProgramShown(const ScreenView& screen) {
  if (screen.Shows(kEntryTitle) || screen.Shows(kEntryLinesTitle)) return "order entry";
  if (screen.Shows(kSelectionTitle)) return "order selection";
  if (screen.Shows(kPostingInvoice)) return "invoice posting";
  if (screen.Shows("PRINT & POST")) return "invoice printing";
  return "another program";
}

bool CursorAt(const ScreenView& screen, int row, int column) {
  return screen.cursorRow == row && screen.cursorColumn == column;
}

}  // namespace

const char* UnitName(UnitKind kind) {
  switch (kind) {
    case UnitKind::kAdd:
      return "orders added";
    case UnitKind::kChange:
      return "orders changed";
    case UnitKind::kSelect:
      return "orders selected";
    case UnitKind::kUnselect:
      return "orders unselected";
    case UnitKind::kPrint:
      return "invoices printed";
    case UnitKind::kPost:
      return "invoices posted";
  }
  return "?";
}

Tally& Tally::operator+=(const Tally& other) {
  for (int kind = 0; kind < kUnitKinds; ++kind) units[kind] += other.units[kind];
  for (const auto& [program, count] : other.lockDialogues) lockDialogues[program] += count;
  conflicts += other.conflicts;
  passedOver += other.passedOver;
  notInvoiced += other.notInvoiced;
  notPosted += other.notPosted;
  troubles.insert(troubles.end(), other.troubles.begin(), other.troubles.end());
  return *this;
}

// ----- The shared orders.

void OrderPool::Add(const std::string& number) {
  std::lock_guard lock(mutex_);
  numbers_.push_back(number);
}

std::optional<std::string> OrderPool::Pick(std::mt19937& random) {
  std::lock_guard lock(mutex_);
  if (numbers_.empty()) return std::nullopt;
  const std::size_t recent = std::min(kRecent, numbers_.size());
  std::uniform_int_distribution<std::size_t> pick(numbers_.size() - recent, numbers_.size() - 1);
  return numbers_[pick(random)];
}

int OrderPool::NextLabelCount(const std::string& number) {
  std::lock_guard lock(mutex_);
  int& last = labelCounts_[number];
  last = last < 2 || last >= 99 ? 2 : last + 1;
  return last;
}

void OrderPool::ShipsShort(const std::string& number) {
  std::lock_guard lock(mutex_);
  shipsShort_.insert(number);
}

void OrderPool::Posted(const std::string& number) {
  std::lock_guard lock(mutex_);
  if (shipsShort_.erase(number) > 0) numbers_.push_back(number);
}

// ----- The clerk.

Clerk::Clerk(int number, Role role, StationProcess& station, OrderPool& pool,
             const std::filesystem::path& signOnDirectory, const std::filesystem::path& log,
             std::uint32_t seed)
    : number_(number),
      role_(role),
      station_(station),
      signOnDirectory_(signOnDirectory),
      pool_(pool),
      log_(log),
      random_(seed) {}

void Clerk::Log(const std::string& line) {
  log_ << line << "\n" << std::flush;
}

void Clerk::Type(const std::string& keys) {
  if (!station_.Type(keys)) throw StationEnded{};
  AnswerLocks();
}

void Clerk::AnswerLocks() {
  for (int answers = 0; Screen().Shows(kLockActive); ++answers) {
    ++tally_.lockDialogues[ProgramShown(Screen())];
    if (answers == kLockAnswers) {
      Trouble("a lock that did not clear after " + std::to_string(kLockAnswers) + " retries");
      return;
    }
    if (!station_.Type("{Enter}")) throw StationEnded{};
  }
}

Clerk::Outcome Clerk::Process() {
  Type("{F1}");
  for (;;) {
    if (Screen().Shows(kConflict)) {
      ++tally_.conflicts;
      Type("{Enter}");
      return Outcome::kConflict;
    }
    if (Screen().Shows(kCreditQuestion)) {
      Type("N{Enter}");
      continue;
    }
    for (const char* window : kFailureWindows) {
      if (Screen().Shows(window)) {
        Trouble(std::string("the window \"") + window + "\" after F1");
        return Outcome::kFailed;
      }
    }
    return Outcome::kStored;
  }
}

void Clerk::Trouble(const std::string& what) {
  tally_.troubles.push_back("station " + std::to_string(number_) + ": " + what + "\n" +
                            Screen().Dump());
  BackToMenu();
}

bool Clerk::Troubled(const std::string& what) {
  Trouble(what);
  return false;
}

bool Clerk::AtMenu() const {
  return station_.Running() && Screen().Shows(kMenuMark);
}

void Clerk::BackToMenu() {
  // Esc leaves a window, a line screen, then the program. A failure window takes Esc too.
  for (int tries = 0; tries < 6 && !AtMenu(); ++tries) {
    if (!station_.Type("{Esc}")) throw StationEnded{};
  }
}

bool Clerk::Open(const std::string& keys, const std::string& title) {
  Type(keys);
  return Screen().Shows(title) || Troubled("the program did not open: " + title);
}

void Clerk::Work(Clock::time_point until) {
  try {
    BackToMenu();
    while (role_ == Role::kBilling && Clock::now() < until) {
      const auto next = Clock::now() + kBillingPause;
      BillingRound();
      BackToMenu();
      std::this_thread::sleep_until(std::min(next, until));
    }
    while (role_ == Role::kOrders && Clock::now() < until) {
      const int units = std::uniform_int_distribution<int>(3, 8)(random_);
      if (random_() % 2 == 0) {
        EntrySession(units, until);
      } else {
        SelectionSession(units, until);
      }
      BackToMenu();
    }
  } catch (const StationEnded&) {
    tally_.troubles.push_back("station " + std::to_string(number_) + ": ended while at work\n" +
                              Screen().Dump());
  }
}

void Clerk::SignOff() {
  try {
    BackToMenu();
    // The menu's Esc leads to the system manager's menu, whose Esc signs off.
    if (station_.Type("{Esc}")) station_.Type("{Esc}");
  } catch (const StationEnded&) {
  }
}

// ----- Order entry.

void Clerk::EntrySession(int units, Clock::time_point until) {
  if (!Open("{Home}{Enter}", kEntryTitle)) return;
  for (int n = 0; n < units && Clock::now() < until && Screen().Shows(kEntryTitle); ++n) {
    if (random_() % 10 < 6) {
      AddOrder();
    } else {
      ChangeOrder();
    }
  }
}

std::string Clerk::NextBuyer() {
  return "S" + std::to_string(number_) + "-" + std::to_string(++buyers_);
}

void Clerk::AddOrder() {
  const Customer& customer = kCustomers[random_() % std::size(kCustomers)];
  Type("{F2}{Alt+A}" + std::string(customer.number) + Repeat("{Enter}", customer.entersToBuyer));
  if (!CursorAt(Screen(), kEntryBuyer.row, kEntryBuyer.column)) {
    Trouble("the cursor is not at the buyer of a new order");
    return;
  }
  const std::string buyer = NextBuyer();
  std::string keys = buyer + "{Alt+2}";
  const int count = std::uniform_int_distribution<int>(1, 4)(random_);
  for (int n = 0; n < count; ++n) {
    const std::string item = kItems[random_() % std::size(kItems)];
    const std::string quantity = std::to_string(std::uniform_int_distribution<int>(1, 5)(random_));
    keys += item + "{Enter}" + quantity + "{Enter}{Enter}{Enter}{Enter}{Enter}";
  }
  Type(keys);
  if (!Screen().Shows(kEntryLinesTitle)) {
    Trouble("the lines of a new order are not shown");
    return;
  }
  // The lines as the screen shows them: those typed, and the line that an item's second
  // description goes to (after the last line typed it stays a line of its own).
  std::string lines;
  for (int row = kEntryFirstLineRow; row < kEntryFirstLineRow + kEntryLineRows; ++row) {
    const std::string item = Screen().Text(row, kEntryLineItem.column, kEntryLineItem.length);
    const std::string description =
        Screen().Text(row, kEntryLineDescription.column, kEntryLineDescription.length);
    if (item.empty() && description.empty()) continue;
    const std::string ordered =
        Screen().Text(row, kEntryLineOrdered.column, kEntryLineOrdered.length);
    lines += (lines.empty() ? "" : ",") + (item.empty() ? "_" : item) + ":" +
             (ordered.empty() ? "0" : ordered);
  }
  Type("{Alt+1}");
  if (!Screen().Shows(kEntryTitle)) {
    Trouble("the lines of a new order did not go back to the header");
    return;
  }
  if (Process() != Outcome::kStored) return;
  // A stored new order leaves the header on screen with its number, the lines and totals gone.
  const std::string number = Text(Screen(), kEntryOrderNumber);
  const std::string totals = Screen().Row(kEntryTotalsRow);
  if (number.size() != 5 || totals.find("ORDER TOTAL:") == std::string::npos ||
      totals.substr(totals.find_last_not_of(' ') - 3, 4) != "0.00") {
    Trouble("a new order not shown as stored");
    return;
  }
  ++tally_.units[static_cast<int>(UnitKind::kAdd)];
  Log("add " + number + " customer=00" + customer.number + " buyer=" + buyer + " lines=" + lines);
  pool_.Add(number);
}

void Clerk::ChangeOrder() {
  const std::optional<std::string> number = pool_.Pick(random_);
  if (!number) return AddOrder();
  Type("{F2}{PgDn}{PgDn}" + *number + "{Alt+I}{F1}");
  if (Text(Screen(), kEntryOrderNumber) != *number) {
    Trouble("order " + *number + " not shown by its inquiry");
    return;
  }
  // A clerk changes an order not invoiced yet, selected or not, also when its invoice is
  // printed and waits for posting (the order is then to be printed again); a back order, a
  // shipped or a closed order it leaves alone.
  const std::string select = Text(Screen(), kEntrySelect);
  const std::string status = Text(Screen(), kEntryStatus);
  if (status != "NN" && status != "NP" && status != "Np") {
    ++tally_.passedOver;
    return;
  }
  const std::string seen = Text(Screen(), kEntryBuyer);
  Type("{Alt+C}{PgDn}{PgDn}{PgDn}{Enter}");
  if (!CursorAt(Screen(), kEntryBuyer.row, kEntryBuyer.column)) {
    Trouble("the cursor is not at the buyer of order " + *number);
    return;
  }
  // A new buyer, and a new quantity of the first line, ordered and remaining.
  const std::string buyer = NextBuyer();
  const std::string quantity = std::to_string(std::uniform_int_distribution<int>(1, 6)(random_));
  Type(buyer + "{Alt+2}{Enter}" + quantity + "{Enter}" + quantity + "{Enter}{Alt+1}");
  if (!Screen().Shows(kEntryTitle)) {
    Trouble("the lines of order " + *number + " did not go back to the header");
    return;
  }
  if (Process() != Outcome::kStored) return;
  ++tally_.units[static_cast<int>(UnitKind::kChange)];
  Log("change " + *number + " saw-buyer=" + seen +
      " saw-select=" + (select.empty() ? "_" : select) + " saw-status=" + status +
      " buyer=" + buyer + " line1=" + quantity);
}

// ----- Order selection.

void Clerk::SelectionSession(int units, Clock::time_point until) {
  if (!Open("{Home}{Down}{Enter}", kSelectionTitle)) return;
  for (int n = 0; n < units && Clock::now() < until && Screen().Shows(kSelectionTitle); ++n) {
    SelectOrUnselect();
  }
}

void Clerk::SelectOrUnselect() {
  const std::optional<std::string> number = pool_.Pick(random_);
  if (!number) return;
  Type("{F2}{Alt+I}" + *number + "{F1}");
  if (Text(Screen(), kPickOrderNumber) != *number) {
    Trouble("order " + *number + " not shown by its inquiry");
    return;
  }
  // Open orders and back orders go through selection, also when an invoice printed for them
  // was taken back ("NP", "BP"). An order whose invoice is printed and waits for posting
  // ("Np", "Bp") is only unselected - the invoice then is not posted - and a shipped or
  // closed one no longer selected.
  const std::string status = Text(Screen(), kPickStatus);
  const bool open = status == "NN" || status == "BN" || status == "NP" || status == "BP";
  const bool printed = status == "Np" || status == "Bp";
  if (!open && !printed) {
    ++tally_.passedOver;
    return;
  }
  const std::string seenLabels = Text(Screen(), kPickLabels);
  const std::string seenShipDate = DateDigits(Text(Screen(), kPickShipDate));
  if (Text(Screen(), kPickSelected) == "SELECTED") {
    Type("{Alt+U}");
    if (Process() != Outcome::kStored) return;
    if (Text(Screen(), kPickSelected) != "UNSELECTED") {
      Trouble("order " + *number + " not shown unselected");
      return;
    }
    ++tally_.units[static_cast<int>(UnitKind::kUnselect)];
    Log("unselect " + *number + " saw-status=" + status + " saw-labels=" + seenLabels +
        " saw-ship=" + seenShipDate);
    return;
  }
  if (printed) return Trouble("order " + *number + " printed but not shown selected");
  // Select: a label count and a ship date of its own for each selection of the order (the
  // shipment went out on one of the last 30 days), the invoice date and the due date as
  // proposed from them.
  const int labelCount = pool_.NextLabelCount(*number);
  const std::string labels = std::to_string(labelCount);
  const std::string shipDate = DaysAgo((labelCount - 2) % 30);
  Type("{Alt+S}{Enter}{Enter}" + shipDate + Repeat("{Enter}", 5));
  if (!CursorAt(Screen(), kPickLabels.row + 1, kPickLabels.column)) {
    Trouble("the cursor is not after the due date of order " + *number);
    return;
  }
  Type("{Up}" + labels + "{Enter}");
  if (Text(Screen(), kPickLabels) != labels ||
      DateDigits(Text(Screen(), kPickShipDate)) != shipDate) {
    Trouble("the label count or the ship date of order " + *number + " not taken");
    return;
  }
  // The lines: what the first one has open, noted for the log. Now and then it ships one
  // unit less than that: a back order.
  Type("{Alt+2}");
  const std::string remainingText = Text(Screen(), kPickRemaining);
  const double remaining = std::atof(remainingText.c_str());
  std::string shipped = "-";
  if (random_() % 3 == 0 && remaining >= 2 && remaining == std::floor(remaining)) {
    shipped = std::to_string(static_cast<int>(remaining) - 1);
    Type(shipped);
  }
  Type("{Alt+1}");
  if (Process() != Outcome::kStored) return;
  if (Text(Screen(), kPickSelected) != "SELECTED") {
    Trouble("order " + *number + " not shown selected");
    return;
  }
  ++tally_.units[static_cast<int>(UnitKind::kSelect)];
  if (shipped != "-") pool_.ShipsShort(*number);
  Log("select " + *number + " saw-status=" + status + " saw-ship=" + seenShipDate +
      " saw-remaining1=" + (remainingText.empty() ? "0" : remainingText) + " labels=" + labels +
      " ship=" + shipDate + " ship1=" + shipped);
}

// ----- Invoice printing.

std::vector<PrintedInvoice> ReadPrintedInvoices(const std::filesystem::path& printout) {
  // The title line of a page: 5 blanks, a company line of 35, 7 blanks, then the page number,
  // the invoice number, the invoice date and the customer; two lines below it, from column 67,
  // the order number.
  static const std::regex title(R"(^\s*(\d+)\s+(\d{5})\s+\d\d/\d\d/\d\d\s+\d{5}\s*$)");
  static const std::regex order(R"(^(\d{5})\b)");
  constexpr std::size_t kTitleColumn = 47;  // 0-based
  constexpr std::size_t kOrderColumn = 66;
  std::vector<std::string> lines;
  std::ifstream in(printout, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<PrintedInvoice> invoices;
  for (std::size_t n = 0; n + 2 < lines.size(); ++n) {
    if (lines[n].size() <= kTitleColumn || lines[n + 2].size() <= kOrderColumn) continue;
    const std::string titleLine = lines[n].substr(kTitleColumn);
    const std::string orderLine = lines[n + 2].substr(kOrderColumn);
    std::smatch page, number;
    if (!std::regex_match(titleLine, page, title) || page[1] != "1") continue;
    if (!std::regex_search(orderLine, number, order)) continue;
    invoices.push_back({number[1], page[2]});
  }
  return invoices;
}

void Clerk::BillingRound() {
  // From the menu: the next invoice number and the long form as offered, the invoices to a
  // disk file of the round's own.
  Type("P{Enter}");
  if (!Screen().Shows(kNextInvoiceNumber)) {
    return Trouble("invoice printing did not ask for the next invoice number");
  }
  Type("{Enter}");
  if (!Screen().Shows(kFormQuestion)) return Trouble("invoice printing did not ask for the form");
  Type("{Enter}");
  if (!Screen().Shows(kOutputSelection)) return Trouble("no output selection for the invoices");
  Type("{Down}{Down}{Enter}");
  if (!Screen().Shows(kDiskFileQuestion)) return Trouble("no question for the disk file");
  const std::string name = "INV" + std::to_string(++rounds_);
  Type(name + "{Enter}");
  // An order that another station changed after the pass read it is printed but not
  // invoiced; the pass says so and waits for Enter.
  static const std::regex notInvoiced(R"(ORDER (\d{5}) CHANGED ELSEWHERE - NOT INVOICED)");
  std::set<std::string> changedElsewhere;
  for (std::smatch found; std::regex_search(Screen().Row(kMessageRow), found, notInvoiced);) {
    changedElsewhere.insert(found[1]);
    ++tally_.notInvoiced;
    Type("{Enter}");
  }
  if (Screen().Shows(kNothingSelected)) return Type("{Esc}");
  // The viewer shows the invoices printed (none when every order listed was printed before).
  if (Screen().Shows(kViewer)) Type("{Esc}");
  if (!Screen().Shows(kPrintOptions)) return Trouble("no print and post options after the pass");

  // The printout lies in the station's work directory, and the hand-over file beside it.
  std::vector<PrintedInvoice> printed;
  std::filesystem::path workDirectory;
  for (const auto& entry : std::filesystem::directory_iterator(signOnDirectory_)) {
    const std::filesystem::path file = entry.path() / (name + ".OUT");
    if (entry.is_directory() && std::filesystem::exists(file)) {
      printed = ReadPrintedInvoices(file);
      workDirectory = entry.path();
    }
  }
  for (const PrintedInvoice& invoice : printed) {
    if (changedElsewhere.contains(invoice.order)) continue;
    ++tally_.units[static_cast<int>(UnitKind::kPrint)];
    Log("print " + invoice.order + " invoice=" + invoice.invoice);
  }
  // Posting is offered when the pass handed invoices to it (printed now or before).
  if (Screen().Shows(kPostAll)) return PostRound(workDirectory);
  Type("{Esc}");
  if (!Screen().Shows(kCancelQuestion)) return Trouble("no question on leaving the options");
  Type("{Enter}");
}

std::vector<records::InvoicePostingEntry> ReadHandOver(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const records::PostingFile handOver(
      [&in](long recordNumber) {
        std::string record(records::kPostingRecordLength, ' ');
        in.clear();
        in.seekg((recordNumber - 1) * records::kPostingRecordLength);
        in.read(record.data(), records::kPostingRecordLength);
        return record;
      },
      [](long, const std::string&) {});
  std::vector<records::InvoicePostingEntry> entries;
  if (!in) return entries;
  const int count = handOver.ReadControl().invoiceCount;
  for (int n = 1; n <= count; ++n) entries.push_back(handOver.ReadEntry(n));
  return entries;
}

void Clerk::PostRound(const std::filesystem::path& workDirectory) {
  // The second option; posting runs without a question and returns to the menu, after the
  // list of the invoices it did not post (a page at a time).
  Type("{Down}{Enter}");
  static const std::regex listed(R"(\b\d{5}    \d{5}  [A-Z])");
  while (Screen().Shows(kNotPostedList)) {
    for (int row = 1; row <= 25; ++row) {
      if (std::regex_search(Screen().Row(row), listed)) ++tally_.notPosted;
    }
    Type("{Enter}");
  }
  if (!AtMenu()) return Trouble("posting did not return to the menu");
  // Posting marks each entry it posted "P" once its unit is stored.
  for (const records::InvoicePostingEntry& entry :
       ReadHandOver(workDirectory / std::string(records::kPostingFileName))) {
    if (entry.entryFlag != "P") continue;
    ++tally_.units[static_cast<int>(UnitKind::kPost)];
    Log("post " + entry.orderNumber + " invoice=" + entry.invoiceNumber);
    pool_.Posted(entry.orderNumber);
  }
}

}  // namespace so::bench::load
