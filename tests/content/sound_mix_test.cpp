// The shipped mix, read back from the generated WAV files: the frequent sounds sit under the
// rare celebrations, the music under the effects, and the music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/content/content_library.h"
#include <memory>

namespace sky::test {
namespace {

double RmsDb(const std::vector<float>& s, size_t from, size_t count) {
  double sum = 0;
  const size_t end = std::min(s.size(), from + count);
  for (size_t i = from; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
  return 10 * std::log10(std::max(sum / static_cast<double>(std::max<size_t>(1, end - from)), 1e-12));
}

class SoundMixTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { library_ = ContentLibrary::Load(SKYHOP_CONTENT_DIR); }
  static void TearDownTestSuite() { library_.reset(); }
  static AudioClip Clip(const std::string& name) {
    EXPECT_TRUE(library_->HasAsset("wav", name)) << name;
    return AudioClip::FromFile(name, library_->AssetPath("wav", name));
  }
  static double Loudness(const std::string& name) {
    AudioClip c = Clip(name);
    return RmsDb(c.samples(), 0, c.samples().size());
  }
  static inline std::unique_ptr<ContentLibrary> library_;
};

TEST_F(SoundMixTest, FrequentSoundsAreQuietAndCelebrationsTheLoudest) {
  // Quietest first; each group is louder than every sound of the groups before it.
  const std::vector<std::vector<std::string>> order = {
      {"music"},
      {"charge", "jump", "land"},
      {"coin"},
      {"impact", "hurry", "reward", "buy"},
      {"cheer", "fanfare"},
  };
  for (size_t g = 1; g < order.size(); ++g)
    for (const std::string& louder : order[g])
      for (size_t h = 0; h < g; ++h)
        for (const std::string& quieter : order[h]) {
          SCOPED_TRACE(louder + " over " + quieter);
          EXPECT_GT(Loudness(louder), Loudness(quieter) + 0.5);
        }
  // "About half as loud": the music well under the effects a player hears most.
  EXPECT_LT(Loudness("music"), Loudness("coin") - 6);
}

TEST_F(SoundMixTest, TheMusicIsAMinuteLongAndItsLoopPointDoesNotShow) {
  AudioClip music = Clip("music");
  EXPECT_GE(music.duration(), 60.0);
  EXPECT_GE(music.sampleRate(), 22050);
  const auto& s = music.samples();
  const size_t window = static_cast<size_t>(music.sampleRate() / 20) * static_cast<size_t>(music.channels());
  ASSERT_GT(s.size(), 2 * window);
  EXPECT_NEAR(RmsDb(s, s.size() - window, window), RmsDb(s, 0, window), 3.0) << "last and first 50 ms";
}

TEST_F(SoundMixTest, TheImpactHasABodyUnderItsNoise) {
  // A bare noise burst has little below 150 Hz; a thud carries its weight there. Compare a
  // crude low-passed copy with the whole.
  AudioClip impact = Clip("impact");
  const auto& s = impact.samples();
  std::vector<float> low(s.size());
  const float a = 1 - std::exp(-2 * 3.14159265f * 150 / static_cast<float>(impact.sampleRate()));
  float y = 0;
  for (size_t i = 0; i < s.size(); ++i) low[i] = y += a * (s[i] - y);
  EXPECT_GT(RmsDb(low, 0, low.size()), RmsDb(s, 0, s.size()) - 9);
  EXPECT_GE(impact.duration(), 0.4);
}

}  // namespace
}  // namespace sky::test
