/*
 * Checks that a field holds null or the name of a controller document that exists and parses
 * without problems.
 */
#include "platform/anim/animator_controller_ref.h"

#include "platform/anim/animator_controller.h"
#include "platform/content/content_library.h"

namespace sky {

void FieldCodec<AnimatorControllerRef>::Validate(const nlohmann::json& j, ValidateContext& ctx) {
  if (j.is_null()) return;
  if (!j.is_string()) return ctx.Fail("expected the name of an animation controller, or null");
  const std::string name = j.get<std::string>();
  const nlohmann::json* doc = ctx.content().FindDocument("animations", name);
  if (!doc) return ctx.Fail("unknown animation controller '" + name + "'");
  std::vector<std::string> problems;
  // The controller itself is dropped: only the problems matter here, and each is passed on under
  // the controller's name.
  AnimatorController::Parse(*doc, &ctx.content(), problems);
  for (auto& p : problems) ctx.Fail("animation controller '" + name + "': " + p);
}

}  // namespace sky
