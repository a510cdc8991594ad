// The tests' small sign-ons, made by the demo company builder from a few lines of text.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demo_builder.h"
#include "menu/menu_program.h"
#include "platform/runtime/host.h"
#include "platform/runtime/settings.h"
#include "station_fixture.h"

namespace so::menu::testing {

// The drive line puts the company's drive C in the directory C under the fixture's root, the same
// place Host builds its paths from, so the two must change together.
inline constexpr char kSettings[] = R"(company.code = CO1
company.name = TEST COMPANY
signon.directory = \KESTROVA
drive.C = C
user.MANAGER.directory = MGR
user.CLERK.directory = CLERK
security = yes
lock.retries = 2
lock.wait = 0
)";

inline constexpr char kControl[] = R"([ARONE R8]
CompanyName = TEST COMPANY
City = DOVER
State = NH
Zip = 038201234
IVInterface = N
GLInterface = N
ConversionMark = 1
[SOONE R0]
BinNumberOnOrder = Y
OrderForm = L
InvoiceForm = S
CompanyOnOrder = Y
CompanyOnInvoice = N
ShippedOnOrder = Y
ShippedOnInvoice = N
FillShipped = Y
)";

inline constexpr char kMenu[] = R"(title = TEST APP
link-code = 900
[menu 1]
title = MAIN
row = 9
help = 1
item = RUN TEST       | SOTESTBK | 7   | -1 | 3
item = SUBMENU        | *2       | 0
item = NOT BUILT      | SONOPE   | 1
item = OUTSIDE        | UTVIEW   | 600
item = RECEIVABLES    | ARMENU   | 301
[menu 2]
title = SECOND
row = 12
help = 5
item = FIRST OF TWO   | SOTESTBK | 11  | -1 | 5
item = LOCKED ONE     | SOTESTLK | 1   | 3  | 7
)";

using DataTexts = std::vector<std::pair<std::string, std::string>>;
// One data text for the fixture, by its origin.
inline DataTexts Data(std::string origin, std::string text) {
  // The inner braces make the pair and the outer ones the list, so the result has one entry and
  // can go straight in as the fixture's first argument.
  return {{std::move(origin), std::move(text)}};
}

class MenuFixture {
 public:
  // A text given here replaces the default whole; nothing is merged into it.
  explicit MenuFixture(DataTexts data = {}, std::string menu = kMenu,
                       std::string settings = kSettings, std::string control = kControl) {
    demo::Definitions definitions;
    definitions.settings = std::move(settings);
    definitions.menu = std::move(menu);
    // The control text goes in first and the test's own texts follow in their order: with
    // Data("x.txt", ...) the list is control.txt, x.txt.
    definitions.data = {{"control.txt", std::move(control)}};
    for (auto& entry : data) definitions.data.push_back(std::move(entry));
    demo::BuildCompany(definitions, dir_.Path());
    // This must follow BuildCompany, which fills the directory the settings are read from.
    settings_ = rt::LoadSettings(dir_.Path() / "so.settings");
    RegisterMenuPrograms(programs);
  }

  // The station is handed the address of programs, so keep the fixture alive for as long as the
  // station.
  std::unique_ptr<so::testing::TestStation> Station(const std::string& keys) {
    return std::make_unique<so::testing::TestStation>(keys, settings_, &programs);
  }
  const std::filesystem::path& Root() const { return dir_.Path(); }
  // The host path of a path under the sign-on's drive C.
  std::filesystem::path Host(const std::string& relative) const {
    // Pass a path without a leading separator: "KESTROVA/CO1" gives C/KESTROVA/CO1 under the root,
    // while an absolute path would replace the root altogether.
    return dir_.Path() / "C" / relative;
  }

  rt::ProgramRegistry programs;

 private:
  so::testing::TempDir dir_;
  rt::StationSettings settings_;
};

}  // namespace so::menu::testing
