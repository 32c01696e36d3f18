// DesktopAutoplayHost: the autoplay bot in the desktop game. Every frame is drawn and paced as
// a player's would be, and the bot presses through made-up window events (a finger, the mouse
// or the space bar) or the south button of a virtual gamepad that SDL itself reads, so its
// runs go through the same input path as a player's.
#pragma once

#include <SDL.h>

#include "app/desktop_options.h"
#include "autoplay/autoplay_host.h"

namespace sky {

class HouseAdService;
class SdlApp;

class DesktopAutoplayHost : public AutoplayHost {
 public:
  DesktopAutoplayHost(SdlApp& app, Engine& engine, Log& log, HouseAdService& ads, AutoplayInput input);
  ~DesktopAutoplayHost() override;
  DesktopAutoplayHost(const DesktopAutoplayHost&) = delete;
  DesktopAutoplayHost& operator=(const DesktopAutoplayHost&) = delete;
  Engine& engine() override { return engine_; }
  Log& log() override { return log_; }
  bool Frame() override;
  void Press(Object& button) override { Send(button, true); }
  void Release(Object& button) override { Send(button, false); }

 private:
  void Send(Object& button, bool down);

  SdlApp& app_;
  Engine& engine_;
  Log& log_;
  HouseAdService& ads_;
  AutoplayInput input_;
  int padIndex_ = -1;            // the virtual gamepad's device index, with --input pad
  SDL_Joystick* pad_ = nullptr;
};

}  // namespace sky
