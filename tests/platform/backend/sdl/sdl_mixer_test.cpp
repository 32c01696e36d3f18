// A mixer whose sound device opens late (the web page opens it after the first frame): what
// is started before then must not be lost, nor sound while a pause holds, nor linger when no
// device opens at all.
#include "platform/backend/sdl/sdl_mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_bytes.h"
#include "platform/services/log.h"

namespace sky {
namespace {

// Follows a mixer from waiting, through OpenDevice(), to either playing or staying silent. Until
// the device opens the mixer reads as silent, yet it counts the voices started and remembers both
// kinds of pause. Opening then plays those voices under the remembered pauses or, if it fails,
// drops them, and later ones are not kept either.
class SdlMixerLater : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 0 leaves a driver already set in the environment as it is.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  Log log;
  AudioClip music = AudioClip::FromWav("music", test::Pcm16(2, 22050, std::vector<int16_t>(44100, 1000)));
};

TEST_F(SdlMixerLater, VoicesStartedBeforeTheDeviceOpensPlayOnceItDoes) {
  struct Case {
    const char* what;
    bool gamePaused, devicePaused;
  };
  const Case cases[] = {{"no pause", false, false}, {"the game paused", true, false}, {"the page hidden", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlMixer mixer(log, true);
    EXPECT_TRUE(mixer.silent()) << "the device opened before it was asked for";
    mixer.Start(music, 0.8f, true, "Music");
    mixer.SetPaused(c.gamePaused);
    mixer.SetDevicePaused(c.devicePaused);
    EXPECT_EQ(mixer.activeVoices(), 1) << "the music started before the device was dropped";
    mixer.OpenDevice();
    ASSERT_FALSE(mixer.silent()) << "SDL's dummy sound device opens anywhere";
    EXPECT_EQ(mixer.activeVoices(), 1);
    // Expected true in the first case only: either pause alone is enough to hold the sound.
    EXPECT_EQ(mixer.playing(), !c.gamePaused && !c.devicePaused) << "a pause set while waiting was forgotten";
    mixer.SetPaused(false);
    mixer.SetDevicePaused(false);
    EXPECT_TRUE(mixer.playing());
    mixer.OpenDevice();  // again: nothing changes
    EXPECT_EQ(mixer.activeVoices(), 1);
    EXPECT_TRUE(mixer.playing());
  }
}

TEST_F(SdlMixerLater, WithoutADeviceTheWaitingVoicesAreDroppedAndNoneAreKept) {
  // SDL picks its sound driver when audio starts, so audio is shut down first for the name set
  // below to count.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // A copy, because the setenv below may invalidate the pointer getenv gave.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlMixer mixer(log, true);
  mixer.Start(music, 1.0f, true, "Music");
  mixer.OpenDevice();
  EXPECT_TRUE(mixer.silent());
  EXPECT_EQ(mixer.activeVoices(), 0) << "voices wait for a device that never comes";
  mixer.Start(music, 1.0f, false, "Sound");
  EXPECT_EQ(mixer.activeVoices(), 0);
  // The environment outlives this test, and SetUp() does not overwrite a driver name it finds
  // there.
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sky
