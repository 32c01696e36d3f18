/*
 * Extends the engine's dump with the screen size, UI rectangles by object name and the log lines,
 * which are removed from the tail as they are taken.
 */
#include "platform/backend/web/web_dump.h"

#include "platform/backend/web/web_log_tail.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace sky {

using json = nlohmann::json;

json WebDump::Take(Engine& engine, const EngineDump::StoredValues& prefs, WebLogTail& log) {
  json d = EngineDump::Take(engine, prefs);
  d["screen"] = {{"width", engine.screen().width()}, {"height", engine.screen().height()}};
  json rects = json::object();
  for (const auto& o : engine.objects()) {
    if (!Engine::Findable(*o) || !o->GetComponent<UiRect>()) continue;
    // Objects sharing a name keep the first rectangle in engine order, so later ones cannot be
    // told apart here.
    if (rects.contains(o->name())) continue;
    ScreenRect r = UiLayout::RectOf(*o);
    rects[o->name()] = {r.x, r.y, r.w, r.h};
  }
  d["rects"] = std::move(rects);
  d["log"] = log.Take();
  return d;
}

}  // namespace sky
