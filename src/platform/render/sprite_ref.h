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
  static void Validate(const json& j, ValidateContext& ctx);
  static void Read(const json& j, SpriteRef& v, const ResolveContext&) {
    v.name = j.is_string() ? j.get<std::string>() : std::string();
  }
  static json Write(const SpriteRef& v) { return v ? json(v.name) : json(nullptr); }
};

}  // namespace sky
