#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/change_music_state.h"
#include "audio/dont_destroy_this.h"
#include "audio/startup_manager.h"
#include "audio/toggle_music.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/scratch_content.h"
#include "platform/audio/wav_bytes.h"
#include "platform/backend/headless/recording_mixer.h"
#include "platform/ui/panel_group.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

constexpr const char* kMusicKey = "isMusicTurnedOn";

// The fixture folder plus generated sounds (the repository carries no binary files).
class MusicTest : public EngineFixture {
 protected:
  void SetUp() override {
    std::filesystem::copy(TestDataDir("audio"), dir.root(), std::filesystem::copy_options::recursive);
    dir.Write("assets/music.wav", Tone(2.0));
    dir.Write("assets/chime.wav", Tone(0.2));
    prefs.SetJournal(true);
  }

  void Launch(const std::string& scene = "Start") {
    Boot(dir.root());
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    Frames(1);
  }

  std::vector<Object*> Players() const {
    std::vector<Object*> found;
    for (auto& o : engine->objects())
      if (o->name() == "AudioManager" && !o->pendingDestroy()) found.push_back(o.get());
    return found;
  }
  AudioManager& player() const {
    Object* o = engine->Find("AudioManager");
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<AudioManager>();
  }
  float volume() const { return player().source->volume(); }
  StartupManager& startup() const { return *engine->Find("Startup")->GetComponent<StartupManager>(); }
  RecordingMixer& recorder() { return engine->Use<AudioSystem>().recorder(); }
  int MusicPlays() {
    int n = 0;
    for (const RecordedPlay& p : recorder().plays())
      if (p.clip == "music" && p.source == "AudioManager") ++n;
    return n;
  }
  // Frames until the volume reaches `target`, at most `limit`.
  int FramesUntil(float target, double dt, int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      engine->Frame(dt);
      if (volume() == target) return n;
    }
    return -1;
  }

  ScratchContent dir;
};

TEST_F(MusicTest, FirstLaunchPlaysMusicAndWritesNothingUntilASwitchIsUsed) {
  Launch();
  EXPECT_EQ(StartupManager::isMusicTurnedOn, 1);
  ASSERT_EQ(Players().size(), 1u);
  EXPECT_TRUE(Players()[0]->persistent());
  EXPECT_TRUE(player().source->isPlaying());
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_EQ(player().fadeInTime, 3.0f);  // the fade-in of the start ended on its first step
  Frames(300);
  EXPECT_EQ(engine->sequences().running(), 0u);  // at the bound each new fade ends at once
  EXPECT_FALSE(prefs.Has(kMusicKey));
  EXPECT_TRUE(prefs.journal().empty());

  startup().TurnMusicOff();
  using E = MemoryPrefStore::Event;
  EXPECT_EQ(prefs.TakeJournal(), (std::vector<E>{E("write", kMusicKey, 0), E("flush")}));
  startup().TurnMusicOn();
  EXPECT_EQ(prefs.TakeJournal(), (std::vector<E>{E("write", kMusicKey, 1), E("flush")}));
}

TEST_F(MusicTest, LaunchWithMusicOffStartsSilentAndSilencesAtOnceForTheRestOfTheProcess) {
  prefs.WriteInt(kMusicKey, 0);
  Boot(dir.root());
  ASSERT_TRUE(engine->LoadSceneNow("Start"));
  Frames(1);  // StartupManager begins and makes the player; the player begins with it
  EXPECT_EQ(StartupManager::isMusicTurnedOn, 0);
  EXPECT_EQ(player().fadeOutTime, 0.0f);
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_TRUE(player().source->isPlaying());  // silent, not stopped
  Frames(120);
  EXPECT_EQ(volume(), 0.0f);

  startup().TurnMusicOn();
  EXPECT_GT(FramesUntil(1.0f, 1.0 / 60), 1);  // fading in takes a while
  Frames(1);  // the fade-ins still running see the bound and end
  startup().TurnMusicOff();
  EXPECT_EQ(FramesUntil(0.0f, 1.0 / 60), 1);  // fading out does not
  EXPECT_EQ(player().fadeOutTime, 0.0f);
}

// Every frame of a fade starts one more sequence, all stepping together: the k-th frame moves
// the volume k steps of dt / 3, so the fade is over once n(n+1)/2 · dt/3 reaches 1.
struct FadeCase {
  double fps;
  int frames;
};

class MusicFadeTest : public MusicTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(MusicFadeTest, SwitchingOffAndOnFadesInAFewFramesBecauseTheFadesPile) {
  const FadeCase c = GetParam();
  const double dt = 1.0 / c.fps;
  Launch();
  ASSERT_EQ(volume(), 1.0f);
  const int plays = MusicPlays();

  startup().TurnMusicOff();
  EXPECT_EQ(FramesUntil(0.0f, dt), c.frames);
  Frames(10, dt);
  EXPECT_EQ(volume(), 0.0f);

  startup().TurnMusicOn();
  EXPECT_EQ(FramesUntil(1.0f, dt), c.frames);
  Frames(10, dt);
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_EQ(player().fadeInTime, 3.0f);
  EXPECT_EQ(MusicPlays(), plays);  // the music itself never stopped or restarted
}

INSTANTIATE_TEST_SUITE_P(FrameRates, MusicFadeTest,
                         ::testing::Values(FadeCase{60, 19}, FadeCase{30, 13}, FadeCase{120, 27}));

TEST_F(MusicTest, FadeOutOperationLosesToTheSwitchWhileItIsOn) {
  Launch();
  player().FadeOut();
  EXPECT_LT(volume(), 1.0f);
  // The fade-out keeps stepping, but every frame's fade-in pulls the volume back up.
  Frames(600);
  EXPECT_GT(volume(), 0.99f);
  EXPECT_LT(engine->sequences().running(), 5u);
}

TEST_F(MusicTest, AnotherStartupManagerNeitherMakesASecondPlayerNorRestartsTheMusic) {
  Launch();
  AudioManager* first = &player();
  // Started by the resource, then once more from the start as the player begins.
  ASSERT_EQ(MusicPlays(), 2);
  startup().TurnMusicOff();
  Frames(30);
  ASSERT_EQ(volume(), 0.0f);

  for (const char* scene : {"Quiet", "Start", "Settings", "Start"}) {
    ASSERT_TRUE(engine->LoadScene(scene));
    Frames(5);
    SCOPED_TRACE(scene);
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(&player(), first);
    EXPECT_EQ(MusicPlays(), 2);
    EXPECT_EQ(volume(), 0.0f);  // the saved switch was loaded again, still off
  }
}

TEST_F(MusicTest, PlayerThatDoesNotStartByItselfNeverPlays) {
  dir.Write("resources/AudioManager.json", R"({"name": "AudioManager", "components": [
    {"type": "AudioSource", "clip": "music", "loop": true}, {"type": "AudioManager"}]})");
  Launch();
  EXPECT_FALSE(player().source->isPlaying());
  EXPECT_EQ(MusicPlays(), 0);
  Frames(60);
  EXPECT_FALSE(player().source->isPlaying());
}

TEST_F(MusicTest, OddStoredSwitchLeavesVolumeControlsAndSwapAlone) {
  prefs.WriteInt(kMusicKey, 7);
  prefs.SetJournal(true);
  Launch("Settings");
  EXPECT_EQ(StartupManager::isMusicTurnedOn, 7);
  EXPECT_EQ(volume(), 1.0f);  // left as the resource made it
  auto& on = *engine->Find("Music On Group")->GetComponent<PanelGroup>();
  auto& off = *engine->Find("Music Off Group")->GetComponent<PanelGroup>();
  const bool onShown = on.shown(), offShown = off.shown();

  engine->Find("Startup")->GetComponent<ChangeMusicState>()->SwapState();
  Frames(30);
  EXPECT_EQ(StartupManager::isMusicTurnedOn, 7);
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_EQ(on.shown(), onShown);
  EXPECT_EQ(off.shown(), offShown);
  EXPECT_TRUE(prefs.journal().empty());
}

TEST_F(MusicTest, SwapStateFlipsAndSavesAndTheControlsFollowInTheSameFrame) {
  Launch("Settings");
  auto& on = *engine->Find("Music On Group")->GetComponent<PanelGroup>();
  auto& off = *engine->Find("Music Off Group")->GetComponent<PanelGroup>();
  auto& swap = *engine->Find("Startup")->GetComponent<ChangeMusicState>();
  EXPECT_TRUE(off.shown());
  EXPECT_TRUE(on.hidden());

  using E = MemoryPrefStore::Event;
  struct Step {
    int32_t after;
    bool onShown;
  };
  for (Step s : {Step{0, true}, Step{1, false}, Step{0, true}}) {
    swap.SwapState();
    EXPECT_EQ(StartupManager::isMusicTurnedOn, s.after);
    EXPECT_EQ(prefs.TakeJournal(), (std::vector<E>{E("write", kMusicKey, s.after), E("flush")}));
    Frames(1);
    EXPECT_EQ(on.shown(), s.onShown);
    EXPECT_EQ(off.hidden(), s.onShown);
  }
}

TEST_F(MusicTest, SwitchIsRememberedByTheNextLaunch) {
  Launch();
  startup().TurnMusicOff();
  Restart();
  ASSERT_TRUE(engine->LoadSceneNow("Start"));
  EXPECT_EQ(StartupManager::isMusicTurnedOn, 0);  // not loaded before the first begin
  Frames(1);
  EXPECT_EQ(StartupManager::isMusicTurnedOn, 0);
  EXPECT_EQ(volume(), 0.0f);
}

TEST_F(MusicTest, SecondDontDestroyThisIsRemovedAtOnceAndTheFirstSurvivesLoads) {
  Launch("Keep");
  Object* first = engine->Find("Keeper");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->persistent());

  Object& copy = engine->CreateObject("Keeper");
  engine->AddComponent<DontDestroyThis>(copy);
  EXPECT_TRUE(copy.pendingDestroy());
  EXPECT_EQ(engine->Find("Keeper"), first);

  for (const char* scene : {"Keep", "Quiet", "Keep"}) {
    ASSERT_TRUE(engine->LoadScene(scene));
    Frames(1);
    int keepers = 0;
    for (auto& o : engine->objects())
      if (o->name() == "Keeper") ++keepers;
    EXPECT_EQ(keepers, 1) << scene;
    EXPECT_EQ(engine->Find("Keeper"), first) << scene;
    EXPECT_EQ(DontDestroyThis::Instance.Get(), first->GetComponent<DontDestroyThis>());
  }
}

TEST_F(MusicTest, BackgroundSoundPlaysOnceOverWhatTheSourcePlays) {
  Launch("Chime");
  Frames(30);
  int chimes = 0, music = 0;
  for (const RecordedPlay& p : recorder().plays()) {
    if (p.source != "Ambience") continue;
    chimes += p.clip == "chime";
    music += p.clip == "music";
  }
  EXPECT_EQ(chimes, 1);
  EXPECT_EQ(music, 1);
  EXPECT_TRUE(engine->Find("Ambience")->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(MusicTest, ZeroFrameTimesDoNotBreakTheFades) {
  prefs.WriteInt(kMusicKey, 0);
  Launch();
  startup().TurnMusicOn();
  Frames(5, 0.0);
  EXPECT_EQ(volume(), 0.0f);  // no time passed, no change
  startup().TurnMusicOff();
  Frames(3, 0.0);             // fadeOutTime is 0 here: a zero step must not turn into NaN
  EXPECT_EQ(volume(), 0.0f);
  startup().TurnMusicOn();
  const int frames = FramesUntil(1.0f, 1.0 / 60);
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, 19);  // the fades that waited through the empty frames step too
}

}  // namespace
}  // namespace sky::test
