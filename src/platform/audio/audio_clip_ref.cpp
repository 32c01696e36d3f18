/*
 * Checks a sound field as content is validated: null passes, and a string must name a wav asset
 * the content library has.
 */
#include "platform/audio/audio_clip_ref.h"

#include "platform/content/content_library.h"

namespace sky {

void FieldCodec<AudioClipRef>::Validate(const nlohmann::json& j, ValidateContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_string()) return ctx.Fail("expected the name of a sound, or null");
  if (!ctx.content().HasAsset("wav", j.get<std::string>()))
    ctx.Fail("unknown sound '" + j.get<std::string>() + "'");
}

}  // namespace sky
