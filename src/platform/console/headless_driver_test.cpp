#include "platform/console/headless_driver.h"

#include <gtest/gtest.h>

namespace so::console {
namespace {

TEST(HeadlessDriver, KeysComeInScriptOrderThenTheScriptIsExhausted) {
  HeadlessDriver driver("A{F1}");
  driver.QueueKey(Extended(kScanDown));
  driver.QueueKeys("{Enter}");
  EXPECT_EQ(driver.PendingKeys(), 4u);
  EXPECT_EQ(driver.ReadKey(-1), Character('A'));
  EXPECT_EQ(driver.ReadKey(-1), Extended(kScanF1));
  EXPECT_EQ(driver.ReadKey(100), Extended(kScanDown));
  EXPECT_EQ(driver.ReadKey(-1), Character(kKeyEnter));
  EXPECT_THROW(driver.ReadKey(-1), ScriptExhausted);
}

TEST(HeadlessDriver, PollsAndTimedReadsDoNotTakeOrInventKeys) {
  HeadlessDriver driver;
  EXPECT_FALSE(driver.KeyPressed());
  EXPECT_EQ(driver.ReadKey(50), std::nullopt);
  driver.QueueKeys("x");
  EXPECT_TRUE(driver.KeyPressed());
  EXPECT_TRUE(driver.KeyPressed());
  EXPECT_EQ(driver.ReadKey(0), Character('x'));
}

TEST(HeadlessDriver, AProgramPollingAnEmptyScriptForeverIsStopped) {
  HeadlessDriver driver;
  EXPECT_THROW(
      {
        for (;;) driver.KeyPressed();
      },
      ScriptExhausted);
  HeadlessDriver timed;
  EXPECT_THROW(
      {
        for (;;) timed.ReadKey(10);
      },
      ScriptExhausted);
}

TEST(HeadlessDriver, AProgramThatWorksBetweenItsPollsIsNotStopped) {
  HeadlessDriver driver;
  for (int i = 0; i < 3 * HeadlessDriver::kIdleLimit; ++i) {
    driver.ProgramWorked();
    ASSERT_FALSE(driver.KeyPressed());
  }
  EXPECT_THROW(
      {
        for (;;) driver.KeyPressed();
      },
      ScriptExhausted);
}

TEST(HeadlessDriver, AKeyResetsTheIdleCount) {
  HeadlessDriver driver;
  for (int i = 0; i < HeadlessDriver::kIdleLimit; ++i) driver.KeyPressed();
  driver.QueueKeys("k");
  EXPECT_EQ(driver.ReadKey(0), Character('k'));
  for (int i = 0; i < HeadlessDriver::kIdleLimit; ++i) driver.KeyPressed();
}

TEST(HeadlessDriver, ABadScriptIsRefusedWhenQueued) {
  HeadlessDriver driver;
  EXPECT_THROW(driver.QueueKeys("{Bogus}"), KeyScriptError);
  EXPECT_EQ(driver.PendingKeys(), 0u);
}

TEST(HeadlessDriver, AKeySourceIsAskedWhenTheProgramWaitsWithNoKeyLeft) {
  HeadlessDriver driver("A");
  std::vector<std::string> screensSeen;
  std::vector<std::optional<std::string>> answers = {"", "{F1}B", std::nullopt};
  std::size_t asked = 0;
  driver.SetKeySource([&](const HeadlessDriver& shown) {
    screensSeen.push_back(shown.Line(1).substr(0, 4));
    return answers.at(asked++);
  });
  Screen screen;
  screen.Print(1, 1, "MENU", kDefaultAttribute);
  driver.Present(screen);

  EXPECT_EQ(driver.ReadKey(-1), Character('A'));  // the script first
  // A poll or a timed read looks; it does not ask.
  EXPECT_FALSE(driver.KeyPressed());
  EXPECT_EQ(driver.ReadKey(20), std::nullopt);
  EXPECT_EQ(asked, 0u);
  // A wait asks, again after an answer without keys, until keys come.
  EXPECT_EQ(driver.ReadKey(-1), Extended(kScanF1));
  EXPECT_EQ(asked, 2u);
  EXPECT_EQ(driver.ReadKey(-1), Character('B'));
  // No more keys: the wait ends as the script's end does, and the source is not asked again.
  EXPECT_THROW(driver.ReadKey(-1), ScriptExhausted);
  EXPECT_THROW(driver.ReadKey(-1), ScriptExhausted);
  EXPECT_EQ(asked, 3u);
  EXPECT_EQ(screensSeen, (std::vector<std::string>{"MENU", "MENU", "MENU"}));
}

TEST(HeadlessDriver, ShowsTheScreenAsLastPresented) {
  HeadlessDriver driver;
  Screen screen;
  screen.DrawBox(1, 1, 10, 3, BoxLine::kDouble, MakeAttribute(14, 1));
  screen.Print(2, 3, "M\x81ller", MakeAttribute(14, 1));
  driver.Present(screen);
  screen.Print(2, 3, "changed", MakeAttribute(7, 0));  // not presented yet

  EXPECT_EQ(driver.PresentCount(), 1);
  EXPECT_EQ(driver.Line(2).substr(0, 10), "\xBA M\x81ller \xBA");
  const std::vector<std::string> lines = driver.Lines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0].substr(0, 3 * 10), "╔════════╗");
  EXPECT_EQ(lines[1].rfind("║ Müller ║", 0), 0u);
  EXPECT_EQ(driver.Attributes(2)[0], MakeAttribute(14, 1));
  EXPECT_EQ(driver.Attributes(2)[10], kDefaultAttribute);
  EXPECT_EQ(driver.Dump().substr(0, 3 * 10 + 1), "╔════════╗\n");

  driver.Present(screen);
  EXPECT_EQ(driver.Line(2).substr(2, 7), "changed");
}

TEST(HeadlessDriver, BellAndSuspension) {
  HeadlessDriver driver;
  driver.Bell();
  driver.Bell();
  EXPECT_EQ(driver.BellCount(), 2);
  driver.Suspend();
  EXPECT_TRUE(driver.Suspended());
  driver.Resume();
  EXPECT_FALSE(driver.Suspended());
  EXPECT_EQ(driver.SuspendCount(), 1);
}

}  // namespace
}  // namespace so::console
