#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "run/platform_movement.h"
#include "stage_fixture.h"

namespace sky::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class PlatformMovementTest : public StageFixture {
 protected:
  // A platform whose part starts at its origin, with the far end marked at `end`.
  PlatformMovement& Shuttle(Vec3 end, float speed = 1) {
    Object& root = engine->CreateObject("Shuttle");
    root.transform().SetPosition({10, -4, 0});
    Object& part = engine->CreateObject("Part");
    part.transform().SetParent(&root.transform(), false);
    Object& marker = engine->CreateObject("End");
    marker.transform().SetParent(&root.transform(), false);
    marker.transform().SetLocalPosition(end);
    auto& m = engine->AddComponent<PlatformMovement>(root);
    m.childTransform = &part;
    m.transformB = &marker;
    m.speed = speed;
    part_ = &part;
    return m;
  }
  float PartX() const { return part_->transform().localPosition().x; }
  Object* part_ = nullptr;
};

TEST_F(PlatformMovementTest, TheEndsAreTakenAtTheFirstFrame) {
  PlatformMovement& m = Shuttle({2, 1, 0});
  Frames(1);
  EXPECT_EQ(m.posA, (Vec3{0, 0, 0}));
  EXPECT_EQ(m.posB, (Vec3{2, 1, 0}));
  EXPECT_EQ(m.nextPos, m.posB);
}

TEST_F(PlatformMovementTest, ALegTurnsBackAtTheFirstStepWithinATenthOfItsEnd) {
  PlatformMovement& m = Shuttle({1, 0, 0});
  std::vector<float> xs{0};
  for (int i = 0; i < 150; ++i) {
    engine->Frame(kFrame);
    xs.push_back(PartX());
  }
  size_t turn = 1;
  while (turn + 1 < xs.size() && xs[turn + 1] > xs[turn]) ++turn;
  ASSERT_LT(turn + 1, xs.size());
  EXPECT_LE(1 - xs[turn], 0.1f + 1e-5f) << "within a tenth of the end";
  EXPECT_GT(1 - xs[turn - 1], 0.1f - 1e-5f) << "and not one step later than needed";
  EXPECT_LT(xs[turn], 1.0f) << "it never reaches the end exactly";
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(std::fabs(xs[i] - xs[i - 1]), kFrame, 1e-5) << i;
  // Heading back, it turns again near the start.
  size_t back = turn + 1;
  while (back + 1 < xs.size() && xs[back + 1] < xs[back]) ++back;
  EXPECT_LE(xs[back], 0.1f + 1e-5f);
  EXPECT_EQ(m.nextPos, m.posB);
}

TEST_F(PlatformMovementTest, EqualEndsGoNowhereAndSwitchEveryFrame) {
  PlatformMovement& m = Shuttle({0, 0, 0});
  Frames(60);
  EXPECT_EQ(part_->transform().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(m.nextPos, m.posA);
}

TEST_F(PlatformMovementTest, ThePlatformItselfStaysWhereItWasCreated) {
  Shuttle({0, 2, 0}, 2);
  Frames(20);
  EXPECT_EQ(engine->Find("Shuttle")->transform().position(), (Vec3{10, -4, 0}));
  EXPECT_NEAR(part_->transform().position().y, -4 + 20 * 2 * kFrame, 1e-4);
}

TEST_F(PlatformMovementTest, AMissingPartIsReportedAndNothingMoves) {
  Object& root = engine->CreateObject("Broken");
  engine->AddComponent<PlatformMovement>(root);
  Frames(5);
  EXPECT_TRUE(Logged("PlatformMovement on 'Broken' needs childTransform and transformB"));
}

}  // namespace
}  // namespace sky::test
