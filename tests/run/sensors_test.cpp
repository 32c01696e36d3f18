/*
 * Drives three trigger sensors on an otherwise empty stage and checks what each one plays or logs.
 * A test places a static sensor at (5, 2), then sends in a floating body that starts ten units to
 * its left and is moved onto it. The tag of that body is the input that varies, so each loop sets
 * the tag a sensor answers to against tags that must give another result. SetUp is called again
 * inside each loop, so that every tag meets a freshly booted engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/audio_source.h"
#include "run/detect_death.h"
#include "run/detect_player.h"
#include "run/player_grounded.h"
#include "stage_fixture.h"

namespace sky::test {
namespace {

class SensorsTest : public StageFixture {
 protected:
  // A static trigger area carrying the sensor under test.
  Object& Sensor(const std::function<void(Object&)>& add) {
    return Make("Sensor", "", {5, 2, 0}, [&](Object& o) {
      auto& box = engine->AddComponent<BoxCollider2D>(o);
      box.size = {1, 1};
      box.isTrigger = true;
      add(o);
    });
  }
  // The first frame runs with the two boxes ten units apart and the second with both centred on
  // (5, 2), so the overlap is new in that second frame.
  void Visit(const std::string& tag) {
    Object& visitor = Mover("Visitor", tag, {-5, 2, 0});
    Frames(1);
    visitor.transform().SetPosition({5, 2, 0});
    Frames(1);
  }
};

TEST_F(SensorsTest, DetectPlayerPlaysItsFirstClipOnItsOwnSourceForThePlayerOnly) {
  for (const char* tag : {"Player", "Death", ""}) {
    SCOPED_TRACE(tag);
    SetUp();
    Sensor([&](Object& o) {
      engine->AddComponent<AudioSource>(o);
      engine->AddComponent<DetectPlayer>(o).audioClip = {{"chime"}, {"unused"}};
    });
    Visit(tag);
    EXPECT_EQ(Played("Sensor"), std::string(tag) == "Player" ? std::vector<std::string>{"chime"}
                                                             : std::vector<std::string>{});
  }
}

TEST_F(SensorsTest, DetectDeathSoundsAWarningWhereItStandsWhenTheChaserArrives) {
  for (const char* tag : {"Death", "Dead", "Player"}) {
    SCOPED_TRACE(tag);
    SetUp();
    Sensor([&](Object& o) { engine->AddComponent<DetectDeath>(o).hurryUp = {"hurry"}; });
    Visit(tag);
    auto& plays = engine->Use<AudioSystem>().recorder().plays();
    if (std::string(tag) != "Death") {
      EXPECT_TRUE(plays.empty());
      continue;
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "hurry");
    EXPECT_EQ(plays[0].source, "") << "a sound of its own, not a source's";
    ASSERT_TRUE(plays[0].position.has_value());
    EXPECT_EQ(*plays[0].position, (Vec3{5, 2, 0}));
  }
}

TEST_F(SensorsTest, PlayerGroundedNamesWhatTouchesIt) {
  for (auto [tag, line] : {std::pair{"Player", "Player"}, std::pair{"Coin", "Nix"}, std::pair{"", "Nix"}}) {
    SCOPED_TRACE(tag);
    SetUp();
    // Clears what booting the stage logged, because the comparison below expects exactly one line.
    log.TakeCaptured();
    Sensor([&](Object& o) { engine->AddComponent<PlayerGrounded>(o); });
    Visit(tag);
    EXPECT_EQ(log.captured(), std::vector<std::string>{line});
  }
}

}  // namespace
}  // namespace sky::test
