/*
 * Tests a chest that pays 5 coins and then stays shut for five seconds, using a clock that the
 * tests move by hand. The moment of opening is stored as text in clock ticks, so the wait can be
 * worked out again after a restart. Tests that move the clock run a frame before they read the
 * button and the label. The last two groups check the label's rounding and the reading of stored
 * moments without an engine.
 */
#include "frontend/chest.h"

#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "platform/services/clock.h"

namespace sky::test {
namespace {

class ChestTest : public FrontendFixture {
 protected:
  Chest& TheChest() { return *engine->FindComponent<Chest>(); }
  bool Interactable() { return Obj("Chest Button").GetComponent<Button>()->interactable; }
  std::string Label() { return TextOf("Chest Timer"); }
  // Moves the clock and runs one frame.
  void After(double seconds) {
    // Seconds may be negative, which turns the clock back.
    clock.AdvanceSeconds(seconds);
    Frames(1);
  }
};

TEST_F(ChestTest, FreshInstallIsReadyAndPaysOnce) {
  Stored("Coins", 12);
  Open("ChestScene");
  EXPECT_TRUE(Interactable());
  EXPECT_EQ(Label(), "Collect coins");
  // Drops the sounds made so far, so the list after the tap holds only what the chest played.
  TakeSounds();

  Tap("Chest Button");
  EXPECT_EQ(prefs.ReadInt("Coins"), 17);
  EXPECT_FALSE(Interactable());
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"reward"});
  EXPECT_EQ(prefs.ReadText("LastChestOpen"), std::to_string(clock.NowTicks()));

  Tap("Chest Button");     // waiting: the press does nothing
  TheChest().ChestOpen();  // nor does any other caller within the interval
  EXPECT_EQ(prefs.ReadInt("Coins"), 17);
  EXPECT_TRUE(TakeSounds().empty());
}

// The moment and the coins are written together and share one flush, so a kill cannot keep the
// payout and lose the wait.
TEST_F(ChestTest, PayoutAndMomentAreDurableAtOnce) {
  Open("ChestScene");
  prefs.SetJournal(true);
  TheChest().ChestOpen();
  // The clock stands still unless a test moves it, so this is the same moment that ChestOpen
  // stored.
  const std::string now = std::to_string(clock.NowTicks());
  EXPECT_EQ(Journal(),
            (std::vector<MemoryPrefStore::Event>{Write("LastChestOpen", now), Write("Coins", 5), Flushed()}));

  prefs.DiscardUnflushed();  // killed right after the press
  Restart();
  Open("ChestScene");
  EXPECT_EQ(prefs.ReadInt("Coins"), 5);
  EXPECT_FALSE(Interactable());
  EXPECT_EQ(Label(), "0h 00m 05s");
}

TEST_F(ChestTest, CountsDownAndOpensOnlyPastTheInterval) {
  Open("ChestScene");
  TheChest().ChestOpen();
  const uint64_t opened = clock.NowTicks();
  struct Step {
    int64_t ms;
    const char* label;
    bool ready;
  };
  // Time left is rounded to whole seconds: at 4400 ms 0.6 s remain and show as 01, at 4600 ms 0.4
  // s show as 00. At exactly 5000 ms the chest is still shut, since the interval must be exceeded.
  const std::vector<Step> steps{
      {0, "0h 00m 05s", false},    {1000, "0h 00m 04s", false}, {2000, "0h 00m 03s", false},
      {3000, "0h 00m 02s", false}, {4000, "0h 00m 01s", false}, {4400, "0h 00m 01s", false},
      {4600, "0h 00m 00s", false}, {5000, "0h 00m 00s", false}, {5001, "Collect coins", true},
  };
  for (const Step& s : steps) {
    // Each step is set from the opening and not from the step before. A millisecond is 10,000
    // ticks.
    clock.SetTicks(opened + static_cast<uint64_t>(s.ms) * 10'000);
    Frames(1);
    EXPECT_EQ(Label(), s.label) << s.ms << " ms";
    EXPECT_EQ(Interactable(), s.ready) << s.ms << " ms";
  }
}

// The second tap falls within the wait and adds nothing, so the coins go 5, 10, 15.
TEST_F(ChestTest, EachIntervalPaysOnce) {
  Open("ChestScene");
  for (int opening = 1; opening <= 3; ++opening) {
    Tap("Chest Button");
    Tap("Chest Button");
    EXPECT_EQ(prefs.ReadInt("Coins"), 5 * opening);
    After(5.001);
    ASSERT_TRUE(Interactable());
  }
}

// Two seconds pass with the scene closed and leave three; another 3.5 bring the total to 5.5, past
// the interval.
TEST_F(ChestTest, TheWaitRunsOnWhileTheGameIsClosed) {
  Open("ChestScene");
  TheChest().ChestOpen();
  Restart();
  clock.AdvanceSeconds(2);
  Open("ChestScene");
  EXPECT_FALSE(Interactable());
  EXPECT_EQ(Label(), "0h 00m 03s");
  After(3.5);
  EXPECT_TRUE(Interactable());
}

// Setting the clock back must not open the chest: the wait starts again from now.
TEST_F(ChestTest, AClockEarlierThanTheLastOpeningCountsAsAnOpeningNow) {
  const uint64_t opened = clock.NowTicks();
  Stored("LastChestOpen", std::to_string(opened));
  Stored("Coins", 40);
  clock.AdvanceSeconds(-3600);
  const uint64_t earlier = clock.NowTicks();

  Open("ChestScene");
  EXPECT_FALSE(Interactable());
  EXPECT_EQ(Label(), "0h 00m 05s");
  // The stored moment is replaced by the present one and flushed at once. Left in the future, it
  // would keep the chest shut for 3605 seconds, or, as ticks are unsigned, a plain subtraction
  // would wrap and look like a wait long over.
  EXPECT_EQ(prefs.ReadText("LastChestOpen"), std::to_string(earlier));
  EXPECT_FALSE(prefs.HasUnflushedWrites());
  TheChest().ChestOpen();
  EXPECT_EQ(prefs.ReadInt("Coins"), 40);

  After(5.001);
  EXPECT_TRUE(Interactable());
  EXPECT_EQ(Label(), "Collect coins");
}

// At the end the clock is still about 51 seconds before the first opening, so the chest can be
// ready only if the wait was restarted from the turned-back time.
TEST_F(ChestTest, AClockTurnedBackWhileWaitingRestartsTheWait) {
  Open("ChestScene");
  TheChest().ChestOpen();
  After(4);
  After(-60);
  EXPECT_FALSE(Interactable());
  EXPECT_EQ(Label(), "0h 00m 05s");
  After(5.001);
  EXPECT_TRUE(Interactable());
}

// Signs, spaces, trailing letters and a number too large for 64 bits all count as no stored
// moment. The restart makes the chest read each text afresh.
TEST_F(ChestTest, AnUnreadableStoredMomentMakesTheChestReady) {
  for (const char* text : {"", "abc", "-5", "12x", " 12", "+12", "99999999999999999999999"}) {
    Stored("LastChestOpen", std::string(text));
    Restart();
    Open("ChestScene");
    EXPECT_TRUE(Interactable()) << '"' << text << '"';
    EXPECT_EQ(Label(), "Collect coins") << '"' << text << '"';
  }
}

// Seconds are rounded on their own and never carried into the minutes, so 59.7 reads 60s and not
// 1m 00s. A half rounds up. Hours do not wrap at a day: 90000 / 3600 gives 25h.
TEST(ChestLabel, HoursTruncatedMinutesSecondsRounded) {
  const std::vector<std::pair<float, const char*>> cases{
      {125.4f, "0h 02m 05s"},   {4.0f, "0h 00m 04s"},    {59.7f, "0h 00m 60s"},   {0.0f, "0h 00m 00s"},
      {0.5f, "0h 00m 01s"},     {0.49f, "0h 00m 00s"},   {3600.0f, "1h 00m 00s"}, {90000.0f, "25h 00m 00s"},
      {14400.0f, "4h 00m 00s"}, {3725.2f, "1h 02m 05s"},
  };
  for (auto& [seconds, label] : cases) EXPECT_EQ(Chest::FormatTimeLeft(seconds), label) << seconds;
}

// Zero stands for an unreadable moment. The largest 64-bit value still parses, and one more gives
// 0 instead of wrapping.
TEST(ChestMoment, OnlyPlainDecimalDigitsParse) {
  EXPECT_EQ(Chest::ParseTicks("638712345678901234"), 638712345678901234u);
  EXPECT_EQ(Chest::ParseTicks("18446744073709551615"), UINT64_MAX);
  for (const char* bad : {"", "x", "-1", "+1", " 1", "1 ", "1.5", "18446744073709551616"})
    EXPECT_EQ(Chest::ParseTicks(bad), 0u) << '"' << bad << '"';
}

}  // namespace
}  // namespace sky::test
