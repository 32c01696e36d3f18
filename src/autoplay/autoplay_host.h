// AutoplayHost: what the autoplay bot needs of the program it plays in. The simulator steps its
// headless engine and presses the button directly; the desktop game draws every frame and
// presses through real window events, so the whole input path is played.
#pragma once

namespace sky {

class Engine;
class Log;
class Object;

class AutoplayHost {
 public:
  virtual ~AutoplayHost() = default;
  virtual Engine& engine() = 0;
  // The game's log: the bot empties what it captures, so long sessions stay small.
  virtual Log& log() = 0;
  // Runs one frame of 1/60 s. False once the program is closing.
  virtual bool Frame() = 0;
  // Holds and lets go of the jump button as this program's player would.
  virtual void Press(Object& button) = 0;
  virtual void Release(Object& button) = 0;
};

}  // namespace sky
