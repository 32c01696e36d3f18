/*
 * Drives the level map from stored preferences and checks what it shows, writes, plays and logs. A
 * typical test stores the coins and the per-level flags first, then opens MapMenu, because the map
 * takes its state from the store when it is opened. Buys go through a button or straight through
 * the manager, and the result is read from the store, the sound list and the cell groups. The
 * manager is reached through its static instance, which has to follow the map that is currently
 * loaded.
 */
#include "frontend/map_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "frontend_fixture.h"

namespace sky::test {
namespace {

class MapManagerTest : public FrontendFixture {
 protected:
  MapManager& Map() { return *MapManager::instance.Get(); }
  static std::string Cell(int level) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", level);
    return std::string("Cell ") + buf;
  }
  // "locked", "unlocked", "ready" or "bought" when exactly that group is shown and the others
  // are hidden; otherwise the four states.
  std::string CellState(int level) {
    // Each state has its own group, so level 4 is read from "Cell 04 Locked", "Cell 04 Unlocked",
    // "Cell 04 Ready" and "Cell 04 Bought".
    const std::string c = Cell(level);
    const std::vector<std::pair<std::string, std::string>> groups{
        {"locked", c + " Locked"}, {"unlocked", c + " Unlocked"}, {"ready", c + " Ready"}, {"bought", c + " Bought"}};
    std::string shown, all;
    int hidden = 0;
    for (auto& [state, name] : groups) {
      // Lookups see active objects only, and a hidden group stays active: Find works.
      const std::string s = StateOf(Group(name));
      all += state + "=" + s + " ";
      if (s == "shown") shown = state;
      if (s == "hidden") ++hidden;
    }
    // Three hidden groups plus one shown is the only accepted picture. An inert group, or two
    // shown at once, returns the full list, so a failed comparison prints every group's state.
    return hidden == 3 && !shown.empty() ? shown : all;
  }
};

// Coins alone never unlock a level: the cells stay locked at 100000 coins because no unlock flag
// is stored.
TEST_F(MapManagerTest, FreshInstallShowsEveryCellLockedWhateverTheBalance) {
  for (int32_t balance : {0, 100000}) {
    Stored("Coins", balance);
    Open("MapMenu");
    for (int level = 2; level <= 10; ++level) EXPECT_EQ(CellState(level), "locked") << level << " @" << balance;
    EXPECT_EQ(StateOf(Group("Map Panel")), "shown");
    EXPECT_EQ(StateOf(Group("Info Panel")), "hidden");
  }
}

TEST_F(MapManagerTest, CellsShowAllFourStates) {
  Stored("Coins", 120);
  Stored("Level02Unlocked", 1);  // 50: affordable
  Stored("Level03Unlocked", 1);  // bought
  Stored("Level03Purchased", 1);
  Stored("Level04Unlocked", 1);  // 150: too dear
  Open("MapMenu");
  EXPECT_EQ(CellState(2), "ready");
  EXPECT_EQ(CellState(3), "bought");
  EXPECT_EQ(CellState(4), "unlocked");
  EXPECT_EQ(CellState(5), "locked");
}

TEST_F(MapManagerTest, ReadyAtThePriceAndUnlockedOneCoinBelow) {
  Stored("Level03Unlocked", 1);
  Stored("Coins", 100);
  Open("MapMenu");
  EXPECT_EQ(CellState(3), "ready");
  EXPECT_EQ(TextOf("PurchaseReady 03 Text"), "(100/100 coins)");
  // Only the text that belongs to the current state is written. The other one keeps the
  // placeholder from the scene, which is how the test sees that it was not touched.
  EXPECT_EQ(TextOf("Purchase 03 Text"), "scene text");

  Stored("Coins", 99);
  Open("MapMenu");
  EXPECT_EQ(CellState(3), "unlocked");
  EXPECT_EQ(TextOf("Purchase 03 Text"), "(99/100)");
  EXPECT_EQ(TextOf("PurchaseReady 03 Text"), "scene text");
}

// At 175 coins level 5 sits exactly on its price and counts as ready, while level 6 at 200 does
// not. No unlock flag is stored, so the texts and ready flags are worked out for locked levels
// too.
TEST_F(MapManagerTest, EveryLevelComparesTheBalanceWithItsOwnPrice) {
  Stored("Coins", 175);
  Open("MapMenu");
  const std::map<int, std::string> ready{
      {2, "(50/50 coins)"}, {3, "(100/100 coins)"}, {4, "(150/150 coins)"}, {5, "(175/175 coins)"}};
  const std::map<int, std::string> dear{
      {6, "(175/200)"}, {7, "(175/300)"}, {8, "(175/400)"}, {9, "(175/500)"}, {10, "(175/1000)"}};
  char name[32];
  for (auto& [level, text] : ready) {
    std::snprintf(name, sizeof name, "PurchaseReady %02d Text", level);
    EXPECT_EQ(TextOf(name), text);
  }
  for (auto& [level, text] : dear) {
    std::snprintf(name, sizeof name, "Purchase %02d Text", level);
    EXPECT_EQ(TextOf(name), text);
  }
  EXPECT_EQ(MapManager::level05Ready, 1);
  EXPECT_EQ(MapManager::level06Ready, 0);
}

TEST_F(MapManagerTest, NegativeBalanceIsWrittenWithItsSign) {
  Stored("Coins", -30);
  Open("MapMenu");
  EXPECT_EQ(TextOf("Purchase 02 Text"), "(-30/50)");
}

TEST_F(MapManagerTest, BoughtLevelShowsBoughtWhateverTheBalance) {
  Stored("Level07Unlocked", 1);
  Stored("Level07Purchased", 1);
  for (int32_t balance : {0, 300, 5000}) {
    Stored("Coins", balance);
    Open("MapMenu");
    EXPECT_EQ(CellState(7), "bought") << balance;
  }
}

TEST_F(MapManagerTest, BuyingSavesTheFlagThenTheBalanceAndPlaysTheSoundOnce) {
  Stored("Coins", 160);
  Stored("Level02Unlocked", 1);
  Open("MapMenu");
  // Drops the sounds made while the map opened, so the check below sees only the buy.
  TakeSounds();
  prefs.SetJournal(true);
  Tap("Buy 02 Button");
  // The order and the two separate flushes are part of the expectation: the purchase flag is on
  // disk before the balance drops from 160 to 110.
  EXPECT_EQ(Journal(), (std::vector<MemoryPrefStore::Event>{Write("Level02Purchased", 1), Flushed(),
                                                            Write("Coins", 110), Flushed()}));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"buy"});
  Frames(1);
  EXPECT_EQ(CellState(2), "bought");
  EXPECT_EQ(Map().coins, 110);
}

// After a buy every level is priced again from the new balance, so a level the rest no longer
// covers cannot be bought on a ready state left from before.
TEST_F(MapManagerTest, SecondBuyTheBalanceNoLongerCoversIsRefused) {
  Stored("Coins", 120);
  Stored("Level02Unlocked", 1);
  Stored("Level03Unlocked", 1);
  Open("MapMenu");
  ASSERT_EQ(CellState(2), "ready");
  ASSERT_EQ(CellState(3), "ready");

  // Both buys run with no frame in between, while both cells still look ready. The first leaves
  // 120 - 50 = 70 coins, below the 100 that level 3 costs, so the second must fail on the new
  // balance.
  Map().PurchaseLevel02();
  Map().PurchaseLevel03();
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("Coins"), 70);
  EXPECT_FALSE(prefs.Has("Level03Purchased"));
  EXPECT_EQ(CellState(2), "bought");
  EXPECT_EQ(CellState(3), "unlocked");
  EXPECT_EQ(TextOf("Purchase 03 Text"), "(70/100)");
}

// The second press arrives before the cell is redrawn. A double charge would leave 200 coins
// instead of 500 - 150 = 350.
TEST_F(MapManagerTest, TwoPressesOfOneBuyButtonInAFrameChargeOnce) {
  Stored("Coins", 500);
  Stored("Level04Unlocked", 1);
  Open("MapMenu");
  Press("Buy 04 Button");
  Press("Buy 04 Button");
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("Coins"), 350);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"buy"});
}

TEST_F(MapManagerTest, BuysOutsideTheReadyStateAreRefused) {
  struct Case {
    const char* name;
    int32_t unlocked, purchased, coins;
  };
  // Each case breaks one condition only: the first two have plenty of coins, and the last is one
  // coin short of the price of 150.
  for (const Case& c : {Case{"locked", 0, 0, 1000}, Case{"already bought", 1, 1, 1000}, Case{"too dear", 1, 0, 149}}) {
    Restart();
    Stored("Coins", c.coins);
    Stored("Level04Unlocked", c.unlocked);
    Stored("Level04Purchased", c.purchased);
    Open("MapMenu");
    TakeSounds();
    prefs.SetJournal(true);
    // Called directly because the buy has to be refused by the manager itself, not merely by a
    // hidden button.
    Map().PurchaseLevel04();
    EXPECT_TRUE(Journal().empty()) << c.name;
    EXPECT_TRUE(TakeSounds().empty()) << c.name;
    EXPECT_EQ(Map().coins, c.coins) << c.name;
  }
}

TEST_F(MapManagerTest, InfoPanelOpensOverTheMapAndClosesBackToIt) {
  Open("MapMenu");
  Map().OpenInfoPanel();
  EXPECT_EQ(StateOf(Group("Map Panel")), "inert");
  EXPECT_EQ(StateOf(Group("Info Panel")), "shown");
  Tap("Info Close Button");
  EXPECT_EQ(StateOf(Group("Map Panel")), "shown");
  EXPECT_EQ(StateOf(Group("Info Panel")), "hidden");
  // Shows that the map takes taps again after the close, and that level 1 opens with no unlock
  // flag stored.
  Tap("Play 01 Button");
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Level01");
}

TEST_F(MapManagerTest, LogsLevelTwosStoredUnlockOnly) {
  Open("MapMenu");
  EXPECT_TRUE(log.captured().empty());
  // Level 3's flag is stored as well, so the single "1" in the log proves that it is not reported.
  Stored("Level02Unlocked", 1);
  Stored("Level03Unlocked", 1);
  log.TakeCaptured();
  Open("MapMenu");
  EXPECT_EQ(log.captured(), std::vector<std::string>{"1"});
}

TEST_F(MapManagerTest, AFlagCombinationPlayCannotMakeLeavesTheCellAlone) {
  Stored("Level06Purchased", 1);  // bought but never unlocked
  // Loaded directly so that the cell can be read before the frames below run. Bought without
  // unlocked matches none of the four states, so the cell must still look the same after those
  // frames.
  ASSERT_TRUE(engine->LoadSceneNow("MapMenu"));
  const std::string before = CellState(6);  // from the values held before the map loaded its flags
  Frames(3);
  EXPECT_EQ(MapManager::level06Purchased, 1);
  EXPECT_EQ(CellState(6), before);
}

// Compares the static instance with the component in the scene, since an instance left from the
// first visit would send later calls to the wrong map.
TEST_F(MapManagerTest, TheNextVisitsMapTakesThePlaceOfTheLastOne) {
  Open("MapMenu");
  Open("MapMenu");
  ASSERT_TRUE(MapManager::instance.Live());
  EXPECT_EQ(MapManager::instance.Get(), Obj("Map").GetComponent<MapManager>());
}

}  // namespace
}  // namespace sky::test
