/*
 * Checks path and owner resolution against a station whose drive table gives several applications
 * a drive pair of their own, so that a wrong drive choice shows up in the expected path. One table
 * of names covers the directory rules, and a second test covers the owner name.
 */
#include "frame/data_path.h"

#include <gtest/gtest.h>

#include "platform/runtime/system_areas.h"
#include "station_fixture.h"

namespace so::frame {
namespace {

using testing::TestStation;

// Drive table of the sign-on: UT on E (names with a dot on F), AR on G/H, GL on M/N, LO on
// J/K; every other application on the current drive C. Home \KESTROVA, company CO1, station
// directory STN001, user directory MGR.
void DriveTable(rt::Station& station) {
  const std::string_view list = rt::kApplicationList;
  auto set = [&](std::string_view application, char plain, char dotted) {
    // Codes stand three characters apart in the list, so the offset divided by 3 is the
    // application's index. An index of 4 writes bytes 8 (plain) and 9 (dotted).
    const int index = static_cast<int>(list.find(application) / 3);
    station.Startup().SetByte(rt::startup::kDriveTable + 2 * index, plain);
    station.Startup().SetByte(rt::startup::kDriveTable + 2 * index + 1, dotted);
  };
  // The 28 bytes are 14 pairs. They are filled before the calls to set, which would otherwise be
  // overwritten.
  for (int i = 0; i < 28; ++i) station.Startup().SetByte(rt::startup::kDriveTable + i, 'C');
  set("UT", 'E', 'F');
  set("AR", 'G', 'H');
  set("GL", 'M', 'N');
  set("LO", 'J', 'K');
}

TEST(ResolveDataPath, EachKindOfNameFindsItsDirectory) {
  TestStation t;
  rt::Station& s = t.Station();
  DriveTable(s);
  struct Case {
    const char* name;
    const char* path;
    const char* why;
  };
  // The resource files land on K because the key "LOW" picks the second drive of LO. UTSEC lands
  // on C, not E, because that branch takes the home with its drive and skips the table.
  const Case cases[] = {
      {"ARCUST", "G:\\KESTROVA\\CO1", "a data file: the company data on its application's drive"},
      {"arcust", "G:\\KESTROVA\\CO1", "lower case like upper case"},
      {"GLCHART.CO1", "M:\\KESTROVA\\CO1", "the ledger chart with its company extension"},
      {"GLSORT.TMP", "N:\\KESTROVA\\STN001", "a ledger work file: the ledger's work drive"},
      {"SOZOOM.ZDF", "K:\\KESTROVA\\RESOURCE", "a zoom definition: the resource directory"},
      {"FILE.DDF", "K:\\KESTROVA\\RESOURCE", "a data dictionary: the resource directory"},
      {"UTSEC", "C:\\KESTROVA\\MGR", "UT without a dot: the user's directory of the home"},
      {"UTSEC.", "F:\\KESTROVA\\STN001", "UT with its dot: a work file of drive UT + W"},
      {"SO07FLD.TMP", "C:\\KESTROVA\\STN001", "a slot file: the station's work directory"},
      {"D:\\DATA\\ARCUST", "", "a name with a drive is used as it stands"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveDataPath(s, c.name).path, c.path) << c.why;
  }
}

TEST(ResolveDataPath, TheDataDictionaryHasItsOwnOwnerNameOthersTheCallers) {
  TestStation t;
  rt::Station& s = t.Station();
  EXPECT_EQ(ResolveDataPath(s, "FILE.DDF", "MINE").owner,
            std::string(kDefaultDictionaryOwner) + '\0');
  EXPECT_EQ(ResolveDataPath(s, "ARCUST", "MINE").owner, std::string("MINE") + '\0');
  // Without an owner the result still holds the end character.
  EXPECT_EQ(ResolveDataPath(s, "ARCUST").owner, std::string(1, '\0'));
}

}  // namespace
}  // namespace so::frame
