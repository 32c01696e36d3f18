// Every seed input and every input the fuzzers once failed on, fed again through the same
// harness: a fixed bug stays fixed in the ordinary test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_harness.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Ties a target's name to its harness function. `feed` returns an empty string when the input was
// handled, and the replay prints any other text as the failure.
struct Target {
  const char* name;
  std::string (*feed)(const uint8_t*, size_t);
};

// googletest picks this up by overload; without it a failing parameter would be printed as raw
// bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// Each name is also a folder under corpus and regressions, the part of a source file name before
// _fuzz.cpp, and a test name, so it must match on disk and use only letters, digits and
// underscores.
const Target kTargets[] = {
    {"store_file", &fuzz::FeedStoreFile},
    {"store_blob", &fuzz::FeedStoreBlob},
    {"content_loader", &fuzz::FeedContentFile},
    {"scenario_script", &fuzz::FeedScenarioScript},
    {"picture", &fuzz::FeedPicture},
    {"font", &fuzz::FeedFont},
    {"wav", &fuzz::FeedWav},
    {"run_code", &fuzz::FeedRunCode},
    {"content_pack", &fuzz::FeedContentPack},
};

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, SeedsAndRegressionsAreHandledSafely) {
  size_t seeds = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    fs::path dir = fs::path(SKYHOP_FUZZ_DIR) / kind / GetParam().name;
    // A target without regressions is fine, but one without a corpus folder ends with no seeds and
    // fails below.
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!e.is_regular_file() || e.path().filename().string().front() == '.') continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_EQ(GetParam().feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
          << e.path().string();
      // Only corpus files count, so regressions alone cannot satisfy the check. The std::string
      // makes this compare text, not pointers.
      seeds += kind == std::string("corpus");
    }
  }
  EXPECT_GT(seeds, 0u) << "no seed corpus for " << GetParam().name;
}

// A fuzz target whose failures the suite never replays would let a fixed crash come back.
TEST(FuzzReplayTable, EveryFuzzTargetIsReplayed) {
  for (const auto& e : fs::directory_iterator(SKYHOP_FUZZ_DIR)) {
    const std::string file = e.path().filename().string();
    const std::string suffix = "_fuzz.cpp";
    // The size test comes first because the subtraction is unsigned and would wrap for a short
    // name. As an example, wav_fuzz.cpp yields wav.
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    const std::string name = file.substr(0, file.size() - suffix.size());
    bool listed = false;
    for (const Target& t : kTargets) listed = listed || name == t.name;
    EXPECT_TRUE(listed) << name << " has no row in the replay table";
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
