/*
 * Makes one scratch folder per process on the first call of ScratchRoot and returns the same path
 * from then on. The folder gets a unique name, so processes running side by side do not share
 * files.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/fuzz_harness.h"

namespace sky::fuzz {

namespace {

namespace fs = std::filesystem;

// Removed with its contents when the program ends normally.
struct Scratch {
  std::string path;
  Scratch() {
    std::string base;
    if (const char* env = std::getenv("SKYHOP_FUZZ_SCRATCH"); env && *env) {
      base = env;
    } else if (::access("/dev/shm", W_OK) == 0) {
      base = "/dev/shm";
    } else {
      base = fs::temp_directory_path().string();
    }
    std::error_code ec;
    fs::create_directories(base, ec);
    std::string pattern = base + "/skyhop-fuzz-XXXXXX";
    // Replaces the X's in place, so afterwards the pattern holds the real path.
    if (!::mkdtemp(pattern.data())) {
      std::perror(("cannot make a scratch folder under " + base).c_str());
      std::abort();
    }
    path = pattern;
  }
  ~Scratch() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

const std::string& ScratchRoot() {
  static const Scratch scratch;
  return scratch.path;
}

}  // namespace sky::fuzz
