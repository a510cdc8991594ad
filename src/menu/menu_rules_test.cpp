/*
 * Checks the menu's text rules, the data path rule and the transfer cells against worked values.
 * The MenuRules tests pass literals to functions that need no station, with fields padded by
 * blanks as records hold them. The path and communication area tests each make a station of their
 * own. In the last test the steps share that station and its cells, so their order matters.
 */
#include "menu/menu_rules.h"

#include <gtest/gtest.h>

#include "frame/codec.h"
#include "frame/program.h"
#include "menu/comm_area.h"
#include "platform/runtime/system_areas.h"
#include "station_fixture.h"

namespace so::menu {
namespace {

TEST(MenuRules, TheCompanyCityLine) {
  struct Case {
    const char* city;
    const char* state;
    const char* zip;
    const char* line;
  };
  const Case cases[] = {
      {"DOVER               ", "NH", "038201234", "DOVER, NH 03820-1234"},
      {"DOVER               ", "NH", "03820    ", "DOVER, NH 03820"},
      {"LONDON              ", "  ", "SW1A1AA  ", "LONDON SW1A1AA"},  // no state: no comma, no dash
      {"                    ", "  ", "         ", " "},
  };
  // The city is printed on a failure; the two DOVER rows differ only in zip, so the compared lines
  // tell them apart.
  for (const Case& c : cases) EXPECT_EQ(CompanyCityLine(c.city, c.state, c.zip), c.line) << c.city;
}

TEST(MenuRules, AMenuTitleLosesItsFrameButKeepsItsInnerDashes) {
  const std::string line(1, static_cast<char>(196));
  // The title is trimmed from both ends up to the first character that is not framing, so the dash
  // between the words is never reached.
  EXPECT_EQ(TrimMenuTitle("  " + line + " ORDER - ENTRY " + line + "-- "), "ORDER - ENTRY");
  EXPECT_EQ(TrimMenuTitle("PLAIN"), "PLAIN");
  EXPECT_EQ(TrimMenuTitle(" -- "), "");
}

TEST(MenuRules, TheHolderMessageNamesOptionUserAndStation) {
  // Station numbers are two binary bytes, written here at position 1 because record positions
  // count from one.
  std::string seven(2, '\0');
  frame::PutInt2(seven, 1, 7);
  EXPECT_EQ(HolderMessage("CLERK   ", "  ", "ENTER LINE CHANGES            "),
            "ACCESS DENIED - ENTER LINE CHANGES is currently in use by user CLERK");
  // Option, user and station come to 18 + 5 + 4 = 27 characters, within the 35 allowed, so nothing
  // is cut.
  EXPECT_EQ(HolderMessage("CLERK   ", seven, "ENTER LINE CHANGES            "),
            "ACCESS DENIED - ENTER LINE CHANGES is currently in use by user CLERK.007");
  // 30 characters of option with 12 of user and station: cut to 23.
  EXPECT_EQ(HolderMessage("ABCDEFGH", seven, "123456789012345678901234567890"),
            "ACCESS DENIED - 12345678901234567890123 is currently in use by user ABCDEFGH.007");
}

TEST(MenuRules, AnotherApplicationsCommandTakesTheSixDirectories) {
  SignOnDirectories dirs{"C:", "D:", "\\ACCT", "\\C01", "\\USR"};
  // The arguments are positional: session, user and company directories with their drives, the two
  // bare drives, then the company directory without a drive.
  EXPECT_EQ(ApplicationCommand("ARMENU", dirs),
            "ARMENU C:\\ACCT C:\\ACCT\\USR D:\\ACCT\\C01 C: D: \\ACCT\\C01");
  EXPECT_EQ(ApplicationCommand("", dirs), "");
}

TEST(MenuRules, ControlTextsOfAPrinterRecord) {
  std::string record(20, ' ');
  // Each call overwrites the same twelve bytes, so no code from an earlier call remains.
  auto codes = [&](std::initializer_list<int> values) {
    int position = 1;
    for (int v : values) {
      frame::PutInt2(record, position, static_cast<std::int16_t>(v));
      position += 2;
    }
    return RecordControlText(record, 1);
  };
  // The length is given because the expected text holds zero characters, at which a plain literal
  // would end.
  EXPECT_EQ(codes({0, 27, 0, 69, 0, 0}), std::string("\x1b\0E\0\0", 5));
  EXPECT_EQ(codes({0, 0, 0, 0, 0, 0}), "");
}

TEST(MenuRules, ControlTextsOfAControlFile) {
  // The lambda plays the file: it hands out the items in turn and then reports the end, as a file
  // that runs out would.
  auto read = [](std::vector<std::string> items) {
    size_t next = 0;
    return ReadControlTexts([&]() -> std::optional<std::string> {
      if (next >= items.size()) return std::nullopt;
      return items[next++];
    });
  };
  // The first text ends inside one item, while the second is gathered from three.
  std::array<std::string, 8> texts = read({"27\\69\\999", "27", "15", "999"});
  // The literal is split because E is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(texts[0],
            "\x1b"
            "E");
  EXPECT_EQ(texts[1], "\x1b\x0f");
  EXPECT_EQ(texts[2], "");  // not reached
  texts = read({"27\\0\\69", "", "999"});
  EXPECT_EQ(texts[0], std::string("\x1b\0E",
                                  3));  // a 0 before "\" is a character; an empty item adds nothing
}

TEST(MenuPathRule, LedgerNamesLieWithTheCompanyDataExceptTemporaryOnes) {
  so::testing::TestStation t;
  frame::SessionCommon c;
  c.AppList = rt::kApplicationList;
  c.SessionDir = "\\KESTROVA";
  // The order is company, station, user, and the expected paths below tell the three apart by
  // these names.
  c.SubDir = {"\\CO1", "\\STN001", "\\MGR"};
  const rt::StartupBlock& startup = t.Station().Startup();
  auto path = [&](const char* name, bool menuRule) {
    return frame::DataFilePathFor(c, startup, 'C', name, menuRule);
  };
  // This name is asked for twice with only the flag changed: the menu's rule leads to the company
  // directory, the plain rule to the station's.
  EXPECT_EQ(path("GLCHART.CO1", true), "C:\\KESTROVA\\CO1");
  EXPECT_EQ(path("GLCHART.CO1", false), "C:\\KESTROVA\\STN001");
  EXPECT_EQ(path("GLWORK.TMP", true), "C:\\KESTROVA\\STN001");
  EXPECT_EQ(path("UTSEC.", true), "C:\\KESTROVA\\MGR");
  EXPECT_EQ(path("ARCUST", true), "C:\\KESTROVA\\CO1");
  // LoadTextMenu builds a name of this form, and tries the session directory if the file does not
  // open here.
  EXPECT_EQ(path("SOMENU.", true), "C:\\KESTROVA\\STN001");
}

TEST(CommArea, TheTransferBlockAndTheCells) {
  so::testing::TestStation t;
  rt::Station& s = t.Station();
  EXPECT_EQ(SetProgramTransfer(s, "RUN", "BACK", 99), 0);
  // The length is spelled out because the first byte is zero. The third byte is 0 for the value 99
  // and becomes 1 for 100, the value the menu passes for its own transfers.
  EXPECT_EQ(s.CommAreaRead(rt::comm::kTransferMode, 3), std::string("\0\1\0", 3));
  EXPECT_EQ(s.CommAreaRead(rt::comm::kRunProgram, 4), "RUN\r");
  EXPECT_EQ(s.CommAreaRead(rt::comm::kReturnProgram, 5), "BACK\r");
  SetProgramTransfer(s, "RUN", "BACK", 100);
  EXPECT_EQ(s.CommAreaReadByte(rt::comm::kTransferMode + 2), 1);
  // 80 characters or more are stored cut, without the end mark.
  std::string longer(85, 'X');
  EXPECT_EQ(SetProgramTransfer(s, longer, "", 100), 1);
  EXPECT_EQ(s.CommAreaRead(rt::comm::kRunProgram, 80), std::string(80, 'X'));
  // The end mark needs one of the cell's 80 places, so 79 characters is the longest command that
  // fits.
  EXPECT_FALSE(FitsTransferCell(std::string(80, 'X')));
  EXPECT_TRUE(FitsTransferCell(std::string(79, 'X')));

  SetExitToDos(s, "SOMENU");
  // The mode is now the character '1', not the byte 1, and replaces the zero byte left by the
  // transfers above.
  EXPECT_EQ(s.CommAreaReadByte(rt::comm::kTransferMode), '1');
  EXPECT_EQ(s.CommAreaRead(rt::comm::kReturnProgram, 7), "SOMENU\r");

  // This has to run before SetSystemId, while the station's cell is still empty.
  EXPECT_EQ(GetSystemId(s), "UT");  // empty reads as "UT"
  SetSystemId(s, "so");
  EXPECT_EQ(GetSystemId(s), "SO");
  SetSelectionTitle(s, "ORDER ENTRY");
  EXPECT_EQ(GetSelectionTitle(s), "ORDER ENTRY");
}

}  // namespace
}  // namespace so::menu
