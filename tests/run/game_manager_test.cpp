/*
 * Checks how a course is laid out and extended. Loading the scene places two platforms and the
 * chosen character; CreateNewPlatformAndLerp then stands in for a landing, making the platform
 * that nextPlatform points at, drawing the next index and setting a camera target that the
 * following frames ease towards. The index is static and survives a scene load, so tests that
 * depend on it set it or restart first. Positions come from the shared random generator, which has
 * to be seeded before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/purchase_manager.h"
#include "platform/content/type_registry.h"
#include "run/course_clearance.h"
#include "run/game_manager.h"
#include "run/set_next_platform.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class GameManagerTest : public RunFixture {
 protected:
  // Boots without loading the scene, since loading already draws the starting positions and a test
  // may want to seed the generator or write the store first.
  void SetUp() override { Boot(TestDataDir("run/course")); }

  // Objects named like a template, in creation order.
  std::vector<Object*> Instances(const std::string& name) {
    std::vector<Object*> out;
    // Objects waiting to be destroyed are still in the engine's list and are left out.
    for (auto& o : engine->objects())
      if (o->name() == name && !o->pendingDestroy()) out.push_back(o.get());
    return out;
  }
  // The platforms beyond the two starting ones.
  std::vector<Object*> NewPlatforms() {
    std::vector<Object*> all = Platforms();
    // Relies on the two starting platforms coming first in the list, and on at least two being
    // there; call it after the scene is loaded.
    return std::vector<Object*>(all.begin() + 2, all.end());
  }
};

TEST_F(GameManagerTest, StartingCourseLiesInItsBoundsWithTheCharacterTwoAboveTheFirstPlatform) {
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE(seed);
    random.Seed(seed);
    engine->LoadSceneNow("Course");
    std::vector<Object*> platforms = Platforms();
    ASSERT_EQ(platforms.size(), 2u);
    Vec3 a = platforms[0]->transform().position(), b = platforms[1]->transform().position();
    EXPECT_EQ(platforms[0]->name(), "Pad01");
    EXPECT_EQ(platforms[1]->name(), "Pad01");
    EXPECT_GE(a.x, -2.5f);
    EXPECT_LE(a.x, -1.3f);
    EXPECT_GE(b.x, 1.3f);
    EXPECT_LE(b.x, 2.5f);
    for (Vec3 p : {a, b}) {
      EXPECT_GE(p.y, -4.7f);
      EXPECT_LE(p.y, -3.7f);
    }
    // The character is placed from the first platform's drawn position, so it starts above it
    // whatever the seed.
    EXPECT_EQ(Character().transform().position(), (Vec3{a.x, a.y + 2, 0}));
  }
}

TEST_F(GameManagerTest, SelectedCharacterPicksTheTemplateAndAnythingOutOfRangeGivesTheFirst) {
  struct Case {
    bool stored;
    int32_t value;
    const char* placed;
    int32_t logged;
  };
  // Templates run from 1 to 9. A value outside that range is kept and logged as it is, and just
  // the choice of template falls back to the first: a stored 10 logs 10 but places Hero1. A
  // missing key reads as 1, unlike a stored 0. That row stands first, before any other has written
  // the key.
  const Case cases[] = {{false, 0, "Hero1", 1}, {true, 0, "Hero1", 0},   {true, 10, "Hero1", 10},
                        {true, -1, "Hero1", -1}, {true, 1, "Hero1", 1},  {true, 2, "Hero2", 2},
                        {true, 5, "Hero5", 5},   {true, 9, "Hero9", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.stored ? "" : " (absent)"));
    Restart();
    // Drops the lines logged so far, so the check below cannot be met by an earlier row's load.
    log.TakeCaptured();
    if (c.stored) prefs.WriteInt("SelectedCharacter", c.value);
    engine->LoadSceneNow("Course");
    EXPECT_EQ(Character().name(), c.placed);
    EXPECT_EQ(Manager().selectedCharacter, c.logged);
    EXPECT_TRUE(Logged("Selected Character is " + std::to_string(c.logged)));
    EXPECT_EQ(engine->FindAllWithTag("Player").size(), 1u);
  }
}

TEST_F(GameManagerTest, CreationResetsTheRunFlagsKeepsTheScreenAwakeAndActivatesTheGame) {
  // Each flag starts at the opposite of what a reset would give, so a value that was not written
  // can be told apart.
  GameManager::gameOver = true;
  GameManager::isPaused = true;
  GameManager::showAds = true;
  PurchaseManager::isGameActive = false;
  engine->LoadSceneNow("Course");
  EXPECT_FALSE(GameManager::gameOver);
  // The course fixture has a game over panel, which turns the save switch back on after us.
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_TRUE(GameManager::showAds) << "only run scoring writes it";
  EXPECT_TRUE(PurchaseManager::isGameActive);
  EXPECT_TRUE(engine->screen().keepAwake());
  EXPECT_EQ(GameManager::instance.Get(), engine->FindComponent<GameManager>());
  std::vector<std::string> lines = log.captured();
  // Gives the position of a line, or the number of lines when it is missing. Once the last of the
  // three is known to be present, the two comparisons prove that the others are there too, as well
  // as their order.
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  ASSERT_LT(at("game is activated"), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_LT(at("false"), at("Selected Character is 1"));
  EXPECT_LT(at("Selected Character is 1"), at("game is activated"));
}

TEST_F(GameManagerTest, ALandingAtThreeWithTheCameraAtZeroPlacesTheNextPlatformAheadAndEasesTheCamera) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    random.Seed(seed);
    engine->LoadSceneNow("Course");
    ASSERT_EQ(CameraTransform().position().x, 0.0f);
    Manager().CreateNewPlatformAndLerp(3);
    ASSERT_EQ(NewPlatforms().size(), 1u);
    Vec3 p = NewPlatforms()[0]->transform().position();
    EXPECT_GE(p.x, 3.8f);
    // Drawn at 5.0 at most; only the fair-course rule moves it further, and then just clear
    // of the starting platform it crowded.
    if (p.x > 5.0f) {
      CourseBox made, start;
      ASSERT_TRUE(SolidBox(*NewPlatforms()[0], made));
      Object* second = nullptr;
      // Finds the rightmost platform other than the new one, the one the new platform could have
      // crowded.
      for (Object* o : Platforms())
        if (o != NewPlatforms()[0] && (!second || o->transform().position().x > second->transform().position().x)) second = o;
      ASSERT_TRUE(second && SolidBox(*second, start));
      CourseBox character;
      ASSERT_TRUE(SolidBox(Character(), character));
      // Room is measured edge to edge between the solid boxes, and must be one and a half times
      // the character's width.
      EXPECT_NEAR(made.xMin - start.xMax, 1.5f * (character.xMax - character.xMin), 0.01f);
    }
    EXPECT_GE(p.y, -4.9f);
    EXPECT_LE(p.y, -3.7f);
    EXPECT_TRUE(Manager().lerpCamera);
    // The camera's target is the landing's x plus 2.5, here 3 + 2.5.
    EXPECT_EQ(Manager().lerpX, 5.5f);
    int frames = 0;
    // Each step covers a share of what is left, so the camera nears the target without reaching it
    // and has to stop within a small distance. The cap keeps a camera that does not stop from
    // hanging the test.
    while (Manager().lerpCamera && frames < 1000) {
      engine->Frame(kFrame);
      ++frames;
    }
    float x = CameraTransform().position().x;
    EXPECT_GE(x, 5.43f);
    EXPECT_LT(x, 5.5f);
    Frames(30);
    EXPECT_EQ(CameraTransform().position().x, x) << "it stays short of the target until the next landing";
  }
}

TEST_F(GameManagerTest, EachCameraStepCoversLerpTimeTimesTheFrameTimeOfTheRemainingDistance) {
  struct Case {
    double dt;
    float share;
    bool stillMoving;
  };
  // The share is 1.5 times the frame time, held at 1: 0.2 gives 0.3 and 0.5 gives 0.75, while 0.7
  // would give 1.05 and lands exactly on the target, which ends the move.
  const Case cases[] = {{1.0 / 60, 0.025f, true}, {0.2, 0.3f, true}, {0.5, 0.75f, true}, {0.7, 1.0f, false},
                        {5.0, 1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    engine->LoadSceneNow("Course");
    Manager().CreateNewPlatformAndLerp(3);
    // Three steps are few enough for the slower cases to keep moving: at a share of 0.75 the
    // distance goes from 5.5 to 1.375, 0.344 and 0.086, still outside the stopping distance.
    for (int step = 0; step < 3 && Manager().lerpCamera; ++step) {
      float before = CameraTransform().position().x;
      engine->Frame(c.dt);
      EXPECT_NEAR((CameraTransform().position().x - before) / (5.5f - before), c.share, 1e-4);
      EXPECT_EQ(Manager().lerpCamera, c.stillMoving);
    }
  }
}

// Each new platform is checked for room against the platforms placed near it, not all of
// them: whatever the camera does between landings (held still, so every platform lands on the
// pile before it; moved as in play; moved further than a platform reaches each time, so old
// ones are left behind), no platform crowds one placed before it. The room is the character
// at rest, whatever squash or stretch its landing pose has on when the platform is made.
TEST_F(GameManagerTest, EveryNewPlatformLeavesRoomAgainstEveryPlatformPlacedBeforeIt) {
  for (float step : {0.0f, 3.4f, 40.0f}) {
    for (Vec2 pose : {Vec2{1, 1}, Vec2{1.14f, 0.82f}, Vec2{0.86f, 1.2f}}) {
      SCOPED_TRACE("camera step " + std::to_string(step) + ", character scaled to " + std::to_string(pose.y));
      random.Seed(5);
      engine->LoadSceneNow("Course");
      for (int i = 0; i < 40; ++i) {
        Vec3 at = CameraTransform().position();
        CameraTransform().SetPosition({at.x + step, at.y, at.z});
        // The pose is put on before each platform is made, so room taken from the scaled box would
        // come out too small or too large.
        Character().transform().SetLocalScale({pose.x, pose.y, 1});
        Manager().CreateNewPlatformAndLerp(3);
      }
      // Back to the resting size before measuring, because the room expected below is that of the
      // unscaled character.
      Character().transform().SetLocalScale({1, 1, 1});
      CourseBox character;
      ASSERT_TRUE(SolidBox(Character(), character));
      const float roomX = 1.5f * (character.xMax - character.xMin), roomY = character.yMax - character.yMin;
      std::vector<Object*> course;  // the platforms' roots, oldest first
      for (Object* o : Platforms()) {
        while (o->transform().parent()) o = &o->transform().parent()->object();
        // Several tagged parts can lead up to the same root, and each platform must be counted
        // once.
        if (std::find(course.begin(), course.end(), o) == course.end()) course.push_back(o);
      }
      // Two starting platforms and the 40 made above.
      ASSERT_EQ(course.size(), 42u);
      for (size_t i = 1; i < course.size(); ++i) {
        CourseBox made;
        ASSERT_TRUE(SweptBox(*course[i], made));
        for (size_t j = 0; j < i; ++j) {
          CourseBox before;
          ASSERT_TRUE(SweptBox(*course[j], before));
          // A shift of 0 means the later platform needs no move to clear the earlier one. Each
          // pair is tested once, with the later platform as the one that would have to move.
          EXPECT_EQ(ClearanceShift(made, {before}, roomX, roomY), 0.0f) << "platform " << i << " crowds " << j;
        }
      }
      if (step == 0.0f) {
        // With the camera still, each platform is drawn in the same stretch and has to be pushed
        // past the others. Ending beyond 40 shows that this crowding really happened.
        EXPECT_GT(course.back()->transform().position().x, 40.0f) << "the pile was not made";
      }
    }
  }
}

TEST_F(GameManagerTest, ATargetBehindTheCameraTakesOneStepThenStops) {
  engine->LoadSceneNow("Course");
  // The target is -5 + 2.5, or -2.5, so the first step is 2.5 hundredths of that. The check for
  // arrival comes after the step and is met by a camera that is already past its target.
  Manager().CreateNewPlatformAndLerp(-5);
  engine->Frame(kFrame);
  EXPECT_FLOAT_EQ(CameraTransform().position().x, -2.5f * 0.025f);
  EXPECT_FALSE(Manager().lerpCamera);
}

TEST_F(GameManagerTest, TheNextTemplateIndexOutlivesAReloadButNotTheProcess) {
  engine->LoadSceneNow("Course");
  // Draw until the index is not the first template's, so the carried value shows.
  for (int i = 0; i < 50 && GameManager::nextPlatform == 0; ++i) Manager().CreateNewPlatformAndLerp(3);
  const int32_t drawn = GameManager::nextPlatform;
  ASSERT_NE(drawn, 0);
  EXPECT_TRUE(Logged(std::to_string(drawn)));

  engine->LoadSceneNow("Course");
  EXPECT_EQ(GameManager::nextPlatform, drawn);
  Manager().CreateNewPlatformAndLerp(3);
  // Indexes start at 0 and template names at 01: index 8 is Pad09 and index 9 is Pad10.
  const std::string name = (drawn + 1 < 10 ? "Pad0" : "Pad") + std::to_string(drawn + 1);
  ASSERT_EQ(NewPlatforms().size(), 1u);
  EXPECT_EQ(NewPlatforms()[0]->name(), name);

  Restart();
  EXPECT_EQ(GameManager::nextPlatform, 0);
  engine->LoadSceneNow("Course");
  Manager().CreateNewPlatformAndLerp(3);
  EXPECT_EQ(NewPlatforms()[0]->name(), "Pad01");
}

TEST_F(GameManagerTest, SetNextPlatformOperationsChooseTheFirstThreeTemplates) {
  const std::pair<const char*, const char*> cases[] = {
      {"Platform1", "Pad01"}, {"Platform2", "Pad02"}, {"Platform3", "Pad03"}};
  const TypeInfo* type = TypeRegistry::Instance().Find("setNextPlatform");
  ASSERT_NE(type, nullptr);
  for (auto [operation, placed] : cases) {
    SCOPED_TRACE(operation);
    engine->LoadSceneNow("Course");
    // Starts from a value none of the three operations gives, so an operation that did nothing
    // would place Pad08 and fail.
    GameManager::nextPlatform = 7;
    Object& control = engine->CreateObject("Control");
    auto& chooser = engine->AddComponent<setNextPlatform>(control);
    // The operation is looked up by its registered name and not called as a method, so the test
    // also covers the names it is registered under.
    type->FindOperation(operation)->call(chooser);
    Manager().CreateNewPlatformAndLerp(3);
    ASSERT_EQ(NewPlatforms().size(), 1u);
    EXPECT_EQ(NewPlatforms()[0]->name(), placed);
  }
}

TEST_F(GameManagerTest, AnIndexOutsideTheTemplatesCreatesNothingAndDrawsNoPosition) {
  engine->LoadSceneNow("Course");
  GameManager::nextPlatform = 20;
  // A copy of the generator keeps its state from before the call. Both giving the same next number
  // shows that the index was checked before any position was drawn.
  Random before = random;
  Manager().CreateNewPlatform();
  EXPECT_TRUE(NewPlatforms().empty());
  EXPECT_EQ(random.Range(0, 1), before.Range(0, 1)) << "no random number drawn";
}

TEST_F(GameManagerTest, AMissingTemplateIsLoggedInsteadOfCrashing) {
  engine->LoadSceneNow("Course");
  Manager().platform5 = {};
  // Index 4 is the fifth template, the one just cleared.
  GameManager::nextPlatform = 4;
  Manager().CreateNewPlatformAndLerp(3);
  EXPECT_TRUE(NewPlatforms().empty());
  EXPECT_TRUE(Logged("GameManager: no template set for platform5"));
  // The camera is still sent on its way, so a missing template costs the platform and not the rest
  // of the landing.
  EXPECT_TRUE(Manager().lerpCamera);
}

}  // namespace
}  // namespace sky::test
