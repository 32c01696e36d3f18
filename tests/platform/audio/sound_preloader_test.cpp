// Sounds decoded ahead on the content worker reach the audio library as the very clips it would
// read itself, each handed over once, and nothing is handed over once the first frame is done.
#include "platform/audio/sound_preloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/services/log.h"
#include "scratch_content.h"
#include "support/engine_fixture.h"
#include "wav_bytes.h"

namespace sky::test {
namespace {

TEST(SoundPreloaderTest, NamesWhatStartsPlayingWithTheSceneOrItsResources) {
  ScratchContent dir;
  for (const char* n : {"tune", "beep", "hidden", "theme", "jingle"}) dir.Write(std::string("assets/") + n + ".wav", Tone(0.05));
  dir.WriteStage(R"([
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "tune", "playOnCreate": true}]},
    {"name": "Button", "components": [{"type": "AudioSource", "clip": "beep"}]},
    {"name": "Closed", "active": false, "children": [
      {"name": "Inside", "components": [{"type": "AudioSource", "clip": "hidden", "playOnCreate": true}]}]},
    {"name": "Panel", "children": [
      {"name": "Again", "components": [{"type": "AudioSource", "clip": "tune", "playOnCreate": true}]},
      {"name": "Off", "components": [{"type": "AudioSource", "clip": "jingle", "playOnCreate": false}]}]}])");
  dir.Write("resources/Player.json",
            R"({"name": "Player", "components": [{"type": "AudioSource", "clip": "theme", "playOnCreate": true}]})");
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(dir.root());
  EXPECT_EQ(SoundPreloader::NamesIn(*content->SceneAt(0), *content), (std::vector<std::string>{"tune", "theme"}));

  // The game's launch scene: its music comes from a resource the scene makes at its start.
  std::unique_ptr<ContentLibrary> real = ContentLibrary::Load(RealContentDir());
  const std::vector<std::string> names = SoundPreloader::NamesIn(*real->SceneAt(0), *real);
  EXPECT_NE(std::find(names.begin(), names.end(), "music"), names.end());
}

// Decoded on another thread, taken by the library on this one: the same samples as a reading of
// the file the library would have made, and the file is not read again.
TEST(SoundPreloaderTest, TheLibraryTakesTheClipsDecodedAheadOnAnotherThread) {
  ScratchContent dir;
  const std::string tune = Tone(0.25), broken = "RIFF....WAVE";
  dir.Write("assets/tune.wav", tune);
  dir.Write("assets/broken.wav", broken);
  dir.Write("assets/later.wav", Tone(0.1));
  dir.WriteStage("[]");
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(dir.root());
  const AudioClip expected = AudioClip::FromWav("tune", tune);
  ASSERT_FALSE(expected.silent());

  SoundPreloader ahead;
  std::thread worker([&] { ahead.Decode(*content, {"tune", "broken", "no_such_sound"}); });
  worker.join();
  // A reading now would give a different sound: what the library plays must be what was decoded.
  dir.Write("assets/tune.wav", Tone(0.5));

  Log log;
  log.SetSink(nullptr);
  log.SetCapture(true);
  AudioLibrary library(*content, log);
  library.UsePreloaded(&ahead);
  const AudioClip& got = library.Get("tune");
  EXPECT_EQ(got.name(), "tune");
  EXPECT_EQ(got.sampleRate(), expected.sampleRate());
  EXPECT_EQ(got.channels(), expected.channels());
  EXPECT_EQ(got.samples(), expected.samples());
  EXPECT_EQ(&library.Get("tune"), &got);

  // A damaged sound decoded ahead is reported as the library reports its own readings.
  EXPECT_TRUE(library.Get("broken").silent());
  const std::vector<std::string> lines = log.TakeCaptured();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("sound 'broken' plays as silence") != std::string::npos;
  })) << ::testing::PrintToString(lines);
  // One not decoded ahead is read as ever.
  EXPECT_DOUBLE_EQ(library.Get("later").duration(), 0.1);
}

TEST(SoundPreloaderTest, HandsEachClipOverOnceForItsOwnFileAndNothingAfterFinishing) {
  ScratchContent dir;
  dir.Write("assets/a.wav", Tone(0.05));
  dir.Write("assets/b.wav", Tone(0.05));
  dir.WriteStage("[]");
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(dir.root());
  const std::string a = content->AssetPath("wav", "a"), b = content->AssetPath("wav", "b");
  SoundPreloader ahead;
  ahead.Decode(*content, {"a", "b"});
  struct Case {
    const char* what;
    std::string name, path;
    bool finishFirst;
    bool handed;
  };
  const Case cases[] = {
      {"decoded", "a", a, false, true},
      {"taken already", "a", a, false, false},
      {"from another file", "b", a, false, false},
      {"never decoded", "c", a, false, false},
      {"after finishing", "b", b, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.finishFirst) ahead.Finish();
    AudioClip clip;
    std::string error = "unset";
    EXPECT_EQ(ahead.Take(c.name, c.path, clip, error), c.handed);
    if (c.handed) {
      EXPECT_EQ(error, "");
      EXPECT_DOUBLE_EQ(clip.duration(), 0.05);
    }
  }
  // Decoding after finishing keeps nothing either.
  ahead.Decode(*content, {"a"});
  AudioClip clip;
  std::string error;
  EXPECT_FALSE(ahead.Take("a", a, clip, error));
}

}  // namespace
}  // namespace sky::test
