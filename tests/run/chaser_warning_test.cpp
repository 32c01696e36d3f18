// The chaser's warning on the shipped Level01: on about five seconds before the chaser can
// reach the character, with the hurry sound once as it comes on, off again once it is sent back.
#include <gtest/gtest.h>

#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "run/chaser_warning.h"
#include "run/death_controller.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

class ChaserWarningTest : public RunFixture {
 protected:
  void SetUp() override {
    Boot(RealContentDir());
    ASSERT_TRUE(engine->LoadSceneNow("Level01"));
    Seconds(1.5);
  }
  int Hurries() {
    int n = 0;
    for (const std::string& clip : Played()) n += clip == "hurry";
    return n;
  }
};

TEST_F(ChaserWarningTest, ComesOnFiveSecondsAheadWithOneHurryAndGoesWhenTheChaserIsSentBack) {
  DeathController& chaser = *engine->FindComponent<DeathController>();
  ChaserWarning& warning = *engine->FindComponent<ChaserWarning>();
  const float reach = warning.SecondsToReach();
  ASSERT_GT(reach, 10.0f);
  EXPECT_FALSE(warning.warning_on());
  const int before = Hurries();
  // The chase on, six seconds of its run from the character: still quiet.
  chaser.timer = static_cast<float>(chaser.timeToStress);
  DeathController::stressOn = true;
  const Vec3 me = Character().transform().position();
  chaser.transform().SetPosition({me.x - 6 * chaser.speed, me.y, 0});
  Frames(2);
  EXPECT_FALSE(warning.warning_on());
  Seconds(1.2);
  EXPECT_TRUE(warning.warning_on());
  EXPECT_GT(warning.warning->alpha, 0);
  Seconds(1);
  EXPECT_EQ(Hurries(), before + 1) << "once, as it comes on (the sensor's own hurry is further left)";
  // Sent back to its start and its wait, the warning goes.
  chaser.timer = 0;
  DeathController::stressOn = false;
  chaser.transform().SetPosition({static_cast<float>(chaser.deathSpawnPoint), 0, 0});
  Frames(2);
  EXPECT_FALSE(warning.warning_on());
}

}  // namespace
}  // namespace sky::test
