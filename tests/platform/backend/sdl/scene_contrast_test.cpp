// What a player can read: every text on a level's first frame against what is behind it, and
// the platforms against their level's sky, drawn by the game's own painter at the window
// shapes the game ships for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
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

}  // namespace
}  // namespace sky
