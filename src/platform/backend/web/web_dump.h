// WebDump: the state the page's test hook window.skyhopDump() returns — the simulator's
// fields (EngineDump) plus what a browser test needs to aim real taps: the drawing size in
// pixels and the on-screen rectangle of every active UI object, and the log lines since the
// last dump.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/engine_dump.h"

namespace sky {

class Engine;
class WebLogTail;

class WebDump {
 public:
  // Adds "screen": {"width","height"} (pixels), "rects": {object name: [x, y, w, h]}
  // (pixels, y down, the first active object of each name) and "log": [lines].
  static nlohmann::json Take(Engine& engine, const EngineDump::StoredValues& prefs, WebLogTail& log);
};

}  // namespace sky
