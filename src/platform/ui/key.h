// Key: the keys the game reacts to. Backends map their key codes onto these; content names
// them "space", "escape", "enter", "pause", "up", "down", "left", "right" and "tab". "pause" is
// no key on a keyboard: the backend raises it when the window loses focus or goes out of sight
// (and for a gamepad's Start), so a run can stop there. kConfirm is a gamepad's south button:
// the jump in a run, otherwise the focused control (see UiFocus); content never binds it.
// kBackTab is Shift+Tab, the focus's step back; content never binds it either.
#pragma once

#include <string_view>

#include "platform/content/field_codec.h"

namespace sky {

enum class Key { kSpace, kEscape, kEnter, kPause, kUp, kDown, kLeft, kRight, kTab, kConfirm, kBackTab, kOther };

// The content name; "confirm" for kConfirm, "backtab" for kBackTab, "other" for kOther.
std::string_view KeyName(Key key);
// False when `name` is not one of the content names.
bool KeyFromName(std::string_view name, Key& key);

template <>
struct FieldCodec<Key> {
  static constexpr const char* kKind = "key";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, Key& v, const ResolveContext&);
  static nlohmann::json Write(const Key& v) { return std::string(KeyName(v)); }
};

}  // namespace sky
