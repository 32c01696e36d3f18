// A headless engine over the front-end fixture scenes, with helpers to find panels and labels
// by object name and to press controls the way a finger would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "support/engine_fixture.h"

namespace sky::test {

class FrontendFixture : public EngineFixture {
 protected:
  void SetUp() override { Boot(TestDataDir("frontend")); }

  // Loads a scene and runs its first frame (OnBegin and one OnFrame).
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene;
    Frames(1);
  }
  Object& Obj(const std::string& name) {
    Object* o = engine->Find(name);
    EXPECT_NE(o, nullptr) << "no active object '" << name << "'";
    if (!o) throw std::runtime_error("missing object " + name);
    return *o;
  }
  PanelGroup& Group(const std::string& name) { return *Obj(name).GetComponent<PanelGroup>(); }
  const std::string& TextOf(const std::string& name) { return Obj(name).GetComponent<Text>()->text; }
  // Presses and releases the object's centre; delivered with the next frame.
  void Press(const std::string& name) { engine->Use<UiInput>().Click(Obj(name)); }
  void Tap(const std::string& name) {
    Press(name);
    Frames(1);
  }
  // Clips played since the last call.
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> out;
    for (auto& p : engine->Use<AudioSystem>().recorder().TakePlays()) out.push_back(p.clip);
    return out;
  }
  // Writes and flushes, as an earlier session of the game would have left the store.
  void Stored(const std::string& key, int32_t value) {
    prefs.WriteInt(key, value);
    prefs.Flush();
  }
  void Stored(const std::string& key, const std::string& text) {
    prefs.WriteText(key, text);
    prefs.Flush();
  }
  std::vector<MemoryPrefStore::Event> Journal() { return prefs.TakeJournal(); }
};

// "shown", "hidden", "inert" or a description of anything else.
inline std::string StateOf(const PanelGroup& g) {
  if (g.shown()) return "shown";
  if (g.hidden()) return "hidden";
  if (g.inert()) return "inert";
  return "alpha " + std::to_string(g.alpha) + (g.interactable ? " interactable" : "") +
         (g.blocksInput ? " blocking" : "");
}

inline MemoryPrefStore::Event Write(const std::string& key, int32_t v) { return {"write", key, v}; }
inline MemoryPrefStore::Event Write(const std::string& key, const std::string& v) { return {"write", key, v}; }
inline MemoryPrefStore::Event Flushed() { return {"flush"}; }

}  // namespace sky::test
