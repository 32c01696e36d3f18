// Cost of saving progress: the game flushes the whole store after every single write (each
// landing, each coin), so one Flush() of the full key set is the figure that matters.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"

namespace {

std::vector<std::string> GameKeys() {
  std::vector<std::string> keys = {"Coins",          "CurrentLevel",       "CurrentTrials",
                                   "RewardVideosWatched", "SelectedCharacter",  "SelectedBackground",
                                   "TotalAchievementsUnlocked", "TotalGamesPlayed", "TotalJumpsMade",
                                   "isMusicTurnedOn"};
  auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  for (int n = 1; n <= 10; ++n) keys.push_back("BestScoreLvL" + two(n));
  for (int n = 2; n <= 10; ++n) keys.push_back("Level" + two(n) + "Unlocked");
  for (int n = 2; n <= 10; ++n) keys.push_back("Level" + two(n) + "Purchased");
  for (int n = 2; n <= 9; ++n) keys.push_back("Character_" + two(n) + "_Unlocked");
  for (int n = 2; n <= 9; ++n) keys.push_back("Background_" + two(n) + "_Unlocked");
  for (int n = 1; n <= 10; ++n) keys.push_back("Achievement" + two(n) + "Unlocked");
  return keys;  // 64 integers; "LastChestOpen", the one text, is added by the caller
}

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyhop-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void FillStore(sky::PrefStore& store) {
  int32_t v = 1;
  for (const std::string& key : GameKeys()) store.WriteInt(key, v++ * 37);
  store.WriteText("LastChestOpen", "638700123456789012");
}

// One write followed by its Flush(), as after every scoring landing.
void BM_FlushFullStore(benchmark::State& state) {
  BenchFolder folder;
  if (folder.path().empty()) return state.SkipWithError("no temporary folder");
  sky::Log log;
  sky::FilePrefStore store(folder.path() + "/prefs.txt", log);
  FillStore(store);
  if (!store.Flush()) return state.SkipWithError("flush failed");
  int32_t jumps = 0;
  for (auto _ : state) {
    store.WriteInt("TotalJumpsMade", ++jumps);
    if (!store.Flush()) return state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_FlushFullStore)->Unit(benchmark::kMicrosecond);

// The same write and Flush() with the desktop game's background writer: what the frame pays
// is the snapshot handed over, not the disk.
void BM_FlushFullStoreInBackground(benchmark::State& state) {
  BenchFolder folder;
  if (folder.path().empty()) return state.SkipWithError("no temporary folder");
  sky::Log log;
  sky::FilePrefStore store(folder.path() + "/prefs.txt", log, sky::FilePrefStore::Saving::kInBackground);
  FillStore(store);
  if (!store.Flush() || !store.Drain()) return state.SkipWithError("flush failed");
  int32_t jumps = 0;
  for (auto _ : state) {
    store.WriteInt("TotalJumpsMade", ++jumps);
    if (!store.Flush()) return state.SkipWithError("flush failed");
  }
  if (!store.Drain()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_FlushFullStoreInBackground)->Unit(benchmark::kMicrosecond);

// Loading the full store, as at every start of the game.
void BM_LoadFullStore(benchmark::State& state) {
  BenchFolder folder;
  if (folder.path().empty()) return state.SkipWithError("no temporary folder");
  sky::Log log;
  const std::string path = folder.path() + "/prefs.txt";
  {
    sky::FilePrefStore store(path, log);
    FillStore(store);
    if (!store.Flush()) return state.SkipWithError("flush failed");
  }
  for (auto _ : state) {
    sky::FilePrefStore store(path, log);
    benchmark::DoNotOptimize(store.ReadInt("Coins"));
  }
}
BENCHMARK(BM_LoadFullStore)->Unit(benchmark::kMicrosecond);

}  // namespace
