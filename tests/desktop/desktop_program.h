// Runs the desktop program as a child process without a display (SDL's offscreen driver, or
// its dummy driver with the software renderer), with a throw-away prefs file and folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sky::test {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

class DesktopProgram : public ::testing::Test {
 protected:
  static std::string Program(const std::string& name) { return std::string(SKYHOP_BIN_DIR) + "/" + name; }

  void SetUp() override {
    if (!std::filesystem::exists(Program("skyhop"))) GTEST_SKIP() << "the desktop game is not part of this build";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dir_ = std::filesystem::temp_directory_path() /
           ("skyhop-desktop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs `program` (in the build's bin folder) with the given arguments and video driver.
  ProgramRun Launch(const std::string& args, const std::string& driver = "offscreen",
                    const std::string& program = "skyhop") {
    const std::string outFile = (dir_ / "stdout.txt").string(), errFile = (dir_ / "stderr.txt").string();
    // Leak checking is off for the child: graphics drivers keep allocations until exit.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=" + driver + " SDL_AUDIODRIVER=dummy '" +
                            Program(program) + "' --prefs '" + (dir_ / "prefs.txt").string() + "' " + args + " >'" +
                            outFile + "' 2>'" + errFile + "'";
    ProgramRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Read(outFile);
    r.err = Read(errFile);
    std::filesystem::remove(dir_ / "prefs.txt");
    return r;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

}  // namespace sky::test
