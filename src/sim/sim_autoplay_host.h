// SimAutoplayHost: the autoplay bot in the simulator. Frames are headless and press the
// button directly, so a run plays as fast as the engine steps.
#pragma once

#include "autoplay/autoplay_host.h"

namespace sky {

class SimProcess;

class SimAutoplayHost : public AutoplayHost {
 public:
  explicit SimAutoplayHost(SimProcess& process) : process_(process) {}
  Engine& engine() override;
  Log& log() override;
  bool Frame() override;
  void Press(Object& button) override;
  void Release(Object& button) override;

 private:
  SimProcess& process_;
};

}  // namespace sky
