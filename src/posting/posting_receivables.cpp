// The receivables records of an invoice: the customer and ship-to made when missing, the
// customer's balance with its aging bucket and period and year totals, the open item, the
// payments taken with the order, the ledger distributions and the running sales totals of the
// salesperson and the territory. Every record written is built whole from its layout.
#include <cmath>

#include "frame/codec.h"
#include "frame/formulas.h"
#include "frame/record_layout.h"
#include "lib/order_money.h"
#include "platform/recman/recman.h"
#include "posting/posting_text.h"
#include "posting/sobook.h"
#include "records/entry_files.h"
#include "records/order_records.h"
#include "records/receivables.h"

namespace so::posting {
namespace {

using records::CodeTable;
using records::Customer;
using records::CustomerBalance;
using records::CustomerClassRecord;
using records::Distribution;
using records::OpenItem;
using records::OrderHeader;
using records::Payment;
using records::PriceLevel;
using records::SalespersonRecord;
using records::ShipTo;

using FieldPair = std::pair<const frame::FieldSpec&, const frame::FieldSpec&>;

// The fields of the order header into a record built whole (to, from).
void CopyFromHeader(std::string& record, const std::string& header,
                    std::initializer_list<FieldPair> fields) {
  // In a pair the receiving field comes first. Both halves have the same type, so a swapped pair
  // would still compile and copy from the wrong position.
  for (const auto& [to, from] : fields) frame::PutText(record, to, Text(header, from));
}

// A stored amount with an amount added, in cents.
void AddTo(std::string& record, int position, double amount) {
  // Takes a bare position, not a field, because callers work theirs out: the aging bucket, or a
  // period total's position plus 8. Rounding the sum each time keeps fractions of a cent from
  // building up in a total that grows invoice by invoice.
  const double sum = frame::GetReal8(record, position) + amount;
  frame::PutReal8(record, position, Cents(sum));
}

}  // namespace

// Fills in the accounts that WritePayments and WriteDistributions later put on their records, so
// it has to run before both of them.
void InvoicePosting::ReadClassAccounts(Invoice& invoice) {
  // Posting only reads the classes: each once in the run.
  const std::string code = Text(invoice.header, OrderHeader::kCustomerClass);
  // The cached value is itself optional. An entry holding nothing means the class was looked for
  // and not read, which is different from a code not yet met, so a missing class costs one read as
  // well.
  auto found = classAccounts_.find(code);
  if (found == classAccounts_.end()) {
    std::optional<std::array<std::string, 3>> accounts;
    if (Read(slots::kClasses, recman::kGetEqual, code) == recman::kSuccess) {
      const std::string& record = Buffer(slots::kClasses);
      accounts = {Text(record, CustomerClassRecord::kPaymentsAccount),
                  Text(record, CustomerClassRecord::kFreightAccount),
                  Text(record, CustomerClassRecord::kDiscountAccount)};
    }
    found = classAccounts_.emplace(code, accounts).first;
  }
  // Without a class record the invoice's three accounts stay as they were; they are not blanked
  // here.
  if (!found->second) return;
  invoice.paymentsAccount = (*found->second)[0];
  invoice.freightAccount = (*found->second)[1];
  invoice.discountAccount = (*found->second)[2];
}

// The index k does three jobs: it picks the header's code, the place in the invoice's descriptions
// and the key number the code table is read by. The order of the codes array therefore has to
// match the order of that file's keys.
void InvoicePosting::LookUpDescriptions(Invoice& invoice) {
  const frame::FieldSpec* codes[] = {&OrderHeader::kTermsCode, &OrderHeader::kFobCode,
                                     &OrderHeader::kShipViaCode};
  for (int k = 0; k < 3; ++k) {
    // Blanks at full width are set first, so a blank or unknown code still leaves a description of
    // the expected length.
    invoice.descriptions[k] = std::string(CodeTable::kDescription.length, ' ');
    const std::string code = Text(invoice.header, *codes[k]);
    // Each kind of code table has its own key; the records of the other kinds leave that
    // place blank, so a blank code names no description.
    if (IsBlank(code)) continue;
    // Posting only reads the code tables: each code once in the run.
    auto found = descriptions_.find({k, code});
    // The cache key includes k because the same code may stand in two kinds of table with
    // different descriptions. A code that is not found is remembered with its blank description.
    if (found == descriptions_.end()) {
      std::string description = invoice.descriptions[k];
      if (Read(slots::kDefaults, recman::kGetEqual, code, k) == recman::kSuccess) {
        description = Text(Buffer(slots::kDefaults), CodeTable::kDescription);
      }
      found = descriptions_.emplace(std::make_pair(k, code), description).first;
    }
    invoice.descriptions[k] = found->second;
  }
}

// Returns the key as the customer record holds it, making the record from the order when the read
// does not succeed. A customer already on file is left unchanged, whatever the order's own address
// or terms say.
std::string InvoicePosting::CustomerNumber(const Invoice& invoice) {
  if (Read(slots::kCustomers, recman::kGetEqual, invoice.entry.customerKey) == recman::kSuccess) {
    return Text(Buffer(slots::kCustomers), Customer::kCustomerKey);
  }
  const std::string& header = invoice.header;
  std::string record = Customer::kLayout.BlankRecord();
  // The customer's bill-to block lies as the order header's.
  const int billTo = Customer::kBillAttention.End();
  // A straight copy of bytes, right only while both layouts agree from the start through the
  // bill-to attention field. It also brings the customer key, which no later statement sets, so
  // moving a field in one layout alone would spoil the key or the address.
  record.replace(0, billTo, header.substr(0, billTo));
  frame::PutNumber(record, Customer::kCreditLimit, 0);
  frame::PutText(record, Customer::kCreditCheckCode, "N");
  frame::PutText(record, Customer::kFlag338, "O");
  frame::PutText(record, Customer::kFlag339, "Y");
  frame::PutText(record, Customer::kFlag340, "Y");
  CopyFromHeader(record, header,
                 {{Customer::kTermsCode, OrderHeader::kTermsCode},
                  {Customer::kFobCode, OrderHeader::kFobCode},
                  {Customer::kShipViaCode, OrderHeader::kShipViaCode},
                  {Customer::kCustomerClass, OrderHeader::kCustomerClass},
                  {Customer::kLocation, OrderHeader::kLocation},
                  {Customer::kShipToKey, OrderHeader::kShipToKey},
                  {Customer::kTerritory, OrderHeader::kTerritory},
                  {Customer::kSalesperson, OrderHeader::kSalesperson},
                  {Customer::kCommentsKey, OrderHeader::kCommentsKey}});
  Insert(slots::kCustomers, record);
  return Text(record, Customer::kCustomerKey);
}

// Makes the ship-to from the order's shipping address the first time it is used. One already on
// file is not refreshed from the order, and an order without a ship-to key makes none.
void InvoicePosting::CreateShipToWhenMissing(const Invoice& invoice) {
  const std::string& header = invoice.header;
  const std::string shipTo = Text(header, OrderHeader::kShipToKey);
  if (IsBlank(shipTo)) return;
  const std::string customer = Text(header, OrderHeader::kCustomerKey);
  // The key is the customer key with the ship-to key directly behind it, so the customer part must
  // have its full field width for the second part to fall in place.
  if (Read(slots::kShipTos, recman::kGetEqual, customer + shipTo) == recman::kSuccess) return;
  std::string record = ShipTo::kLayout.BlankRecord();
  CopyFromHeader(record, header,
                 {{ShipTo::kCustomerKey, OrderHeader::kCustomerKey},
                  {ShipTo::kShipToKey, OrderHeader::kShipToKey},
                  {ShipTo::kShipName, OrderHeader::kShipName},
                  {ShipTo::kShipAddress1, OrderHeader::kShipAddress1},
                  {ShipTo::kShipAddress2, OrderHeader::kShipAddress2},
                  {ShipTo::kShipAddress3, OrderHeader::kShipAddress3},
                  {ShipTo::kShipCity, OrderHeader::kShipCity},
                  {ShipTo::kShipState, OrderHeader::kShipState},
                  {ShipTo::kShipZip, OrderHeader::kShipZip},
                  {ShipTo::kShipCountry, OrderHeader::kShipCountry},
                  {ShipTo::kShipAttention, OrderHeader::kShipAttention}});
  Insert(slots::kShipTos, record);
}

// Adds one invoice to the customer's totals. The record is read under the lock, changed in a copy
// and stored at the end, so the amounts added to are still the current ones when it is written.
// Calling it twice for an invoice would count that invoice twice.
void InvoicePosting::UpdateCustomerBalance(const Invoice& invoice, const std::string& customer) {
  const bool found =
      Read(slots::kBalances, recman::kGetEqual, customer, 0, true) == recman::kSuccess;
  std::string record;
  if (found) {
    record = Fit(slots::kBalances, Buffer(slots::kBalances));
  } else {
    // A new balance: blanks, and the twenty amounts from position 24 at 0.
    record = Fit(slots::kBalances, CustomerBalance::kLayout.BlankRecord());
    // The amounts are eight-byte reals, hence the step of 8: 24, 32 and so on up to 176 for the
    // twentieth. They must be zeroed before AddTo reads them, since eight blanks would be taken as
    // the bits of a number.
    for (int position = CustomerBalance::kBalance1.position;
         position <= CustomerBalance::kAmount20.position; position += 8) {
      frame::PutReal8(record, position, 0);
    }
    frame::PutText(record, CustomerBalance::kCustomerKey, customer);
  }
  frame::PutText(record, CustomerBalance::kLastInvoiceDate, invoice.invoiceDate);
  // An aging date already there is kept. A blank one is filled before the bucket is chosen below,
  // because that choice reads it back from the record; a new customer is thus aged from this
  // invoice's date.
  if (IsBlank(Text(record, CustomerBalance::kAgingDate))) {
    frame::PutText(record, CustomerBalance::kAgingDate, invoice.invoiceDate);
  }
  const InvoicePostingEntry& entry = invoice.entry;
  const double freight = invoice.freight + invoice.lineFreightTotal;
  // The whole invoice total goes into a single bucket, found from the aging date, the due date and
  // the age limits.
  AddTo(record,
        AgingBucketPosition(Text(record, CustomerBalance::kAgingDate), invoice.dueDate, ageLimits_),
        entry.invoiceTotal);
  // Each period total and the year's total beside it.
  const std::pair<const frame::FieldSpec&, double> totals[] = {
      {CustomerBalance::kSalesPeriod, invoice.salesAmount},
      {CustomerBalance::kDiscountsPeriod, invoice.discountTotal},
      {CustomerBalance::kTaxPeriod, entry.invoiceTaxTotal},
      {CustomerBalance::kFreightPeriod, freight},
      {CustomerBalance::kInvoicesPeriod, entry.invoiceTotal}};
  // The year's total has no field named here: it is reached as the eight bytes right after its
  // period total. The layout must keep each such pair together, or the second addition would land
  // in another amount.
  for (const auto& [period, amount] : totals) {
    AddTo(record, period.position, amount);
    AddTo(record, period.position + 8, amount);
  }
  // The flag from the first read decides between changing the existing record and inserting a new
  // one.
  Store(slots::kBalances, record, found);
}

// Takes its amounts as the invoice has gathered them. The cost, for one, is added up while kit
// components are costed, so the lines have to be posted before this is called.
void InvoicePosting::WriteOpenItem(const Invoice& invoice) {
  const std::string& header = invoice.header;
  const InvoicePostingEntry& entry = invoice.entry;
  std::string record = OpenItem::kLayout.BlankRecord();
  frame::PutText(record, OpenItem::kDocument, entry.invoiceNumber);
  // The invoice applies to itself: document and apply-to carry the same number.
  frame::PutText(record, OpenItem::kApplyTo, entry.invoiceNumber);
  frame::PutText(record, OpenItem::kTerritory, Text(header, OrderHeader::kTerritory));
  frame::PutText(record, OpenItem::kSalesperson, Text(header, OrderHeader::kSalesperson));
  frame::PutText(record, OpenItem::kCustomerKey, entry.customerKey);
  frame::PutText(record, OpenItem::kCustomerClass, Text(header, OrderHeader::kCustomerClass));
  frame::PutText(record, OpenItem::kOrderNumber, entry.orderNumber);
  frame::PutText(record, OpenItem::kShipToKey, Text(header, OrderHeader::kShipToKey));
  frame::PutText(record, OpenItem::kTransactionType, "I");
  frame::PutText(record, OpenItem::kInvoiceDate, invoice.invoiceDate);
  frame::PutText(record, OpenItem::kDueDate, invoice.dueDate);
  frame::PutNumber(record, OpenItem::kTermsDays, invoice.termsDays);
  PutAmount(record, OpenItem::kInvoiceTotal, entry.invoiceTotal);
  PutAmount(record, OpenItem::kDiscountTotal, invoice.discountTotal);
  // The same sum of order and line freight goes into the customer's balance and the freight
  // distribution, so a change to one has to be made in all three.
  PutAmount(record, OpenItem::kFreight, invoice.freight + invoice.lineFreightTotal);
  PutAmount(record, OpenItem::kTax, entry.invoiceTaxTotal);
  PutAmount(record, OpenItem::kCost, invoice.invoiceCost);
  // The commission is in cents too, but for the mark of "no commission".
  frame::PutNumber(record, OpenItem::kCommission,
                   Commission(Text(header, OrderHeader::kCommissionOverride), invoice.salesAmount,
                              invoice.discountTotal));
  Insert(slots::kOpenItems, record);
}

// Writes one record for each payment found on the order, and none when there was no payment. The
// payments account must already have been read from the customer class.
void InvoicePosting::WritePayments(const Invoice& invoice) {
  const std::string& header = invoice.header;
  const InvoicePostingEntry& entry = invoice.entry;
  // The check taken with the order, and the payment entered when it was selected - the
  // payments the invoice deducted; the final header cleared them, so they are read from the
  // order as it was.
  for (const lib::OrderPayment& payment : lib::OrderPayments(invoice.headerAsRead)) {
    std::string record = Payment::kLayout.BlankRecord();
    frame::PutText(record, Payment::kDocument, payment.document);
    frame::PutText(record, Payment::kInvoiceNumber, entry.invoiceNumber);
    frame::PutText(record, Payment::kCustomerKey, entry.customerKey);
    frame::PutText(record, Payment::kAccount, invoice.paymentsAccount);
    PutAmount(record, Payment::kBalance, entry.invoiceTotal - payment.amount);
    PutAmount(record, Payment::kAmount, payment.amount);
    frame::PutNumber(record, Payment::kAmount55, 0);
    // The two kinds of payment differ in this flag and in the order date below: one entered at
    // selection gets "Y" and a blank date, the check taken with the order gets "N" and the order's
    // date.
    frame::PutText(record, Payment::kFlag63, payment.atSelection ? "Y" : "N");
    frame::PutText(record, Payment::kOrderNumber, entry.orderNumber);
    frame::PutText(record, Payment::kOrderDate,
                   payment.atSelection ? "" : Text(header, OrderHeader::kOrderDate));
    Insert(slots::kPayments, record);
  }
}

// Stores the amount with the sign the caller gives it; debit or credit is decided there, not from
// the type.
void InvoicePosting::WriteDistribution(const Invoice& invoice, char type,
                                       const std::string& account, double amount) {
  // Compared without its sign, since credits arrive negative and would otherwise all count as too
  // small. An invoice with no freight or no discount gets no record for it.
  if (std::fabs(amount) < kTolerance) return;
  std::string record = Distribution::kLayout.BlankRecord();
  frame::PutText(record, Distribution::kInvoiceNumber, invoice.entry.invoiceNumber);
  frame::PutText(record, Distribution::kType, std::string(1, type));
  frame::PutText(record, Distribution::kAccount, account);
  frame::PutText(record, Distribution::kCustomerClass,
                 Text(invoice.header, OrderHeader::kCustomerClass));
  frame::PutText(record, Distribution::kInvoiceDate, invoice.invoiceDate);
  PutAmount(record, Distribution::kAmount, amount);
  Insert(slots::kDistributions, record);
}

// With revenue of 500 on one account, freight of 20 and a discount of 10, the records are R -500,
// F -20 and D 10. The freight and discount accounts come from ReadClassAccounts.
void InvoicePosting::WriteDistributions(const Invoice& invoice) {
  // Revenue and freight are credits, the discount a debit; the taxes went line by line.
  for (const auto& [account, amount] : invoice.revenue.Entries()) {
    WriteDistribution(invoice, 'R', account, -amount);
  }
  WriteDistribution(invoice, 'F', invoice.freightAccount,
                    -Cents(invoice.freight + invoice.lineFreightTotal));
  WriteDistribution(invoice, 'D', invoice.discountAccount, invoice.discountTotal);
}

// A code that cannot be read is passed over and no record is made for it, unlike a missing
// customer or balance. The slot also selects the layout: anything but the salespersons' slot uses
// the PriceLevel fields, so a further file would need its own case.
void InvoicePosting::UpdateRunningTotals(int slot, const std::string& code, double amount) {
  if (Read(slot, recman::kGetEqual, code, 0, true) != recman::kSuccess) return;
  // A reference, not a copy: the additions change the slot's buffer itself, which Update then
  // writes back. Another read through this slot in between would replace the record.
  std::string& record = Buffer(slot);
  const frame::FieldSpec& period =
      slot == slots::kSalespersons ? SalespersonRecord::kPeriodSales : PriceLevel::kPeriodSales;
  const frame::FieldSpec& year =
      slot == slots::kSalespersons ? SalespersonRecord::kYearSales : PriceLevel::kYearSales;
  AddTo(record, period.position, amount);
  AddTo(record, year.position, amount);
  Update(slot);
}

}  // namespace so::posting
