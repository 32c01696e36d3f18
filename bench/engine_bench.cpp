// The engine's own cost per frame: objects whose components do nothing. With a frame hook each
// component is called every frame; without one it should cost nothing at all, so a scene full
// of scenery stays as cheap as an empty one.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/binder.h"
#include "platform/content/content_library.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/log.h"
#include "platform/services/random.h"

namespace {

class BenchIdleFrame : public sky::Component {
 public:
  int frames = 0;
  void OnFrame() override { benchmark::DoNotOptimize(++frames); }
};

class BenchIdleNoHook : public sky::Component {};

const sky::Registration<BenchIdleFrame> kIdleFrame("BenchIdleFrame");
const sky::Registration<BenchIdleNoHook> kIdleNoHook("BenchIdleNoHook");

// Arguments: how many objects, each with one component; 1 when it has a frame hook.
void BM_EngineFrameIdle(benchmark::State& state) {
  sky::ProcessState::ResetAll();
  sky::ContentLibrary content;
  sky::Log log;
  log.SetSink({});
  sky::Random random;
  sky::EngineServices services;
  services.content = &content;
  services.log = &log;
  services.random = &random;
  sky::Engine engine(services);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    sky::Object& o = engine.CreateObject("Idle " + std::to_string(i));
    if (state.range(1))
      engine.AddComponent<BenchIdleFrame>(o);
    else
      engine.AddComponent<BenchIdleNoHook>(o);
  }
  engine.Frame(1.0 / 60);  // every component has begun
  for (auto _ : state) engine.Frame(1.0 / 60);
  sky::ProcessState::ResetAll();
}
BENCHMARK(BM_EngineFrameIdle)
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->ArgNames({"components", "hook"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
