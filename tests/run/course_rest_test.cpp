// Far parts of the course rest: a shuttle left resting for ten minutes on a long course wakes
// exactly where one that never rested is, and the bot never lands on or sees a resting object.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "autoplay/autoplay.h"
#include "autoplay/autoplay_host.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/camera.h"
#include "run/platform_movement.h"
#include "run/player_jump_script.h"
#include "sim/sim_autoplay_host.h"
#include "sim/sim_process.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

// Both engines are stepped by this same fixed time, so equal frame counts mean equal game time.
constexpr double kFrame = 1.0 / 60;
constexpr float kSpacing = 3;

// Runs two engines side by side on the same scene and the same services. The tests switch resting
// off in the twin, which then serves as the measure of where a shuttle should be.
class CourseRestTest : public EngineFixture {
 protected:
  void SetUp() override {
    Boot(TestDataDir("run/resting"));
    ASSERT_TRUE(engine->LoadSceneNow("Stage"));
    BootConfig boot;
    boot.services = {content.get(), &prefs, &clock, nullptr, &log, &random};
    boot.startScene = "Stage";
    std::string error;
    twin = EngineBoot::Start(boot, error);
    ASSERT_TRUE(twin) << error;
    ASSERT_EQ(twin->activeSceneName(), "Stage");
  }
  void TearDown() override {
    // The twin uses the base fixture's content, log and other services, so it has to go before the
    // base tears down.
    twin.reset();
    EngineFixture::TearDown();
  }
  static Object& Deck(Object& shuttle) { return shuttle.transform().FindChild("Deck")->object(); }

  std::unique_ptr<Engine> twin;  // the same shuttles, never resting
};

TEST_F(CourseRestTest, AShuttleWokenAfterTenMinutesOnALongCourseIsExactlyWhereOneThatNeverRestedIs) {
  constexpr int kCourse = 10000;
  // One near, one in the middle and the last of the course: at a spacing of 3 they stand at x 120,
  // 15000 and 29997.
  const int woken[] = {40, 5000, kCourse - 1};
  std::vector<Object*> course;
  for (int i = 0; i < kCourse; ++i)
    course.push_back(engine->InstantiateTemplate("Shuttle", {kSpacing * static_cast<float>(i), 0, 0}));
  std::vector<Object*> twins;
  // The twin holds only the three shuttles to be compared, at the same places as on the long
  // course.
  for (int i : woken) twins.push_back(twin->InstantiateTemplate("Shuttle", {kSpacing * static_cast<float>(i), 0, 0}));
  engine->Frame(kFrame);
  twin->Frame(kFrame);
  twin->Use<PhysicsWorld>().SetRestFarObjects(false);
  for (int i : woken) ASSERT_TRUE(course[static_cast<size_t>(i)]->dormant()) << i;
  EXPECT_FALSE(course.front()->dormant()) << "in view";
  EXPECT_GE(engine->restGrid().restingRoots(), static_cast<size_t>(kCourse - 20));

  // Starts at 1 because one frame has already run above. Together that makes 36000 frames, which
  // at 60 a second is ten minutes.
  for (int f = 1; f < 36000; ++f) {
    engine->Frame(kFrame);
    twin->Frame(kFrame);
  }
  Transform& camera = Camera::Main(*engine)->transform();
  for (size_t n = 0; n < std::size(woken); ++n) {
    SCOPED_TRACE("shuttle " + std::to_string(woken[n]));
    Object& shuttle = *course[static_cast<size_t>(woken[n])];
    ASSERT_TRUE(shuttle.dormant());
    // Bringing the camera over the shuttle is what wakes it; the frame that follows does the work.
    camera.SetPosition({shuttle.transform().position().x, 0, 0});
    engine->Frame(kFrame);
    // The twin takes the same step, or the two would be a frame apart here and for the shuttles
    // still to come.
    twin->Frame(kFrame);
    ASSERT_FALSE(shuttle.dormant());
    Object& deck = Deck(shuttle);
    Object& twinDeck = Deck(*twins[n]);
    // Compared exactly, with no tolerance: time made up on waking must give the same numbers as
    // stepping through every frame.
    EXPECT_EQ(deck.transform().localPosition(), twinDeck.transform().localPosition());
    EXPECT_EQ(deck.transform().position(), twinDeck.transform().position());
    EXPECT_EQ(shuttle.GetComponent<PlatformMovement>()->nextPos, twins[n]->GetComponent<PlatformMovement>()->nextPos);
    // Its shapes are back in Box2D where the part is (the twin's Box2D may lag behind its
    // transform while no dynamic body is near, so the part itself is the measure).
    const b2Fixture* fixture = deck.GetComponent<BoxCollider2D>()->fixture();
    ASSERT_NE(fixture, nullptr);
    b2AABB box;
    fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
    const Vec3 at = deck.transform().position();
    EXPECT_NEAR((box.lowerBound.x + box.upperBound.x) / 2, at.x, 2e-3);
    EXPECT_NEAR((box.lowerBound.y + box.upperBound.y) / 2, at.y + 0.004f, 2e-3);
  }
}

TEST_F(CourseRestTest, ARestingShuttleReadByAToolStandsWhereItBelongsAndStillRests) {
  Object& far = *engine->InstantiateTemplate("Shuttle", {400, 0, 0});
  Object& near = *twin->InstantiateTemplate("Shuttle", {400, 0, 0});
  twin->Use<PhysicsWorld>().SetRestFarObjects(false);
  // 900 frames are fifteen seconds, during which the twin's deck moves on and the resting one
  // keeps its old position.
  for (int f = 0; f < 900; ++f) {
    engine->Frame(kFrame);
    twin->Frame(kFrame);
  }
  ASSERT_TRUE(far.dormant());
  EXPECT_NE(Deck(far).transform().position(), Deck(near).transform().position()) << "resting, it has not moved";
  // Brings resting objects' positions up to date without waking them. Anything that reads a
  // resting object's position before this call gets a stale one.
  engine->restGrid().CatchUp();
  EXPECT_EQ(Deck(far).transform().position(), Deck(near).transform().position());
  EXPECT_TRUE(far.dormant());
  EXPECT_EQ(Deck(far).GetComponent<BoxCollider2D>()->fixture(), nullptr) << "nothing of it went back into Box2D";
}

// The bot's host, looking at every frame: no resting object is ever within the view, nor
// within a jump of the character.
class WatchingHost : public AutoplayHost {
 public:
  explicit WatchingHost(SimProcess& process) : inner_(process) {}
  Engine& engine() override { return inner_.engine(); }
  Log& log() override { return inner_.log(); }
  void Press(Object& button) override { inner_.Press(button); }
  void Release(Object& button) override { inner_.Release(button); }
  bool Frame() override {
    // The look comes after the frame, so it judges the state the bot will act on next. The inner
    // host's answer is passed on unchanged, so watching doesn't alter when a run ends.
    const bool more = inner_.Frame();
    Look();
    return more;
  }
  int restingSeen = 0;  // frames with something resting at all: the check is not idle

 private:
  // The assertions here are fatal, but they only leave this function. The run itself plays on, and
  // the test has to ask afterwards whether one failed.
  void Look() {
    Engine& e = engine();
    const Camera* camera = Camera::Main(e);
    const PlayerJumpScript* player = PlayerJumpScript::instance.Get();
    // The character can be gone once a run has ended, and then there is nothing to measure
    // against.
    if (!camera || !player) return;
    const float half = camera->HalfExtents(e.screen().width(), e.screen().height()).x;
    const float cx = camera->transform().position().x;
    const float me = player->transform().position().x;
    bool any = false;
    for (const auto& o : e.objects()) {
      // Only roots are measured; a child is skipped because it belongs to a parent that is checked
      // in its own right.
      if (!o->dormant() || o->transform().parent()) continue;
      any = true;
      const float x = o->transform().position().x;
      // The distance is taken from the object's own position, so the object reach is added to half
      // the view's width to allow for parts that extend towards the camera.
      ASSERT_GT(std::fabs(x - cx), half + RestGrid::kObjectReach) << o->name() << " rests in view at " << x;
      ASSERT_GT(std::fabs(x - me), PhysicsWorld::kBodyWakeReach) << o->name() << " rests within reach at " << x;
      ASSERT_NE(player->transform().parent(), &o->transform()) << "the character stands on a resting platform";
    }
    restingSeen += any;
  }
  SimAutoplayHost inner_;
};

TEST(CourseRestBotTest, TheBotNeverLandsOnOrSeesARestingObjectInAHundredRuns) {
  SimOptions options;
  options.startScene = "Level01";
  options.seed = 11;
  SimProcess process(options);
  WatchingHost host(process);
  std::mt19937_64 aim(3);
  for (int level = 1; level <= 10; ++level) {
    AutoplaySettings settings;
    settings.level = level;
    // Odd levels are played at full skill and even ones at 0.7, so the watch also covers less
    // exact play.
    settings.skill = level % 2 ? 1.0 : 0.7;
    for (int run = 1; run <= 10; ++run) {
      SCOPED_TRACE("level " + std::to_string(level) + " run " + std::to_string(run));
      PlayAutoplayRun(host, settings, aim, run);
      // Stops at the first run in which the watching host failed, rather than repeating the
      // failure through the remaining runs.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // Without this the test would pass even if nothing had ever rested, since the checks in Look
  // would have had no object to examine.
  EXPECT_GT(host.restingSeen, 0) << "the course never grew long enough for anything to rest";
}

}  // namespace
}  // namespace sky::test
