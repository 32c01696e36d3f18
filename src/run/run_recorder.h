// RunRecorder: keeps the record of the run being played, so it can be shared, watched or
// raced. Every run is recorded, watched ones too (a watched run records itself again, the same
// record: a check that the playback was exact).
//
// Hooks: GameManager calls CourseStarts before it lays the course; PlayerJumpScript calls
// Noted as a press, release or call-off reaches it, and RunEnds when the player is gone.
// Current() is the record so far, or as the run ended.
//
//   RunRecorder::nextDay = today;        // before loading the level for a daily course
//   ... the run is played ...
//   std::string code = EncodeRunCode(RunRecorder::Current(engine));
#pragma once

#include <cstdint>

#include "platform/core/process_state.h"
#include "run/run_code.h"

namespace sky {

class Engine;

class RunRecorder {
 public:
  static inline ClassValue<RunRecord> record;
  static inline ClassValue<uint64_t> startStep{0};  // the engine's steps when the run began
  static inline ClassValue<bool> over{false};       // the player is gone: length and score are final
  // The day the next run's course belongs to, set by whoever opens a daily course; the next
  // run takes it and clears it.
  static inline ClassValue<int32_t> nextDay{0};

  static void CourseStarts(Engine& engine, int character);
  static void Noted(Engine& engine, RunInput::Kind kind);
  static void RunEnds(Engine& engine);
  static RunRecord Current(const Engine& engine);
};

}  // namespace sky
