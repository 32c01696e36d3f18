// Template members of Engine; included by engine.h only.
#pragma once

#include <cassert>
#include <type_traits>

#include "platform/content/type_registry.h"

namespace sky {

template <class T>
T& Engine::AddComponent(Object& object) {
  const TypeInfo* type = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
  assert(type && "component type was never registered");
  auto component = std::make_unique<T>();
  T& ref = *component;
  Adopt(object, std::move(component), *type);
  return ref;
}

template <class T>
T* Engine::FindComponent() const {
  for (auto& o : objects_) {
    if (!Findable(*o)) continue;
    if (auto* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindComponents() const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!Findable(*o)) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class S>
S& Engine::Use() {
  auto key = std::type_index(typeid(S));
  auto it = systems_.find(key);
  if (it != systems_.end()) return static_cast<S&>(*it->second);
  std::unique_ptr<S> system;
  if constexpr (std::is_constructible_v<S, Engine&>)
    system = std::make_unique<S>(*this);
  else
    system = std::make_unique<S>();
  S& ref = *system;
  systems_.emplace(key, std::move(system));
  systemOrder_.push_back(&ref);
  return ref;
}

template <class S>
S* Engine::FindSystem() const {
  auto it = systems_.find(std::type_index(typeid(S)));
  return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
}

}  // namespace sky
