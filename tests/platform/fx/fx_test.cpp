// Particles and tweens: driven by game time (so a pause holds them), bounded, and drawn with
// the world's sprites.
#include <gtest/gtest.h>

#include "platform/fx/particle_emitter.h"
#include "platform/fx/tween.h"
#include "platform/render/camera.h"
#include "platform/render/world_draw.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

// Boots the interface test data and adds a camera, which WorldDraw needs to collect the sprites.
class FxTest : public EngineFixture {
 protected:
  void SetUp() override {
    Boot(TestDataDir("ui"));
    camera = &engine->AddComponent<Camera>(engine->CreateObject("Main Camera"));
  }
  ParticleEmitter& Emitter() {
    Object& o = engine->CreateObject("Dust");
    auto& e = engine->AddComponent<ParticleEmitter>(o);
    e.sprite.name = "dust";
    e.count = 6;
    e.lifetime = 0.4f;
    e.order = 7;
    // The emitter gets one frame to begin before a test asks it for a burst.
    Frames(1);  // begun
    return e;
  }
  Camera* camera = nullptr;
};

TEST_F(FxTest, ABurstLivesItsLifetimeIsDrawnWithTheWorldAndHoldsWhilePaused) {
  ParticleEmitter& e = Emitter();
  e.Burst();
  ASSERT_EQ(e.particles().size(), 6u);
  const auto drawn = WorldDraw::Collect(*engine, *camera, 720, 1280);
  int dust = 0;
  // Each match adds one to the count. Both the sprite name and the sorting order must have reached
  // the drawn item.
  for (const auto& item : drawn) dust += item.sprite == "dust" && item.order == 7;
  EXPECT_EQ(dust, 6);

  const Vec2 start = e.particles()[0].position;
  engine->time().SetPaused(true);
  // This is two seconds, five times the set lifetime, so particles driven by real time would be
  // long gone.
  Frames(120);
  EXPECT_EQ(e.particles().size(), 6u) << "a paused game keeps them";
  EXPECT_EQ(e.particles()[0].position, start);
  engine->time().SetPaused(false);
  Frames(40);  // 0.67 s: past every lifetime (at most 1.25 × 0.4 s)
  EXPECT_TRUE(e.particles().empty());
}

TEST_F(FxTest, AnEmitterNeverHoldsMoreThanItsCap) {
  ParticleEmitter& e = Emitter();
  e.maxParticles = 10;
  // Five bursts of 6 ask for 30 particles. The cap of 10 is no multiple of 6, so it has to hold in
  // the middle of a burst as well.
  for (int i = 0; i < 5; ++i) e.Burst();
  EXPECT_EQ(e.particles().size(), 10u);
}

TEST_F(FxTest, APopGrowsToItsPeakHalfWayAndComesBackToRest) {
  Object& label = engine->CreateObject("Score");
  Frames(1);
  Tween& t = Tween::Pop(label, 1.3f, 0.2f);
  Frames(6);  // 0.1 s: the top of the pop
  EXPECT_NEAR(label.transform().localScale().x, 1.3f, 0.02f);
  engine->time().SetPaused(true);
  // Half a second is longer than the whole 0.2 s pop, so a tween that ignored the pause would have
  // finished.
  Frames(30);
  EXPECT_NEAR(label.transform().localScale().x, 1.3f, 0.02f) << "held by a pause";
  engine->time().SetPaused(false);
  // With the 6 frames before the pause this makes 13, about 0.217 s, just past the end of the pop.
  Frames(7);
  EXPECT_FALSE(t.playing());
  EXPECT_FLOAT_EQ(label.transform().localScale().x, 1.0f);
  // A second pop reuses the same tween rather than stacking another.
  EXPECT_EQ(&Tween::Pop(label, 1.2f, 0.1f), &t);
}

TEST_F(FxTest, EasingCurvesRunFromZeroToOne) {
  // A name that matches no curve must still run from zero to one, so a misspelt name cannot leave
  // a tween stuck.
  for (const char* ease : {"linear", "outQuad", "inQuad", "outBack", "unknown"}) {
    SCOPED_TRACE(ease);
    EXPECT_FLOAT_EQ(Tween::Ease(ease, 0), 0);
    EXPECT_NEAR(Tween::Ease(ease, 1), 1, 1e-5);
    EXPECT_FLOAT_EQ(Tween::Ease(ease, -3), 0) << "clamped";
  }
  EXPECT_GT(Tween::Ease("outQuad", 0.5f), 0.5f);
  EXPECT_LT(Tween::Ease("inQuad", 0.5f), 0.5f);
}

}  // namespace
}  // namespace sky::test
