// SimProcess: one simulated run of the game on the headless backend. It can end normally
// (restart) or be killed (unflushed writes lost) and start afresh in the same program, with
// the store, the clock and the content carried over as a real device would keep them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/services/fake_clock.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/services/random.h"
#include "platform/services/test_ad_service.h"

namespace sky {

class RecordingMixer;
class MemoryPrefStore;
class FilePrefStore;

struct SimOptions {
  std::string contentDir = SKYHOP_CONTENT_DIR;
  std::string prefsFile;  // empty: an in-memory store
  uint64_t seed = 1;
  std::string startScene;  // empty: the catalog's first scene
  std::optional<uint64_t> clockTicks;  // empty: the real local clock at start
  bool echoLog = false;                // also print the game's log lines to stderr
};

class SimProcess {
 public:
  // Throws ContentError when the content does not load.
  explicit SimProcess(SimOptions options);
  ~SimProcess();

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }
  FakeClock& clock() { return clock_; }
  TestAdService& ads() { return ads_; }
  Log& log() { return log_; }
  const ContentLibrary& content() const { return *content_; }

  // One frame; the simulated clock advances with it.
  void Frame(double dt);
  // Normal end (writes flushed), then a fresh process state.
  void Restart();
  // Abnormal end: whatever was not flushed is lost, then a fresh process state.
  void Kill();
  // The state as one JSON object; log lines, sounds and advert events since the last dump.
  nlohmann::json Dump();

 private:
  void Boot();
  void OpenStore();

  SimOptions options_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<MemoryPrefStore> memoryStore_;  // kept across restarts when there is no file
  std::unique_ptr<PrefStore> fileStore_;
  PrefStore* prefs_ = nullptr;
  FakeClock clock_;
  Log log_;
  Random random_;
  TestAdService ads_;
  std::unique_ptr<RecordingMixer> mixer_;
  std::unique_ptr<Engine> engine_;
  double tickRemainder_ = 0;
};

}  // namespace sky
