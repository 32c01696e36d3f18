// Key: the keys the game reacts to. Backends map their key codes onto these; content names
// them "space", "escape", "enter" and "pause". "pause" is no key on a keyboard: the backend
// raises it when the window loses focus or goes out of sight, so a run can stop there.
#pragma once

#include <string_view>

#include "platform/content/field_codec.h"

namespace sky {

enum class Key { kSpace, kEscape, kEnter, kPause, kOther };

// "space", "escape", "enter", "pause"; "other" for kOther.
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
