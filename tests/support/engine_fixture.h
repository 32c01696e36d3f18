// A headless engine for tests: real content or a fixture folder, an in-memory store, a fake
// clock, a captured log and a seeded random generator. Class-wide values are reset per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/engine_boot.h"
#include "platform/core/process_state.h"
#include "platform/services/fake_clock.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"

namespace sky::test {

inline std::string RealContentDir() { return SKYHOP_CONTENT_DIR; }
inline std::string TestDataDir(const std::string& name) { return std::string(SKYHOP_TEST_DATA) + "/" + name; }

class EngineFixture : public ::testing::Test {
 protected:
  // Loads a content folder and builds a fresh engine over it.
  void Boot(const std::string& contentDir) {
    ProcessState::ResetAll();
    content = ContentLibrary::Load(contentDir);
    log.SetSink({});
    log.SetCapture(true);
    Restart();
  }
  // A fresh process over the same content and the same store (what a relaunch sees).
  void Restart() {
    engine.reset();
    ProcessState::ResetAll();
    BootConfig boot;
    boot.services = {content.get(), &prefs, &clock, ads, &log, &random};
    boot.loadStartScene = false;  // each test loads what it plays
    std::string error;
    engine = EngineBoot::Start(boot, error);
    ASSERT_TRUE(engine) << error;
  }
  void TearDown() override {
    engine.reset();
    ProcessState::ResetAll();
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  void Seconds(double s, double dt = 1.0 / 60) {
    int n = static_cast<int>(s / dt + 0.5);
    Frames(n, dt);
  }
  bool Logged(const std::string& line) const {
    for (auto& l : log.captured())
      if (l == line) return true;
    return false;
  }

  std::unique_ptr<ContentLibrary> content;
  MemoryPrefStore prefs;
  FakeClock clock;
  Log log;
  Random random{12345};
  AdService* ads = nullptr;
  std::unique_ptr<Engine> engine;
};

}  // namespace sky::test
