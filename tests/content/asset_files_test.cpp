// The shipped pictures and sounds: every file decodes, the names the game's art relies on are
// all there at their sizes, and the music loops without a seam.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/content/content_library.h"

namespace {

using sky::AudioClip;
using sky::ContentLibrary;

// Loaded on the first call and kept until the process ends, so the tests share one library and the
// returned reference stays valid.
const ContentLibrary& Content() {
  static std::unique_ptr<ContentLibrary> lib = ContentLibrary::Load(SKYHOP_CONTENT_DIR);
  return *lib;
}

TEST(AssetFiles, EveryPictureDecodes) {
  auto names = Content().AssetNames("png");
  // Without this check an empty list would skip the loop and the test would pass having decoded
  // nothing.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    int w = 0, h = 0, comp = 0;
    // The 4 asks for four channels per pixel whatever the file holds; comp receives the file's own
    // count. A null result fails the test without ending the loop, so one run names every broken
    // picture, and freeing null does nothing.
    unsigned char* px = stbi_load(Content().AssetPath("png", name).c_str(), &w, &h, &comp, 4);
    EXPECT_NE(px, nullptr) << name << ": " << stbi_failure_reason();
    stbi_image_free(px);
  }
}

TEST(AssetFiles, EverySoundDecodes) {
  auto names = Content().AssetNames("wav");
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::string error;
    AudioClip clip = AudioClip::FromFile(name, Content().AssetPath("wav", name), &error);
    // A file that cannot be read shows up as a silent clip, with the reason in `error`. The length
    // check also catches files that decode to almost nothing.
    EXPECT_FALSE(clip.silent()) << name << ": " << error;
    EXPECT_GT(clip.duration(), 0.05) << name;
  }
}

struct PictureSet {
  std::string stem;
  int width, height;
};

TEST(AssetFiles, PictureSetsAreCompleteAtTheirSizes) {
  std::vector<PictureSet> wanted;
  char stem[32];
  for (int i = 1; i <= 9; ++i) {
    // Numbers are padded to two digits: i = 3 asks for char03, char03_jump and bg03.
    std::snprintf(stem, sizeof stem, "char%02d", i);
    wanted.push_back({stem, 128, 128});
    wanted.push_back({std::string(stem) + "_jump", 128, 128});
    std::snprintf(stem, sizeof stem, "bg%02d", i);
    wanted.push_back({stem, 360, 640});
  }
  for (int i = 1; i <= 20; ++i) {
    std::snprintf(stem, sizeof stem, "platform%02d", i);
    wanted.push_back({stem, 256, 64});
  }
  for (const char* icon : {"goal", "jump", "coin", "done", "lock", "music_on", "music_off", "back", "settings", "trophy", "map",
                           "shop", "play", "star", "info"}) {
    wanted.push_back({std::string("icon_") + icon, 96, 96});
  }
  wanted.insert(wanted.end(), {{"bg_menu", 360, 640},        {"coin", 64, 64},           {"coin_spin", 64, 64},
                               {"chaser", 256, 256},         {"deadzone", 256, 64},      {"button_jump", 256, 256},
                               {"power_back", 480, 56},      {"power_fill", 480, 56},    {"level_cell_locked", 180, 180},
                               {"level_cell_unlocked", 180, 180}, {"level_cell_ready", 180, 180}, {"level_cell_bought", 180, 180},
                               {"chest_closed", 256, 256},   {"chest_open", 256, 256},   {"face_happy", 128, 128},
                               {"badge_locked", 128, 128},   {"list_row", 624, 96},      {"logo", 640, 260},         {"panel", 600, 760}});
  for (const PictureSet& p : wanted) {
    ASSERT_TRUE(Content().HasAsset("png", p.stem)) << p.stem;
    int w = 0, h = 0, comp = 0;
    // Reads the size from the header without decoding the pixels. A missing or unreadable picture
    // ends the test here, while a wrong size is noted and the loop goes on.
    ASSERT_TRUE(stbi_info(Content().AssetPath("png", p.stem).c_str(), &w, &h, &comp)) << p.stem;
    EXPECT_EQ(w, p.width) << p.stem;
    EXPECT_EQ(h, p.height) << p.stem;
  }
}

TEST(AssetFiles, MusicIsLongAndLoopsWithoutASeam) {
  const ContentLibrary& lib = Content();
  ASSERT_TRUE(lib.HasAsset("wav", "music"));
  AudioClip music = AudioClip::FromFile("music", lib.AssetPath("wav", "music"));
  // Samples of several channels would be interleaved, and neighbouring values would then belong to
  // different channels. The step measurement below only makes sense for one.
  ASSERT_EQ(music.channels(), 1);
  EXPECT_GE(music.duration(), 30.0);
  // The jump from the last sample back to the first is no bigger than the track's own steps.
  const auto& s = music.samples();
  double sum = 0, biggest = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    double step = std::fabs(s[i] - s[i - 1]);
    sum += step;
    biggest = std::max(biggest, step);
  }
  // The seam must pass two limits. With a biggest step of 0.2 and an average of 0.01 it has to
  // stay under 0.1 and also under 0.04, so a single loud jump elsewhere in the track cannot excuse
  // an audible click at the loop point.
  double seam = std::fabs(s.front() - s.back());
  EXPECT_LT(seam, biggest * 0.5);
  EXPECT_LT(seam, 4 * sum / static_cast<double>(s.size()));
}

}  // namespace
