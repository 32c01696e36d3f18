/*
 * Registers the SpriteRenderer component under that name through a file-local constant.
 */
#include "platform/render/sprite_renderer.h"

namespace sky {
namespace {
const Registration<SpriteRenderer> kSpriteRendererRegistration("SpriteRenderer");
}
}  // namespace sky
