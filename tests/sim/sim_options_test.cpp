// The simulator's command line: values that are really options, a folder given as the script,
// and the bot's options without the bot.
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/arg_reader.h"
#include "platform/services/clock.h"

namespace sky {
namespace {

// Each case is parsed into a new SimCommandLine, and both the result and the full message are
// compared. An empty expected message demands true and an error left empty.
TEST(SimCommandLine, MistakesAreNamedAndGoodLinesPass) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  // This has to be a folder that exists, because one case expects it to be recognised as such and
  // refused as a script.
  const std::string folder = SKYHOP_TEST_DATA;
  // A leading dash rules a word out as a value for --prefs, yet a lone "-" is accepted for
  // --script, and "-1" gets as far as the number check of --clock. Options may come in any order:
  // --level before --autoplay passes. With both --skill and --seed misplaced, only --skill is
  // named. 2024 has a 29 February and 2025 has not.
  const std::vector<Case> cases = {
      {{"--prefs", "--log"}, "--prefs needs a value"},
      {{"--prefs", "-h"}, "--prefs needs a value"},
      {{"--prefs", ""}, "--prefs needs a value"},
      {{"--script", ""}, "--script needs a value"},
      {{"--script"}, "--script needs a value"},
      {{"--script", folder}, "--script needs a script file, and " + folder + " is a folder"},
      {{"--level", "3"}, "--level only goes with --autoplay"},
      {{"--skill", "0.5", "--seed", "2"}, "--skill only goes with --autoplay"},
      {{"--seed", "--autoplay", "3"}, "--seed needs a value"},
      {{"--script", "-"}, ""},  // standard input
      {{"--prefs", "-odd name"}, "--prefs needs a value"},
      {{"--level", "3", "--autoplay", "2", "--skill", "0.5"}, ""},
      {{"--clock", "-1"}, "--clock needs a whole number, not '-1'"},
      {{"--date", "2024-02-29"}, ""},
      {{"--date", "2025-02-29"}, "--date wants a calendar date as YYYY-MM-DD, not \"2025-02-29\""},
      {{"--date"}, "--date needs a value"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    SimCommandLine cl;
    std::string error;
    const bool ok = ParseSimCommandLine(c.args, cl, error);
    EXPECT_EQ(ok, c.error.empty());
    EXPECT_EQ(error, c.error);
  }
}

TEST(SimCommandLine, ADateSetsTheClockToNoonOfThatDay) {
  SimCommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseSimCommandLine({"--date", "2026-12-31"}, cl, error)) << error;
  // The tick count is optional, so it is asserted before being read; unset, it would mean that the
  // date was accepted but never reached the clock.
  ASSERT_TRUE(cl.options.clockTicks);
  EXPECT_EQ(*cl.options.clockTicks, TicksFromCivil(2026, 12, 31, 12, 0, 0));
}

}  // namespace
}  // namespace sky
