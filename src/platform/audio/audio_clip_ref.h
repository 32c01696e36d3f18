// AudioClipRef: a field naming a sound under content/assets (a .wav, by its stem). The sound
// itself is loaded the first time something plays it.
#pragma once

#include <string>

#include "platform/content/field_codec.h"

namespace sky {

struct AudioClipRef {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const AudioClipRef&, const AudioClipRef&) = default;
};

template <>
struct FieldCodec<AudioClipRef> {
  static constexpr const char* kKind = "clip";
  static void Validate(const nlohmann::json& j, ValidateContext& ctx);
  static void Read(const nlohmann::json& j, AudioClipRef& v, const ResolveContext&) {
    v.name = j.is_string() ? j.get<std::string>() : std::string();
  }
  static nlohmann::json Write(const AudioClipRef& v) { return v ? nlohmann::json(v.name) : nlohmann::json(nullptr); }
};

}  // namespace sky
