/*
 * Reads the live engine into a fresh JSON object, bringing resting objects up to date first
 * because their positions lag while they rest. The stored values come from the caller, not from
 * the engine.
 */
#include "platform/core/engine_dump.h"

#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace sky {

using json = nlohmann::json;

json EngineDump::Take(Engine& engine, const StoredValues& prefs) {
  engine.restGrid().CatchUp();
  json d;
  d["frame"] = engine.time().frameCount();
  d["time"] = engine.time().time();
  d["scene"] = engine.activeSceneName();
  json stored = json::object();
  for (const auto& [key, value] : prefs) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      stored[key] = *i;
    else
      stored[key] = std::get<std::string>(value);
  }
  d["prefs"] = std::move(stored);
  json labels = json::object();
  // Objects can share a name: the first one found keeps the key, and later ones do not overwrite
  // it.
  for (Text* t : engine.FindComponents<Text>())
    if (!labels.contains(t->object().name())) labels[t->object().name()] = t->text;
  d["labels"] = std::move(labels);
  json objects = json::array();
  for (const auto& o : engine.objects()) {
    // A destroyed object stays in the list until the frame ends, so it is left out here.
    if (o->pendingDestroy()) continue;
    Vec3 p = o->transform().position();
    objects.push_back({{"name", o->name()}, {"tag", o->tag()}, {"active", o->activeInHierarchy()}, {"x", p.x}, {"y", p.y}});
  }
  d["objects"] = std::move(objects);
  return d;
}

}  // namespace sky
