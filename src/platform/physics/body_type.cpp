#include "platform/physics/body_type.h"

namespace sky {

const char* BodyTypeName(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return "dynamic";
    case BodyType::Kinematic: return "kinematic";
    case BodyType::Static: return "static";
  }
  return "dynamic";
}

std::optional<BodyType> ParseBodyType(std::string_view text) {
  for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static})
    if (text == BodyTypeName(t)) return t;
  return std::nullopt;
}

void FieldCodec<BodyType>::Validate(const json& j, ValidateContext& ctx) {
  if (!j.is_string() || !ParseBodyType(j.get<std::string>()))
    ctx.Fail("expected \"dynamic\", \"kinematic\" or \"static\"");
}

void FieldCodec<BodyType>::Read(const json& j, BodyType& v, const ResolveContext&) {
  // Validated at load; anything else keeps the default.
  if (j.is_string())
    if (auto t = ParseBodyType(j.get<std::string>())) v = *t;
}

}  // namespace sky
