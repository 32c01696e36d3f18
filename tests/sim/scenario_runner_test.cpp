/*
 * Feeds short scripts to the scenario runner and checks the JSON it dumps, the process it drives
 * and the errors it throws. A script runs line by line against one SimProcess; flushed values and
 * the clock outlast a kill, while the frame count starts over. A bad line surfaces as a
 * ScriptError, whose text the tests match by fragment. Tests that only need the dumps go through
 * RunScript, and those that look at the process or catch errors build their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "sim/scenario_runner.h"
#include "sim/sim_process.h"

namespace sky {
namespace {

// The start of 1000 ticks is tiny beside the 10,000,000 ticks of one second, so it stays visible
// in the sums of the clock test.
SimOptions CoreOptions() {
  SimOptions o;
  o.contentDir = std::string(SKYHOP_TEST_DATA) + "/core";
  o.clockTicks = 1000;
  return o;
}

// Returns one entry per dump command, in script order. The process is destroyed on return, so
// nothing but the dumps can be examined afterwards.
std::vector<nlohmann::json> RunScript(const std::string& script, SimOptions options = CoreOptions()) {
  SimProcess process(options);
  std::vector<nlohmann::json> dumps;
  ScenarioRunner runner(process, [&](const std::string& line) { dumps.push_back(nlohmann::json::parse(line)); });
  std::istringstream in(script);
  runner.Run(in);
  return dumps;
}

TEST(ScenarioRunner, LoadWriteKillDumpShowsWhatSurvives) {
  auto dumps = RunScript(R"(# a fixture scene, some frames, keys, then an abnormal end
load Second
frames 3
pref-int Coins 5
pref-text Note hello world
call TestWriter.WriteFlushed
call TestWriter.WriteUnflushed
dump
kill
load Second
seconds 0.5
dump
)");
  ASSERT_EQ(dumps.size(), 2u);
  const auto& before = dumps[0];
  EXPECT_EQ(before["scene"], "Second");
  EXPECT_EQ(before["frame"], 3);
  EXPECT_EQ(before["prefs"]["Coins"], 5);
  EXPECT_EQ(before["prefs"]["Note"], "hello world");
  // Before the kill the unflushed 7 can be read just like the flushed 9; the two part ways only in
  // the second dump.
  EXPECT_EQ(before["prefs"]["Unflushed"], 7);
  EXPECT_EQ(before["prefs"]["Flushed"], 9);
  bool sawC = false;
  for (auto& o : before["objects"]) sawC |= o["name"] == "C";
  EXPECT_TRUE(sawC);

  const auto& after = dumps[1];
  // Half a second at 60 frames a second is 30 frames. A count carried over the kill would read 33.
  EXPECT_EQ(after["frame"], 30) << "a fresh process counts frames from 0";
  EXPECT_EQ(after["prefs"]["Coins"], 5);
  EXPECT_EQ(after["prefs"]["Flushed"], 9);
  EXPECT_FALSE(after["prefs"].contains("Unflushed")) << "the kill lost the unflushed write";
}

TEST(ScenarioRunner, RestartKeepsUnflushedWritesBecauseANormalEndFlushes) {
  auto dumps = RunScript("load Second\ncall TestWriter.WriteUnflushed\nrestart\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["prefs"]["Unflushed"], 7);
  EXPECT_EQ(dumps[0]["scene"], "First") << "a new process starts at the catalog's first scene";
}

TEST(ScenarioRunner, ClockAdvancesWithFramesAndCommands) {
  SimOptions o = CoreOptions();
  SimProcess process(o);
  ScenarioRunner runner(process, [](const std::string&) {});
  std::istringstream in("frames 60\nclock +10\n");
  runner.Run(in);
  // 60 frames make one second and "clock +10" adds ten more: 1000 + 11 * 10,000,000 = 110,001,000
  // ticks.
  EXPECT_EQ(process.clock().NowTicks(), 1000u + 11u * 10'000'000u);
  process.Kill();
  EXPECT_EQ(process.clock().NowTicks(), 1000u + 11u * 10'000'000u) << "the clock survives a kill";
}

// `why` is a fragment to look for in the message, not the whole text.
struct BadLine {
  const char* line;
  const char* why;
};

// GoogleTest finds this through the namespace of BadLine, so it must stay beside the struct.
// Without it a failure would print the raw bytes of the two pointers.
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }

class MalformedLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedLines, StopTheRunNamingTheLine) {
  SimProcess process(CoreOptions());
  ScenarioRunner runner(process, [](const std::string&) {});
  std::istringstream in(std::string("frames 1\n# fine\n") + GetParam().line + "\n");
  try {
    runner.Run(in);
    FAIL() << "accepted: " << GetParam().line;
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_NE(std::string(e.what()).find(GetParam().why), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedLines,
                         ::testing::Values(BadLine{"jump", "unknown command"}, BadLine{"frames many", "bad frame count"},
                                           BadLine{"frames -1", "bad frame count"},
                                           BadLine{"load Nowhere", "no scene named"},
                                           BadLine{"press Nobody", "no active object"},
                                           BadLine{"call TestProbe.Fly", "unknown operation"},
                                           BadLine{"call Ghost.Poke", "unknown component type"},
                                           BadLine{"set TestProbe.label", "needs TYPE.FIELD VALUE"},
                                           BadLine{"pref-int Coins lots", "pref-int needs KEY N"},
                                           BadLine{"clock soon", "bad tick count"},
                                           BadLine{"ad-result great", "finished|skipped|failed"},
                                           BadLine{"ad-close", "no advert is showing"}),
                         [](const ::testing::TestParamInfo<BadLine>& info) {
                           // GoogleTest wants unique parameter names made of letters, digits and
                           // underscores. The index keeps them unique even if two lines turn into
                           // the same text: the third entry, "frames -1", becomes "2_frames__1".
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           std::string name = std::to_string(info.index) + "_" + info.param.line;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The help is written from the command table: every command it names is one the runner knows,
// and a word it does not name is refused.
TEST(ScenarioRunner, EveryCommandInTheHelpIsKnownToTheRunner) {
  std::istringstream help(ScenarioRunner::Help());
  std::string line;
  std::getline(help, line);  // the heading
  std::vector<std::string> words;
  while (std::getline(help, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    words.push_back(word);
  }
  // Without this check an empty help text would pass, since the loop below would have no word to
  // try.
  for (const char* expected : {"load", "frames", "set", "pref-text", "clock", "ad-close", "dump"})
    EXPECT_NE(std::find(words.begin(), words.end(), expected), words.end()) << expected << " missing from the help";
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    SimProcess process(CoreOptions());
    ScenarioRunner runner(process, [](const std::string&) {});
    try {
      // The word is sent without arguments, so many commands may rightly complain about what is
      // missing; only "unknown command" counts as a failure. A new process for each word keeps the
      // effects of one command from reaching the next.
      runner.RunLine(word, 1);
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).find("unknown command"), std::string::npos) << e.what();
    }
  }
}

// `set` checks a value as the content loader does: an unsigned number never wraps into range.
TEST(ScenarioRunner, SetRefusesWholeNumbersOutOfRange) {
  // Cut to 32 bits, the first value would become -1 and the second -2147483648, both of which look
  // valid. The other two lie one step above and one step below the range of a 32-bit integer.
  for (const char* value : {"18446744073709551615", "18446744071562067968", "2147483648", "-2147483649"}) {
    SCOPED_TRACE(value);
    SimProcess process(SimOptions{});
    ScenarioRunner runner(process, [](const std::string&) {});
    std::istringstream in(std::string("load MainMenu\nset PurchaseManager.currentLevel ") + value + "\n");
    try {
      runner.Run(in);
      // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the test
      // at the first one.
      ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("number out of range"), std::string::npos) << e.what();
    }
  }
}

TEST(ScenarioRunner, AdvertCommandsDriveTheTestService) {
  SimProcess process(CoreOptions());
  std::vector<nlohmann::json> dumps;
  ScenarioRunner runner(process, [&](const std::string& line) { dumps.push_back(nlohmann::json::parse(line)); });
  // The advert is opened through the service itself, so that one is already showing when ad-result
  // has to close it.
  process.ads().ShowAdvert(*process.ads().Content("video"));
  std::istringstream in("ad-ready video yes\nad-result skipped\ndump\n");
  runner.Run(in);
  EXPECT_TRUE(process.ads().IsPlacementReady("video"));
  ASSERT_EQ(dumps.size(), 1u);
  // The braces build an array of two strings: nlohmann::json makes an object only when every
  // element is itself a pair starting with a string. The comparison is exact, so ad-ready must
  // leave no entry here.
  EXPECT_EQ(dumps[0]["ads"], nlohmann::json({"show video", "close video skipped"}));
}

}  // namespace
}  // namespace sky
