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
  // Taken before the move below: the component itself stays put on the heap, so the reference
  // outlives the handover to Adopt.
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
    // The cast also matches types derived from T, and an object holding two matches contributes
    // both, in component order.
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class S>
S& Engine::Use() {
  const size_t slot = SystemSlot<S>();
  if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S&>(*systemSlots_[slot]);
  auto key = std::type_index(typeid(S));
  std::unique_ptr<S> system;
  if constexpr (std::is_constructible_v<S, Engine&>)
    system = std::make_unique<S>(*this);
  else
    system = std::make_unique<S>();
  S& ref = *system;
  systems_.emplace(key, std::move(system));
  systemOrder_.push_back(&ref);
  // When S inherits the empty default, &S::DeliverInput has the base class's member type and the
  // system is left out of the list. An override, even one from a class between S and EngineSystem,
  // changes the type. The two tests below work alike, so a system is listed only for the steps it
  // implements.
  if constexpr (!std::is_same_v<decltype(&S::DeliverInput), void (EngineSystem::*)(Engine&)>)
    inputSystems_.push_back(&ref);
  if constexpr (!std::is_same_v<decltype(&S::Simulate), void (EngineSystem::*)(Engine&, double)>)
    simulateSystems_.push_back(&ref);
  if constexpr (!std::is_same_v<decltype(&S::Advance), void (EngineSystem::*)(Engine&, double)>)
    advanceSystems_.push_back(&ref);
  // Slots may be filled out of order: slot 5 with a size of 3 grows the vector to 6, and the null
  // gaps read as "not created" in FindSystem.
  if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
  systemSlots_[slot] = &ref;
  return ref;
}

template <class S>
S* Engine::FindSystem() const {
  const size_t slot = SystemSlot<S>();
  return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
}

}  // namespace sky
