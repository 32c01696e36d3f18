// GhostTrack: a recorded run played again on a headless engine of its own, to show it beside
// the player as a ghost. Same content and rules; nothing is drawn, heard, saved or shown as
// an advert, and the class-wide values of the game that is running are put back afterwards,
// so it can be made at the start of a run (about 15 ms of work for a minute of play in a release
// build; see
// bench/ghost_track_bench.cpp).
//
//   GhostTrack ghost = GhostTrack::Simulate(engine.content(), record);
//   if (ghost.ok()) draw(ghost.At(stepsSinceTheRunBegan));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "run/run_code.h"

namespace sky {

class ContentLibrary;

struct GhostPose {
  Vec3 position;          // the character's world position after the step
  bool inAir = false;     // between a jump and the next touch
  bool charging = false;  // the button is held
  friend bool operator==(const GhostPose&, const GhostPose&) = default;
};

class GhostTrack {
 public:
  static GhostTrack Simulate(const ContentLibrary& content, const RunRecord& record);

  bool ok() const { return problem_.empty(); }
  const std::string& problem() const { return problem_; }
  // Entry s is the pose after step s + 1 of the run; the track ends when the run did.
  const std::vector<GhostPose>& poses() const { return poses_; }
  // The pose after `step` steps (the first pose before any, the last after the end).
  GhostPose At(uint64_t step) const;
  // Whether the character was still there after `step` steps.
  bool Alive(uint64_t step) const { return step <= poses_.size() && !(step == poses_.size() && ended_); }
  int32_t score() const { return score_; }

 private:
  std::vector<GhostPose> poses_;
  std::string problem_;
  bool ended_ = false;  // the run ended with the character gone
  int32_t score_ = 0;
};

}  // namespace sky
