// Frame times a real device produces now and then — none at all, a sliver, a ten-second stall,
// a clock gone wrong — in every scene of the game: nothing crashes, no position or label turns
// into a non-number, time keeps moving forward, and the scene keeps running normally after.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/services/test_ad_service.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "support/engine_fixture.h"

namespace sky {
namespace {

const double kOddTimes[] = {0.0,
                            1e-7,
                            10.0,
                            std::numeric_limits<double>::quiet_NaN(),
                            -1.0 / 60,
                            std::numeric_limits<double>::infinity(),
                            3600.0};

std::string Describe(double dt) {
  std::ostringstream s;
  s << dt;
  return s.str();
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class OddFrameTime : public test::EngineFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ads = &testAds;
    Boot(test::RealContentDir());
  }

  // What must hold after any frame, whatever its length.
  void ExpectSane(const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(std::isfinite(engine->time().time()));
    EXPECT_GE(engine->time().time(), lastTime_) << "time went backwards";
    lastTime_ = engine->time().time();
    for (const auto& o : engine->objects()) {
      if (o->pendingDestroy()) continue;
      ASSERT_TRUE(Finite(o->transform().position())) << o->name() << " is at a non-number";
    }
    for (Text* t : engine->FindComponents<Text>()) {
      for (const char* bad : {"nan", "inf"})
        EXPECT_EQ(t->text.find(bad), std::string::npos) << t->object().name() << " reads '" << t->text << "'";
    }
  }

  // Holds the jump button through the odd frame when the scene has one, as a player might.
  void HoldJumpThrough(double dt) {
    Object* button = engine->Find("Jump Button");
    if (button) engine->Use<UiInput>().PressObject(*button);
    Frames(2);
    engine->Frame(dt);
    ExpectSane("held through a frame of " + Describe(dt) + " s");
    button = engine->Find("Jump Button");
    if (button) engine->Use<UiInput>().ReleaseObject(*button);
    Frames(2);
  }

  TestAdService testAds;
  double lastTime_ = 0;
};

TEST_P(OddFrameTime, EverySceneRunsThroughOddFrameTimes) {
  const std::string scene = GetParam();
  ASSERT_TRUE(engine->LoadSceneNow(scene));
  Frames(3);
  ExpectSane("start");
  for (double dt : kOddTimes) {
    if (HasFatalFailure()) return;
    engine->Frame(dt);
    ExpectSane("a frame of " + Describe(dt) + " s");
    engine->Frame(dt);
    engine->Frame(1.0 / 60);
    ExpectSane("a second frame of " + Describe(dt) + " s, then a normal one");
    HoldJumpThrough(dt);
  }
  // Afterwards the scene plays on as usual (it may have moved on to another scene by its
  // own rules, such as a run ending).
  const uint64_t frames = engine->time().frameCount();
  Seconds(3);
  EXPECT_EQ(engine->time().frameCount(), frames + 180);
  ExpectSane("three normal seconds after");
}

// Runs in every test process as the tests register, so it reads the scene index alone: loading
// the whole library here cost each of the suite's processes a tenth of a second (more under the
// sanitizers) for one suite's names.
std::vector<std::string> CatalogScenes() {
  std::vector<std::string> names;
  std::ifstream in(std::filesystem::path(test::RealContentDir()) / "scenes" / "index.json");
  const nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
  if (index.is_object() && index.contains("scenes") && index["scenes"].is_array())
    for (const auto& entry : index["scenes"])
      if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
        names.push_back(entry["name"].get<std::string>());
  if (names.empty()) names = {"MainMenu"};  // the test then fails on loading and shows the problems
  return names;
}

INSTANTIATE_TEST_SUITE_P(Scenes, OddFrameTime, ::testing::ValuesIn(CatalogScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace sky
