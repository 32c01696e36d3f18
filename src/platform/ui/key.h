// Key: the keys the game reacts to. Backends map their key codes onto these; content names
// them "space", "escape" and "enter".
#pragma once

#include <string_view>

#include "platform/content/field_codec.h"

namespace sky {

enum class Key { kSpace, kEscape, kEnter, kOther };

// "space", "escape", "enter"; "other" for kOther.
std::string_view KeyName(Key key);
// False when `name` is not one of the content names.
bool KeyFromName(std::string_view name, Key& key);

template <>
struct FieldCodec<Key> {
  static constexpr const char* kKind = "key";
  static void Validate(const json& j, ValidateContext& ctx);
  static void Read(const json& j, Key& v, const ResolveContext&);
  static json Write(const Key& v) { return std::string(KeyName(v)); }
};

}  // namespace sky
