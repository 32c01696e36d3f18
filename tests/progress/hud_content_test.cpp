/*
 * Boots the engine on the real content and checks that the gameplay scenes carry a complete,
 * correctly wired HUD. Each test loads one or more scenes through StartLevel and then inspects the
 * live objects: singletons, component references, button wiring, canvas order, label text and
 * on-screen rectangles. A renamed object or a lost reference in the content therefore fails here,
 * even when the code is unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adverts/show_rewarded_video.h"
#include "frontend/purchase_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/camera.h"
#include "progress/game_over_manager.h"
#include "progress/next_level_manager.h"
#include "progress/score_manager.h"
#include "run/game_manager.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class HudContentTest : public EngineFixture {
 protected:
  void SetUp() override { Boot(RealContentDir()); }
  // Sets the level before loading, so the scene's objects already find it while they are being
  // created. A failed load ends only this helper, since a gtest assertion returns from the
  // function it stands in.
  void StartLevel(const std::string& scene, int32_t level) {
    PurchaseManager::currentLevel = level;
    ASSERT_TRUE(engine->LoadSceneNow(scene));
  }
  // Walks the engine's whole object list, so it also finds inactive objects such as hidden panels.
  // Objects waiting to be destroyed are skipped, which keeps leftovers of a previous scene from
  // matching. Returns null when nothing has the name.
  Object* AnyObject(const std::string& name) const {
    for (auto& o : engine->objects())
      if (o->name() == name && !o->pendingDestroy()) return o.get();
    return nullptr;
  }
};

// "Gameplay" is the free play scene; the other ten belong to one level each.
const char* const kGameplayScenes[] = {"Gameplay", "Level01", "Level02", "Level03", "Level04", "Level05",
                                       "Level06",  "Level07", "Level08", "Level09", "Level10"};

TEST_F(HudContentTest, EveryGameplaySceneCarriesTheHudWithTheSaveSwitchOn) {
  for (const char* scene : kGameplayScenes) {
    SCOPED_TRACE(scene);
    StartLevel(scene, 1);
    EXPECT_TRUE(ScoreManager::instance.Live());
    EXPECT_TRUE(GameOverManager::instance.Live());
    EXPECT_TRUE(NextLevelManager::instance.Live());
    EXPECT_TRUE(GameManager::isPaused) << "the game over panel must be created after the GameManager";
    EXPECT_GT(ScoreManager::instance->goalToUnlock, 0);
    // Lets each scene run briefly before the next load, so that its first updates are exercised
    // too.
    Frames(2);
  }
}

TEST_F(HudContentTest, TheNamedHudObjectsAndTheirReferencesResolve) {
  StartLevel("Level01", 1);
  for (const char* name : {"Score Text", "Best Score Text", "Coins Text", "Level Goal Text", "Goal Explain",
                           "Jumps Explain", "Coins Explain", "Final Score"}) {
    Object* o = AnyObject(name);
    // Stops before the pointer is used on the next line.
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->GetComponent<Text>(), nullptr) << name;
  }
  for (const char* name : {"Game Over Panel Holder", "Next Level Panel Holder", "Achievement Panel Holder"})
    EXPECT_FALSE(AnyObject(name)->activeInHierarchy()) << name << " is hidden as the run starts";

  ScoreManager& scorer = *ScoreManager::instance.Get();
  EXPECT_TRUE(scorer.Done_Icon.Live());
  EXPECT_TRUE(scorer.source.Live());
  EXPECT_EQ(scorer.cheeringSound.name, "cheer");
  for (auto* label : {&scorer.scoreText, &scorer.bestScoreText, &scorer.coinText, &scorer.goalText, &scorer.goalExplain,
                      &scorer.jumpExplain, &scorer.coinExplain})
    EXPECT_TRUE(label->Live());

  GameOverManager& over = *GameOverManager::instance.Get();
  EXPECT_TRUE(over.gameOverAnim.Live());
  EXPECT_TRUE(over.playAgainBtn.Live());
  EXPECT_TRUE(over.backBtn.Live());
  EXPECT_TRUE(over.finalScore.Live());
  for (auto* image : {&over.Goal_Icon, &over.Jump_Icon, &over.Coins_Icon, &over.Done_Icon, &over.RewardVideoInfo})
    EXPECT_TRUE(image->Live());
  // Both managers must hold the same image: the scorer and the game over panel act on one icon,
  // and two separate ones would drift apart.
  EXPECT_EQ(over.Done_Icon.Get(), scorer.Done_Icon.Get());
  ASSERT_TRUE(over.RewardBtn.Live());
  Button* reward = over.RewardBtn->GetComponent<Button>();
  ASSERT_NE(reward, nullptr);
  // The size is asserted first because the next lines index entry 0. Exactly one entry also means
  // a click cannot start the operation twice.
  ASSERT_EQ(reward->onClick.size(), 1u);
  EXPECT_EQ(reward->onClick[0].typeName, "ShowRewardedVideo");
  EXPECT_EQ(reward->onClick[0].operationName, "ShowRewardedAd");
  EXPECT_TRUE(reward->onClick[0].target.Live());
  EXPECT_NE(engine->FindComponent<ShowRewardedVideo>(), nullptr);

  NextLevelManager& next = *NextLevelManager::instance.Get();
  ASSERT_TRUE(next.Fanfare.Live());
  EXPECT_EQ(next.Fanfare->clip.name, "fanfare");
  EXPECT_TRUE(next.nextLevelAnim.Live());
}

TEST_F(HudContentTest, TheHudIsDrawnOverTheWorldsCanvas) {
  StartLevel("Level01", 1);
  Canvas* hud = AnyObject("HUD Canvas")->GetComponent<Canvas>();
  ASSERT_NE(hud, nullptr);
  for (Canvas* c : engine->FindComponents<Canvas>()) {
    if (c == hud) continue;
    // Strictly greater: a canvas with an equal order would leave it open which one is drawn on
    // top.
    EXPECT_GT(hud->sortOrder, c->sortOrder) << c->object().name();
  }
}

TEST_F(HudContentTest, AFreshRunShowsTheGoalAndZeroes) {
  StartLevel("Level01", 1);
  // The label texts are read after a frame, once the run has had a chance to fill them in. Nothing
  // is stored beforehand, so the best score and the coins start at 0.
  Frames(1);
  EXPECT_EQ(AnyObject("Best Score Text")->GetComponent<Text>()->text, "0");
  EXPECT_EQ(AnyObject("Coins Text")->GetComponent<Text>()->text, "0");
  EXPECT_EQ(AnyObject("Level Goal Text")->GetComponent<Text>()->text,
            std::to_string(ScoreManager::instance->goalToUnlock));
  EXPECT_EQ(AnyObject("Score Text")->GetComponent<Text>()->text, "0");
  EXPECT_FALSE(AnyObject("Done_Icon")->GetComponent<Image>()->enabled);
}

TEST_F(HudContentTest, FreePlayNeverUnlocksALevelBelowThatLevelsOwnGoal) {
  // Free play scores for the current level, so its goal must be at least every level's goal.
  int32_t highest = 0;
  for (const char* scene : kGameplayScenes) {
    if (std::string(scene) == "Gameplay") continue;
    StartLevel(scene, 1);
    // Keeps the largest goal over the ten level scenes. If that were 40, a free play goal of 40
    // would pass and 39 would fail.
    highest = std::max(highest, ScoreManager::instance->goalToUnlock);
  }
  StartLevel("Gameplay", 9);
  EXPECT_GE(ScoreManager::instance->goalToUnlock, highest);
}

TEST_F(HudContentTest, TheBandHoldsEveryLabelAndThePowerBarStaysUnderTheSpikes) {
  struct Shape {
    const char* name;
    int width, height;
  };
  // Sizes in pixels, rounded from the ratio: 800 * 9 / 19.5 is about 369, and 933 * 9 / 21 is
  // about 400. They run from tall phones to a wide screen.
  const Shape shapes[] = {{"9:16", 450, 800}, {"9:19.5", 369, 800}, {"3:4", 600, 800}, {"16:9", 1422, 800}, {"9:21", 400, 933}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // The size is set before the load, so the scene is laid out for this shape from its first
    // frame.
    engine->screen().SetSize(shape.width, shape.height);
    StartLevel("Level01", 1);
    Frames(1);
    const ScreenRect band = UiLayout::RectOf(*AnyObject("HUD Band"));
    for (const char* name : {"Score Text", "Best Score Text", "Best Score Caption", "Coins Text", "Level Goal Text",
                             "Goal Explain", "Jumps Explain", "Coins Explain"}) {
      const ScreenRect r = UiLayout::RectOf(*AnyObject(name));
      // Screen y grows downwards here, so y is the top edge and y + h the bottom; a label has to
      // lie between both edges of the band.
      EXPECT_GE(r.y, band.y) << name;
      EXPECT_LE(r.y + r.h, band.y + band.h) << name << " hangs below the band";
    }
    // The spike strip's bottom edge on screen, and the bar below it.
    const Camera& camera = *Camera::Main(*engine);
    // Starts far beyond the screen. If no spikes were found it would stay there and the power bar
    // check would fail, instead of passing with nothing compared.
    float spikesBottom = 1e9f;
    for (auto& o : engine->objects()) {
      // rfind with position 0 matches only at the start of the name. An object named this way must
      // carry a SpriteRenderer, since it is used without a null check.
      if (o->name().rfind("Spikes ", 0) != 0) continue;
      const SpriteRenderer* r = o->GetComponent<SpriteRenderer>();
      const Vec3 p = o->transform().position();
      // World y grows upwards, so half the sprite's height is subtracted to reach its lower edge
      // before converting to screen pixels.
      spikesBottom = std::min(spikesBottom, camera.WorldToScreen({p.x, p.y - r->size.y / 2, 0}, shape.width, shape.height).y);
    }
    const ScreenRect bar = UiLayout::RectOf(*AnyObject("Power Bar"));
    EXPECT_GE(bar.y, spikesBottom) << "the power bar covers the spikes";
    EXPECT_LE(bar.y + bar.h, static_cast<float>(shape.height));
  }
}

}  // namespace
}  // namespace sky::test
