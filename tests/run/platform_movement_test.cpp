/*
 * Runs PlatformMovement on a small hierarchy and samples where the moved part is after a number of
 * frames. The component sits on a root, moves one child and reads its far end from another child,
 * all in the root's local space. Both ends are taken in the first frame, so the fixture wires the
 * objects up before any frame runs.
 */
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
    // Away from the origin, local and world coordinates differ: an end of {2, 1, 0} is {12, -3, 0}
    // in the world, so mixing the two would show.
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
    // Holds the latest part; a test that builds two shuttles must keep a reference to the first
    // part before the second call.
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

TEST_F(PlatformMovementTest, ALegTurnsBackATenthShortOfItsEndAndTheNextOneATenthShortOfTheStart) {
  PlatformMovement& m = Shuttle({1, 0, 0});
  std::vector<float> xs{0};
  for (int i = 0; i < 140; ++i) {
    engine->Frame(kFrame);
    xs.push_back(PartX());
  }
  // Follows the samples while they rise, so xs[turn] is the furthest point. The assertion after it
  // proves that a fall was seen and that the samples did not just run out.
  size_t turn = 1;
  while (turn + 1 < xs.size() && xs[turn + 1] > xs[turn]) ++turn;
  ASSERT_LT(turn + 1, xs.size());
  EXPECT_NEAR(xs[turn], 0.9f, kFrame) << "a tenth short of the end";
  EXPECT_LE(xs[turn], 0.9f + 1e-5f);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_LE(std::fabs(xs[i] - xs[i - 1]), kFrame + 1e-5) << i;
  EXPECT_NEAR(xs[1], kFrame, 1e-6) << "the first frame already moves";
  size_t back = turn + 1;
  while (back + 1 < xs.size() && xs[back + 1] < xs[back]) ++back;
  ASSERT_LT(back + 1, xs.size());
  EXPECT_NEAR(xs[back], 0.1f, kFrame);
  EXPECT_GE(xs[back], 0.1f - 1e-5f);
  // At 1/60 a frame the part needs about 54 frames to reach 0.9 and 48 more to come back to 0.1.
  // The other 38 of the 140 take it to about 0.73, still on its way out.
  EXPECT_EQ(m.nextPos, m.posB);
}

// A part that is not walked for a while (its object switched off here) is put, by its first
// frame back, exactly where a part walked every frame is.
TEST_F(PlatformMovementTest, APartLeftAloneForAWhileIsExactlyWhereAPartWalkedEveryFrameIs) {
  struct Case {
    const char* what;
    Vec3 end;
    float speed;
    int frames;
  };
  // At 0.6 a second, 36000 frames cover 360 units, some 450 legs of 0.8. The short path leaves
  // just 0.05 between its turning points, about three steps of 0.015, so being one frame off at a
  // turn would show.
  const Case cases[] = {{"within the first leg", {3, 0, 0}, 0.6f, 90},
                        {"after many legs", {-1, 0, 0}, 0.6f, 36000},
                        {"a slanted path", {1.5f, 0.7f, 0}, 1.3f, 5000},
                        {"a short path", {0.25f, 0, 0}, 0.9f, 777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shuttle(c.end, c.speed);
    Object& walked = *part_;
    Shuttle(c.end, c.speed);
    Object& resting = *part_;
    // Both parts take their ends and start walking in this shared frame; the second one is
    // switched off afterwards.
    Frames(1);
    resting.transform().parent()->object().SetActive(false);
    Frames(c.frames - 1);
    resting.transform().parent()->object().SetActive(true);
    Frames(1);
    EXPECT_EQ(resting.transform().localPosition(), walked.transform().localPosition());
    EXPECT_EQ(resting.transform().parent()->object().GetComponent<PlatformMovement>()->nextPos,
              walked.transform().parent()->object().GetComponent<PlatformMovement>()->nextPos);
  }
}

TEST_F(PlatformMovementTest, ChangingDestinationTurnsThePartRoundWhereItIs) {
  PlatformMovement& m = Shuttle({2, 0, 0});
  Frames(30);
  const float before = PartX();
  m.ChangeDestination();
  EXPECT_EQ(m.nextPos, m.posA);
  // Called between frames, when no time has passed, so the turn itself must leave the part at
  // about 0.5. Twelve frames then bring it to 0.3, and six more after the second turn to 0.4.
  m.Move();
  EXPECT_NEAR(PartX(), before, 1e-5) << "it does not jump";
  Frames(12);
  EXPECT_NEAR(PartX(), before - 12 * kFrame, 1e-4) << "it heads back";
  m.ChangeDestination();
  Frames(6);
  EXPECT_NEAR(PartX(), before - 6 * kFrame, 1e-4) << "and out again";
  EXPECT_EQ(m.nextPos, m.posB);
}

TEST_F(PlatformMovementTest, EqualEndsGoNowhere) {
  PlatformMovement& m = Shuttle({0, 0, 0});
  Frames(60);
  EXPECT_EQ(part_->transform().localPosition(), (Vec3{0, 0, 0}));
  // posA and posB are equal here, so this holds whichever end is the current target.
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
