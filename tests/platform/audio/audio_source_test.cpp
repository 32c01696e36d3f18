/*
 * Each test boots an engine on a small stage written to a temporary folder, drives its audio
 * sources, and reads back what reached the mixer. The mixer in use is a recorder that keeps lists
 * of plays, stops and volume changes; each Take call hands over a list and empties it, so a check
 * sees only what happened since the previous one. Game time moves only when a test calls Frames,
 * Seconds or engine->Frame, and clip lengths are measured against it. The "Music" object starts
 * its loop while the stage loads, so one play is already recorded when a test body begins, and
 * tests either use it or drain it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/headless/recording_mixer.h"
#include "platform/content/content_library.h"
#include "scratch_content.h"
#include "support/engine_fixture.h"
#include "wav_bytes.h"

namespace sky::test {
namespace {

class AudioSourceTest : public EngineFixture {
 protected:
  void SetUp() override {
    dir.Write("assets/beep.wav", Tone(0.5));
    dir.Write("assets/tune.wav", Tone(1.0));
    dir.Write("assets/sfx/ding.wav", Tone(0.25));
    // The space after \x10 ends the hex escape; a hex digit there would be read as part of it. The
    // bytes open like a sound file but hold no usable format or data.
    dir.Write("assets/cracked.wav", "RIFF\x10 this file was cut short");
    dir.WriteStage(R"([
      {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "beep"}]},
      {"name": "Music", "components": [
        {"type": "AudioSource", "clip": "tune", "loop": true, "playOnCreate": true, "volume": 3}]},
      {"name": "Cracked", "components": [{"type": "AudioSource", "clip": "cracked"}]},
      {"name": "Sleeper", "active": false,
       "components": [{"type": "AudioSource", "clip": "beep", "playOnCreate": true}]},
      {"name": "Mute", "components": [{"type": "AudioSource"}]}
    ])");
    Boot(dir.root());
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // stage.
    ASSERT_TRUE(engine->LoadSceneNow("Stage"));
  }

  // The name must belong to an object that Find can reach and that carries an AudioSource, as both
  // pointers are followed unchecked.
  AudioSource& Source(const std::string& name) { return *engine->Find(name)->GetComponent<AudioSource>(); }
  AudioSystem& audio() { return engine->Use<AudioSystem>(); }
  // This stays the built-in recorder even while another mixer is installed, which the mixer test
  // uses to show that nothing more arrives here.
  RecordingMixer& rec() { return audio().recorder(); }
  // The single play recorded since the last look.
  RecordedPlay OnlyPlay() {
    auto plays = rec().TakePlays();
    EXPECT_EQ(plays.size(), 1u);
    // With no play recorded, a blank one is returned, so the caller's checks fail one by one
    // instead of front() being called on an empty vector.
    return plays.empty() ? RecordedPlay{} : plays.front();
  }
  bool LoggedStartingWith(const std::string& prefix) const {
    // rfind with position 0 can match only at the very start of the line. This suits messages
    // whose ending gives a reason that the test does not pin down.
    return std::any_of(log.captured().begin(), log.captured().end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }

  ScratchContent dir;
};

TEST_F(AudioSourceTest, PlayOnCreateStartsALoopThatPlaysUntilStopped) {
  RecordedPlay play = OnlyPlay();
  EXPECT_EQ(play.clip, "tune");
  EXPECT_EQ(play.source, "Music");
  EXPECT_TRUE(play.loop);
  EXPECT_EQ(play.volume, 1.0f) << "a volume of 3 in content plays at full volume";
  EXPECT_FALSE(play.position.has_value());
  // Five seconds is five times the length of the 1.0 s clip, so a voice that did not loop would
  // have ended.
  Seconds(5);
  EXPECT_TRUE(Source("Music").isPlaying());
  Source("Music").Stop();
  EXPECT_FALSE(Source("Music").isPlaying());
  EXPECT_EQ(rec().TakeStops(), std::vector<VoiceId>{play.voice});
}

TEST_F(AudioSourceTest, VolumeIsKeptWithinZeroAndOne) {
  struct Case {
    float set;
    float expected;
  };
  const Case cases[] = {{2, 1}, {-1, 0}, {0.25f, 0.25f}, {1, 1}, {0, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 1}};
  // Drops the play that Music made on loading, otherwise the first OnlyPlay below would count two.
  rec().TakePlays();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    Source("Speaker").SetVolume(c.set);
    EXPECT_EQ(Source("Speaker").volume(), c.expected);
    // Each value is checked twice, once as the source stores it and once as the mixer receives it
    // with a new play.
    Source("Speaker").Play();
    EXPECT_EQ(OnlyPlay().volume, c.expected);
  }
}

TEST_F(AudioSourceTest, VolumeChangesReachThePlayingVoiceAtOnce) {
  VoiceId music = OnlyPlay().voice;
  Source("Music").SetVolume(0.5f);
  auto changes = rec().TakeVolumeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].voice, music);
  EXPECT_EQ(changes[0].volume, 0.5f);
  // Setting the same volume again sends nothing; a fade step by step sends each step.
  Source("Music").SetVolume(0.5f);
  EXPECT_TRUE(rec().TakeVolumeChanges().empty());
  // Starting from 0.5, the steps ask for 0.3, 0.1 and -0.1, the last of which is held at 0. The
  // two remaining steps ask for -0.2, which is 0 again, so they send nothing.
  for (int i = 0; i < 5; ++i) Source("Music").SetVolume(Source("Music").volume() - 0.2f);
  EXPECT_EQ(rec().TakeVolumeChanges().size(), 3u) << "0.3, 0.1, then 0 once; already at 0 after that";
  EXPECT_EQ(rec().VolumeOf(music), 0.0f);
  EXPECT_TRUE(Source("Music").isPlaying()) << "silent is not stopped";
}

TEST_F(AudioSourceTest, PlayReplacesWhatThePlayedAndPlayOneShotOverlays) {
  rec().TakePlays();
  AudioSource& s = Source("Speaker");
  s.Play();
  VoiceId first = OnlyPlay().voice;
  s.Play();
  VoiceId second = OnlyPlay().voice;
  EXPECT_EQ(rec().TakeStops(), std::vector<VoiceId>{first});

  s.SetVolume(0.4f);
  // The second beep is still playing, so setting 0.4 was sent to its voice. Draining that here
  // leaves only the change to 0.9 for the check at the end.
  rec().TakeVolumeChanges();
  s.PlayOneShot(AudioClipRef{"ding"});
  RecordedPlay shot = OnlyPlay();
  EXPECT_EQ(shot.clip, "ding");
  EXPECT_EQ(shot.source, "Speaker");
  // A one-shot takes the source's volume at the moment it starts and keeps it, as the later change
  // shows.
  EXPECT_EQ(shot.volume, 0.4f);
  EXPECT_FALSE(shot.loop);
  EXPECT_TRUE(rec().TakeStops().empty());
  EXPECT_TRUE(rec().IsLive(second));
  EXPECT_TRUE(rec().IsLive(shot.voice));

  // Later volume changes move the main voice only.
  s.SetVolume(0.9f);
  auto changes = rec().TakeVolumeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].voice, second);
}

TEST_F(AudioSourceTest, IsPlayingLastsForTheClipsDurationOfGameTime) {
  AudioSource& s = Source("Speaker");  // a 0.5 s clip
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // The clip has to last through 29 frames and be over at the 30th, which fits a step of 1/60 s:
  // 30 / 60 = 0.5 s.
  Frames(29);
  EXPECT_TRUE(s.isPlaying());
  Frames(1);
  EXPECT_FALSE(s.isPlaying());

  // The same with uneven frame times: 0.2 + 0.2 is short of 0.5, a third frame passes it.
  s.Play();
  engine->Frame(0.2);
  engine->Frame(0.2);
  EXPECT_TRUE(s.isPlaying());
  engine->Frame(0.2);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(Source("Music").isPlaying());
}

TEST_F(AudioSourceTest, AOneShotAloneDoesNotCountAsPlaying) {
  AudioSource& s = Source("Speaker");
  s.PlayOneShot(AudioClipRef{"ding"});
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio().voiceCount(), 2u);  // the music and the one-shot
  // This is exactly the length of "ding", so its voice is dropped while the looping music remains.
  Seconds(0.25);
  EXPECT_EQ(audio().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, StopSilencesTheMainVoiceAndTheOneShots) {
  rec().TakePlays();
  AudioSource& s = Source("Speaker");
  s.Play();
  s.PlayOneShot(AudioClipRef{"ding"});
  auto plays = rec().TakePlays();
  ASSERT_EQ(plays.size(), 2u);
  s.Stop();
  auto stops = rec().TakeStops();
  // Sorting makes the order in which Stop silences the two voices irrelevant. The expected list is
  // left in play order, so the check also relies on later voices having larger ids.
  std::sort(stops.begin(), stops.end());
  EXPECT_EQ(stops, (std::vector<VoiceId>{plays[0].voice, plays[1].voice}));
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayClipAtPointIsASoundOfItsOwn) {
  rec().TakePlays();
  // Moving the clock off zero first makes the check of play.time meaningful, since a mixer never
  // told the time could still report 0.
  Seconds(1);
  audio().PlayClipAtPoint(AudioClipRef{"ding"}, Vec3{-25, 0, 0}, 0.7f);
  RecordedPlay play = OnlyPlay();
  EXPECT_EQ(play.clip, "ding");
  EXPECT_EQ(play.source, "");
  EXPECT_EQ(play.volume, 0.7f);
  EXPECT_FALSE(play.loop);
  ASSERT_TRUE(play.position.has_value());
  EXPECT_EQ(*play.position, (Vec3{-25, 0, 0}));
  EXPECT_NEAR(play.time, 1.0, 1e-9);

  audio().PlayClipAtPoint(AudioClipRef{"ding"}, Vec3{}, 5);
  EXPECT_EQ(OnlyPlay().volume, 1.0f);
  // An empty clip reference is accepted quietly, and no play reaches the mixer.
  audio().PlayClipAtPoint(AudioClipRef{}, Vec3{});
  EXPECT_TRUE(rec().TakePlays().empty());
}

TEST_F(AudioSourceTest, ADamagedSoundFileIsLoggedOnceAndPlaysAsSilence) {
  rec().TakePlays();
  std::vector<std::string> problems;
  log.SetSink([&](std::string_view line, LogLevel level) {
    // The line arrives as a view, so a string of its own is stored for reading after the sink has
    // returned.
    if (level == LogLevel::kProblem) problems.emplace_back(line);
  });
  AudioSource& s = Source("Cracked");
  s.Play();
  EXPECT_TRUE(LoggedStartingWith("sound 'cracked' plays as silence: "));
  ASSERT_EQ(problems.size(), 1u) << "a player hears of it without --verbose";
  EXPECT_EQ(problems[0].rfind("sound 'cracked' plays as silence: ", 0), 0u) << problems[0];
  EXPECT_EQ(OnlyPlay().clip, "cracked");
  // A damaged clip is still passed to the mixer as a play, but it is over by the next frame.
  Frames(1);
  EXPECT_FALSE(s.isPlaying());
  // Clears the first report, so the check below sees only what the second Play and the one-shot
  // log.
  log.TakeCaptured();
  s.Play();
  s.PlayOneShot(AudioClipRef{"cracked"});
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(AudioSourceTest, ASoundNamedByCodeThatDoesNotExistIsLoggedAndSilent) {
  AudioSource& s = Source("Speaker");
  // A name set from code is looked up when it is played, and a missing one is only logged. The
  // same mistake in content stops the load, as the last test shows.
  s.SetClip(AudioClipRef{"nowhere"});
  s.Play();
  EXPECT_TRUE(Logged("no sound named 'nowhere'"));
  Frames(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ASourceWithoutAClipPlaysNothing) {
  rec().TakePlays();
  Source("Mute").Play();
  EXPECT_TRUE(Logged("audio source on 'Mute' has no clip to play"));
  EXPECT_TRUE(rec().TakePlays().empty());
  EXPECT_FALSE(Source("Mute").isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsTheMainVoiceAndLetsOneShotsRing) {
  rec().TakePlays();
  AudioSource& s = Source("Speaker");
  s.Play();
  s.PlayOneShot(AudioClipRef{"ding"});
  auto plays = rec().TakePlays();
  s.object().SetActive(false);
  // Only the beep, which was played first, is stopped; the one-shot's voice is not in the list.
  EXPECT_EQ(rec().TakeStops(), std::vector<VoiceId>{plays[0].voice});
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  s.PlayOneShot(AudioClipRef{"ding"});
  EXPECT_TRUE(rec().TakePlays().empty()) << "an inactive source starts nothing";
  // Switching the object back on does not resume the beep or make up for the calls ignored
  // meanwhile; it takes a new Play.
  s.object().SetActive(true);
  EXPECT_TRUE(rec().TakePlays().empty());
  s.Play();
  EXPECT_EQ(OnlyPlay().clip, "beep");
}

TEST_F(AudioSourceTest, PlayOnCreateWaitsForAnInactiveObjectToBeCreated) {
  rec().TakePlays();
  // Taken by its place in the stage's list, counting from 0: Speaker, Music, Cracked, Sleeper. The
  // name check below catches a reordered stage.
  Object& sleeper = *engine->objects()[3];
  ASSERT_EQ(sleeper.name(), "Sleeper");
  sleeper.SetActive(true);
  EXPECT_EQ(OnlyPlay().source, "Sleeper");
  sleeper.SetActive(false);
  sleeper.SetActive(true);
  EXPECT_TRUE(rec().TakePlays().empty()) << "created once, so played once";
}

TEST_F(AudioSourceTest, DestroyingStopsLoopsAndLetsShortSoundsPlayOut) {
  VoiceId music = OnlyPlay().voice;
  AudioSource& speaker = Source("Speaker");
  // A picked-up coin: the object is marked for removal, then its sound starts.
  engine->Destroy(speaker.object());
  speaker.Play();
  VoiceId beep = OnlyPlay().voice;
  engine->Destroy(Source("Music").object());
  Frames(1);
  EXPECT_EQ(rec().TakeStops(), std::vector<VoiceId>{music});
  EXPECT_TRUE(rec().IsLive(beep));
  EXPECT_EQ(audio().voiceCount(), 1u);
  Seconds(0.5);
  EXPECT_EQ(audio().voiceCount(), 0u);
  EXPECT_TRUE(rec().TakeStops().empty()) << "the beep ended by itself";
}

TEST_F(AudioSourceTest, AnInstalledMixerTakesOverThePlayingVoices) {
  VoiceId old = OnlyPlay().voice;
  RecordingMixer device;
  // Switching mixers stops each live voice on the old one and starts it on the new one under a new
  // id, so later changes must carry moved[0].voice.
  audio().SetMixer(&device);
  EXPECT_EQ(rec().TakeStops(), std::vector<VoiceId>{old});
  auto moved = device.TakePlays();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].clip, "tune");
  EXPECT_TRUE(moved[0].loop);
  Source("Music").SetVolume(0.2f);
  auto changes = device.TakeVolumeChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].voice, moved[0].voice);
  Seconds(1);
  Source("Speaker").Play();
  RecordedPlay beep = device.TakePlays().at(0);
  EXPECT_NEAR(beep.time, 1.0, 1e-9) << "the installed mixer is told the game time";
  EXPECT_TRUE(rec().TakePlays().empty());
  // Back to the built-in recorder before `device` goes.
  audio().SetMixer(nullptr);
  EXPECT_EQ(device.liveCount(), 0u);
  EXPECT_EQ(rec().TakePlays().size(), 2u);
}

TEST_F(AudioSourceTest, EachSoundFileIsDecodedOnce) {
  const AudioClip& a = audio().library().Get("beep");
  Source("Speaker").Play();
  Source("Speaker").PlayOneShot(AudioClipRef{"beep"});
  // Equal addresses prove that playing reused the loaded clip instead of decoding the file again
  // into another object.
  EXPECT_EQ(&audio().library().Get("beep"), &a);
  EXPECT_EQ(audio().library().loadedCount(), 2u);  // tune and beep
}

TEST_F(AudioSourceTest, PausingIsPassedToTheMixer) {
  audio().SetPaused(true);
  EXPECT_TRUE(rec().paused());
  audio().SetPaused(false);
  EXPECT_FALSE(rec().paused());
}

// No engine is needed, because clip names are checked while content loads. Of the four objects two
// are wrong, an unknown name and a number; a known name and null are both accepted.
TEST(AudioClipRefTest, AnUnknownSoundInContentIsALoadError) {
  ScratchContent dir;
  dir.Write("assets/beep.wav", Tone(0.1));
  dir.WriteStage(R"([{"name": "Horn", "components": [{"type": "AudioSource", "clip": "honk"}]},
                     {"name": "Bell", "components": [{"type": "AudioSource", "clip": 7}]},
                     {"name": "Fine", "components": [{"type": "AudioSource", "clip": "beep"}]},
                     {"name": "Quiet", "components": [{"type": "AudioSource", "clip": null}]}])");
  try {
    ContentLibrary::Load(dir.root());
    // Reached only if Load accepted the broken stage.
    FAIL() << "expected a content error";
  } catch (const ContentError& e) {
    // Problems are gathered rather than thrown at the first one. The fatal check guards the two
    // indexed reads below.
    ASSERT_EQ(e.problems().size(), 2u) << e.what();
    EXPECT_NE(e.problems()[0].find("'Horn': AudioSource.clip: unknown sound 'honk'"), std::string::npos)
        << e.problems()[0];
    EXPECT_NE(e.problems()[1].find("'Bell': AudioSource.clip: expected the name of a sound"), std::string::npos)
        << e.problems()[1];
  }
}

}  // namespace
}  // namespace sky::test
