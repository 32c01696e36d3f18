/*
 * Writes one input into a small content folder, loads the folder and, when what loads is limited
 * to known engine component types, plays it for a few frames. The input takes the place of one of
 * the files in kSlots, chosen by its first line, and the others get their fallback text. All of
 * them are rewritten for each input, so no earlier input lingers in the folder. A refusal must
 * name its problems and a load must yield the scene that Play starts, while Play resets the
 * process-wide state on both sides of its run.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_harness.h"
#include "platform/audio/wav_bytes.h"
#include "platform/content/content_library.h"
#include "platform/content/prototype.h"
#include "platform/content/type_registry.h"
#include "platform/core/engine.h"
#include "platform/core/probe_components.h"
#include "platform/core/process_state.h"
#include "platform/services/fake_clock.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"

namespace sky::fuzz {

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::string_view bytes) {
  // Truncation matters because the same paths are written for every input: a short body would
  // otherwise keep the tail of a longer one before it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each file that an input can stand in for, with what it holds otherwise. The defaults use
// one another, so an input in any of them is loaded in company.
struct Slot {
  // First line of the input that selects this slot, newline included. It is cut off before the
  // rest is written. The empty marker belongs to the slot used when no other matches.
  const char* marker;
  // Path below the content root.
  const char* file;
  const char* fallback;
};

// The scene slot must stay first, as FeedContentFile starts from kSlots[0]. For example, the input
// "@base\n{}" writes "{}" to scenes/fuzzed_base.json and the fallbacks to the other files, so the
// scene still names that base and loads on top of it.
const Slot kSlots[] = {
    {"", "scenes/fuzzed.json", R"({
  "base": "FuzzedBase",
  "overrides": {"Base Thing": {"TestProbe": {"label": "overridden"}}},
  "objects": [
    {"template": "Fuzzed Template", "name": "T1", "position": [1, 2]},
    {"template": "Fuzzed Template", "name": "T2", "set": {"BoxCollider2D": {"isTrigger": true}}},
    {"name": "Panel", "components": [{"type": "PanelGroup"}, {"type": "Animator", "controller": "fuzzed"}],
     "children": [{"name": "Caption", "components": [{"type": "UiRect", "size": [100, 20]}, {"type": "Text", "text": "hi"}]}]},
    {"name": "Ball", "position": [0, 5], "components": [{"type": "RigidBody2D", "bodyType": "dynamic"},
      {"type": "CircleCollider2D", "radius": 0.5}]},
    {"name": "Spawner", "components": [{"type": "TestSpawner", "what": "Fuzzed Template"}]}
  ]
})"},
    {"@index\n", "scenes/index.json", R"({
  "scenes": [{"name": "Fuzzed", "file": "fuzzed.json"}, {"name": "Empty", "file": "empty.json"}],
  "bases": {"FuzzedBase": "fuzzed_base.json"}
})"},
    {"@base\n", "scenes/fuzzed_base.json",
     R"({"objects": [{"name": "Base Thing", "components": [{"type": "TestProbe", "label": "base"}]}]})"},
    {"@template\n", "templates/Fuzzed Template.json", R"({
  "name": "Block",
  "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "SpriteRenderer", "sprite": "dot"}],
  "children": [{"name": "Label", "components": [{"type": "TestProbe", "label": "child", "buddy": "Block"}]}]
})"},
    {"@resource\n", "resources/Fuzzed Resource.json",
     R"({"name": "Sounder", "components": [{"type": "AudioSource", "clip": "beep", "playOnCreate": true}]})"},
    {"@animation\n", "animations/fuzzed.json", R"({
  "initial": "Hidden",
  "states": {
    "Hidden": {"tracks": [{"property": "opacity", "keys": [[0, 0]]}]},
    "FadeIn": {"duration": 0.2, "next": "Shown", "tracks": [{"property": "opacity", "ease": "out", "keys": [[0, 0], [0.2, 1]]}]},
    "Shown": {"tracks": [{"property": "opacity", "keys": [[0, 1]]}]}
  }
})"},
};

// Components of the engine itself and of the engine's test fixture: safe to create from any
// content that loads. Game components expect the objects of their own scenes.
const std::set<std::string, std::less<>> kEngineTypes = {
    "Animator", "AudioSource", "BoxCollider2D", "Button", "Camera", "Canvas", "CircleCollider2D",
    "Image", "KeyBinding", "PanelGroup", "RigidBody2D", "Slider", "SpriteRenderer", "Text", "UiRect",
    "TestProbe", "TestKeeper", "TestSpawner", "TestBinder", "TestWriter"};

// Walks the object and its children depth first and stops at the first component outside the set.
// A component without a type counts as foreign.
bool EngineOnly(const ObjectProto& o) {
  for (const auto& c : o.components)
    if (!c.type || !kEngineTypes.count(c.type->name)) return false;
  for (const auto& child : o.children)
    if (!EngineOnly(child)) return false;
  return true;
}

// The template and the resource are checked by name as well as the scenes, because Play creates
// both directly even if no scene mentions them. One that is absent does not stop the content from
// being played.
bool EngineOnly(const ContentLibrary& lib) {
  for (const auto& scene : lib.scenes())
    for (const auto& o : scene->objects)
      if (!EngineOnly(o)) return false;
  if (const ObjectProto* t = lib.FindTemplate("Fuzzed Template"); t && !EngineOnly(*t)) return false;
  if (const ObjectProto* r = lib.FindResource("Fuzzed Resource"); r && !EngineOnly(*r)) return false;
  return true;
}

// Builds the fixed part of the folder on the first call and hands out the same path afterwards.
// The folders must exist before any WriteFile, since an output stream does not create them. The
// files written here are no slots, so they stay as they are for the whole process.
const std::string& ContentRoot() {
  static const std::string root = [] {
    fs::path r = fs::path(ScratchRoot()) / "content";
    for (const char* dir : {"scenes", "templates", "resources", "animations", "assets"})
      fs::create_directories(r / dir);
    WriteFile(r / "scenes/empty.json", R"({"objects": []})");
    WriteFile(r / "settings.json", R"({})");
    static const unsigned char kDot[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
        0x89, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x00, 0x01, 0x00, 0x00,
        0x05, 0x00, 0x01, 0x0d, 0x0a, 0x2d, 0xb4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae,
        0x42, 0x60, 0x82};
    // The length is given explicitly because the picture contains zero bytes; a view made from the
    // pointer alone would end at the first of them, after eight bytes.
    WriteFile(r / "assets/dot.png", std::string_view(reinterpret_cast<const char*>(kDot), sizeof kDot));
    WriteFile(r / "assets/beep.wav", test::Tone(0.05));
    return r.string();
  }();
  return root;
}

// The clock and the random seed are fixed, so a saved input replays under the same conditions. The
// caller must have passed the library through EngineOnly first.
void Play(const ContentLibrary& lib) {
  ProcessState::ResetAll();
  test::ProbeLog().clear();
  MemoryPrefStore prefs;
  FakeClock clock(1000);
  Log log;
  log.SetSink({});
  Random random(7);
  EngineServices s;
  s.content = &lib;
  s.prefs = &prefs;
  s.clock = &clock;
  s.log = &log;
  s.random = &random;
  {
    Engine engine(s);
    engine.LoadSceneNow("Fuzzed");
    // The steps include a frame in which no time passes and one thirty times as long as the usual
    // sixtieth of a second.
    for (double dt : {1.0 / 60, 0.0, 0.5, 1.0 / 60}) engine.Frame(dt);
    // Created once the scene is already running, unlike the objects the scene lists itself; the
    // next frame runs with them before the scene changes.
    engine.InstantiateResource("Fuzzed Resource");
    engine.InstantiateTemplate("Fuzzed Template", {2, 2, 0});
    engine.Frame(1.0 / 60);
    engine.LoadScene("Empty");
    engine.Frame(1.0 / 60);
  }
  // The engine has been destroyed at the end of the block above, while the services it points to
  // still exist. Only then is the shared state cleared for the next input.
  ProcessState::ResetAll();
  test::ProbeLog().clear();
}

}  // namespace

std::string FeedContentFile(const uint8_t* data, size_t size) {
  const fs::path root = ContentRoot();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const Slot* target = &kSlots[0];
  // The empty marker is skipped because it would match everything. At most one of the others can
  // match, since they differ and each ends at its first newline. An input shorter than a marker is
  // compared as it is and simply does not match.
  for (const Slot& slot : kSlots)
    if (*slot.marker && input.substr(0, std::string_view(slot.marker).size()) == slot.marker) target = &slot;
  // Cannot run past the end: either the marker was found at the start of the input or its length
  // is zero.
  std::string_view body = input.substr(std::string_view(target->marker).size());
  for (const Slot& slot : kSlots) WriteFile(root / slot.file, &slot == target ? body : slot.fallback);

  std::unique_ptr<ContentLibrary> lib;
  try {
    // ContentError is the one accepted way to refuse content; any other exception leaves this
    // function and counts as a failure.
    lib = ContentLibrary::Load(root.string());
  } catch (const ContentError& e) {
    if (e.problems().empty()) return "content refused without naming a problem";
    for (const auto& p : e.problems())
      if (p.empty()) return "an empty problem line";
    return {};
  }
  // An input that replaces the scene list may rightly leave the scene out, so that slot is exempt.
  // The string_view makes this a comparison of text, not of pointers.
  if (std::string_view(target->marker) != "@index\n" && !lib->FindScene("Fuzzed"))
    return "the content loaded without its listed scene";
  if (EngineOnly(*lib)) Play(*lib);
  return {};
}

}  // namespace sky::fuzz
