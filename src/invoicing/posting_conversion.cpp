// Converting a receivables file of an older, shorter layout to the current one.
#include "invoicing/sobook.h"

namespace so::invoicing {

void InvoicePosting::ConvertFileLayout(const std::string& title, int slot, int newLength) {}

}  // namespace so::invoicing
