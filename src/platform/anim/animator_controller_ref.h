// AnimatorControllerRef: a field naming a controller document of content/animations. The
// document is checked when content loads, so a state or parameter it names that does not
// exist is a load error, not a silent no-op later.
#pragma once

#include <string>

#include "platform/content/field_codec.h"

namespace sky {

struct AnimatorControllerRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const AnimatorControllerRef&, const AnimatorControllerRef&) = default;
};

template <>
struct FieldCodec<AnimatorControllerRef> {
  static constexpr const char* kKind = "animation";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, AnimatorControllerRef& v, const ResolveContext&) {
    v.name = j.is_string() ? j.get<std::string>() : std::string();
  }
  static nlohmann::json Write(const AnimatorControllerRef& v) { return v ? nlohmann::json(v.name) : nlohmann::json(nullptr); }
};

}  // namespace sky
