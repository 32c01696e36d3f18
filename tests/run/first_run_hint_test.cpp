// The first-run hint on the shipped Level01: shown until the saved key says it was learnt, and
// the band it marks on the bar is the range of charges that really lands on the next platform.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "frontend/purchase_manager.h"
#include "platform/services/memory_pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "progress/score_manager.h"
#include "run/first_run_hint.h"
#include "run/player_jump_script.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

class FirstRunHintTest : public RunFixture {
 protected:
  // The same course every time, so a band worked out once holds for the next start.
  void Start(std::optional<int32_t> learnt) {
    random.Seed(3);
    if (learnt) prefs.WriteInt(FirstRunHint::kKey, *learnt);
    Boot(RealContentDir());
    PurchaseManager::currentLevel = 1;
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Seconds(1.5);  // dropped onto the first platform and settled
  }
  FirstRunHint& Hint() { return *engine->FindComponent<FirstRunHint>(); }
  bool Hop(int frames);
  bool HintShown() {
    for (auto& o : engine->objects())
      if (o->name() == "Jump Hint") return o->activeInHierarchy();
    ADD_FAILURE() << "no Jump Hint in the scene";
    return false;
  }
};

TEST_F(FirstRunHintTest, ShowsUntilTheSavedKeySaysItWasLearnt) {
  struct Case {
    const char* what;
    std::optional<int32_t> learnt;
    bool shown;
  };
  for (const Case& c : {Case{"a fresh install", std::nullopt, true}, Case{"learnt", 1, false},
                        Case{"a key left at 0", 0, true}}) {
    SCOPED_TRACE(c.what);
    Start(c.learnt);
    EXPECT_EQ(Hint().showing(), c.shown);
    EXPECT_EQ(HintShown(), c.shown);
    prefs.CopyFrom(MemoryPrefStore{});  // a fresh install again
  }
}

// A press held `frames` frames from the start, and whether it scored.
bool FirstRunHintTest::Hop(int frames) {
  Start(std::nullopt);
  Press();
  Frames(frames);
  Release();
  Seconds(2.5);
  const bool scored = ScoreManager::instance.Live() && ScoreManager::instance->score == 1;
  prefs.CopyFrom(MemoryPrefStore{});  // a fresh install again
  return scored;
}

TEST_F(FirstRunHintTest, TheBandMarkedOnTheBarIsARangeOfChargesThatLands) {
  Start(std::nullopt);
  float from = 0, to = 0;
  ASSERT_TRUE(Hint().LandingBand(from, to));
  ASSERT_LT(from, to);
  // The bar's share after a hold: it fills by powerBarTreshold tenths a second.
  const float perFrame = Player().powerBarTreshold / 10 / 60;
  struct Case {
    const char* what;
    float share;
    bool lands;
  };
  for (const Case& c : {Case{"its start", from, true}, Case{"its middle", (from + to) / 2, true}, Case{"its end", to, true},
                        Case{"well short of it", from - 0.25f, false}, Case{"well past it", to + 0.25f, false}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hop(static_cast<int>(std::lround(c.share / perFrame))), c.lands);
  }
}

TEST_F(FirstRunHintTest, HoldingAsLongAsTheFingerDoesLands) {
  Start(std::nullopt);
  Object& hand = Named("Jump Hint Hand");
  const float rest = hand.GetComponent<UiRect>()->position.y;
  int down = 0;
  for (int i = 0; i < 240; ++i) {
    engine->Frame(1.0 / 60);
    if (hand.GetComponent<UiRect>()->position.y < rest) {
      ++down;
    } else if (down > 0) {
      break;
    }
  }
  ASSERT_GT(down, 0) << "the finger pressed";
  EXPECT_TRUE(Hop(down));
}

}  // namespace
}  // namespace sky::test
