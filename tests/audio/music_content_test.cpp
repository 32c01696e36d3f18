/*
 * Boots the engine on the shipped content instead of a test folder and checks that its music
 * player and advert settings work as delivered. One test lets StartupManager create the player and
 * listens to it over time; the other turns the settings into advert configurations and looks for
 * reported problems and empty texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/startup_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_library.h"
#include "platform/core/object.h"
#include "platform/services/ad_settings.h"
#include "platform/services/house_ad_service.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class ShippedAudioAndAdvertContentTest : public EngineFixture {
 protected:
  void SetUp() override { Boot(RealContentDir()); }
};

TEST_F(ShippedAudioAndAdvertContentTest, MusicPlayerResourceLoopsTheMusicFromItsCreation) {
  Object& boot = engine->CreateObject("Boot");
  // No scene is loaded here, so the component that creates the music player is added by hand.
  engine->AddComponent<StartupManager>(boot);
  Frames(2);
  Object* player = engine->Find("AudioManager");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->persistent());
  AudioManager* manager = player->GetComponent<AudioManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->source.Live());
  EXPECT_EQ(manager->source->clip.name, "music");
  EXPECT_TRUE(manager->source->loop);
  EXPECT_TRUE(manager->source->isPlaying());
  EXPECT_EQ(manager->source->volume(), 1.0f);
  EXPECT_EQ(manager->fadeOutTime, 3.0f);
  EXPECT_EQ(manager->fadeInTime, 3.0f);
  Frames(600);  // ten seconds on: a loop, not a clip that ran out
  EXPECT_TRUE(manager->source->isPlaying());
}

TEST_F(ShippedAudioAndAdvertContentTest, AdvertSettingsNameTheGameAndTheHouseCards) {
  // Both optional arguments are empty, so the result rests on the shipped settings alone.
  AdSettings ads = ResolveAdSettings(content->settings(), std::nullopt, std::nullopt);
  EXPECT_FALSE(ads.gameId.empty());
  EXPECT_FALSE(ads.testMode);
  EXPECT_TRUE(ads.problems.empty());

  std::vector<std::string> problems;
  HouseAdService::Config house = HouseAdService::ConfigFromSettings(content->settings(), &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_GE(house.promotions.size(), 2u);
  // An empty problem list does not show that the cards have any text, so title and body are
  // checked as well.
  for (const auto& p : house.promotions) {
    EXPECT_FALSE(p.title.empty());
    EXPECT_FALSE(p.body.empty());
  }
  EXPECT_FALSE(house.rewarded.title.empty());
}

}  // namespace
}  // namespace sky::test
