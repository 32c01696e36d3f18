// The desktop program on another date: --date moves the day the game sees (and so its daily
// course), --daily starts in that course, and a date the calendar lacks is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "desktop/desktop_program.h"

namespace sky::test {
namespace {

TEST_F(DesktopProgram, ADateAndDailyStartTheDaysCourseAndCountItsTry) {
  const std::string shot = (dir_ / "daily.png").string();
  const struct {
    const char* date;
    const char* line;
  } cases[] = {{"2024-02-29", "DailyRuns 20240229"}, {"2027-01-01", "DailyRuns 20270101"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // A save of its own (the later --prefs wins), which the fixture leaves in place.
    const std::filesystem::path save = dir_ / c.date / "prefs.txt";
    ProgramRun r = Launch("--prefs '" + save.string() + "' --date " + c.date + " --daily --screenshot '" + shot +
                          "' --frames 20");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream saved(save);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find(c.line), std::string::npos) << text.str();
  }
}

TEST_F(DesktopProgram, ADateTheCalendarLacksIsRefusedWithItsName) {
  for (const char* date : {"2025-02-29", "2026-13-01", "tomorrow"}) {
    SCOPED_TRACE(date);
    ProgramRun r = Launch(std::string("--date ") + date);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string("--date wants a calendar date as YYYY-MM-DD, not \"") + date + "\""),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace sky::test
