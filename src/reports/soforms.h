// SOFORMS, printing and posting work orders (report 4), is a program of another application
// that this one does not hold. Its stand-in takes the report menu's hand-over as a report
// program does, closes the report channel without printing on it, says that the program is
// not installed here and transfers back to the report menu.
#pragma once

#include "frame/program.h"

namespace so::reports {

inline constexpr std::string_view kWorkOrdersMissing =
    "PRINT & POST WORK ORDERS - NOT INSTALLED HERE";

class WorkOrdersStandIn : public frame::Program {
 public:
  explicit WorkOrdersStandIn(rt::Station& station);

 protected:
  void Main() override;
};

}  // namespace so::reports
