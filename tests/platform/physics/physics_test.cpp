/*
 * Builds platforms and bodies in code or loads them from scenes, steps the engine and checks
 * positions, Box2D state and events. Nearly every object carries a PhysicsTestProbe, so the events
 * of both sides land in one journal that the tests count by receiver, kind and other object.
 * Make() is the shared path for building: it fills an object while it is inactive and then
 * switches it on. The later tests cover colliders that change bodies, platforms whose far moves
 * are told late, write-back order and bad settings.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "physics_probe.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

// One frame of this length is one physics step under the default settings, so frame counts can be
// read as step counts.
constexpr double kFrame = 1.0 / 60;

class PhysicsTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The journal is static, so it still holds the events of the previous test until it is
    // cleared.
    PhysicsTestProbe::Journal().clear();
    Boot(TestDataDir("physics/world"));
  }

  // Objects built in code are filled while inactive, so every field is set before the body exists.
  template <class Fill>
  Object& Make(const std::string& name, Vec3 position, Fill&& fill) {
    Object& o = engine->CreateObject(name);
    o.SetActive(false);
    o.transform().SetPosition(position);
    fill(o);
    o.SetActive(true);
    return o;
  }

  // A platform: a solid or trigger box with a static body of its own.
  Object& Platform(const std::string& name, Vec3 position, Vec2 size, bool trigger = false) {
    // No RigidBody2D is added, so attachedBody() is null for these colliders unless a parent
    // supplies a body. The references captured here stay valid because Make() runs the lambda
    // before it returns.
    return Make(name, position, [&](Object& o) {
      auto& box = engine->AddComponent<BoxCollider2D>(o);
      box.size = size;
      box.isTrigger = trigger;
      engine->AddComponent<PhysicsTestProbe>(o);
    });
  }

  // A body with one box (or circle when `circle`) of size 1.
  Object& Body(const std::string& name, Vec3 position, BodyType type = BodyType::kDynamic, bool circle = false,
               bool trigger = false, float gravityScale = 1) {
    return Make(name, position, [&](Object& o) {
      auto& rb = engine->AddComponent<RigidBody2D>(o);
      rb.bodyType = type;
      rb.gravityScale = gravityScale;
      // One branch is cast because the two collider pointers have different types, and the
      // conditional needs a common one.
      Collider* c = circle ? static_cast<Collider*>(&engine->AddComponent<CircleCollider2D>(o))
                           : &engine->AddComponent<BoxCollider2D>(o);
      c->isTrigger = trigger;
      engine->AddComponent<PhysicsTestProbe>(o);
    });
  }

  // Both helpers dereference the result without a check, so use them just on objects that were
  // given the component.
  static RigidBody2D& Rb(Object& o) { return *o.GetComponent<RigidBody2D>(); }
  static PhysicsTestProbe& Probe(Object& o) { return *o.GetComponent<PhysicsTestProbe>(); }
  PhysicsWorld& physics() { return engine->Use<PhysicsWorld>(); }
};

TEST_F(PhysicsTest, LandingBeginsOneContactOnEachSideAndLeavingEndsIt) {
  Platform("Ground", {0, 0, 0}, {10, 1});
  Object& crate = Body("Crate", {0, 3, 0});
  // The crate falls two units, which takes about 0.64 s, so two seconds also leave time for a
  // repeated begin or a false end to show up.
  Seconds(2);
  EXPECT_EQ(PhysicsTestProbe::Count("Crate", "begin", "Ground"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Ground", "begin", "Crate"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("", "end"), 0);
  EXPECT_EQ(PhysicsTestProbe::Count("", "overlap"), 0);
  // Half the ground's height plus half the crate's is 0.5 + 0.5, which gives a centre at 1.0.
  EXPECT_NEAR(crate.transform().position().y, 1.0, 0.02);  // resting on the top face
  for (auto& h : PhysicsTestProbe::Journal()) {
    // Each side's normal points at the other side.
    float expectY = h.receiver == "Crate" ? -1.0f : 1.0f;
    EXPECT_NEAR(h.normal.y, expectY, 1e-4) << h.receiver;
    EXPECT_NEAR(h.normal.x, 0, 1e-4) << h.receiver;
  }

  // At 8 units a second upwards the crate is still well above the ground after half a second, so
  // it cannot land again and add a third begin.
  Rb(crate).SetVelocity({0, 8});
  Seconds(0.5);
  EXPECT_EQ(PhysicsTestProbe::Count("Crate", "end", "Ground"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Ground", "end", "Crate"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("", "begin"), 2);
  EXPECT_GT(crate.transform().position().y, 2.0);
}

struct OverlapCase {
  const char* what;
  BodyType moverType;
  bool moverCircle;
  bool moverIsTrigger;
  bool areaIsTrigger;
  int expected;  // overlap begins on each side
};

class PhysicsOverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(PhysicsOverlapTest, ABodyPassingAnAreaOverlapsOnceOnEachSide) {
  const OverlapCase& c = GetParam();
  Platform("Area", {0, 0, 0}, {3, 1}, c.areaIsTrigger);
  Object& mover = Body("Mover", {0, 3, 0}, c.moverType, c.moverCircle, c.moverIsTrigger, 0);
  // Gravity is off for the mover, so 1.5 s at 6 units a second takes it from 3 to -6 whatever its
  // shape or type.
  Rb(mover).SetVelocity({0, -6});
  Seconds(1.5);  // from above the area to well below it
  // This proves that the mover crossed the area, so an expected count of zero means that nothing
  // was reported and not that it never arrived.
  ASSERT_LT(mover.transform().position().y, -3.0);
  EXPECT_EQ(PhysicsTestProbe::Count("Mover", "overlap", "Area"), c.expected);
  EXPECT_EQ(PhysicsTestProbe::Count("Area", "overlap", "Mover"), c.expected);
  // A pair with a trigger on either side reports overlaps and no contacts, even when the other
  // side is solid.
  EXPECT_EQ(PhysicsTestProbe::Count("", "begin") + PhysicsTestProbe::Count("", "end"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsOverlapTest,
    ::testing::Values(OverlapCase{"box_into_trigger", BodyType::kDynamic, false, false, true, 1},
                      OverlapCase{"circle_into_trigger", BodyType::kDynamic, true, false, true, 1},
                      OverlapCase{"trigger_body_through_solid", BodyType::kDynamic, false, true, false, 1},
                      OverlapCase{"trigger_body_into_trigger", BodyType::kDynamic, true, true, true, 1},
                      // Box2D pairs nothing unless one side is dynamic.
                      OverlapCase{"kinematic_never_reports", BodyType::kKinematic, false, false, true, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsTest, APlatformCarriesTheBodyItParentsWhenGameCodeMovesIt) {
  Object& deck = Platform("Deck", {0, 0, 0}, {4, 1});
  Object& rider = Body("Rider", {0, 1.0f, 0});
  Object& loose = Body("Loose", {20, 1.0f, 0});
  Platform("Floor", {20, 0, 0}, {12, 1});  // wide enough to stay under it while sliding
  Seconds(0.5);
  // Parenting waits until the rider has settled, so the local position read next is its resting
  // place on the deck.
  rider.transform().SetParent(&deck.transform());
  Vec3 local = rider.transform().localPosition();

  Object& floor = *engine->Find("Floor");
  for (int i = 0; i < 60; ++i) {
    // Rise by 1 and slide by 3 over one second: the rider comes along, the unparented body does not.
    deck.transform().SetPosition(deck.transform().position() + Vec3{0.05f, 1.0f / 60, 0});
    floor.transform().SetPosition(floor.transform().position() + Vec3{0.05f, 1.0f / 60, 0});
    engine->Frame(kFrame);
  }
  // Sixty frames of 0.05 add up to 3 sideways, and sixty of 1/60 add up to 1 upwards, which takes
  // the rider from (0, 1) to (3, 2).
  EXPECT_NEAR(rider.transform().position().x, 3.0, 0.05);
  EXPECT_NEAR(rider.transform().position().y, 2.0, 0.05);
  EXPECT_NEAR(rider.transform().localPosition().x, local.x, 0.05);
  EXPECT_NEAR(rider.transform().localPosition().y, local.y, 0.05);
  b2Vec2 body = Rb(rider).body()->GetPosition();
  // The transform and the Box2D body must agree. A rider moved in its transform alone would be
  // pulled back by the next step.
  EXPECT_FLOAT_EQ(body.x, rider.transform().position().x);
  // Loose rests on a floor that makes the same moves but is not its parent, so it must not be
  // taken along sideways.
  EXPECT_NEAR(loose.transform().position().x, 20.0, 0.05);
  // The platforms' first moves gave them bodies of their own under the resting bodies.
  EXPECT_EQ(PhysicsTestProbe::Count("Rider", "begin", "Deck"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Loose", "begin", "Floor"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("", "end"), 0);
}

struct ShiftCase {
  const char* what;
  Vec3 shift;
  int ends;
};

class PhysicsStaticMoveTest : public PhysicsTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(PhysicsStaticMoveTest, MovingAStillPlatformUnderABodyNeitherRepeatsTheBeginNorLosesTheEnd) {
  Object& slab = Platform("Slab", {0, 0, 0}, {4, 1});
  Platform("Far", {30, 0, 0}, {4, 1});
  Body("Crate", {0, 1, 0});
  Seconds(0.5);
  // The crate has to be resting on the slab already, or the counts after the move would prove
  // nothing.
  ASSERT_EQ(PhysicsTestProbe::Count("Crate", "begin", "Slab"), 1);
  slab.transform().SetPosition(GetParam().shift);
  engine->Frame(kFrame);
  // The extra time lets a late second begin or a delayed end appear before the counts are read.
  Seconds(0.2);
  EXPECT_EQ(PhysicsTestProbe::Count("Crate", "begin", "Slab"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Crate", "end", "Slab"), GetParam().ends);
  EXPECT_EQ(PhysicsTestProbe::Count("Slab", "end", "Crate"), GetParam().ends);
}

// The slab is 4 wide. Shifted by 0.5 it spans -1.5 to 2.5 and still holds the crate at 0; shifted
// by 10 it starts at 8 and the contact must end.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsStaticMoveTest,
                         ::testing::Values(ShiftCase{"still_underneath", {0.5f, 0, 0}, 0},
                                           ShiftCase{"pulled_away", {10, 0, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsTest, SetVelocityReplacesTheVelocity) {
  Object& puck = Body("Puck", {0, 0, 0}, BodyType::kDynamic, true, false, 0);
  RigidBody2D& rb = Rb(puck);
  rb.SetVelocity({3, 4});
  engine->Frame(kFrame);
  rb.SetVelocity({-5, 0});
  EXPECT_EQ(rb.velocity(), (Vec2{-5, 0}));
  engine->Frame(kFrame);
  EXPECT_EQ(rb.velocity(), (Vec2{-5, 0}));
  // One step at 3 and one at -5 leave x at -2/60. Had the second call added to the velocity, x
  // would have ended at 3/60 - 2/60 = 1/60.
  EXPECT_NEAR(puck.transform().position().x, 3.0 / 60 - 5.0 / 60, 1e-5);
  EXPECT_NEAR(puck.transform().position().y, 4.0 / 60, 1e-5);

  rb.SetVelocity({std::numeric_limits<float>::quiet_NaN(), 1});
  // A velocity with a NaN part is refused as a whole and logged, so the valid 1 for y is not taken
  // either.
  EXPECT_EQ(rb.velocity(), (Vec2{-5, 0}));
  EXPECT_FALSE(log.captured().empty());
}

TEST_F(PhysicsTest, AVelocitySetBeforeTheBodyExistsIsKeptAndStaticBodiesStayPut) {
  Object& late = engine->CreateObject("Late");
  late.SetActive(false);
  auto& rb = engine->AddComponent<RigidBody2D>(late);
  rb.gravityScale = 0;
  rb.SetVelocity({6, 0});
  // The object is inactive and has no body yet, so the component itself must hold the velocity
  // until activation. One frame at 6 units a second then gives 0.1.
  EXPECT_EQ(rb.velocity(), (Vec2{6, 0}));
  late.SetActive(true);
  engine->Frame(kFrame);
  EXPECT_NEAR(late.transform().position().x, 0.1, 1e-5);

  Object& wall = Body("Wall", {5, 0, 0}, BodyType::kStatic);
  Rb(wall).SetVelocity({1, 1});
  Frames(10);
  // A static body reports zero velocity even right after one was set, and ten frames do not move
  // it.
  EXPECT_EQ(Rb(wall).velocity(), (Vec2{}));
  EXPECT_EQ(wall.transform().position(), (Vec3{5, 0, 0}));
}

// A frame length and the number of fixed steps it must turn into.
struct FrameCase {
  const char* what;
  double dt;
  int steps;
};

class PhysicsFrameTimeTest : public PhysicsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PhysicsFrameTimeTest, FrameTimeBecomesCappedFixedSteps) {
  Body("Any", {0, 0, 0});
  // The first frame is left out of the measurement, because the count is read after it and
  // subtracted.
  engine->Frame(kFrame);
  uint64_t before = physics().stepCount();
  engine->Frame(GetParam().dt);
  EXPECT_EQ(physics().stepsLastFrame(), GetParam().steps);
  // The running total and the count for the last frame are separate readings and must agree.
  EXPECT_EQ(physics().stepCount() - before, static_cast<uint64_t>(GetParam().steps));
}

// Ten seconds would be 600 steps of 1/60 s and is cut to 8. Zero, negative, NaN and infinite
// lengths run no step at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsFrameTimeTest,
    ::testing::Values(FrameCase{"one_step", kFrame, 1}, FrameCase{"three_steps", 3 * kFrame, 3},
                      FrameCase{"half_a_step_waits", kFrame / 2, 0}, FrameCase{"ten_seconds_capped", 10.0, 8},
                      FrameCase{"zero", 0.0, 0}, FrameCase{"negative", -1.0, 0},
                      FrameCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), 0},
                      FrameCase{"infinite", std::numeric_limits<double>::infinity(), 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsTest, HalfStepsAddUpAndTheDroppedRestOfALongFrameIsNotCaughtUpLater) {
  Body("Any", {0, 0, 0});
  engine->Frame(kFrame / 2);
  EXPECT_EQ(physics().stepsLastFrame(), 0);
  engine->Frame(kFrame / 2);
  EXPECT_EQ(physics().stepsLastFrame(), 1);
  engine->Frame(10.0);
  // Of the 600 steps in the long frame 8 ran. Had the other 592 been kept, this normal frame would
  // run 8 steps again instead of 1.
  engine->Frame(kFrame);
  EXPECT_EQ(physics().stepsLastFrame(), 1);
}

TEST_F(PhysicsTest, TenSecondFramesNeitherTunnelNorStall) {
  Platform("Ledge", {0, 0, 0}, {4, 0.1f});
  Object& rock = Body("Rock", {0, 2, 0});
  // At 100 units a second the rock covers about 1.67 units in a step, far more than the ledge's
  // thickness of 0.1, so a check of end positions alone would miss the ledge.
  Rb(rock).SetVelocity({0, -100});
  for (int i = 0; i < 5; ++i) {
    engine->Frame(10.0);
    EXPECT_EQ(physics().stepsLastFrame(), 8);
    EXPECT_GT(rock.transform().position().y, 0.0) << "frame " << i;
  }
  // Half the ledge plus half the rock is 0.05 + 0.5 = 0.55.
  EXPECT_NEAR(rock.transform().position().y, 0.55, 0.03);
  EXPECT_EQ(PhysicsTestProbe::Count("Rock", "begin", "Ledge"), 1);
}

TEST_F(PhysicsTest, AReceiverThatDestroysTheOtherObjectCausesNoCrashAndNoLaterEvents) {
  // A fast stone crosses a trap and, one step later, a second area. The trap removes the stone.
  Object& trap = Platform("Trap", {0, 0, 0}, {2, 0.5f}, true);
  Platform("Below", {0, -1.5f, 0}, {2, 0.5f}, true);
  Object& stone = Body("Stone", {0, 0.8f, 0}, BodyType::kDynamic, true, false, 0);
  // This speed is one unit per step: the stone goes from 0.8 to -0.2, inside the trap, and would
  // reach -1.2, touching the lower area, in the next step.
  Rb(stone).SetVelocity({0, -60});
  // The reference can be asked whether the stone is gone, which the plain C++ reference could not
  // answer once the object is freed.
  Ref<Object> stoneRef(&stone);
  Probe(trap).onOverlap = [&](Collider& other) { engine->Destroy(other.object()); };
  // Each side destroys the other, so whichever handler runs first, the second one runs on an
  // object that is already marked.
  Probe(stone).onOverlap = [&](Collider&) { engine->Destroy(trap); };

  // Five steps in one frame leave time to reach the lower area before the end of the frame, when
  // marked objects are removed.
  engine->Frame(5 * kFrame);
  EXPECT_EQ(PhysicsTestProbe::Count("Trap", "overlap", "Stone"), 1);
  // Marked during the batch, the stone and the trap still hear the rest of it...
  EXPECT_EQ(PhysicsTestProbe::Count("Stone", "overlap", "Trap"), 1);
  // ...but take part in no later step, not even within the same frame.
  EXPECT_EQ(PhysicsTestProbe::Count("", "", "Stone") + PhysicsTestProbe::Count("Stone", ""), 2);
  EXPECT_FALSE(stoneRef.Live());
  EXPECT_EQ(engine->Find("Trap"), nullptr);
  Seconds(1);
  // Still just the two entries from the trap and the stone, so the lower area never met the stone.
  EXPECT_EQ(PhysicsTestProbe::Journal().size(), 2u);
}

TEST_F(PhysicsTest, ObjectsMarkedForDestructionBeforeAFrameTakePartInNoStepOfIt) {
  Object& ground = Platform("Ground", {0, 0, 0}, {4, 1});
  Object& crate = Body("Crate", {0, 1, 0});
  Seconds(0.5);
  float resting = crate.transform().position().y;
  engine->Destroy(ground);
  // All eight steps run inside one frame, before the marked ground is removed at its end. The
  // crate must fall during them, by roughly 0.1, so the ground has to be out of the simulation
  // from the first step.
  engine->Frame(8 * kFrame);
  EXPECT_LT(crate.transform().position().y, resting - 0.05);
  // Losing the ground through destruction is not reported to the crate as the end of a contact.
  EXPECT_EQ(PhysicsTestProbe::Count("", "end"), 0);
}

TEST_F(PhysicsTest, DeactivatedObjectsGetNoEventsAndJoinAgainWhenActivated) {
  Object& area = Platform("Area", {0, 0, 0}, {3, 1}, true);
  area.SetActive(false);
  Object& first = Body("First", {0, 2, 0}, BodyType::kDynamic, false, false, 0);
  Rb(first).SetVelocity({0, -6});
  // One second at 6 units takes the first body from 2 to -4, right through the place of the
  // inactive area.
  Seconds(1);
  EXPECT_TRUE(PhysicsTestProbe::Journal().empty());

  area.SetActive(true);
  Body("Second", {0, 2, 0}, BodyType::kDynamic, false, false, 0);
  Rb(*engine->Find("Second")).SetVelocity({0, -6});
  Seconds(1);
  EXPECT_EQ(PhysicsTestProbe::Count("Area", "overlap", "Second"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Second", "overlap", "Area"), 1);
  // The first body is already below the area when it is switched on, so it must appear on neither
  // side of any event.
  EXPECT_EQ(PhysicsTestProbe::Count("", "", "First") + PhysicsTestProbe::Count("First", ""), 0);
}

TEST_F(PhysicsTest, AnObjectDeactivatedByAHandlerHearsNoMoreOfTheBatch) {
  // One step takes the ball into two areas at once; its first handler switches it off.
  Platform("Left", {-0.3f, 0, 0}, {0.5f, 1}, true);
  Platform("Right", {0.3f, 0, 0}, {0.5f, 1}, true);
  Object& ball = Body("Ball", {0, 1.2f, 0}, BodyType::kDynamic, true, false, 0);
  engine->AddComponent<PhysicsTestProbe>(ball);  // a second listener on the same object
  // The ball moves 0.5 in a step, from 1.2 to 0.7. Its lower edge goes from 0.7 to about 0.2,
  // below the tops of both areas at 0.5, so both overlaps fall in the same batch.
  Rb(ball).SetVelocity({0, -30});
  Probe(ball).onOverlap = [&](Collider&) { ball.SetActive(false); };
  Seconds(0.5);
  // The ball has two probes and two overlaps, so four entries were possible. After the first one
  // switches it off, the other three must not be delivered.
  EXPECT_EQ(PhysicsTestProbe::Count("Ball", "overlap"), 1);
  // The areas are still active, so each of them hears about the ball although the ball no longer
  // listens.
  EXPECT_EQ(PhysicsTestProbe::Count("Left", "overlap", "Ball") + PhysicsTestProbe::Count("Right", "overlap", "Ball"), 2);
  // Switching the object off disables its body but keeps it, so the body can still be asked.
  EXPECT_FALSE(Rb(ball).body()->IsEnabled());
}

TEST_F(PhysicsTest, ReloadingTheSceneInsideAHandlerDropsTheRestOfTheBatch) {
  engine->LoadSceneNow("Drop");
  // The load replaces the objects while the events of the step are still being handed out, so the
  // remaining events must not be delivered to them. The handlers are set in code, so the freshly
  // loaded objects do not have them and do not load again.
  Probe(*engine->Find("Marker")).onOverlap = [&](Collider&) { engine->LoadSceneNow("Drop"); };
  Probe(*engine->Find("Nose")).onOverlap = [&](Collider&) { engine->LoadSceneNow("Drop"); };
  Seconds(1);
  EXPECT_GE(PhysicsTestProbe::Journal().size(), 1u);
  EXPECT_NE(engine->Find("Crate"), nullptr);
  // The reloaded scene runs on for another second, which would bring out anything left pointing at
  // the replaced objects.
  Seconds(1);
}

TEST_F(PhysicsTest, SceneContentBuildsBodiesAndChildCollidersJoinTheirAncestorsBody) {
  engine->LoadSceneNow("Drop");
  Object& crate = *engine->Find("Crate");
  Object& nose = *engine->Find("Nose");
  RigidBody2D& rb = Rb(crate);
  EXPECT_TRUE(rb.isDynamic());
  EXPECT_FLOAT_EQ(rb.body()->GetMass(), 2.0f);
  // The nose has a collider but no body of its own, so it joins the crate's. The ground has no
  // body above it either, which gives null.
  EXPECT_EQ(nose.GetComponent<CircleCollider2D>()->attachedBody(), &rb);
  EXPECT_EQ(engine->Find("Ground")->GetComponent<BoxCollider2D>()->attachedBody(), nullptr);

  Seconds(2);
  // The nose's trigger crossed the marker; the crate, owner of the body, hears it too.
  EXPECT_EQ(PhysicsTestProbe::Count("Marker", "overlap", "Nose"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Nose", "overlap", "Marker"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Crate", "overlap", "Marker"), 1);
  EXPECT_NEAR(crate.transform().position().y, 1.0, 0.02);
  EXPECT_NEAR(nose.transform().position().x, 0.5, 1e-4);
  EXPECT_NEAR(nose.transform().localPosition().y, 0, 1e-6);

  // The deck is scaled to 2 × 0.5 and sits 0.25 below the lift's body.
  b2Fixture* deck = engine->Find("Deck")->GetComponent<BoxCollider2D>()->fixture();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->GetBody(), Rb(*engine->Find("Lift")).body());
  b2AABB box = deck->GetAABB(0);
  // Box2D grows a polygon's bounds by its skin radius on every side, so twice that radius is added
  // to the size.
  EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 2.0 + 2 * b2_polygonRadius, 1e-4);
  EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 0.5 + 2 * b2_polygonRadius, 1e-4);
  // The middle at 1.75 is the height of the lift's body, 2, less the deck's offset of 0.25.
  EXPECT_NEAR((box.upperBound.y + box.lowerBound.y) / 2, 1.75, 1e-4);
}

TEST_F(PhysicsTest, AChildColliderMovedOnItsBodyKeepsItsContact) {
  Platform("Ground", {0, 0, 0}, {10, 1});
  Object& cart = Make("Cart", {0, 2, 0}, [&](Object& o) {
    auto& rb = engine->AddComponent<RigidBody2D>(o);
    rb.mass = 1;
    engine->AddComponent<PhysicsTestProbe>(o);
  });
  Object& wheel = Make("Wheel", {0, 2, 0}, [&](Object& o) {
    // The parent is set while the wheel is inactive, so the collider finds the cart's body when it
    // is first switched on. Setting a parent keeps the world position, so the local one is given
    // afterwards.
    o.transform().SetParent(&cart.transform());
    o.transform().SetLocalPosition({0, -0.5f, 0});
    engine->AddComponent<BoxCollider2D>(o);
  });
  Seconds(1);
  ASSERT_EQ(wheel.GetComponent<BoxCollider2D>()->attachedBody(), &Rb(cart));
  // The wheel's centre rests at 1.0 and hangs 0.5 below the cart, so the cart comes to rest at
  // 1.5.
  EXPECT_NEAR(cart.transform().position().y, 1.5, 0.02);
  // The wheel has no probe. The contact is heard by the cart, which owns the body.
  EXPECT_EQ(PhysicsTestProbe::Count("Cart", "begin", "Ground"), 1);

  wheel.transform().SetLocalPosition({0.5f, -0.5f, 0});
  Seconds(0.5);
  // Sliding the wheel sideways at the same height moves its shape on the body, and this must show
  // neither as an end nor as a second begin.
  EXPECT_EQ(PhysicsTestProbe::Count("Cart", "begin"), 1);
  EXPECT_EQ(PhysicsTestProbe::Count("Cart", "end"), 0);
  b2AABB box = wheel.GetComponent<BoxCollider2D>()->fixture()->GetAABB(0);
  // The fixture's own bounds are checked, since a change in the transform alone would not prove
  // that Box2D was told.
  EXPECT_NEAR((box.upperBound.x + box.lowerBound.x) / 2, cart.transform().position().x + 0.5, 1e-3);

  // Lifting the wheel up to the cart's centre lets the cart drop by half a unit.
  wheel.transform().SetLocalPosition({0.5f, 0, 0});
  Seconds(1);
  EXPECT_NEAR(cart.transform().position().y, 1.0, 0.02);
}

TEST_F(PhysicsTest, ACollidersBodyFollowsItsParentingAndABodyAddedLaterTakesItsColliders) {
  Object& crate = Body("Crate", {0, 5, 0}, BodyType::kKinematic);
  Object& flag = Platform("Flag", {2, 5, 0}, {0.5f, 0.5f}, true);
  auto* flagCollider = flag.GetComponent<BoxCollider2D>();
  EXPECT_EQ(flagCollider->attachedBody(), nullptr);
  flag.transform().SetParent(&crate.transform());
  // A change of parent reaches the collider during the next frame, so one is run before the body
  // is read again.
  engine->Frame(kFrame);
  EXPECT_EQ(flagCollider->attachedBody(), &Rb(crate));
  flag.transform().SetParent(nullptr);
  engine->Frame(kFrame);
  EXPECT_EQ(flagCollider->attachedBody(), nullptr);

  auto& late = engine->AddComponent<RigidBody2D>(flag);
  // Adding a body to the collider's own object takes effect inside the call, with no frame in
  // between.
  EXPECT_EQ(flagCollider->attachedBody(), &late);
  EXPECT_EQ(flagCollider->fixture()->GetBody(), late.body());
  int32 bodies = physics().world().GetBodyCount();
  engine->Destroy(flag);
  engine->Frame(kFrame);
  // Destroying the flag must remove exactly one body, its own, and leave none behind from its
  // earlier attachments.
  EXPECT_EQ(physics().world().GetBodyCount(), bodies - 1);
}

TEST_F(PhysicsTest, AColliderFollowsABodyThatAppearsOrChangesAboveItsParent) {
  // Found bodies are kept until the chain above changes: a change two levels up must count.
  Object& lift = Body("Lift", {0, 5, 0}, BodyType::kKinematic);
  Object& crane = Body("Crane", {10, 5, 0}, BodyType::kKinematic);
  Object& arm = engine->CreateObject("Arm");
  Object& hook = Platform("Hook", {0, 0, 0}, {0.5f, 0.5f}, true);
  // The hook stays under the arm for the whole test. Every later change happens to the arm or
  // above it, so the hook's own parent never changes.
  hook.transform().SetParent(&arm.transform());
  auto* collider = hook.GetComponent<BoxCollider2D>();
  auto moveArm = [&] {
    // The arm is moved each time so that the collider has a new place to take over, and then the
    // frame lets it look for its body.
    arm.transform().SetPosition(arm.transform().position() + Vec3{0.25f, 0, 0});
    engine->Frame(kFrame);
  };
  moveArm();
  ASSERT_EQ(collider->attachedBody(), nullptr);
  arm.transform().SetParent(&lift.transform());
  moveArm();
  EXPECT_EQ(collider->attachedBody(), &Rb(lift));
  arm.transform().SetParent(&crane.transform());
  moveArm();
  EXPECT_EQ(collider->attachedBody(), &Rb(crane));
  EXPECT_EQ(collider->fixture()->GetBody(), Rb(crane).body());
  arm.transform().SetParent(nullptr);
  moveArm();
  EXPECT_EQ(collider->attachedBody(), nullptr);
  auto& own = engine->AddComponent<RigidBody2D>(arm);
  own.bodyType = BodyType::kKinematic;
  moveArm();
  // The nearest body up the chain counts, so a body added to the arm itself is taken up by the
  // hook below it.
  EXPECT_EQ(collider->attachedBody(), &own);
  EXPECT_EQ(collider->fixture()->GetBody(), own.body());
}

// What a course of moving platforms did, step for step.
struct CourseRecord {
  std::vector<PhysicsHit> hits;
  // Ball and crate take turns, so entry i belongs to frame i / 2 and an odd i is the crate.
  std::vector<Vec3> path;  // the two bodies, every frame
  // The highest number of lagging colliders seen after any frame, which tells whether moves were
  // held back at all.
  size_t mostLagging = 0;
};

class PhysicsDeferTest : public PhysicsTest {
 protected:
  // Sixty platforms with a trigger pad each, all moved by game code every frame, a ball going
  // along them and a crate resting far ahead. One platform is switched off and on again and one
  // changes parent while far away.
  CourseRecord RunCourse(const std::string& contentDir) {
    // SetUp() has already booted once and one test runs the course twice, so each run starts with
    // an empty journal and a new engine.
    PhysicsTestProbe::Journal().clear();
    Boot(TestDataDir(contentDir));
    std::vector<Object*> decks;
    for (int k = 0; k < 60; ++k) {
      Object& deck = Platform("Deck" + std::to_string(k), {3.0f * k, 0, 0}, {2.4f, 0.4f});
      // The deck's top is at 0.2 and the pad is 0.3 high, so a centre at 0.35 puts the pad right
      // on top of the deck, where it moves along as its child.
      Object& pad = Platform("Pad" + std::to_string(k), {3.0f * k, 0.35f, 0}, {2, 0.3f}, true);
      pad.transform().SetParent(&deck.transform());
      decks.push_back(&deck);
    }
    // Weightless and steered: it weaves up and down through the decks and pads as it goes.
    Object& ball = Body("Ball", {0, 0.6f, 0}, BodyType::kDynamic, true, false, 0);
    Object& crate = Body("Crate", {150, 1.5f, 0});
    CourseRecord out;
    for (int frame = 0; frame < 900; ++frame) {
      // Time comes from the frame number and not from a clock, so both runs get exactly the same
      // input.
      const double t = frame * kFrame;
      for (size_t k = 0; k < decks.size(); ++k) {
        if (decks[k]->transform().parent()) continue;  // carried by its new parent
        // The rates go from 0.6 to 1.6 in five steps, so neighbouring platforms drift apart
        // instead of moving as one.
        const double rate = 0.6 + 0.25 * static_cast<double>(k % 5);
        const float y = static_cast<float>(0.9 * std::sin(rate * t + static_cast<double>(k)));
        const float x = 3.0f * static_cast<float>(k) + static_cast<float>(0.4 * std::cos(0.7 * t + k));
        decks[k]->transform().SetPosition({x, y, 0});
      }
      // The velocity is set again before each frame, so a bump against a deck turns the ball aside
      // for a moment but cannot stop its journey.
      Rb(ball).SetVelocity({3.2f, static_cast<float>(2.5 * std::cos(2.0 * t))});
      // Deck 40 is at about x = 120 and deck 45 at about 135. By frame 300 the ball can have gone
      // about 16 units, so both changes happen far from it.
      if (frame == 200) decks[40]->SetActive(false);
      if (frame == 260) decks[40]->SetActive(true);
      if (frame == 300) decks[45]->transform().SetParent(&decks[46]->transform());
      engine->Frame(kFrame);
      out.path.push_back(ball.transform().position());
      out.path.push_back(crate.transform().position());
      out.mostLagging = std::max(out.mostLagging, physics().laggingCount());
    }
    // The journal is copied because the next run clears it.
    out.hits = PhysicsTestProbe::Journal();
    return out;
  }
};

TEST_F(PhysicsDeferTest, FarMovesToldLateGiveTheSameContactsAndPathsAsEveryMoveToldAtOnce) {
  const CourseRecord eager = RunCourse("physics/eager");
  const CourseRecord deferred = RunCourse("physics/world");
  // The eager run is the reference and must never hold a move back, or the comparison would set
  // two deferred runs side by side.
  EXPECT_EQ(eager.mostLagging, 0u);
  EXPECT_GT(deferred.mostLagging, 50u) << "most platforms should have been far from both bodies";
  // The ball has really travelled over the course and met many platforms on the way.
  EXPECT_GT(eager.path[eager.path.size() - 2].x, 30.0f);
  // Count() reads the shared journal, which now holds the second run. The comparison of hits below
  // ties these numbers to the first run as well.
  EXPECT_GE(PhysicsTestProbe::Count("Ball", "overlap"), 6);
  EXPECT_GE(PhysicsTestProbe::Count("Ball", "begin"), 20);
  // The lengths are compared first because the loop uses one index for both lists.
  ASSERT_EQ(deferred.path.size(), eager.path.size());
  for (size_t i = 0; i < eager.path.size(); ++i)
    ASSERT_EQ(deferred.path[i], eager.path[i]) << (i % 2 ? "crate" : "ball") << " at frame " << i / 2;
  ASSERT_EQ(deferred.hits.size(), eager.hits.size());
  for (size_t i = 0; i < eager.hits.size(); ++i) {
    const PhysicsHit& a = eager.hits[i];
    const PhysicsHit& b = deferred.hits[i];
    // Values are compared without any tolerance and in order, since a move told too late would
    // alter a contact and everything after it.
    EXPECT_TRUE(a.receiver == b.receiver && a.kind == b.kind && a.other == b.other && a.normal == b.normal)
        << "event " << i << ": " << a.receiver << " " << a.kind << " " << a.other << " / " << b.receiver << " "
        << b.kind << " " << b.other;
  }
}

TEST_F(PhysicsTest, AChildBodyIsWrittenBackAfterItsParentBody) {
  // The child's body is made first, so only ordering by depth writes it back correctly.
  Platform("Ground", {0, 0, 0}, {20, 1});
  Object& child = Body("Child", {3, 4, 0});
  Object& parent = Body("Parent", {0, 5, 0});
  child.transform().SetParent(&parent.transform());
  Rb(parent).SetVelocity({1, 0});
  for (int frame = 0; frame < 120; ++frame) {
    engine->Frame(kFrame);
    for (Object* o : {&child, &parent}) {
      b2Vec2 body = Rb(*o).body()->GetPosition();
      // Writing a parent's position moves its children too. If the child were written first, the
      // parent's write would shift it away from its body, so both are compared after every frame.
      ASSERT_NEAR(o->transform().position().x, body.x, 1e-4) << o->name() << " frame " << frame;
      ASSERT_NEAR(o->transform().position().y, body.y, 1e-4) << o->name() << " frame " << frame;
    }
  }
  // The child must land on the ground by its own physics, at 0.5 + 0.5, even though its parent is
  // falling and sliding at the same time.
  EXPECT_NEAR(child.transform().position().y, 1.0, 0.02);
}

TEST_F(PhysicsTest, BadShapesAndMaterialsAreLoggedAndStillMakeUsableBodies) {
  Platform("Ground", {0, 0, 0}, {10, 1});
  Object& odd = Make("Odd", {0, 3, 0}, [&](Object& o) {
    auto& rb = engine->AddComponent<RigidBody2D>(o);
    rb.mass = -1;
    auto& box = engine->AddComponent<BoxCollider2D>(o);
    box.size = {0, -1};
    box.density = -2;
    box.friction = std::numeric_limits<float>::infinity();
  });
  Seconds(2);
  // Mass, size, density and friction are all out of range, and at least three lines must be logged
  // about them.
  EXPECT_GE(log.captured().size(), 3u);
  // The ground's top is at 0.5, so a body with no working shape would have fallen far below this
  // after two seconds.
  EXPECT_GT(odd.transform().position().y, 0.4);
  EXPECT_GT(Rb(odd).body()->GetMass(), 0.0f);
}

// A settings folder, the values that must come out of it and the number of lines it must log. The
// bad folder is expected to give the same values as the defaults, plus three lines.
struct SettingsCase {
  const char* folder;
  Vec2 gravity;
  double fixedStep;
  int maxSteps;
  size_t logLines;
};

class PhysicsSettingsTest : public EngineFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(PhysicsSettingsTest, SettingsComeFromTheProjectAndBadOnesFallBackToDefaults) {
  const SettingsCase& c = GetParam();
  Boot(TestDataDir(c.folder));
  PhysicsWorld& physics = engine->Use<PhysicsWorld>();
  EXPECT_EQ(physics.settings().gravity, c.gravity);
  EXPECT_DOUBLE_EQ(physics.settings().fixedStep, c.fixedStep);
  EXPECT_EQ(physics.settings().maxStepsPerFrame, c.maxSteps);
  EXPECT_EQ(log.captured().size(), c.logLines);
  b2Vec2 g = physics.world().GetGravity();
  // Gravity is read back from Box2D as well, since the settings could be right without ever
  // reaching the world.
  EXPECT_EQ((Vec2{g.x, g.y}), c.gravity);
  engine->Frame(10.0);
  // Ten seconds are 600 steps of 1/60 s or 500 of 0.02 s, far above either cap, so the number of
  // steps run is the cap itself.
  EXPECT_EQ(physics.stepsLastFrame(), c.maxSteps);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsSettingsTest,
                         ::testing::Values(SettingsCase{"physics/world", {0, -9.81f}, 1.0 / 60, 8, 0},
                                           SettingsCase{"physics/tuned", {0, -20}, 0.02, 3, 0},
                                           SettingsCase{"physics/bad_settings", {0, -9.81f}, 1.0 / 60, 8, 3}),
                         [](const auto& info) {
                           std::string name = info.param.folder;
                           // A test name may not contain a slash, so just the part after it is
                           // kept: "physics/tuned" becomes "tuned".
                           return name.substr(name.find('/') + 1);
                         });

TEST(PhysicsContentTest, AnUnknownBodyTypeIsRejectedWhenContentLoads) {
  try {
    ContentLibrary::Load(TestDataDir("physics/bad_body_type"));
    // Reaching this line means that the bad content was accepted, and the test must then fail
    // instead of ending without a check.
    FAIL() << "content loaded";
  } catch (const ContentError& e) {
    std::string what = e.what();
    // The message has to name both the bad value and its field, so that whoever wrote the content
    // can find the entry.
    EXPECT_NE(what.find("Balloon"), std::string::npos) << what;
    EXPECT_NE(what.find("bodyType"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace sky::test
