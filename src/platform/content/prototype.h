// Prototypes: content as loaded and checked, ready to be instantiated any number of times.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace sky {

struct TypeInfo;
struct FieldInfo;

struct FieldSetting {
  const FieldInfo* field = nullptr;
  // Never changed once read: the copies of a prototype (every template instance, every scene
  // on a shared base) share it instead of holding a copy each.
  std::shared_ptr<const nlohmann::json> value;
  // 0: names resolve among the objects of the file that set it; 1: of the file one level out
  // (a scene's override on a template instance it places).
  int scopeOut = 0;
};

struct ComponentProto {
  const TypeInfo* type = nullptr;
  std::vector<FieldSetting> fields;
};

struct ObjectProto {
  std::string name;
  std::string tag;
  bool active = true;
  Vec3 position{};  // local to the parent
  Vec3 scale{1, 1, 1};
  bool scopeRoot = false;  // the root of a template instance: its names form their own scope
  std::shared_ptr<const std::string> file;  // where it came from, for messages (shared like values)
  std::vector<ComponentProto> components;
  std::vector<ObjectProto> children;
};

// Calls `visit` with each component of `object` and of its children, skipping a hidden object
// and all beneath it: what a scene made from it shows (and plays) at its start.
template <class Visit>
void ForEachShownComponent(const ObjectProto& object, Visit&& visit) {
  if (!object.active) return;
  for (const ComponentProto& c : object.components) visit(c);
  for (const ObjectProto& child : object.children) ForEachShownComponent(child, visit);
}

struct SceneProto {
  std::string name;
  int index = -1;
  std::string file;
  std::vector<ObjectProto> objects;
};

}  // namespace sky
