// Cost of the UI per frame: hit testing a press and building the draw list over a menu-sized
// tree of 200 elements (ten panels of buttons, labels and pictures).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

constexpr int kPanels = 10;
constexpr int kPerPanel = 19;  // + the panel itself: 200 elements

// Builds the element tree both benchmarks run on and owns the services behind it. The engine gets
// pointers to prefs, log and random, so it must stay declared after them: members are destroyed in
// reverse order and the engine has to go first.
struct UiScene {
  MemoryPrefStore prefs;
  Log log;
  Random random{7};
  std::unique_ptr<Engine> engine;
  Object* lastButton = nullptr;
  int clicks = 0;

  UiScene() {
    ProcessState::ResetAll();
    log.SetSink({});
    EngineServices s;
    s.prefs = &prefs;
    s.log = &log;
    s.random = &random;
    engine = std::make_unique<Engine>(s);
    engine->screen().SetSize(1080, 2400);
    Object& canvas = engine->CreateObject("Canvas");
    engine->AddComponent<Canvas>(canvas);
    for (int p = 0; p < kPanels; ++p) {
      Object& panel = Child(canvas, "Panel " + std::to_string(p), {0, 0}, {0, 0}, {0, 0}, {1, 1});
      engine->AddComponent<Image>(panel).color.a = 0.9f;
      engine->AddComponent<PanelGroup>(panel);
      for (int i = 0; i < kPerPanel; ++i) {
        // Three columns 220 apart and rows 160 apart, by integer division: item 4 lands at (0,
        // -240) and item 18 at (-220, 560). With items of 200 by 120, neighbours never overlap.
        Vec2 at{static_cast<float>((i % 3) * 220 - 220), static_cast<float>((i / 3) * 160 - 400)};
        Object& o = Child(panel, "Item " + std::to_string(i), at, {200, 120}, {0.5f, 0.5f}, {0.5f, 0.5f});
        switch (i % 3) {
          case 0:
            engine->AddComponent<Image>(o);
            // The listener holds this scene's address, and all buttons share the one counter.
            engine->AddComponent<Button>(o).AddListener([this] { ++clicks; });
            // Overwritten by each button in turn, so it ends as item 18 of the last panel, since
            // 18 % 3 is 0.
            lastButton = &o;
            break;
          case 1:
            engine->AddComponent<Text>(o).text = "Level " + std::to_string(i);
            break;
          default:
            engine->AddComponent<Image>(o).raycastTarget = false;
            break;
        }
      }
    }
  }
  ~UiScene() { ProcessState::ResetAll(); }

  // Needs `engine` to be set, so the constructor may call it only after creating the engine.
  Object& Child(Object& parent, const std::string& name, Vec2 at, Vec2 size, Vec2 anchorMin, Vec2 anchorMax) {
    Object& o = engine->CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    UiRect& r = engine->AddComponent<UiRect>(o);
    r.position = at;
    r.size = size;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    return o;
  }
};

void BM_UiPressEveryFrame(benchmark::State& state) {
  UiScene scene;
  UiInput& input = scene.engine->Use<UiInput>();
  // The rectangle is worked out once, before timing starts; the loop then presses its centre.
  const ScreenRect r = UiLayout::RectOf(*scene.lastButton);
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  for (auto _ : state) {
    input.PointerDown(x, y, 0);
    input.PointerUp(x, y, 0);
    scene.engine->Frame(1.0 / 60);
  }
  // Each pass must produce exactly one click. Otherwise the press missed the buttons or fired
  // twice, and the timing would describe some other path.
  if (scene.clicks != static_cast<int>(state.iterations())) state.SkipWithError("presses did not click");
}
BENCHMARK(BM_UiPressEveryFrame);

void BM_UiCollectDrawList(benchmark::State& state) {
  UiScene scene;
  // Declared outside the loop so that storage gained in one pass can serve the next.
  std::vector<UiDrawItem> items;
  for (auto _ : state) {
    UiLayout::Collect(*scene.engine, items);
    benchmark::DoNotOptimize(items.data());
  }
  // The size left by the last pass, reported so the time can be read against the length of the
  // list.
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_UiCollectDrawList);

}  // namespace
}  // namespace sky
