// One "generation" of saved values as the kill test writes them: every slot holds the
// generation number and a note of varying length spells it out, so a file mixing two saves,
// or cut short, shows at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/pref_store.h"

namespace sky::test {

inline constexpr const char* kGenerationKey = "Generation";

inline std::string SlotKey(int slot) {
  return "Slot" + std::string(slot < 10 ? "0" : "") + std::to_string(slot);
}

// Spaces, a line break and a byte above ASCII make the note go through the file's escaping;
// its length changes with each generation so files of neighbouring saves differ in size.
inline std::string NoteFor(int32_t generation) {
  std::string note = "generation " + std::to_string(generation) + "\n\xc3\xa9 ";
  note.append(static_cast<size_t>(generation % 97) * 7, static_cast<char>('a' + generation % 26));
  return note;
}

inline void WriteGeneration(PrefStore& store, int32_t generation, int slots) {
  for (int i = 0; i < slots; ++i) store.WriteInt(SlotKey(i), generation);
  store.WriteText("Note", NoteFor(generation));
  store.WriteInt(kGenerationKey, generation);
}

// Empty when the store holds exactly one whole generation (or nothing at all); otherwise
// what is wrong. `generation` receives the generation found.
inline std::string CheckGeneration(const PrefStore& store, int slots, int32_t& generation) {
  generation = store.ReadInt(kGenerationKey, 0);
  if (!store.Has(kGenerationKey)) {
    for (int i = 0; i < slots; ++i)
      if (store.Has(SlotKey(i))) return "slot " + SlotKey(i) + " present without a generation";
    if (store.Has("Note")) return "note present without a generation";
    return {};
  }
  for (int i = 0; i < slots; ++i) {
    if (!store.Has(SlotKey(i))) return "generation " + std::to_string(generation) + " lacks " + SlotKey(i);
    int32_t v = store.ReadInt(SlotKey(i), -1);
    if (v != generation)
      return SlotKey(i) + " holds " + std::to_string(v) + " in generation " + std::to_string(generation);
  }
  if (store.ReadText("Note") != NoteFor(generation))
    return "the note does not match generation " + std::to_string(generation);
  return {};
}

}  // namespace sky::test
