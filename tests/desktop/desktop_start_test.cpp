// What the desktop program leaves behind and says when it starts: the save folder it makes is
// the player's alone, and a player's terminal hears only of real problems.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "desktop/desktop_program.h"

namespace sky::test {
namespace {

TEST_F(DesktopProgram, TheSaveFolderItMakesIsPrivateToThePlayer) {
  const std::string folder = (dir_ / "data" / "skyhop").string();
  // Playing a level writes progress (the level chosen), so the folder must be made.
  ProgramRun r = Launch("--prefs '" + folder + "/prefs.txt' --autoplay 1 --unpaced --level 1 --skill 0", "dummy");
  ASSERT_EQ(r.status, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0) << "no save folder";
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(::stat((folder + "/prefs.txt").c_str(), &st), 0) << "no save in it";
}

TEST_F(DesktopProgram, DebugLinesReachTheTerminalOnlyWhenAskedFor) {
  const std::string args = "--scene Level01 --screenshot '" + (dir_ / "shot.png").string() + "' --frames 30";
  ProgramRun quiet = Launch(args, "dummy");
  ProgramRun verbose = Launch(args + " --verbose", "dummy");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_EQ(quiet.err, "");
  EXPECT_NE(verbose.err, "") << "the game's log says what it is doing";

  // A real problem is told without asking.
  std::ofstream(dir_ / "prefs.txt") << "not a save at all\n";
  ProgramRun damaged = Launch(args, "dummy");
  ASSERT_EQ(damaged.status, 0) << damaged.err;
  EXPECT_NE(damaged.err.find("Saved progress"), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace sky::test
