// What a player can read: every text on a level's first frame against what is behind it, and
// the platforms against their level's sky, drawn by the game's own painter at the window
// shapes the game ships for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "run/game_manager.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "platform/backend/sdl/scene_picture.h"

namespace sky {
namespace {

using test::Contrast;
using test::Luminance;
using test::Picture;
using test::ScenePicture;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"9:16", 450, 800}, {"9:19.5", 369, 800}, {"3:4", 600, 800}, {"16:9", 1422, 800}};
const char* const kLevels[] = {"Level01", "Level02", "Level03", "Level04", "Level05",
                               "Level06", "Level07", "Level08", "Level09", "Level10"};

class SceneContrast : public test::EngineFixture {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
    Boot(test::RealContentDir());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    SDL_Quit();
  }
  void Open(const char* level, const Shape& shape) {
    Restart();
    engine->screen().SetSize(shape.width, shape.height);
    engine->LoadSceneNow(level);
    Frames(1);
  }
  // The worst moment behind the HUD: a white cloud (or a white sky) under every label.
  void WhiteWorld() {
    for (SpriteRenderer* r : engine->FindComponents<SpriteRenderer>()) r->visible = false;
    if (Camera* c = Camera::Main(*engine)) c->background = {1, 1, 1, 1};
  }
};

// The lowest contrast between a text's colour and the pixels behind its ink (with a few pixels
// around it): what an eye has to pick the letters out of.
float TextContrast(const Picture& behind, const test::Ink& ink, Color colour) {
  const float text = Luminance({colour.r, colour.g, colour.b});
  float worst = 21;
  const int m = 3;
  for (int y = std::max(0, ink.y0 - m); y <= std::min(behind.height - 1, ink.y1 + m); ++y)
    for (int x = std::max(0, ink.x0 - m); x <= std::min(behind.width - 1, ink.x1 + m); ++x)
      worst = std::min(worst, Contrast(text, Luminance(behind.at(x, y))));
  return worst;
}

TEST_F(SceneContrast, EveryTextOnALevelsFirstFrameReadsAtFourAndAHalfToOne) {
  for (const Shape& shape : kShapes) {
    ScenePicture picture(*content, log, shape.width, shape.height);
    if (!picture.ready()) GTEST_SKIP() << "no software renderer or font";
    for (const char* level : kLevels) {
      for (bool white : {false, true}) {
        SCOPED_TRACE(std::string(level) + " at " + shape.name + (white ? ", white behind" : ", as drawn"));
        Open(level, shape);
        if (white) WhiteWorld();
        std::vector<std::pair<Text*, Color>> texts;
        for (const UiDrawItem& item : UiLayout::Collect(*engine)) {
          if (item.kind != UiDrawItem::Kind::kText) continue;
          Text* t = item.object->GetComponent<Text>();
          texts.emplace_back(t, t->color);
        }
        ASSERT_FALSE(texts.empty());
        const Picture with = picture.Paint(*engine);
        for (auto& [t, colour] : texts) t->color.a = 0;
        const Picture behind = picture.Paint(*engine);
        for (auto& [t, colour] : texts) {
          t->color = colour;
          const test::Ink ink = test::InkBetween(with, behind, UiLayout::RectOf(t->object()));
          if (ink.empty()) continue;  // an empty or off-screen label
          EXPECT_GE(TextContrast(behind, ink, colour), 4.5f) << "\"" << t->text << "\" (" << t->object().name() << ")";
        }
      }
    }
  }
}

// A platform reads along its whole length when nearly every column of it holds some part (its
// outline on a light sky, a bright top or body on a dark one) that stands out from the sky round
// it. The sky is the median round the platform, so a star or a sparkle does not decide; the
// score is the column that reads worst once the weakest tenth (the rounded ends) is set aside.
float SilhouetteContrast(const Picture& with, const Picture& sky, const test::Ink& ink) {
  std::vector<float> around;
  const int m = 12;
  for (int y = std::max(0, ink.y0 - m); y <= std::min(sky.height - 1, ink.y1 + m); ++y)
    for (int x = std::max(0, ink.x0 - m); x <= std::min(sky.width - 1, ink.x1 + m); ++x)
      around.push_back(Luminance(sky.at(x, y)));
  std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
  const float behind = around[around.size() / 2];
  std::vector<float> best(static_cast<size_t>(ink.x1 - ink.x0 + 1), 1.0f);
  for (size_t i : ink.pixels) {
    float& b = best[static_cast<size_t>(static_cast<int>(i % with.width) - ink.x0)];
    b = std::max(b, Contrast(Luminance(with.pixels[i]), behind));
  }
  std::sort(best.begin(), best.end());
  return best[best.size() / 10];
}

TEST_F(SceneContrast, EveryPlatformOfALevelStandsOutFromItsSky) {
  const Shape shape = kShapes[0];
  ScenePicture picture(*content, log, shape.width, shape.height);
  if (!picture.ready()) GTEST_SKIP() << "no software renderer or font";
  for (const char* level : kLevels) {
    Open(level, shape);
    // The sky alone: the backdrop, no HUD, no character, no starting platforms.
    for (SpriteRenderer* r : engine->FindComponents<SpriteRenderer>())
      r->visible = r->object().name() == "Background";
    for (Canvas* c : engine->FindComponents<Canvas>()) c->object().SetActive(false);
    const Picture sky = picture.Paint(*engine);
    GameManager& gm = *engine->FindComponent<GameManager>();
    const Vec3 centre = Camera::Main(*engine)->transform().position();
    std::set<std::string> seen;
    for (int k = 0; k < GameManager::kPlatformCount; ++k) {
      const TemplateRef* t = gm.PlatformTemplate(k);
      if (!t || !t->proto || !seen.insert(t->name).second) continue;
      SCOPED_TRACE(std::string(level) + ", " + t->name);
      Object* made = engine->Instantiate(*t->proto, {centre.x, centre.y + 1, 0});
      const Picture with = picture.Paint(*engine);
      const test::Ink ink = test::InkBetween(with, sky, {0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)});
      ASSERT_FALSE(ink.empty());
      EXPECT_GE(SilhouetteContrast(with, sky, ink), 3.0f);
      made->SetActive(false);  // out of the next picture at once; the removal waits for a frame
      engine->Destroy(*made);
    }
  }
}

TEST_F(SceneContrast, NoBrightFeatureSitsBehindTheHudBand) {
  // A sun or a planet behind the captions fights them for the eye even under the band: behind
  // the band the sky stays close to its own typical lightness, all but the brightest hundredth
  // (small stars) counted.
  for (const Shape& shape : kShapes) {
    ScenePicture picture(*content, log, shape.width, shape.height);
    if (!picture.ready()) GTEST_SKIP() << "no software renderer or font";
    for (const char* level : kLevels) {
      SCOPED_TRACE(std::string(level) + " at " + shape.name);
      Open(level, shape);
      Object* band = nullptr;
      for (auto& o : engine->objects())
        if (o->name() == "HUD Band") band = o.get();
      ASSERT_NE(band, nullptr);
      const ScreenRect r = UiLayout::RectOf(*band);
      for (Canvas* c : engine->FindComponents<Canvas>()) c->object().SetActive(false);
      for (SpriteRenderer* s : engine->FindComponents<SpriteRenderer>()) s->visible = s->object().name() == "Background";
      const Picture sky = picture.Paint(*engine);
      std::vector<float> l;
      for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(sky.height, static_cast<int>(r.y + r.h)); ++y)
        for (int x = 0; x < sky.width; ++x) l.push_back(Luminance(sky.at(x, y)));
      std::sort(l.begin(), l.end());
      const float typical = l[l.size() / 2], bright = l[l.size() * 99 / 100];
      EXPECT_LT(bright - typical, 0.15f) << "typical " << typical << ", brightest " << bright;
    }
  }
}

// The keyboard's and gamepad's focus ring: its gold band stays bright at every moment of its
// pulse (about a second long), whatever is behind it.
TEST_F(SceneContrast, TheFocusRingsGoldStaysBrightThroughItsPulse) {
  const Shape& shape = kShapes[0];
  ScenePicture picture(*content, log, shape.width, shape.height);
  if (!picture.ready()) GTEST_SKIP() << "no software renderer or font";
  for (const char* scene : {"MainMenu", "Settings"}) {  // over the sky, and over a white panel
    SCOPED_TRACE(scene);
    Open(scene, shape);
    const std::vector<Object*> all = UiFocus::Candidates(*engine);
    ASSERT_FALSE(all.empty());
    const ScreenRect r = UiLayout::RectOf(*all.front());
    const Picture without = picture.Paint(*engine);
    engine->Use<UiInput>().focus().Set(*all.front());
    // The ring on the control's middle row, beside it: the pixels the focus changed there.
    const int y = static_cast<int>(r.y + r.h / 2);
    const bool left = r.x > shape.width - (r.x + r.w);
    const int xa = left ? 0 : static_cast<int>(r.x + r.w) + 1, xb = left ? static_cast<int>(r.x) - 1 : shape.width - 1;
    float dimmest = 1;
    for (int shot = 0; shot < 11; ++shot) {
      if (shot > 0) SDL_Delay(95);
      const Picture with = picture.Paint(*engine);
      float brightest = 0;
      for (int x = std::max(0, xa); x <= std::min(shape.width - 1, xb); ++x) {
        const test::Rgb a = with.at(x, y), b = without.at(x, y);
        if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.1f)
          brightest = std::max(brightest, Luminance(a));
      }
      dimmest = std::min(dimmest, brightest);
    }
    EXPECT_GT(dimmest, 0.5f) << "the band went dull (its brightest pixel's luminance)";
  }
}

}  // namespace
}  // namespace sky
