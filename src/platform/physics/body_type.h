// BodyType: how a RigidBody2D moves. Content writes it as text: "dynamic" (moved by forces,
// gravity and contacts), "kinematic" (moved by its velocity or by game code, pushes dynamic
// bodies, ignores forces) or "static" (moved only by game code). Unknown texts are rejected
// when content loads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/content/field_codec.h"

namespace sky {

enum class BodyType { kDynamic, kKinematic, kStatic };

const char* BodyTypeName(BodyType type);
std::optional<BodyType> ParseBodyType(std::string_view text);

template <>
struct FieldCodec<BodyType> {
  static constexpr const char* kKind = "body type";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, BodyType& v, const ResolveContext&);
  static nlohmann::json Write(const BodyType& v) { return BodyTypeName(v); }
};

}  // namespace sky
