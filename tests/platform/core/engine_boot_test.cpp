// The one start-up every program shares: the first scene it opens, the house adverts it sets
// up from the content, and the problems it reports.
#include "platform/core/engine_boot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/backend/headless/recording_mixer.h"
#include "platform/content/content_library.h"
#include "platform/core/process_state.h"
#include "platform/services/fake_clock.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "platform/services/temp_folder.h"

namespace sky {
namespace {

// Config() hands the engine plain addresses of these members. Each test keeps its engine in a
// local variable, so the engine is gone before the members it points at are destroyed.
class EngineBootTest : public ::testing::Test {
 protected:
  // The advert fixture's content with `settings` as its settings file.
  void Load(const std::string& settings) {
    // The advert data is copied into a temporary folder so that each test can replace its settings
    // file without changing the shared fixture.
    std::filesystem::copy(std::string(SKYHOP_TEST_DATA) + "/adverts", folder.path(),
                          std::filesystem::copy_options::recursive);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the content is loaded from it.
    std::ofstream(folder.path() / "settings.json") << settings;
    content = ContentLibrary::Load(folder.path().string());
    log.SetSink({});
    log.SetCapture(true);
  }
  // Class-wide values outlive an engine, so they are reset here to keep one test's values out of
  // the next.
  void TearDown() override { ProcessState::ResetAll(); }

  BootConfig Config() {
    BootConfig boot;
    // The entries are matched by position, and content is null until Load() has run, so Load()
    // must come before Config().
    boot.services = {content.get(), &prefs, &clock, &ads, &log, &random};
    boot.houseAds = &ads;
    boot.mixer = &mixer;
    return boot;
  }

  test::TempFolder folder;
  std::unique_ptr<ContentLibrary> content;
  MemoryPrefStore prefs;
  FakeClock clock{0};
  Log log;
  Random random{1};
  HouseAdService ads;
  RecordingMixer mixer;
};

TEST_F(EngineBootTest, OpensTheAskedSceneOrSaysWhichIsMissing) {
  Load(R"({"adverts": {"gameId": "g"}})");
  struct Case {
    std::string scene;
    std::string opened;  // empty: no engine
    std::string error;
  };
  // An empty name falls back to the scene Run, while an unknown name gives no engine and an error
  // that repeats the name.
  const std::vector<Case> cases = {{"", "Run", ""}, {"Menu", "Menu", ""}, {"Nowhere", "", "no scene 'Nowhere' in the catalog"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    BootConfig boot = Config();
    boot.startScene = c.scene;
    std::string error;
    std::unique_ptr<Engine> engine = EngineBoot::Start(boot, error);
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(engine != nullptr, !c.opened.empty());
    if (engine) {
      EXPECT_EQ(engine->activeSceneName(), c.opened);
      // Addresses are compared, to prove that the engine plays through the mixer it was given and
      // not one of its own.
      EXPECT_EQ(&engine->Use<AudioSystem>().mixer(), &mixer);
    }
  }
}

TEST_F(EngineBootTest, HouseAdvertsComeFromTheContentAndBadEntriesAreReportedAsProblems) {
  Load(R"({"adverts": {"gameId": "g", "house": {"promotions": [{"title": "Shop", "body": "New hats"}, {"body": "untitled"}]}}})");
  std::vector<std::pair<std::string, LogLevel>> heard;
  // The sink goes in after Load(), which sets an empty one, and before Start(), so start-up lines
  // are heard. Each line is copied because the view may not outlast the call.
  log.SetSink([&](std::string_view line, LogLevel level) { heard.emplace_back(std::string(line), level); });
  std::string error;
  std::unique_ptr<Engine> engine = EngineBoot::Start(Config(), error);
  ASSERT_TRUE(engine) << error;
  // The index counts from zero, so promotions[1] is the second entry, the one with a body but no
  // title.
  const std::pair<std::string, LogLevel> problem{"settings: adverts.house.promotions[1] needs a text \"title\"",
                                                 LogLevel::kProblem};
  EXPECT_NE(std::find(heard.begin(), heard.end(), problem), heard.end());
  ads.Init("g", false);
  ads.Update(10);
  // This stops the test when no advert is ready, because the next line dereferences the
  // placement's content.
  ASSERT_TRUE(ads.IsPlacementReady("video"));
  ads.ShowAdvert(*ads.Content("video"));
  ASSERT_NE(ads.card(), nullptr);
  EXPECT_EQ(ads.card()->title, "Shop") << "the good promotion is kept";
}

}  // namespace
}  // namespace sky
