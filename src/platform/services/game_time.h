// GameTime: the frame time of the current frame and the running time since the game started.
// Scene loads do not reset it.
//
// Pausing is one switch here: while paused every frame has a frame time of 0 and the running
// time stands still, so physics, frame hooks, timed waits, animations and fades all hold. The
// real frame time stays readable for what must move during a pause (its menu, a countdown).
//
// Steps count the frames whose game time moved; a recorded run's input is timed in them. The
// course clock is what moving platforms read: it runs with the running time, and a replay
// sets it to where the recorded run's clock stood, so the platforms bob as they did then.
#pragma once

#include <cstdint>

namespace sky {

class GameTime {
 public:
  double deltaTime() const { return delta_; }
  float dt() const { return static_cast<float>(delta_); }
  double time() const { return time_; }
  uint64_t frameCount() const { return frames_; }
  uint64_t steps() const { return steps_; }
  double courseTime() const { return course_; }
  void SetCourseTime(double t) { course_ = t; }
  // The frame time as it passed outside the game, paused or not.
  double realDeltaTime() const { return realDelta_; }
  float realDt() const { return static_cast<float>(realDelta_); }

  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  // Called by the engine at the start of each frame with an already sanitised frame time.
  void Advance(double dt) {
    realDelta_ = dt;
    delta_ = paused_ ? 0.0 : dt;
    time_ += delta_;
    course_ += delta_;
    ++frames_;
    if (delta_ > 0) ++steps_;
  }
  void Reset() { *this = GameTime{}; }

 private:
  double delta_ = 0;
  double realDelta_ = 0;
  double time_ = 0;
  double course_ = 0;
  uint64_t frames_ = 0;
  uint64_t steps_ = 0;
  bool paused_ = false;
};

}  // namespace sky
