// A beaten best on the shipped Level01: the label follows the run, the banner and its cheer
// come once, and the game over panel shows the run's score, the best and the run's coins.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/purchase_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/text.h"
#include "progress/game_over_manager.h"
#include "progress/new_best_banner.h"
#include "progress/score_manager.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class NewBestTest : public EngineFixture {
 protected:
  // The stored best has to be in place before the engine boots and the level loads. With no value
  // the key is left absent, which is a first run and not the same as a best of 0.
  void Start(std::optional<int32_t> best) {
    if (best) prefs.WriteInt("BestScoreLvL01", *best);
    Boot(RealContentDir());
    PurchaseManager::currentLevel = 1;
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Frames(2);
  }
  std::string Label(const std::string& name) {
    Object* o = engine->Find(name);
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "(none)";
  }
  // Also returns false when no object has the name, so a false result alone does not show that the
  // object exists.
  bool Active(const std::string& name) {
    for (auto& o : engine->objects())
      if (o->name() == name) return o->activeInHierarchy();
    return false;
  }
  int Cheers() {
    int n = 0;
    // The comparison adds 1 for a matching clip and 0 for others.
    for (auto& p : engine->Use<AudioSystem>().recorder().plays()) n += p.clip == "cheer";
    return n;
  }
};

// Banner and ribbon are separate expectations because a first run earns the ribbon but not the
// banner.
struct BestCase {
  const char* what;
  std::optional<int32_t> best;
  int score, coins;
  bool banner, ribbon;
  const char* bestShown;
};

class NewBest : public NewBestTest, public ::testing::WithParamInterface<BestCase> {};

// With a best of 2 and four landings, the third landing passes the old best and the label ends at
// "4". The scores stay below 10, where an achievement would add a cheer of its own and spoil the
// count.
TEST_P(NewBest, TheRunShowsItsBestLiveAndTheGameOverPanelSumsItUp) {
  const BestCase& c = GetParam();
  Start(c.best);
  ScoreManager& scoring = *ScoreManager::instance.Get();
  for (int i = 0; i < c.score; ++i) {
    scoring.IncrementScore();
    Frames(1);
  }
  for (int i = 0; i < c.coins; ++i) scoring.IncrementCoins();
  Frames(2);
  EXPECT_EQ(Label("Best Score Text"), c.bestShown);
  EXPECT_EQ(Active("New Best Banner"), c.banner);
  EXPECT_EQ(Cheers(), c.banner ? 1 : 0);
  // Further frames at an unchanged score, to catch a banner that fires again while the best stays
  // beaten.
  Frames(10);
  EXPECT_EQ(Cheers(), c.banner ? 1 : 0) << "once per run";

  GameOverManager::instance->GameOverShowPanel();
  Frames(1);
  EXPECT_EQ(Label("Final Score"), "Total jumps made\n" + std::to_string(c.score));
  EXPECT_EQ(Label("Run Best Value"), c.bestShown);
  EXPECT_EQ(Label("Run Coins Value"), std::string(1, '+').append(std::to_string(c.coins)));
  EXPECT_EQ(Active("New Best Ribbon"), c.ribbon);
}

// The case with 4 against 4 fixes the comparison as strictly greater.
INSTANTIATE_TEST_SUITE_P(
    Runs, NewBest,
    ::testing::Values(BestCase{"beats a best of 2", 2, 4, 1, true, true, "4"},
                      BestCase{"stays under a best of 9", 9, 4, 0, false, false, "9"},
                      BestCase{"equal to the best beats nothing", 4, 4, 0, false, false, "4"},
                      BestCase{"a first run sets a best without a banner", std::nullopt, 3, 2, false, true, "3"}));

}  // namespace
}  // namespace sky::test
