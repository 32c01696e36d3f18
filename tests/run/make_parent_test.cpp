/*
 * Drops a body onto a motionless platform that has a makeParent component, then watches the body's
 * transform parent. Two bodies are tried from the same height, differing in name and in the second
 * argument to Mover, and just the "Player" one becomes a child of the lift.
 */
#include <gtest/gtest.h>

#include "run/make_parent.h"
#include "stage_fixture.h"

namespace sky::test {
namespace {

class MakeParentTest : public StageFixture {
 protected:
  Object& Lift() {
    return Make("Lift", "", {0, 0, 0}, [&](Object& o) {
      engine->AddComponent<BoxCollider2D>(o).size = {3, 0.4f};
      engine->AddComponent<makeParent>(o);
    });
  }
};

TEST_F(MakeParentTest, ThePlatformCarriesThePlayerFromTouchingUntilLeaving) {
  Object& lift = Lift();
  Object& hero = Mover("Hero", "Player", {0, 1.5f, 0}, 1);
  Seconds(1);
  ASSERT_EQ(hero.transform().parent(), &lift.transform());
  const Vec3 resting = hero.transform().position();
  EXPECT_NEAR(resting.y, 0.6f, 0.03f);

  lift.transform().SetPosition({1.5f, 0.5f, 0});
  Frames(2);
  EXPECT_NEAR(hero.transform().position().x, resting.x + 1.5f, 0.02f);
  EXPECT_NEAR(hero.transform().position().y, resting.y + 0.5f, 0.05f);

  // The lift now stands at x = 1.5 and the hero's local x is near 0, so a detach that kept the
  // local position would throw the world x from about 1.5 back to 0.
  hero.GetComponent<RigidBody2D>()->SetVelocity({0, 8});
  const Vec3 before = hero.transform().position();
  Frames(6);
  EXPECT_EQ(hero.transform().parent(), nullptr);
  EXPECT_NEAR(hero.transform().position().x, before.x, 0.02f) << "detaching keeps the world position";
}

TEST_F(MakeParentTest, OtherBodiesAreNotCarried) {
  Lift();
  Object& crate = Mover("Crate", "", {0, 1.5f, 0}, 1);
  Seconds(1);
  EXPECT_EQ(crate.transform().parent(), nullptr);
}

}  // namespace
}  // namespace sky::test
