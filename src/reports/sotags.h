// SOTAGS, the shipping labels: for every order of the chosen sequence and range that passes
// the order-type filter, one or more address labels - the chosen order facts (order number,
// P.O., dates, source location), then the ship-to name and address with its blank lines
// closed up - with a chosen number of empty lines between them. On a printer, alignment
// labels of placeholder patterns may be printed first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/report_program.h"

namespace so::reports {

// What a label shows. Dates are MMDDYY.
struct LabelValues {
  std::string orderNumber, customerPO, orderDate, cancelDate, requestDate, location;
  // The address slots in print order; the country line is printed only with the country
  // file.
  std::string name, address1, address2, address3, cityLine, countryLine, attention;
};

// Which order facts the labels show.
struct LabelFlags {
  bool orderNumber = false, customerPO = false, orderDate = false, cancelDate = false,
       requestDate = false, location = false;
};

// The placeholder patterns of the alignment labels, with and without the country file.
LabelValues AlignmentLabel(bool countryFile);
// A label's address from the ship-to block of an order header: the name turned around its
// "/", the ZIP code of a U.S. address (country blank or "USA") with its "-", the city line
// (with the country code unless the country file gives the country a line of its own), the
// attention line, and the blank slots closed up. `countryName` is the country file's name
// for the code (empty: none, or no country file).
void TakeShipTo(std::string_view header, bool countryFile, std::string_view countryName,
                LabelValues& label);
// Closes up blank address slots: address 3 moves into a blank address 2, and the lines
// below a blank address 3 move up, the attention line with them only when both are blank.
void CompactAddress(bool countryFile, LabelValues& label);
// The label's lines, from the order facts to the attention line.
std::vector<std::string> LabelLines(const LabelValues& label, const LabelFlags& flags,
                                    bool countryFile);

class ShippingLabels : public ReportProgram {
 public:
  explicit ShippingLabels(rt::Station& station);

 protected:
  void Main() override;

 private:
  // The alignment labels on a printer; false when the user leaves (Esc).
  bool OfferAlignment();
  void PrintLabel();
  void Spacing();
  std::string LocationDescription(std::string_view location);
  std::string CountryName(std::string_view code);

  int shift_ = 0;  // 4 for the date sequences, whose bounds are split into three fields
  LabelFlags flags_;
  bool countryFile_ = false;
  int spacing_ = 0;
  int labelsPerOrder_ = 0;
  std::string orderType_;
  LabelValues label_;
};

}  // namespace so::reports
