// The bot plays whole runs in the desktop game through made-up window events: a finger, the
// mouse, the space bar and a virtual gamepad's south button each carry a run to its end exactly
// as the simulator plays it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/desktop_program.h"

namespace {

using sky::test::DesktopProgram;
using sky::test::ProgramRun;

class DesktopAutoplay : public DesktopProgram, public ::testing::WithParamInterface<const char*> {};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST_P(DesktopAutoplay, PlaysARunToItsEndAsTheSimulatorDoes) {
  // An unsteady bot, so the run ends by falling or being caught well before the time limit.
  const std::string bot = "--autoplay 1 --level 1 --seed 5 --skill 0.5";
  ProgramRun sim = Launch(bot, "dummy", "skyhop-sim");
  ASSERT_EQ(sim.status, 0) << sim.err;
  ProgramRun game = Launch(bot + " --unpaced --frame-stats --input " + std::string(GetParam()));
  if (game.status != 0) game = Launch(bot + " --unpaced --frame-stats --input " + std::string(GetParam()), "dummy");
  ASSERT_EQ(game.status, 0) << game.err;

  const nlohmann::json run = nlohmann::json::parse(FirstLine(game.out));
  EXPECT_EQ(FirstLine(game.out), FirstLine(sim.out));
  EXPECT_GT(run["score"].get<int>(), 0) << "no landing: the presses never reached the jump button";
  EXPECT_TRUE(run["end"] == "dead" || run["end"] == "chaser") << run.dump();

  // The last line: the frame figures, one per frame drawn.
  std::istringstream lines(game.out);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  const nlohmann::json stats = nlohmann::json::parse(last);
  EXPECT_GE(stats["frames"].get<int>(), run["frames"].get<int>());
  EXPECT_EQ(stats["work_ms"]["count"], stats["frames"]);
  EXPECT_GT(stats["work_ms"]["median"].get<double>(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopAutoplay, ::testing::Values("touch", "mouse", "keys", "pad"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
