// RunCode: a recorded run as a short text a player can share, and back.
//
// A run is fully described by where it starts and what the jump button did. The game runs in
// whole steps of 1/60 s (the desktop and web loops count real time out in such steps), so the
// charge, the physics and every timer see the same frame times in every program, and an input
// is placed exactly by the step it reached the player in. What the course depends on besides
// the input is kept too: the shared generator's seed and how far it had drawn, the next
// platform's template, whether the button was still dead from the scene before, the course
// clock that bobbing platforms read, and the character (its size shapes the course).
//
// Text form: URL-safe base64 (A–Z a–z 0–9 - _, no padding) of
//   version, flags, level, character, zigzag first platform, seed, drawn, course clock (8 bytes),
//   [day], steps, zigzag score, input count, inputs, CRC-32 of all of it
// with every number a base-128 varint and each input (step since the last one << 2 | kind).
// A 60 s run of thirty jumps comes to about 150 characters.
//
//   RunRecord r = ...;                       // RunRecorder::Current(engine)
//   std::string code = EncodeRunCode(r);     // "AQAB…"
//   RunRecord back; std::string why;
//   if (!DecodeRunCode(code, back, why)) show(why);  // "This run code is damaged: …"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

struct RunInput {
  enum class Kind : uint8_t { kPress = 0, kRelease = 1, kCancel = 2 };
  Kind kind = Kind::kPress;
  // Game steps from the start of the run to the one whose input step it arrived in; a cancel
  // that came while the game was paused counts as arriving in the next step.
  uint32_t step = 0;
  friend bool operator==(const RunInput&, const RunInput&) = default;
};

struct RunRecord {
  static constexpr int kVersion = 1;
  static constexpr uint32_t kMaxSteps = 1u << 24;     // about three days of play
  static constexpr uint32_t kMaxInputs = 1u << 20;
  static constexpr size_t kMaxCodeChars = 8u << 20;

  int level = 1;        // 1 … 10
  int character = 1;    // 1 … 9
  int32_t firstPlatform = 0;  // the next platform's template index when the run began
  bool buttonDead = false;    // the jump button was still dead from the scene before
  uint64_t seed = 0;
  uint64_t drawn = 0;
  double courseTime = 0;  // the course clock when the run began
  int32_t day = 0;        // the daily course's day; 0 for a level's own course
  uint32_t steps = 0;     // the run's length in steps (to its end, or as far as it went)
  int32_t score = 0;      // its score at that point
  std::vector<RunInput> inputs;

  bool daily() const { return day != 0; }
  friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

std::string EncodeRunCode(const RunRecord& record);
// False, with a sentence for the player in `why`, for anything that is not a whole code of
// this version; `out` is then untouched. Spaces and line breaks around and inside the code
// (a pasted, wrapped link) are ignored.
bool DecodeRunCode(std::string_view code, RunRecord& out, std::string& why);
// True when every character is one a code is written in (nothing said of its sense).
bool InRunCodeAlphabet(std::string_view text);
// The code in a shared link ("…#watch=CODE", "…?watch=CODE&…"), or the text itself when it
// is no link.
std::string_view CodeInLink(std::string_view text);

}  // namespace sky
