// PrefFileFormat: the desktop save file's text, with no file system in sight (the fuzzer and
// the tests feed it bytes directly).
//
//   skyhop-prefs 1
//   i <key> <decimal int32>
//   t <key> <text>
//   end <entry count> <crc32 of every byte before this line, 8 hex digits>
//
// One entry a line, every line ending in '\n'. Keys and texts are escaped so that they hold
// no space, no control byte and nothing above 0x7e; the end line makes a truncated or
// altered file detectable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/pref_store.h"

namespace sky {

class PrefFileFormat {
 public:
  // The reader refuses anything larger, so the writer never makes one.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  static std::string Encode(const PrefStore::Values& values);
  // Fills `values` from a complete file, or says in a few words in `why` why the bytes are
  // not one (then `values` is left empty).
  static bool Decode(std::string_view bytes, PrefStore::Values& values, std::string& why);
  static uint32_t Crc32(std::string_view bytes);
};

}  // namespace sky
