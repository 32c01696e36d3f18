// The moments a run answers the player, drawn as the desktop draws them: the game over panel
// clear of the spikes and without the HUD band's edge under its dim, on tall and wide screens.
// With SKYHOP_PICTURES set to a folder, each moment is also saved there as a PNG (the README's
// pictures come from here).
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/startup_manager.h"
#include "frontend/purchase_manager.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/core/process_state.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "progress/score_manager.h"
#include "run/player_jump_script.h"
#include "run/run_feedback.h"
#include "run/run_recorder.h"
#include "support/engine_fixture.h"
#include "platform/backend/sdl/scene_picture.h"

namespace sky {
namespace {

using test::Picture;
using test::Rgb;
using test::ScenePicture;

// Draws through SDL without a real display and drives the real game content. Start has to run
// before anything else here, since it boots the engine and loads the level.
class FeelMoments : public test::EngineFixture {
 protected:
  void SetUp() override {
    // The driver must be chosen before SDL_Init, which reads it; the dummy one opens no window, so
    // the tests run on machines without a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
  }
  void TearDown() override {
    // The engine goes first, while SDL is still up, and SDL is shut down after it.
    EngineFixture::TearDown();
    SDL_Quit();
  }
  // A best of 0 stores nothing, as on a first launch. A day other than 0 makes the run a daily
  // one, whose card offers Share. These values are set before the level loads, so they are in
  // place for anything it reads at its start.
  void Start(int w, int h, int best, int32_t day = 0) {
    if (best > 0) prefs.WriteInt("BestScoreLvL01", best);
    Boot(test::RealContentDir());
    engine->screen().SetSize(w, h);
    PurchaseManager::currentLevel = 1;
    RunRecorder::nextDay = day;
    StartupManager::isMusicTurnedOn = 1;  // as the first scene of a launch leaves it
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Seconds(1.2);
  }
  void Save(ScenePicture& picture, const std::string& name) {
    // Painting comes before the look at the environment, so the drawing code runs even when no
    // picture is kept.
    Picture p = picture.Paint(*engine);
    const char* dir = std::getenv("SKYHOP_PICTURES");
    if (!dir) return;
    std::vector<unsigned char> rgb;
    rgb.reserve(p.pixels.size() * 3);
    for (const Rgb& c : p.pixels)
      for (float v : {c.r, c.g, c.b}) rgb.push_back(static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f));
    const std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_TRUE(stbi_write_png(path.c_str(), p.width, p.height, 3, rgb.data(), p.width * 3)) << path;
  }
  // Screen y grows downwards, so anything above the spikes has a smaller y. Without spikes or a
  // camera the result is the screen's bottom edge, which turns the callers' checks into "stays on
  // the screen".
  float SpikesTop(int w, int h) {
    Object* spikes = engine->Find("Spikes");
    Camera* camera = Camera::Main(*engine);
    if (!spikes || !camera) return static_cast<float>(h);
    return camera->WorldToScreen(spikes->transform().position() + Vec3{0, 0.5f, 0}, w, h).y;
  }
};

TEST_F(FeelMoments, TheGameOverPanelStandsClearOfTheSpikesWithNoBandUnderItsDim) {
  struct Shape {
    const char* name;
    int w, h;
  };
  for (const Shape& s : {Shape{"9:16", 720, 1280}, Shape{"3:4", 960, 1280}, Shape{"16:9", 1920, 1080}}) {
    SCOPED_TRACE(s.name);
    // Each shape starts from nothing: the old engine goes first, then the process-wide state that
    // would otherwise carry over from the previous run.
    engine.reset();
    ProcessState::ResetAll();
    Start(s.w, s.h, 2);
    ScenePicture picture(*content, log, s.w, s.h);
    if (!picture.ready()) GTEST_SKIP() << "no software renderer or font";
    const bool tall = s.h > s.w;
    if (tall && s.w == 720) Save(picture, "run_hint");
    // A landing, then two more beat the best of 2: the banner is up.
    ScoreManager::instance->IncrementScore();
    // The landing point lies half a unit below the player's position, where the dust is to appear.
    RunFeedback::instance->Landed(PlayerJumpScript::instance->transform().position() - Vec3{0, 0.5f, 0});
    Frames(5);
    if (tall && s.w == 720) Save(picture, "landing_dust");
    // With the landing's point the score is now 3, one past the stored best.
    for (int i = 0; i < 2; ++i) {
      ScoreManager::instance->IncrementScore();
      Frames(1);
    }
    ScoreManager::instance->IncrementCoins();
    Frames(24);
    if (tall && s.w == 720) {
      Save(picture, "new_best");
      // Escape opens the pause panel and a second press closes it. A frame runs after each key
      // change, so the press and the release are handled separately.
      engine->Use<UiInput>().KeyDown(Key::kEscape);
      Frames(1);
      engine->Use<UiInput>().KeyUp(Key::kEscape);
      Frames(1);
      Save(picture, "pause_panel");
      engine->Use<UiInput>().KeyDown(Key::kEscape);
      Frames(1);
      engine->Use<UiInput>().KeyUp(Key::kEscape);
      Seconds(3.2);
    }
    // Into the spikes.
    PlayerJumpScript::instance->transform().SetPosition(engine->Find("Dead Zone")->transform().position());
    Seconds(2.5);
    Object* card = engine->Find("Game Over Card");
    ASSERT_NE(card, nullptr);
    const ScreenRect r = UiLayout::RectOf(*card);
    EXPECT_LT(r.y + r.h, SpikesTop(s.w, s.h)) << "the card's bottom is above the spike strip";
    Object* band = nullptr;
    // Goes through the full object list, which also holds inactive objects, because the band is
    // expected to be switched off. The null check then tells a hidden band from a missing one.
    for (auto& o : engine->objects())
      if (o->name() == "HUD Band") band = o.get();
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->activeInHierarchy()) << "its edges would show under the dim on a wide screen";
    Object* ribbon = engine->Find("New Best Ribbon");
    EXPECT_TRUE(ribbon && ribbon->activeInHierarchy()) << "three beat the best of two";
    Save(picture, std::string("game_over_") + (tall ? (s.w == 720 ? "tall" : "3x4") : "wide"));
  }
}

TEST_F(FeelMoments, EveryControlOnTheGameOverCardSitsInsideItClearOfTheSpikesAndOfEachOther) {
  // A daily run's card also offers Share: it has to find room on the card, not on the hazard.
  struct Case {
    const char* name;
    int w, h;
    int32_t day;
  };
  const Case cases[] = {{"9:16", 720, 1280, 0},         {"9:16, daily", 720, 1280, 20447},
                        {"9:19.5", 720, 1560, 20447},   {"3:4, daily", 960, 1280, 20447},
                        {"16:9, daily", 1920, 1080, 20447}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();
    ProcessState::ResetAll();
    Start(c.w, c.h, 0, c.day);
    PlayerJumpScript::instance->transform().SetPosition(engine->Find("Dead Zone")->transform().position());
    Seconds(2.5);
    Object* card = engine->Find("Game Over Card");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->activeInHierarchy());
    const ScreenRect box = UiLayout::RectOf(*card);
    const float spikes = SpikesTop(c.w, c.h);
    const Transform& panel = engine->Find("Game Over Panel Holder")->transform();
    // Climbs from the object through its parents, so a button counts however deep it sits in the
    // panel.
    auto onPanel = [&](const Object& o) {
      for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t == &panel) return true;
      return false;
    };
    std::vector<std::pair<std::string, ScreenRect>> controls;
    // Buttons that are hidden or belong to the rest of the screen are left out, as they need not
    // fit the card.
    for (Button* b : engine->FindComponents<Button>())
      if (b->object().activeInHierarchy() && onPanel(b->object()))
        controls.emplace_back(b->object().name(), UiLayout::RectOf(b->object()));
    if (Object* pill = engine->Find("RewardVideoInfo"); pill && pill->activeInHierarchy())
      controls.emplace_back(pill->name(), UiLayout::RectOf(*pill));
    // Without this count, a missing Share button would let the layout checks pass with nothing to
    // place.
    EXPECT_EQ(std::count_if(controls.begin(), controls.end(), [](const auto& n) { return n.first == "Share Button"; }),
              c.day ? 1 : 0);
    if (c.day && c.w == 720 && c.h == 1280) {
      ScenePicture picture(*content, log, c.w, c.h);
      // Only the picture needs a renderer; the layout checks below go on without one.
      if (picture.ready()) Save(picture, "game_over_daily");
    }
    for (size_t i = 0; i < controls.size(); ++i) {
      const auto& [name, r] = controls[i];
      SCOPED_TRACE(name);
      EXPECT_LT(r.y + r.h, spikes) << "it lies on the spike strip";
      EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w && r.y + r.h <= box.y + box.h)
          << "it hangs off the card";
      // Starting at i + 1 compares each pair once and no control with itself.
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const ScreenRect& o = controls[j].second;
        // Two boxes are apart if a gap separates them along either axis, and touching edges are
        // allowed: one ending at x = 110 clears another starting at 110.
        const bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
        EXPECT_TRUE(apart) << "it overlaps " << controls[j].first;
      }
    }
  }
}

}  // namespace
}  // namespace sky
