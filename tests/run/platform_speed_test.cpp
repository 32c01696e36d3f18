/*
 * Checks ten bobbing components whose height swings between the starting y and one unit above it.
 * The height is a triangle wave of the engine's running time multiplied by the component's speed,
 * so equal speeds share a phase whenever the platforms were made. The family is handled through a
 * list of functions that add one type each, which lets a loop cover types that differ at compile
 * time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/content/type_registry.h"
#include "run/platform_speed.h"
#include "stage_fixture.h"

namespace sky::test {
namespace {

class PlatformSpeedTest : public StageFixture {
 protected:
  using Add = std::function<PlatformSpeed&(Engine&, Object&)>;
  template <class T>
  static Add AddOf() {
    return [](Engine& e, Object& o) -> PlatformSpeed& { return e.AddComponent<T>(o); };
  }
  // The order matters: the default speed test expects entry k - 1 to have speed k / 10.
  static std::vector<Add> Family() {
    return {AddOf<PlatformSpeed1>(), AddOf<PlatformSpeed2>(), AddOf<PlatformSpeed3>(), AddOf<PlatformSpeed4>(),
            AddOf<PlatformSpeed5>(), AddOf<PlatformSpeed6>(), AddOf<PlatformSpeed7>(), AddOf<PlatformSpeed8>(),
            AddOf<PlatformSpeed9>(), AddOf<PlatformSpeed10>()};
  }
  Object& Bobber(const Add& add, float y = -4) {
    Object& o = engine->CreateObject("Bobber");
    o.transform().SetPosition({3, y, 0});
    add(*engine, o);
    return o;
  }
  float Y(Object& o) { return o.transform().position().y; }
};

TEST_F(PlatformSpeedTest, EachMemberHasItsOwnDefaultSpeedAndIsFoundByItsName) {
  const std::vector<Add> family = Family();
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    Object& o = engine->CreateObject("Bobber");
    PlatformSpeed& bob = family[static_cast<size_t>(k - 1)](*engine, o);
    EXPECT_FLOAT_EQ(bob.speed, k / 10.0f);
    const TypeInfo* type = TypeRegistry::Instance().Find("PlatformSpeed" + std::to_string(k));
    ASSERT_NE(type, nullptr);
    EXPECT_FLOAT_EQ(static_cast<PlatformSpeed&>(*type->create()).speed, k / 10.0f);
  }
}

TEST_F(PlatformSpeedTest, TheHeightFollowsTheRunningTimeNotThePlatformsAge) {
  Frames(20, 0.5);  // the game has run 10 s
  Object& o = Bobber(AddOf<PlatformSpeed10>());
  // At speed 1 a full swing takes 2 s: 10.5 is 0.5 into one, giving -4 + 0.5, and 12 is the start
  // of the next, giving -4.
  engine->Frame(0.5);  // T = 10.5
  EXPECT_EQ(o.GetComponent<PlatformSpeed10>()->min, -4);
  EXPECT_EQ(o.GetComponent<PlatformSpeed10>()->max, -3);
  EXPECT_FLOAT_EQ(Y(o), -3.5f);
  engine->Frame(1.5);  // T = 12
  EXPECT_FLOAT_EQ(Y(o), -4.0f);
  EXPECT_EQ(o.transform().position().x, 3) << "only the height changes";
}

TEST_F(PlatformSpeedTest, ASlowPlatformTakesTenSecondsToRiseItsUnit) {
  Object& o = Bobber(AddOf<PlatformSpeed1>());
  float last = -100;
  for (int i = 1; i <= 20; ++i) {  // T = 0.5 … 10
    engine->Frame(0.5);
    EXPECT_GT(Y(o), last) << "still rising at T = " << i * 0.5;
    last = Y(o);
  }
  EXPECT_FLOAT_EQ(last, -3.0f);
  engine->Frame(0.5);
  EXPECT_LT(Y(o), last) << "falling again after 10 s";
}

TEST_F(PlatformSpeedTest, PlatformsOfOneSpeedMoveInStep) {
  Object& early = Bobber(AddOf<PlatformSpeed4>(), -4);
  Frames(37, 0.1);
  Object& late = Bobber(AddOf<PlatformSpeed4>(), -2);
  Frames(5, 0.1);
  // T is 4.2 s for both, and 4.2 * 0.4 = 1.68 folds back to 0.32 above each start. Had the late
  // one counted its own 0.5 s, it would be at 0.2 and the gap would be 1.88.
  EXPECT_NEAR(Y(late) - Y(early), 2.0f, 1e-4);
}

}  // namespace
}  // namespace sky::test
