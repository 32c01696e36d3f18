// RunPlayback: plays a recorded run through the game: the course starts as the record's did
// and each press and release reaches the jump button in the step it was made in, through the
// button's own handling, as a player's touch would. While a run is watched the player's own
// touches on the jump button count for nothing and the run cannot be paused.
//
//   engine.Use<RunPlayback>().Watch(engine, record);  // loads the level; plays from its start
//
// A watched scene has its saves set aside (Engine::SetAsideNextScene): its scores, coins,
// counters and achievements go nowhere, and the level the player had chosen comes back when
// the scene is left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/engine_system.h"
#include "run/run_code.h"

namespace sky {

class RunPlayback : public EngineSystem {
 public:
  // Loads the record's level at the end of this frame, or at once with `now`, and plays it.
  void Watch(Engine& engine, const RunRecord& record, bool now = false);
  // The course of the record, but the player's own run: "Race this run". It is recorded and
  // saved as any run; only its start is the record's.
  void Race(Engine& engine, const RunRecord& record);

  // A recorded run is on screen (to its end and after, until the scene is left).
  bool watching() const { return state_ == State::kPlaying; }
  // Every recorded step has been played.
  bool finished(const Engine& engine) const;
  const RunRecord& record() const { return record_; }
  // In a race, the run being raced (for its ghost), from the making of its scene on; null otherwise.
  const RunRecord* raced() const {
    return racing_ || (state_ == State::kLoading && !watch_) ? &record_ : nullptr;
  }
  static bool Watching(const Engine& engine);

  // RunRecorder, before the course is laid: an armed record puts its start back.
  void TakeStart(Engine& engine);

  void DeliverInput(Engine& engine) override;
  void SceneLoading(Engine& engine) override;

 private:
  enum class State { kIdle, kArmed, kLoading, kPlaying };
  void Arm(Engine& engine, const RunRecord& record, bool watch, bool now);
  void Stop();

  State state_ = State::kIdle;
  bool watch_ = false;  // false: a race, which only borrows the start
  bool racing_ = false;
  RunRecord record_;
  uint64_t startStep_ = 0;
  size_t next_ = 0;
  int32_t chosenLevel_ = 0;  // the player's level, back when the watch ends
};

}  // namespace sky
