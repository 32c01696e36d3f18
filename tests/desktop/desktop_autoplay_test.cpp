// The bot plays whole runs in the desktop game through made-up window events: a finger, the
// mouse, the space bar and a virtual gamepad's south button each carry a run to its end exactly
// as the simulator plays it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/desktop_program.h"
#include "run/run_code.h"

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

namespace {

using sky::test::DesktopProgram;
using sky::test::ProgramRun;

class DesktopWatch : public DesktopProgram {};

// The run line without the code it carries.
nlohmann::json WithoutCode(const std::string& line) {
  nlohmann::json j = nlohmann::json::parse(line);
  j.erase("code");
  j["run"] = 1;
  return j;
}

TEST_F(DesktopWatch, RunsRecordedInOneProgramPlayTheSameInTheOther) {
  struct Case {
    const char* bot;
    int run;  // which run of the session is played back
  };
  // Levels 1 and 10, falls, and a second run whose course follows the first one's draws.
  const Case cases[] = {
      {"--autoplay 1 --level 1 --seed 5 --skill 0.5", 1},
      {"--autoplay 2 --level 10 --seed 2 --skill 0.8", 2},
      {"--autoplay 2 --level 1 --seed 2 --skill 0.3", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bot);
    for (const char* recorder : {"skyhop-sim", "skyhop"}) {
      SCOPED_TRACE(recorder);
      const std::string args = std::string(c.bot) + " --print-codes" +
                               (std::string(recorder) == "skyhop" ? " --unpaced" : "");
      ProgramRun made = Launch(args, "offscreen", recorder);
      if (made.status != 0 && std::string(recorder) == "skyhop") made = Launch(args, "dummy", recorder);
      ASSERT_EQ(made.status, 0) << made.err;
      std::istringstream lines(made.out);
      std::string line;
      for (int i = 0; i < c.run; ++i) std::getline(lines, line);
      const nlohmann::json original = nlohmann::json::parse(line);
      const std::string code = original["code"];

      ProgramRun sim = Launch("--replay " + code, "dummy", "skyhop-sim");
      ASSERT_EQ(sim.status, 0) << sim.err;
      ProgramRun game = Launch("--unpaced --quit-at-end --watch " + code);
      if (game.status != 0) game = Launch("--unpaced --quit-at-end --watch " + code, "dummy");
      ASSERT_EQ(game.status, 0) << game.err;
      EXPECT_EQ(WithoutCode(FirstLine(sim.out)), WithoutCode(line));
      EXPECT_EQ(WithoutCode(FirstLine(game.out)), WithoutCode(line));
    }
  }
}

TEST_F(DesktopWatch, AStillStandingPlayerIsCaughtByTheChaserInBothPrograms) {
  // A record made by hand: level 10's course from seed 3, and no press at all.
  sky::RunRecord still;
  still.level = 10;
  still.seed = 3;
  still.steps = 7000;
  const std::string code = sky::EncodeRunCode(still);
  ProgramRun sim = Launch("--replay " + code, "dummy", "skyhop-sim");
  ASSERT_EQ(sim.status, 0) << sim.err;
  ProgramRun game = Launch("--unpaced --quit-at-end --watch " + code);
  if (game.status != 0) game = Launch("--unpaced --quit-at-end --watch " + code, "dummy");
  ASSERT_EQ(game.status, 0) << game.err;
  EXPECT_EQ(FirstLine(game.out), FirstLine(sim.out));
  EXPECT_EQ(nlohmann::json::parse(FirstLine(sim.out))["end"], "chaser") << sim.out;
}

TEST_F(DesktopWatch, ADamagedCodeIsRefusedWithItsReason) {
  ProgramRun r = Launch("--watch AQABAQ-damaged", "dummy");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("This run code is damaged"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

}  // namespace
