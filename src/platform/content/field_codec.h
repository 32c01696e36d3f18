// FieldCodec<T>: how a field of type T is checked, read from and written to content JSON.
// Other platform modules add specialisations for their own asset types (clips, pictures).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/operation_binding.h"
#include "platform/content/template_ref.h"
#include "platform/content/type_registry.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace sky {

// A number content may hold as a real value: JSON from outside can spell NaN or infinity.
inline bool FiniteNumber(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Whether any component listed on the prototype passes `test` (checked on a throwaway copy).
bool ProtoHas(const ObjectProto& proto, bool (*test)(const Component&));

template <class T, class Enable = void>
struct FieldCodec;  // no definition: a field of an unsupported type fails to compile

template <>
struct FieldCodec<int32_t> {
  static constexpr const char* kKind = "int";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, int32_t& v, const ResolveContext&) { v = j.get<int32_t>(); }
  static nlohmann::json Write(const int32_t& v) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr const char* kKind = "float";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, float& v, const ResolveContext&) { v = j.get<float>(); }
  static nlohmann::json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static constexpr const char* kKind = "bool";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, bool& v, const ResolveContext&) { v = j.get<bool>(); }
  static nlohmann::json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kKind = "text";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, std::string& v, const ResolveContext&) { v = j.get<std::string>(); }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static constexpr const char* kKind = "vec2";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, Vec2& v, const ResolveContext&);
  static nlohmann::json Write(const Vec2& v) { return nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr const char* kKind = "vec3";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, Vec3& v, const ResolveContext&);
  static nlohmann::json Write(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
};

// Colours: [r, g, b] or [r, g, b, a] with 0 … 1 channels, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr const char* kKind = "color";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, Color& v, const ResolveContext&);
  static nlohmann::json Write(const Color& v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
};

// An object of the same file, by name; null for none.
template <>
struct FieldCodec<Ref<Object>> {
  static constexpr const char* kKind = "object";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, Ref<Object>& v, const ResolveContext& ctx);
  static nlohmann::json Write(const Ref<Object>& v);
};

// A component of an object of the same file: the object's name; null for none.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr const char* kKind = "component";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx) {
    if (j.is_null()) return;
    FieldCodec<Ref<Object>>::Validate(j, ctx);
    if (!j.is_string()) return;
    const ObjectProto* proto = ctx.FindObject(j.get<std::string>());
    if (proto && !ProtoHas(*proto, [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }))
      ctx.Fail("object '" + j.get<std::string>() + "' has no component of the kind this field needs");
  }
  static void Read(const nlohmann::json& j, Ref<C>& v, const ResolveContext& ctx) {
    Ref<Object> o;
    FieldCodec<Ref<Object>>::Read(j, o, ctx);
    v = o ? o->GetComponent<C>() : nullptr;
  }
  static nlohmann::json Write(const Ref<C>& v) { return v ? nlohmann::json(v->object().name()) : nlohmann::json(nullptr); }
};

template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kKind = "template";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, TemplateRef& v, const ResolveContext& ctx);
  static nlohmann::json Write(const TemplateRef& v) { return v ? nlohmann::json(v.name) : nlohmann::json(nullptr); }
};

// {"object": "Menu", "type": "MainMenuController", "operation": "PlayGame"}
template <>
struct FieldCodec<OperationBinding> {
  static constexpr const char* kKind = "operation";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, OperationBinding& v, const ResolveContext& ctx);
  static nlohmann::json Write(const OperationBinding& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr const char* kKind = "list";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list");
    for (auto& item : j) FieldCodec<T>::Validate(item, ctx);
  }
  static void Read(const nlohmann::json& j, std::vector<T>& v, const ResolveContext& ctx) {
    v.clear();
    for (auto& item : j) FieldCodec<T>::Read(item, v.emplace_back(), ctx);
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& item : v) out.push_back(FieldCodec<T>::Write(item));
    return out;
  }
};

}  // namespace sky
