/*
 * Converts body types to and from their content text, with parsing built on the same names that
 * writing uses.
 */
#include "platform/physics/body_type.h"

namespace sky {

const char* BodyTypeName(BodyType type) {
  switch (type) {
    case BodyType::kDynamic: return "dynamic";
    case BodyType::kKinematic: return "kinematic";
    case BodyType::kStatic: return "static";
  }
  return "dynamic";
}

std::optional<BodyType> ParseBodyType(std::string_view text) {
  // A new enumerator must join this list as well as the switch, or its text will not parse.
  for (BodyType t : {BodyType::kDynamic, BodyType::kKinematic, BodyType::kStatic})
    if (text == BodyTypeName(t)) return t;
  return std::nullopt;
}

void FieldCodec<BodyType>::Validate(const nlohmann::json& j, ValidateContext& ctx) {
  // The type test comes first because get<std::string>() throws on other JSON types.
  if (!j.is_string() || !ParseBodyType(j.get<std::string>()))
    ctx.Fail("expected \"dynamic\", \"kinematic\" or \"static\"");
}

void FieldCodec<BodyType>::Read(const nlohmann::json& j, BodyType& v, const ResolveContext&) {
  // Validated at load; anything else keeps the default.
  if (j.is_string())
    if (auto t = ParseBodyType(j.get<std::string>())) v = *t;
}

}  // namespace sky
