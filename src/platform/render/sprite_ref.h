// SpriteRef: a field naming a picture under content/assets (a .png, by its stem).
#pragma once

#include <string>

#include "platform/content/field_codec.h"

namespace sky {

struct SpriteRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

template <>
struct FieldCodec<SpriteRef> {
  static constexpr const char* kKind = "picture";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, SpriteRef& v, const ResolveContext&) {
    v.name = j.is_string() ? j.get<std::string>() : std::string();
  }
  static nlohmann::json Write(const SpriteRef& v) { return v ? nlohmann::json(v.name) : nlohmann::json(nullptr); }
};

}  // namespace sky
