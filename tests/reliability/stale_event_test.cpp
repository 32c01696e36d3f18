// Events that arrive for something that is no longer there: a tap queued just before the scene
// changed, a release whose press began in the previous scene, an advert closing after the
// scene that showed it is gone, a timer of a removed object, the character and its platform
// removed while they touch. None of them may crash or leave input stuck.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adverts/show_ads.h"
#include "adverts/show_rewarded_video.h"
#include "platform/core/object.h"
#include "platform/services/test_ad_service.h"
#include "platform/ui/ui_input.h"
#include "support/engine_fixture.h"

namespace sky {
namespace {

class StaleEvent : public test::EngineFixture {
 protected:
  void SetUp() override {
    ads = &testAds;
    Boot(test::RealContentDir());
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Frames(30);  // the character has come to rest on its first platform
  }

  UiInput& input() { return engine->Use<UiInput>(); }
  Object& JumpButton() {
    Object* b = engine->Find("Jump Button");
    EXPECT_NE(b, nullptr);
    return *b;
  }
  template <class T>
  T* AnyComponent() {
    for (const auto& o : engine->objects())
      for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !o->pendingDestroy()) return t;
    return nullptr;
  }
  // `scene`: where the game must be; empty when the input itself may have moved it on.
  void ExpectNothingHeld(const std::string& scene) {
    if (!scene.empty()) {
      EXPECT_EQ(engine->activeSceneName(), scene);
    }
    EXPECT_FALSE(input().pointerHeld()) << "a press from the old scene is still held";
    EXPECT_EQ(input().queued(), 0u);
  }

  TestAdService testAds;
};

struct QueuedInput {
  const char* name;
  std::function<void(UiInput&, Object& jumpButton)> queue;
  bool mayNavigate = false;  // lands wherever the new scene has something under the pointer
};

const QueuedInput kQueued[] = {
    {"Press", [](UiInput& in, Object& b) { in.PressObject(b); }},
    {"Release", [](UiInput& in, Object& b) { in.ReleaseObject(b); }},
    {"Click", [](UiInput& in, Object& b) { in.Click(b); }},
    {"PressThenCancelAll", [](UiInput& in, Object& b) {
       in.PressObject(b);
       in.CancelAll();
     }},
    {"SpaceKey", [](UiInput& in, Object&) {
       in.KeyDown(Key::kSpace);
       in.KeyUp(Key::kSpace);
     }},
    {"PointerAtTheCentre", [](UiInput& in, Object&) {
       in.PointerDown(200, 400);
       in.PointerUp(200, 400);
     },
     true},
};

TEST_F(StaleEvent, InputQueuedForASceneThatIsReplacedBeforeDelivery) {
  for (const QueuedInput& q : kQueued) {
    SCOPED_TRACE(q.name);
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Frames(5);
    q.queue(input(), JumpButton());
    ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));  // the events now name objects that are gone
    Frames(5);
    ExpectNothingHeld(q.mayNavigate ? "" : "MainMenu");
  }
}

TEST_F(StaleEvent, InputDeliveredInTheFrameThatLoadsTheNextScene) {
  for (const QueuedInput& q : kQueued) {
    SCOPED_TRACE(q.name);
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Frames(5);
    ASSERT_TRUE(engine->LoadScene("MainMenu"));  // carried out at the end of the next frame
    q.queue(input(), JumpButton());              // delivered at its start, to a doomed button
    Frames(1);
    input().CancelAll();
    Frames(2);
    ExpectNothingHeld(q.mayNavigate ? "" : "MainMenu");
  }
}

TEST_F(StaleEvent, AReleaseWhosePressBeganInThePreviousScene) {
  struct Release {
    const char* name;
    std::function<void(UiInput&)> send;
  };
  const Release releases[] = {
      {"PointerUp", [](UiInput& in) { in.PointerUp(200, 400); }},
      {"CancelAll", [](UiInput& in) { in.CancelAll(); }},
      {"KeyUp", [](UiInput& in) { in.KeyUp(Key::kSpace); }},
  };
  for (const Release& r : releases) {
    for (bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(r.name) + (byKey ? " after a key press" : " after a pointer press"));
      ASSERT_TRUE(engine->LoadSceneNow("Level01"));
      Frames(5);
      if (byKey)
        input().KeyDown(Key::kSpace);
      else
        input().PressObject(JumpButton());
      Frames(20);  // charging
      ASSERT_TRUE(engine->LoadScene("Level01"));
      Frames(2);
      r.send(input());
      Frames(5);
      input().CancelAll();
      Frames(1);
      ExpectNothingHeld("Level01");
    }
  }
}

TEST_F(StaleEvent, AnAdvertClosingAfterItsSceneIsGoneStillPaysAndHarmsNothing) {
  ShowRewardedVideo* rewarded = AnyComponent<ShowRewardedVideo>();
  ASSERT_NE(rewarded, nullptr);
  const int32_t reward = rewarded->reward;
  testAds.SetReady("rewardedVideo", true);
  testAds.SetReady("video", true);
  rewarded->ShowRewardedAd();
  Frames(2);
  ShowAds* interstitial = AnyComponent<ShowAds>();
  ASSERT_NE(interstitial, nullptr);
  interstitial->ShowAd();
  Frames(2);
  ASSERT_EQ(testAds.shows("rewardedVideo"), 1);
  ASSERT_EQ(testAds.shows("video"), 1);
  const int32_t coins = prefs.ReadInt("Coins");

  ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
  Frames(3);
  EXPECT_TRUE(testAds.Finish(AdResult::kFinished));
  EXPECT_TRUE(testAds.Finish(AdResult::kFinished));
  Frames(3);
  EXPECT_EQ(prefs.ReadInt("Coins"), coins + reward);
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
}

TEST_F(StaleEvent, TimersOfARemovedCharacterEndWithIt) {
  input().PressObject(JumpButton());
  Frames(20);
  input().ReleaseObject(JumpButton());
  Frames(2);  // jumped: the button comes back by a timer on the character
  Object* player = engine->FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  engine->Destroy(*player);
  Seconds(3);
  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  Seconds(1);
  EXPECT_NE(engine->FindWithTag("Player"), nullptr);
}

TEST_F(StaleEvent, TheCharacterAndItsPlatformsRemovedWhileTheyTouch) {
  Object* player = engine->FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  engine->Destroy(*player);
  for (Object* p : engine->FindAllWithTag("Platform")) engine->Destroy(*p);
  Seconds(2);
  // And the reverse order of events: the platforms first, the character a frame later.
  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  Frames(30);
  for (Object* p : engine->FindAllWithTag("Platform")) engine->Destroy(*p);
  Frames(1);
  if (Object* again = engine->FindWithTag("Player")) engine->Destroy(*again);
  Seconds(2);
}

}  // namespace
}  // namespace sky
