// Registration<T> and Binder<T>: a component declares its fields and operations once, in a
// static Describe(Binder<T>&) beside the fields, and registers under its class name:
//
//   static void Describe(Binder<GameManager>& b) { b.Field("minX", &GameManager::minX); … }
//   static const Registration<GameManager> kGameManagerRegistration("GameManager");   // in the .cpp
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/content/field_codec.h"
#include "platform/content/type_registry.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"

namespace sky {

// Collects one class's fields and operations into a TypeInfo. It holds a reference, so the
// TypeInfo must outlive it; each call returns the binder itself so that declarations can be
// chained.
template <class T>
class Binder {
 public:
  explicit Binder(TypeInfo& info) : info_(info) {}

  template <class M>
  Binder& Field(std::string name, M T::*member) {
    using Codec = FieldCodec<M>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec::kKind;
    // The member pointer is captured by value, so one setter serves whichever instance it is
    // given. The downcast is unchecked: the component passed in must really be a T.
    f.set = [member](Component& c, const nlohmann::json& j, const ResolveContext& ctx) {
      Codec::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.get = [member](const Component& c) { return Codec::Write(static_cast<const T&>(c).*member); };
    f.validate = [](const nlohmann::json& j, ValidateContext& ctx) { Codec::Validate(j, ctx); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A class-wide value, reachable by name like a field (the component instance is ignored).
  template <class M>
  Binder& ClassField(std::string name, ClassValue<M>* value) {
    using Codec = FieldCodec<M>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec::kKind;
    // Captures the pointer, not the value, so it must stay valid as long as the TypeInfo is used;
    // a value set through one component is what get returns for another.
    f.set = [value](Component&, const nlohmann::json& j, const ResolveContext& ctx) { Codec::Read(j, value->get(), ctx); };
    f.get = [value](const Component&) { return Codec::Write(value->get()); };
    f.validate = [](const nlohmann::json& j, ValidateContext& ctx) { Codec::Validate(j, ctx); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  Binder& Operation(std::string name, void (T::*operation)()) {
    info_.operations.push_back(
        {std::move(name), [operation](Component& c) { (static_cast<T&>(c).*operation)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
class Registration {
 public:
  explicit Registration(std::string name)
      : Registration(std::move(name), [] { return std::make_unique<T>(); }) {}

  Registration(std::string name, std::function<std::unique_ptr<T>()> factory) {
    static_assert(std::is_base_of_v<Component, T>);
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = std::type_index(typeid(T));
    info->create = [factory] { return std::unique_ptr<Component>(factory()); };
    // A hook that T leaves alone has the type of a pointer into Component, while one declared in
    // T, or in a class between, has that class's type. Comparing the types therefore tells at
    // compile time which hooks are overridden. The hooks must be accessible here and not
    // overloaded, or the expressions do not compile.
    info->wantsFrame = !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
    info->wantsPointer = !std::is_same_v<decltype(&T::OnPointerDown), void (Component::*)(PointerEvent&)> ||
                         !std::is_same_v<decltype(&T::OnPointerUp), void (Component::*)(PointerEvent&)>;
    info->followsMoves = !std::is_same_v<decltype(&T::OnTransformMoved), void (Component::*)()>;
    Binder<T> binder(*info);
    // A class with no Describe that accepts this binder is registered without fields or
    // operations, and without a compile error.
    if constexpr (requires { T::Describe(binder); }) T::Describe(binder);
    TypeRegistry::Instance().Add(std::move(info));
  }
};

}  // namespace sky
