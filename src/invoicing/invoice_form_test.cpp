/*
 * Checks the printed invoice as text: which columns a layout yields, how numbers and item keys are
 * shown, and how whole pages come out. The form writes to a collector instead of a channel, so a
 * test compares finished lines, including the printer controls sent ahead of them. Form tests
 * share a fixture holding the collector, the settings and a heading. Each sets its settings,
 * builds a form from them, then goes from starting the invoice through its item lines; where the
 * foot of the page matters, it ends the lines and then the invoice.
 */
#include "invoicing/invoice_form.h"

#include <gtest/gtest.h>

#include "frame/codec.h"
#include "records/receivables.h"

namespace so::invoicing {
namespace {

// The form's lines as they would reach the channel; control texts before a line are part of
// it, and show as "<27>" and the like.
class Collected final : public FormOutput {
 public:
  // Adds no line of its own: the bytes wait for the next WriteLine, so control texts never shift
  // the line indexes the tests use.
  void Write(std::string_view bytes) override { pending_ += bytes; }
  using FormOutput::WriteLine;
  void WriteLine(std::string_view line) override {
    std::string text = pending_ + std::string(line);
    pending_.clear();
    // Bytes below 32 become their decimal number in angle brackets, so an escape followed by Y
    // reads "<27>Y" in an expected string.
    std::string shown;
    for (char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      shown += byte < 32 ? "<" + std::to_string(byte) + ">" : std::string(1, c);
    }
    lines.push_back(shown);
  }
  std::vector<std::string> lines;

 private:
  std::string pending_;
};

// Columns come as item key, description, then six more stored two bytes apart from the ordered
// quantity's position. The list must hold at least eight values, because the loop reads c[7]
// without looking at the size.
std::string LiRecord(std::initializer_list<int> columns, char itemMode, char descriptionMode) {
  std::string record = records::InvoiceLayout::kLayout.BlankRecord();
  frame::PutText(record, records::kRecordKind, "LI");
  const int* c = columns.begin();
  frame::PutInt2(record, records::InvoiceLayout::kItemColumn.position, c[0]);
  frame::PutText(record, records::InvoiceLayout::kItemMode, std::string(1, itemMode));
  frame::PutInt2(record, records::InvoiceLayout::kDescriptionColumn.position, c[1]);
  frame::PutText(record, records::InvoiceLayout::kDescriptionMode, std::string(1, descriptionMode));
  for (int n = 2; n < 8; ++n) {
    frame::PutInt2(record, records::InvoiceLayout::kOrderedColumn.position + 2 * (n - 2), c[n]);
  }
  return record;
}

// Each entry becomes number@column plus its mode, so "2@22Y" is entry 2 at column 22 in mode Y.
std::string Columns(const std::vector<LayoutEntry>& layout) {
  std::string text;
  for (const LayoutEntry& e : layout) {
    text +=
        std::to_string(static_cast<int>(e.entry)) + "@" + std::to_string(e.column) + e.mode + " ";
  }
  return text;
}

TEST(InvoiceLayout, EntriesInColumnOrderFromTheRecordOrTheDefaults) {
  // Without an allowance, entry 9 stays in the layout at column 0 and therefore sorts first.
  EXPECT_EQ(Columns(BuildInvoiceLayout(std::nullopt, std::nullopt)),
            "9@0N 1@1Y 2@22Y 3@64N 4@71N 5@78N 6@85N 7@95N 8@106N ");
  // The description first, the item key behind it; two entries on one column keep their
  // order; a column of 0 is not printed; the allowance from ARALLOW.
  const std::string li = LiRecord({40, 1, 60, 60, 0, 70, 80, 91}, 'N', 'Y');
  EXPECT_EQ(Columns(BuildInvoiceLayout(li, AllowanceColumn{20, 6, 95, 'Y'})),
            "5@0N 2@1Y 1@40N 3@60N 4@60N 6@70N 7@80N 8@91N 9@95Y ");
}

TEST(InvoiceLayout, NumberColumnsAreBlankForZeroAndNeverCutToAnotherNumber) {
  struct Case {
    double value;
    int width;
    const char* text;
  };
  // A value too long for its width gives up decimals first: 12345.678 in 7 becomes 12345.7. When
  // even the whole digits do not fit, as with the eight of 12345678, the column fills with #
  // signs.
  const Case cases[] = {
      {0, 7, "       "},         {0.0004, 7, "       "},  {2, 7, "      2"},
      {-1.5, 7, "   -1.5"},      {389, 9, "      389"},   {1234.56, 10, "   1234.56"},
      {12345.678, 7, "12345.7"}, {1234567, 7, "1234567"}, {12345678, 7, "#######"},
      {-82.3, 10, "     -82.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberColumn(c.value, c.width), c.text) << c.value;
}

TEST(InvoiceLayout, NumericItemKeysPrintAsTheirNumber) {
  EXPECT_EQ(PrintedItemKey("000000000000012345"), "12345");
  EXPECT_EQ(PrintedItemKey("   42             "), "42");
  // A key of zeros alone is kept whole, since stripping its zeros would leave nothing to print.
  EXPECT_EQ(PrintedItemKey("000000000000000000"), "000000000000000000");
  EXPECT_EQ(PrintedItemKey("WINCH-200         "), "WINCH-200         ");
}

class InvoiceFormTest : public ::testing::Test {
 protected:
  InvoiceFormTest() {
    heading_.invoiceNumber = "01200";
    heading_.invoiceDate = "123126";
    heading_.customerKey = "00100";
    heading_.orderNumber = "00601";
    heading_.billTo = {"HARBOUR MARINE SUPPLY", "14 WHARF STREET", "PORTSMOUTH, NH 03801 USA"};
    heading_.shipDate = "123126";
  }
  // The extension follows the shipped quantity, 1 x 389, not the 2 ordered. The item key carries
  // its padding to 18 characters, which the same-column test relies on.
  InvoiceLineValues Winch() const {
    InvoiceLineValues line;
    line.itemKey = "WINCH-200         ";
    line.description = "ANCHOR WINCH 200 LB";
    line.ordered = 2;
    line.backOrdered = 1;
    line.shipped = 1;
    line.unitPrice = 389;
    line.extension = 389;
    line.taxMark = true;
    return line;
  }
  Collected out_;
  InvoiceFormSettings settings_;
  InvoiceHeading heading_;
};

TEST_F(InvoiceFormTest, TheLineLaidOutByTheDefaultColumns) {
  InvoiceForm form(out_, settings_);
  form.StartInvoice(heading_);
  form.PrintLine(Winch());
  EXPECT_EQ(form.LineCount(), 25);
  // The description ends in column 40. The ordered quantity fills 7 characters from column 64, so
  // its digit stands in column 70, after 29 blanks.
  EXPECT_EQ(out_.lines.back(), "WINCH-200            ANCHOR WINCH 200 LB" + std::string(29, ' ') +
                                   "2      1      1      389        389 T");
}

TEST_F(InvoiceFormTest, TextsStopShortOfTheNextColumnButNotOfTheSameOne) {
  settings_.layout =
      BuildInvoiceLayout(LiRecord({10, 1, 30, 0, 0, 0, 37, 0}, 'N', 'N'), std::nullopt);
  InvoiceForm form(out_, settings_);
  form.StartInvoice(heading_);
  InvoiceLineValues line = Winch();
  form.PrintLine(line);
  // The description cut at the item key's column, the item key whole before the ordered
  // quantity's.
  EXPECT_EQ(out_.lines.back(), "ANCHOR WIWINCH-200                 2       389");
  // Two entries on one column follow each other.
  settings_.layout = BuildInvoiceLayout(LiRecord({1, 1, 0, 0, 0, 0, 0, 0}, 'N', 'N'), std::nullopt);
  InvoiceForm same(out_, settings_);
  same.StartInvoice(heading_);
  same.PrintLine(line);
  // Both entries start at column 1, so the key prints with its full 18 characters and the
  // description follows from column 19.
  EXPECT_EQ(out_.lines.back(), "WINCH-200         ANCHOR WINCH 200 LB");
}

TEST_F(InvoiceFormTest, PrintModesSwitchBetweenColumnsOnlyOnThePrinter) {
  settings_.printer.toPrinter = true;
  // The first index picks the code that starts a mode (1) or ends it (2), the second picks the
  // mode. A switch sends the old mode's end before the new one's start.
  settings_.printer.codes[1][2] = "\x1BY";
  settings_.printer.codes[2][2] = "\x1By";
  settings_.printer.codes[1][3] = "\x1BN";
  settings_.printer.codes[2][3] = "\x1Bn";
  InvoiceForm form(out_, settings_);
  form.StartInvoice(heading_);
  form.PrintLine(Winch());
  EXPECT_EQ(out_.lines[0], "<27>y<27>N");  // before the header block
  // Codes take up no columns: 23 blanks reach column 63, the switch comes there, and the
  // quantity's own 6 blanks complete the 29 of the plain line.
  EXPECT_EQ(out_.lines.back(), "<27>n<27>YWINCH-200            ANCHOR WINCH 200 LB" +
                                   std::string(23, ' ') +
                                   "<27>y<27>N      2      1      1      389        389 T");
  // The last column printed left the mode "N": the next line switches again.
  form.PrintLine(Winch());
  EXPECT_EQ(out_.lines.back().substr(0, 10), "<27>n<27>Y");
  form.EndLines();
  form.EndInvoice({});
  // The heading takes 24 lines and the two items indexes 24 and 25, so this is the first line
  // after them, where the mode returns to N.
  EXPECT_EQ(out_.lines[26], "<27>y<27>N");
}

TEST_F(InvoiceFormTest, APageThatRunsOverClosesWithContinuedAndEveryPageHasTheFormLength) {
  struct Case {
    int bodyLines;
    int pageLength;
    int continuedLine;
    int lines;  // enough to fill the first page and print one on the second
  };
  for (const Case c : {Case{35, 42, 40, 7}, Case{59, 66, 64, 19}}) {
    // The collector outlives each case's form; lines left from the first case would shift every
    // index in the second.
    out_.lines.clear();
    settings_.bodyLines = c.bodyLines;
    InvoiceForm form(out_, settings_);
    form.StartInvoice(heading_);
    // Double spaced: the lines fill the first page and run onto the second.
    for (int n = 0; n < c.lines; ++n) form.PrintLine(Winch(), n > 0);
    form.EndLines();
    form.EndInvoice({});
    // An assertion that stops the test, because the indexes below reach into the second page.
    ASSERT_EQ(out_.lines.size(), 2u * c.pageLength) << c.bodyLines;
    EXPECT_EQ(out_.lines[c.continuedLine - 1], "CONTINUED");
    EXPECT_EQ(out_.lines[c.continuedLine - 2], "");
    // The fifth line of the second page, which repeats the heading with its own page number.
    EXPECT_EQ(out_.lines[c.pageLength + 4].substr(47, 10), "  2  01200");
    EXPECT_EQ(form.PageNumber(), 2);
  }
}

TEST_F(InvoiceFormTest, TotalsBlockWithLevelNamesFreightAndAmountDue) {
  settings_.levelNames = {"STATE     ", "HARBOUR   ", "CITY      ", "FEE       "};
  heading_.comments = {"DELIVER TO LOADING DOCK", "SIGNATURE REQUIRED"};
  InvoiceForm form(out_, settings_);
  form.StartInvoice(heading_);
  InvoiceTotals totals;
  totals.invoiceTotal = 1062.41;
  totals.taxTotal = 20.41;
  // The level taxes add up to the tax total, 19.45 + 0.96 = 20.41. The two levels at zero print
  // neither name nor amount.
  totals.levelTax = {19.45, 0.96, 0, 0};
  totals.freight = 12.50;
  totals.paymentsTotal = 100;
  form.EndLines();
  form.EndInvoice(totals);
  ASSERT_EQ(out_.lines.size(), 66u);
  // The 23 blanks cover the unprinted CITY and FEE captions, keeping FREIGHT in its own column.
  EXPECT_EQ(out_.lines[60],
            std::string(13, ' ') + "STATE      HARBOUR   " + std::string(23, ' ') + "FREIGHT   ");
  // The subtotal without freight and taxes; the amount due less the payment.
  EXPECT_EQ(out_.lines[61], "    1029.50      19.45       0.96 " + std::string(22, ' ') +
                                "     12.50       962.41");
  EXPECT_EQ(out_.lines[62], "DELIVER TO LOADING DOCK       ");
  EXPECT_EQ(out_.lines[63], "SIGNATURE REQUIRED                                        01200");
}

}  // namespace
}  // namespace so::invoicing
