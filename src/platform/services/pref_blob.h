// PrefBlob: saved progress as one short printable-ASCII text, for stores that keep a single
// string (the browser's storage). Keys and texts are percent-escaped byte for byte, so every
// value round-trips exactly and the text survives storages that hold UTF-16.
//
//   {"format":"skyhop-prefs","version":1,"values":{"Coins":120,"LastChestOpen":"6380..."}}
//
// Numbers are integer keys, strings are text keys.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/pref_store.h"

namespace sky {

class PrefBlob {
 public:
  using Values = PrefStore::Values;
  static constexpr int kVersion = 1;

  static std::string Encode(const Values& values);
  // True when `text` is a whole, well-formed blob. Otherwise false with the reason in
  // `error`, and `out` holds every entry that could still be read, so a damaged store loses
  // as little as possible. `out` is replaced either way.
  static bool Decode(std::string_view text, Values& out, std::string& error);
};

}  // namespace sky
