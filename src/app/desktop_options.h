// DesktopOptions: the command line of the desktop game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/autoplay_options.h"

namespace sky {

// How the autoplay bot works the jump button: a finger, the mouse, or the space bar.
enum class AutoplayInput { kTouch, kMouse, kKeys, kPad };

struct DesktopOptions {
  std::string contentDir;  // empty: the built-in content folder
  std::string prefsFile;   // empty: the default file in the user's data folder
  std::optional<uint64_t> seed;
  int32_t date = 0;    // --date YYYY-MM-DD as YYYYMMDD; 0: the real local date
  bool daily = false;  // start in the daily course
  bool fullscreen = false;
  int width = 450;  // window size in points, --size WxH
  int height = 800;
  std::string screenshot;  // save a PNG of the window after `frames` frames and quit
  int frames = 1;
  std::string scene;       // empty: the catalog's first scene
  AutoplayOptions autoplay;
  std::string watch;        // a run code to play back
  bool quitAtEnd = false;   // with watch: quit once the run has played
  AutoplayInput input = AutoplayInput::kTouch;
  bool unpaced = false;     // frames as fast as they draw
  bool frameStats = false;  // print frame-time figures on quitting
  bool verbose = false;     // the game's debug lines on standard error too, not just problems
  bool help = false;
};

// False with a message in `error` for an unknown option or a bad value.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
const char* DesktopUsage();
// "WxH" with each side 64 … 8192; false leaves the outputs alone.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace sky
