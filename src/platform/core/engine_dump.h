// EngineDump: the engine's state as one JSON object, for the tools that look at a running
// game from outside — the simulator's `dump` and the web page's test hook. What a player
// would read: the frame and time, the scene, every stored key, the first label of each
// object name, and each live object's name, tag, active flag and world position.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/services/pref_store.h"

namespace sky {

class Engine;

class EngineDump {
 public:
  using StoredValues = PrefStore::Values;

  // {"frame", "time", "scene", "prefs": {key: int|text}, "labels": {object: text},
  //  "objects": [{"name", "tag", "active", "x", "y"}]}
  static nlohmann::json Take(const Engine& engine, const StoredValues& prefs);
};

}  // namespace sky
