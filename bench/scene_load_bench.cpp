// Loading each scene of the game's catalog into a fresh engine: what a scene change costs the
// player (the frame that carries it out is that much longer), and reading the whole content
// folder, which happens once at start.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/render/picture_file.h"
#include "platform/render/picture_preloader.h"
#include "platform/services/fake_clock.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "platform/services/test_ad_service.h"

namespace {

const sky::ContentLibrary& Content() {
  static std::unique_ptr<sky::ContentLibrary> content = sky::ContentLibrary::Load(SKYHOP_CONTENT_DIR);
  return *content;
}

void BM_ContentLibraryLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sky::ContentLibrary::Load(SKYHOP_CONTENT_DIR));
}
BENCHMARK(BM_ContentLibraryLoad)->Unit(benchmark::kMillisecond);

// The first screen's pictures read as the renderer draws them (decoded, edges bled): the start's
// worker does this while the graphics driver starts, and every later scene on demand.
void BM_FirstScreenPicturesRead(benchmark::State& state) {
  const sky::ContentLibrary& content = Content();
  std::vector<std::string> paths;
  for (const std::string& name : sky::PicturePreloader::NamesIn(*content.SceneAt(0), content))
    paths.push_back(content.AssetPath("png", name));
  for (auto _ : state) {
    for (const std::string& path : paths) {
      sky::PictureFile::Pixels px;
      std::string error;
      if (!sky::PictureFile::ReadForDrawing(path, px, error)) return state.SkipWithError(error.c_str());
      benchmark::DoNotOptimize(px.rgba.get());
    }
  }
  state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_FirstScreenPicturesRead)->Unit(benchmark::kMillisecond);

// From an engine that holds nothing to the scene's objects created and their OnCreate run.
void BM_SceneLoad(benchmark::State& state, const std::string& scene) {
  const sky::ContentLibrary& content = Content();
  sky::MemoryPrefStore prefs;
  sky::FakeClock clock(638000000000000000ull);
  sky::Log log;
  log.SetSink({});
  sky::Random random(7);
  sky::TestAdService ads;
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sky::ProcessState::ResetAll();
    sky::EngineServices s;
    s.content = &content;
    s.prefs = &prefs;
    s.clock = &clock;
    s.log = &log;
    s.random = &random;
    s.ads = &ads;
    auto engine = std::make_unique<sky::Engine>(s);
    state.ResumeTiming();
    if (!engine->LoadSceneNow(scene)) return state.SkipWithError("no such scene");
    state.PauseTiming();
    objects = engine->objects().size();
    engine.reset();
    log.TakeCaptured();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  sky::ProcessState::ResetAll();
}

// One benchmark per scene of the catalog, named after it; the catalog is read directly so the
// list is known before any component type has registered.
const bool kRegistered = [] {
  std::ifstream in(std::string(SKYHOP_CONTENT_DIR) + "/scenes/index.json");
  nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
  if (!index.is_object() || !index.contains("scenes") || !index["scenes"].is_array()) return false;
  for (const auto& entry : index["scenes"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
    const std::string name = entry["name"].get<std::string>();
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + name).c_str(), BM_SceneLoad, name)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
