/*
 * Converts keys to names and back, for code and for JSON content. KeyName holds the only table and
 * KeyFromName searches through it, so the two directions cannot drift apart.
 */
#include "platform/ui/key.h"

#include <string>

namespace sky {

std::string_view KeyName(Key key) {
  switch (key) {
    case Key::kSpace: return "space";
    case Key::kEscape: return "escape";
    case Key::kEnter: return "enter";
    case Key::kPause: return "pause";
    case Key::kUp: return "up";
    case Key::kDown: return "down";
    case Key::kLeft: return "left";
    case Key::kRight: return "right";
    case Key::kTab: return "tab";
    case Key::kConfirm: return "confirm";
    case Key::kBackTab: return "backtab";
    case Key::kOther: break;
  }
  return "other";
}

bool KeyFromName(std::string_view name, Key& key) {
  // kConfirm, kBackTab and kOther are left out, so "confirm" is refused although KeyName returns
  // it. On failure key keeps its value.
  for (Key k : {Key::kSpace, Key::kEscape, Key::kEnter, Key::kPause, Key::kUp, Key::kDown, Key::kLeft, Key::kRight, Key::kTab})
    if (KeyName(k) == name) {
      key = k;
      return true;
    }
  return false;
}

void FieldCodec<Key>::Validate(const nlohmann::json& j, ValidateContext& ctx) {
  Key k;
  if (!j.is_string() || !KeyFromName(j.get<std::string>(), k))
    ctx.Fail("expected a key: \"space\", \"escape\", \"enter\", \"pause\", \"up\", \"down\", \"left\", \"right\" or \"tab\"");
}

void FieldCodec<Key>::Read(const nlohmann::json& j, Key& v, const ResolveContext&) {
  // An unknown name or a value that is not a string gives kOther, not the key v held before.
  if (!j.is_string() || !KeyFromName(j.get<std::string>(), v)) v = Key::kOther;
}

}  // namespace sky
