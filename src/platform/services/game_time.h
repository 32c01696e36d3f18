// GameTime: the frame time of the current frame and the running time since the game started.
// Scene loads do not reset it.
#pragma once

#include <cstdint>

namespace sky {

class GameTime {
 public:
  double deltaTime() const { return delta_; }
  float dt() const { return static_cast<float>(delta_); }
  double time() const { return time_; }
  uint64_t frameCount() const { return frames_; }

  // Called by the engine at the start of each frame with an already sanitised frame time.
  void Advance(double dt) {
    delta_ = dt;
    time_ += dt;
    ++frames_;
  }
  void Reset() { *this = GameTime{}; }

 private:
  double delta_ = 0;
  double time_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace sky
