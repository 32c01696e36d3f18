// A gameplay HUD without the run around it: the fixture scenes of tests/data/progress/hud,
// copied next to generated sounds (the repository carries no binary files), so scoring,
// panels and saves can be driven by calling the scoring operations directly.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/purchase_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/scratch_content.h"
#include "platform/audio/wav_bytes.h"
#include "platform/backend/headless/recording_mixer.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/score_manager.h"
#include "support/engine_fixture.h"

namespace sky::test {

using Journal = std::vector<MemoryPrefStore::Event>;

inline MemoryPrefStore::Event Write(const std::string& key, int32_t value) { return {"write", key, value}; }
inline MemoryPrefStore::Event Flushed() { return {"flush"}; }

class ProgressTest : public EngineFixture {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::path from = TestDataDir("progress/hud");
    for (auto& entry : fs::recursive_directory_iterator(from)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      scratch.Write(fs::relative(entry.path(), from).string(), bytes.str());
    }
    scratch.Write("assets/cheer.wav", Tone(1.0));
    scratch.Write("assets/fanfare.wav", Tone(2.0));
    Boot(scratch.root());
  }

  // Loads a run of `level` (what the level map's choice leaves in PurchaseManager).
  void StartRun(int32_t level, const std::string& scene = "Run") {
    PurchaseManager::currentLevel = level;
    ASSERT_TRUE(engine->LoadSceneNow(scene));
  }
  void Store(const std::string& key, int32_t value) {
    prefs.WriteInt(key, value);
    prefs.Flush();
  }

  ScoreManager& scorer() { return *ScoreManager::instance.Get(); }
  void Score(int points) {
    for (int i = 0; i < points; ++i) scorer().IncrementScore();
  }
  // Scores up to `points` in the run, one frame after each landing, as play would.
  void ScoreWithFrames(int points) {
    for (int i = 0; i < points; ++i) {
      scorer().IncrementScore();
      Frames(1);
    }
  }

  Object* Find(const std::string& name) const { return engine->Find(name); }
  // Also finds inactive objects, which engine lookups skip.
  Object* AnyObject(const std::string& name) const {
    for (auto& o : engine->objects())
      if (o->name() == name && !o->pendingDestroy()) return o.get();
    return nullptr;
  }
  bool Active(const std::string& name) const {
    Object* o = AnyObject(name);
    return o && o->activeInHierarchy();
  }
  std::string Label(const std::string& name) const { return AnyObject(name)->GetComponent<Text>()->text; }
  bool Drawn(const std::string& image) const { return AnyObject(image)->GetComponent<Image>()->enabled; }
  std::string PanelState(const std::string& panel) const {
    return AnyObject(panel)->GetComponent<Animator>()->currentState();
  }
  int32_t Stored(const std::string& key) const { return prefs.ReadInt(key, -999); }

  std::vector<RecordedPlay> Plays(const std::string& clip) {
    std::vector<RecordedPlay> out;
    for (auto& p : engine->Use<AudioSystem>().recorder().plays())
      if (p.clip == clip) out.push_back(p);
    return out;
  }

  ScratchContent scratch;
};

}  // namespace sky::test
