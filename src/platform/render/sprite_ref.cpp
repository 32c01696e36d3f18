/*
 * Checks a picture field's JSON: null passes, and anything else must be a string naming a known
 * png asset.
 */
#include "platform/render/sprite_ref.h"

#include "platform/content/content_library.h"

namespace sky {

void FieldCodec<SpriteRef>::Validate(const nlohmann::json& j, ValidateContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_string()) return ctx.Fail("expected the name of a picture, or null");
  if (!ctx.content().HasAsset("png", j.get<std::string>()))
    ctx.Fail("unknown picture '" + j.get<std::string>() + "'");
}

}  // namespace sky
