// DesktopOptions: the command line of the desktop game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sky {

struct DesktopOptions {
  std::string contentDir;  // empty: the built-in content folder
  std::string prefsFile;   // empty: the default file in the user's data folder
  std::optional<uint64_t> seed;
  bool fullscreen = false;
  std::string screenshot;  // save a PNG of the window after `frames` frames and quit
  int frames = 1;
  std::string scene;       // empty: the catalog's first scene
  bool help = false;
};

// False with a message in `error` for an unknown option or a bad value.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
const char* DesktopUsage();

}  // namespace sky
