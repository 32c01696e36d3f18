// The daily course: one course a day for everyone, the day's best and tries in the store, only
// the last week kept, and the ghost of the day's best try beside the player.
#include "run/daily_course.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>
#include <string>
#include <vector>

#include "frontend/main_menu_controller.h"
#include "frontend/purchase_manager.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "progress/daily_book.h"
#include "progress/score_manager.h"
#include "run/daily_run.h"
#include "run/ghost_drawer.h"
#include "run/player_jump_script.h"
#include "run/run_code.h"
#include "run/run_playback.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

// Packs the date into one decimal number, the form the course and the store use for a day: 2024,
// 2, 29 gives 20240229. Text goes through DateText, so failure traces read like dates the player
// sees.
struct Date {
  int y, m, d;
  int32_t day() const { return y * 10000 + m * 100 + d; }
  std::string text() const { return DailyCourse::DateText(day()); }
};

// Month and year ends, a leap day and the days around it, a common year's end of February.
const std::vector<Date> kDates = {{2024, 2, 28}, {2024, 2, 29}, {2024, 3, 1},   {2025, 2, 28}, {2025, 3, 1},
                                  {2025, 12, 31}, {2026, 1, 1}, {2026, 1, 31},  {2026, 2, 1},  {2026, 12, 25},
                                  {2099, 12, 31}, {2100, 1, 1}, {2100, 2, 28}, {2100, 3, 1}};

TEST(DailyCourse, TheDayAndItsSeedComeFromTheLocalDateAlone) {
  std::set<uint64_t> seeds;
  for (const Date& date : kDates) {
    SCOPED_TRACE(date.text());
    // Midnight and the last second are the two ends of one date, so equal numbers here mean the
    // time of day has no part in the result.
    const int32_t early = DailyCourse::DayOf(TicksFromCivil(date.y, date.m, date.d, 0, 0, 0));
    const int32_t late = DailyCourse::DayOf(TicksFromCivil(date.y, date.m, date.d, 23, 59, 59));
    EXPECT_EQ(early, date.day());
    EXPECT_EQ(late, date.day());
    // One second past 23:59:59 is 00:00:00 of the following date, which for 2024-02-28 is the leap
    // day and for 2025-02-28 is the first of March.
    EXPECT_NE(DailyCourse::DayOf(TicksFromCivil(date.y, date.m, date.d, 23, 59, 59) + kTicksPerSecond), date.day())
        << "midnight starts the next day's course";
    EXPECT_EQ(DailyCourse::SeedOf(early), DailyCourse::SeedOf(late));
    seeds.insert(DailyCourse::SeedOf(date.day()));
  }
  // A set drops repeats, so it reaches the length of the table when no two dates gave the same
  // seed.
  EXPECT_EQ(seeds.size(), kDates.size()) << "two dates of the table share a course";
}

TEST(DailyCourse, DatesAreReadOnlyAsRealCalendarDays) {
  struct Case {
    const char* text;
    int32_t day;  // 0: refused
  };
  // The rows cover the calendar and the layout apart. 2000 is a leap year because 400 divides it,
  // 1900 is not. The signed rows, such as "2026-+1-01", keep the full ten characters with dashes
  // in place, so a length check would pass them and a lenient number parser might read the sign.
  const Case cases[] = {
      {"2026-12-25", 20261225}, {"2024-02-29", 20240229}, {"2000-02-29", 20000229}, {"0001-01-01", 10101},
      {"9999-12-31", 99991231}, {"2025-02-29", 0},        {"1900-02-29", 0},        {"2026-04-31", 0},
      {"2026-13-01", 0},        {"2026-00-10", 0},        {"2026-01-00", 0},        {"0000-06-01", 0},
      {"2026-1-01", 0},         {" 2026-01-01", 0},       {"2026-01-01x", 0},       {"2026/01/01", 0},
      {"20260101", 0},          {"", 0},                  {"+026-01-01", 0},        {"2026-0a-01", 0},
      {"-026-01-01", 0},        {"2026--1-01", 0},        {"2026-01--1", 0},        {"2026-+1-01", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // No real date packs to -1, so finding it afterwards proves the parser did not write, not even
    // a 0.
    int32_t day = -1;
    EXPECT_EQ(DailyCourse::ParseDate(c.text, day), c.day != 0);
    EXPECT_EQ(day, c.day != 0 ? c.day : -1) << "a refused date leaves the output alone";
    if (c.day != 0) {
      EXPECT_EQ(DailyCourse::DateText(day), c.text);
    }
  }
}

// The window is counted in calendar days, not by subtracting the packed numbers: 20260303 less
// 20260224 is 79, though the two dates are seven days apart.
TEST(DailyBook, KeepsAWeekAndDropsOlderDaysAndLinesThatDoNotRead) {
  MemoryPrefStore prefs;
  Log log;
  log.SetSink({});
  log.SetCapture(true);
  // Today is 2026-03-03; the week back crosses the end of February.
  prefs.WriteText(DailyBook::kKey,
                  "20260303 14 3 AQAB\n"    // today
                  "20260224 9 2 .\n"        // 7 days: still the last week
                  "20260223 30 5 AQAC\n"    // 8 days: gone
                  "20251231 50 9 AQAD\n"    // last year: gone
                  "20260310 4 1 .\n"        // a week ahead (a clock set back since): kept
                  "20260311 4 1 .\n"        // more than a week ahead: gone
                  "20260230 3 1 .\n"        // no such day
                  "20260301 x 1 .\n"        // not a number
                  "20260302 5 -1 .\n"       // negative tries
                  "20260302 5 1 AQ#B\n"     // not a code
                  "20260302 5 1\n"          // too short
                  "20260302 5 1 . extra\n"  // too long
                  "20260303 99 9 .\n"       // the same day twice: the first stays
                  "\n");
  DailyBook book = DailyBook::Read(prefs, 20260303, &log);
  EXPECT_TRUE(book.dropped());
  std::vector<int32_t> kept;
  // Entries keep the order of the stored lines and are not sorted by date, which is why the future
  // day comes last here.
  for (const DailyEntry& e : book.entries()) kept.push_back(e.day);
  EXPECT_EQ(kept, (std::vector<int32_t>{20260303, 20260224, 20260310}));
  ASSERT_NE(book.Find(20260303), nullptr);
  EXPECT_EQ(book.Find(20260303)->best, 14);
  EXPECT_EQ(book.Find(20260303)->tries, 3);
  EXPECT_EQ(book.Find(20260303)->ghost, "AQAB");
  // A lone dot stands for "no ghost" in the stored text. It keeps every line at four fields, so a
  // line with three can be refused as too short.
  EXPECT_EQ(book.Find(20260224)->ghost, "");
  // One summary line is logged for the whole read, however many lines were bad. Its count has no
  // room for the three lines that read well but fall outside the window, so ageing out is not
  // reported as damage.
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(log.captured()[0].find("7 unreadable"), std::string::npos) << log.captured()[0];

  // Writing puts back just the kept entries, in their order, with the dot again for an empty
  // ghost. The refused lines are gone from the store from here on.
  book.Write(prefs);
  EXPECT_EQ(prefs.ReadText(DailyBook::kKey), "20260303 14 3 AQAB\n20260224 9 2 .\n20260310 4 1 .\n");
  // A day later the oldest goes at the next write too.
  DailyBook next = DailyBook::Read(prefs, 20260304);
  // Counting a try on a day with no entry appends one with best 0, one try and no ghost. Seen from
  // the 4th of March, the 24th of February is eight days back and drops out, while the 10th is
  // still within the week ahead.
  next.CountTry(20260304);
  next.Write(prefs);
  EXPECT_EQ(prefs.ReadText(DailyBook::kKey), "20260303 14 3 AQAB\n20260310 4 1 .\n20260304 0 1 .\n");
}

// KeepBest takes a score equal to the best as well as a higher one. The equal case matters because
// a run can be saved again with the same score once more of it has been recorded.
TEST(DailyBook, OnlyAScoreAtTheBestReplacesItAndItsGhost) {
  DailyBook book;
  EXPECT_TRUE(book.KeepBest(20261225, 5, "AAAA"));
  EXPECT_FALSE(book.KeepBest(20261225, 4, "BBBB"));
  EXPECT_EQ(book.Find(20261225)->ghost, "AAAA");
  EXPECT_TRUE(book.KeepBest(20261225, 5, "AAAAAA")) << "the run that set it, grown longer";
  EXPECT_EQ(book.Find(20261225)->ghost, "AAAAAA");
  // A code too long to keep costs the ghost, never the score.
  EXPECT_TRUE(book.KeepBest(20261225, 8, std::string(DailyBook::kMaxGhostChars + 1, 'A')));
  EXPECT_EQ(book.Find(20261225)->best, 8);
  // The ghost is emptied and not left at the earlier "AAAAAA", which belonged to the run that
  // scored 5 and would not match a best of 8.
  EXPECT_EQ(book.Find(20261225)->ghost, "");
}

// The real game on a fixed date, opened from the main menu's Daily button.
class DailyGame : public EngineFixture {
 protected:
  void SetUp() override {
    Boot(RealContentDir());
    // Today() looks up this same date, so a test that moves the clock to another day cannot use
    // it.
    clock.SetCivil(2026, 12, 25, 18, 30, 0);
  }

  // Goes through the menu because PlayDaily is what makes the next course a daily one; loading the
  // course scene by itself gives an ordinary run. A failed ASSERT here leaves just this helper,
  // and the calling test goes on.
  void OpenDaily() {
    engine->LoadSceneNow("MainMenu");
    Frames(2);
    MainMenuController* menu = engine->FindComponent<MainMenuController>();
    ASSERT_NE(menu, nullptr);
    menu->PlayDaily();
    Frames(1);
    ASSERT_EQ(engine->activeSceneName(), DailyCourse::kScene);
  }

  struct Try {
    // Stays -1 until a try has been read, which is below any real score, so the search loops
    // further down run at least once.
    int32_t score = -1;
    std::vector<Vec3> path;  // the character after each frame it was there
  };

  // One try from the course's start: a hold of `hold` frames (none at 0), a wait, then a full
  // charge that flies past the next platform, to the end of the run.
  Try PlayTry(int hold) {
    // Loading the course scene again works as "play again": the day chosen by OpenDaily is still
    // set, so this counts as another daily try. Without an earlier OpenDaily it would be an
    // ordinary run.
    engine->LoadSceneNow(DailyCourse::kScene);
    Object* button = engine->Find("Jump Button");
    EXPECT_NE(button, nullptr);
    Try t;
    std::vector<std::pair<int, int>> jumps;
    // Each pair is the frame of the press and the frame of the release: a hold of 10 gives {30,
    // 40}. The closing pair holds for 90 frames, a second and a half.
    if (hold > 0) jumps.push_back({30, 30 + hold});
    jumps.push_back({200, 290});
    // 1200 frames are 20 seconds, a cap so that a run that does not end fails the check below
    // instead of hanging. Input is sent before the frame is stepped, so the press takes effect in
    // that same frame.
    for (int f = 0; f < 1200 && PlayerJumpScript::instance.Live(); ++f) {
      for (auto [down, up] : jumps) {
        if (f == down) engine->Use<UiInput>().PressObject(*button);
        if (f == up) engine->Use<UiInput>().ReleaseObject(*button);
      }
      engine->Frame(1.0 / 60);
      // The character can vanish during the frame just stepped, so it is looked up again and
      // nothing is recorded once it is gone. The length of the path is therefore the number of
      // frames a ghost of this try should be seen.
      if (const PlayerJumpScript* p = PlayerJumpScript::instance.Get()) t.path.push_back(p->transform().position());
    }
    EXPECT_FALSE(PlayerJumpScript::instance.Live()) << "the try did not end";
    t.score = ScoreManager::instance.Live() ? ScoreManager::instance->score : -1;
    Frames(5);
    return t;
  }

  // Reads the book afresh from the store at each call, so the checks see what was really saved.
  // The entry is returned as a copy because the book it sits in dies with this function. With no
  // entry for the day the result is a default one.
  DailyEntry Today() {
    const DailyBook book = DailyBook::Read(prefs, 20261225);
    const DailyEntry* e = book.Find(20261225);
    return e ? *e : DailyEntry{};
  }

  // The reference belongs to the scene loaded at the time of the call. Fetch it again after each
  // scene load.
  SpriteRenderer& GhostPicture() {
    Object* ghost = engine->Find("Daily Ghost");
    EXPECT_NE(ghost, nullptr);
    return *ghost->GetComponent<SpriteRenderer>();
  }
};

TEST_F(DailyGame, EveryPlayerGetsTheSameCourseOnADateAndAnotherOnTheNext) {
  // Two players: different process seeds, different chosen levels, different times of day.
  struct Player {
    uint64_t seed;
    int32_t level;
    int hour;
  };
  // Everything that differs between two players on one date is made to differ here, so a course
  // drawn from the process's generator, the chosen level or the hour would show up as unequal
  // positions.
  const Player players[] = {{1, 1, 0}, {987654321, 7, 23}};
  auto course = [&](const Date& date, const Player& p) {
    random.Seed(p.seed);
    PurchaseManager::currentLevel = p.level;
    clock.SetCivil(date.y, date.m, date.d, p.hour, 10, 0);
    OpenDaily();
    // The x and y of each platform go into one flat list in the order found. Comparing lists
    // exactly demands the same number of platforms in the same places, with no tolerance.
    std::vector<float> xs;
    for (Object* o : engine->FindAllWithTag("Platform")) {
      xs.push_back(o->transform().position().x);
      xs.push_back(o->transform().position().y);
    }
    return xs;
  };
  std::set<std::vector<float>> seen;
  for (const Date& date : kDates) {
    SCOPED_TRACE(date.text());
    const std::vector<float> first = course(date, players[0]);
    // The restart keeps the first player's state from reaching the second, whose course must come
    // from the date again.
    Restart();
    const std::vector<float> second = course(date, players[1]);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    seen.insert(first);
    Restart();
  }
  EXPECT_EQ(seen.size(), kDates.size()) << "two dates of the table laid the same course";
}

TEST_F(DailyGame, CountsTriesAndTheDaysBestAndGivesTheChosenLevelBack) {
  // The choice is set both in the store and in the live value, because the daily course replaces
  // the live one while the stored one must stay at 4.
  prefs.WriteInt("CurrentLevel", 4);
  PurchaseManager::currentLevel = 4;
  OpenDaily();
  EXPECT_EQ(PurchaseManager::currentLevel, DailyCourse::kLevel) << "the daily course plays level 1's rules";
  EXPECT_EQ(Today().tries, 1) << "opening the course starts a try";
  // Read after the course was opened, so the run started by OpenDaily is already in this number
  // and the sum at the end counts from the next try.
  const int32_t gamesBefore = prefs.ReadInt("TotalGamesPlayed");

  // Play again: the course starts over, another try.
  const Try fall = PlayTry(0);
  EXPECT_EQ(fall.score, 0);
  EXPECT_EQ(Today().tries, 2);
  EXPECT_EQ(Today().best, 0);
  EXPECT_EQ(Today().ghost, "") << "a try that scored nothing is no ghost";

  // Some hold lands on the first platform; each attempt is a try.
  int tries = 2;
  Try scoring;
  // The count goes up after each attempt, the scoring one included. If a hold of 10 is the first
  // to score, holds 4, 6, 8 and 10 make four attempts and tries ends at 6.
  for (int hold = 4; hold <= 44 && scoring.score < 1; hold += 2, ++tries) scoring = PlayTry(hold);
  ASSERT_GE(scoring.score, 1);
  EXPECT_EQ(Today().tries, tries);
  EXPECT_EQ(Today().best, scoring.score);
  const std::string ghost = Today().ghost;
  EXPECT_FALSE(ghost.empty());
  // The label is built from the day and the new best; the two escaped bytes are the UTF-8 form of
  // the middle dot.
  EXPECT_EQ(engine->Find("Daily Label Text")->GetComponent<Text>()->text,
            "Daily 2026-12-25  \xC2\xB7  today's best " + std::to_string(scoring.score));

  // A worse try changes neither the best nor its ghost.
  PlayTry(0);
  EXPECT_EQ(Today().tries, tries + 1);
  EXPECT_EQ(Today().best, scoring.score);
  EXPECT_EQ(Today().ghost, ghost);
  // With the four attempts of the example, the runs since the first reading are one fall, four
  // attempts and this worse try: six, the same as tries.
  EXPECT_EQ(prefs.ReadInt("TotalGamesPlayed"), gamesBefore + tries) << "daily runs count as any run";

  engine->LoadSceneNow("MainMenu");
  Frames(1);
  // Showing the menu is what ends the daily course: the live level returns to the player's choice
  // and the day goes back to 0, which means no daily course is on.
  EXPECT_EQ(PurchaseManager::currentLevel, 4);
  EXPECT_EQ(prefs.ReadInt("CurrentLevel"), 4) << "the saved choice was never touched";
  EXPECT_EQ(DailyCourse::day, 0);
  // A level played from the map is no daily course.
  engine->LoadSceneNow(DailyCourse::kScene);
  Frames(1);
  const DailyRun* run = engine->FindComponent<DailyRun>();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(run->badge);
  EXPECT_FALSE(run->badge->activeSelf());
  EXPECT_EQ(Today().tries, tries + 1);
}

TEST_F(DailyGame, WeekOldDaysAreGoneOnceAMenuShows) {
  // From the 25th, the 18th is seven days back and stays, the 17th is eight and goes. No course is
  // opened, so loading the menu alone must rewrite the store.
  prefs.WriteText(DailyBook::kKey, "20261225 3 1 .\n20261218 4 2 .\n20261217 5 3 .\n20261101 6 4 .\n");
  prefs.Flush();
  engine->LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_EQ(prefs.ReadText(DailyBook::kKey), "20261225 3 1 .\n20261218 4 2 .\n");
}

TEST_F(DailyGame, TheGhostRunsTheBestTryBehindThePlayerSeeThroughAndBodiless) {
  OpenDaily();
  Try best;
  // Tries before the first scoring one end at 0 and leave no ghost, so the try that stops this
  // loop is both the day's best and the one the ghost replays.
  for (int hold = 4; hold <= 44 && best.score < 1; hold += 2) best = PlayTry(hold);
  ASSERT_GE(best.score, 1);

  // The next tries stand still: the ghost alone jumps, along the best try's very path (the
  // second from the track kept since the first).
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE("try " + std::to_string(attempt) + " after the best");
    engine->LoadSceneNow(DailyCourse::kScene);
    SpriteRenderer& ghost = GhostPicture();
    const SpriteRenderer* player = PlayerJumpScript::instance->object().GetComponent<SpriteRenderer>();
    ASSERT_NE(player, nullptr);
    // With neither a body nor a collider, the ghost cannot push the player, land on a platform or
    // set off a touch.
    EXPECT_EQ(ghost.object().GetComponent<RigidBody2D>(), nullptr);
    EXPECT_EQ(ghost.object().GetComponent<Collider>(), nullptr);
    // PlayTry recorded its path from the first frame after the scene load, and this loop starts at
    // the same point, so index f means the same moment in both. A frame stepped in between would
    // shift them by one. The positions must match exactly, since the replay repeats the recorded
    // input step for step.
    for (size_t f = 0; f < best.path.size(); ++f) {
      engine->Frame(1.0 / 60);
      ASSERT_TRUE(ghost.visible) << "frame " << f;
      ASSERT_EQ(ghost.object().transform().position(), best.path[f]) << "frame " << f;
    }
    EXPECT_LT(ghost.order, player->order);
    EXPECT_GT(ghost.color.a, 0.2f);
    EXPECT_LT(ghost.color.a, 0.7f);
    EXPECT_EQ(ghost.sprite, player->sprite);
    Frames(2);
    EXPECT_FALSE(ghost.visible) << "the ghost leaves where its run ended";
  }
}

TEST_F(DailyGame, ARacedRunIsItsOwnGhostOutsideTheDailyCourseToo) {
  OpenDaily();
  Try best;
  for (int hold = 4; hold <= 44 && best.score < 1; hold += 2) best = PlayTry(hold);
  ASSERT_GE(best.score, 1);
  RunRecord record;
  std::string why;
  // The stored ghost is an ordinary run code, so it decodes into a record that can be raced
  // without the daily book.
  ASSERT_TRUE(DecodeRunCode(Today().ghost, record, why)) << why;

  // Passing through the menu first clears the day. Otherwise the race would start as a daily try
  // and the count would move.
  engine->LoadSceneNow("MainMenu");
  Frames(1);
  const int32_t triesBefore = Today().tries;
  engine->Use<RunPlayback>().Race(*engine, record);
  // This frame carries out the change of scene. The run's own first frame is the first one of the
  // loop below, which is why the path lines up from index 0.
  Frames(1);
  ASSERT_EQ(engine->activeSceneName(), DailyCourse::kScene);
  SpriteRenderer& ghost = GhostPicture();
  for (size_t f = 0; f < best.path.size(); ++f) {
    engine->Frame(1.0 / 60);
    ASSERT_TRUE(ghost.visible) << "frame " << f;
    ASSERT_EQ(ghost.object().transform().position(), best.path[f]) << "frame " << f;
  }
  EXPECT_EQ(Today().tries, triesBefore) << "a race is no daily try";
}

TEST_F(DailyGame, TheSwitchInSettingsTurnsTheGhostOff) {
  OpenDaily();
  Try best;
  for (int hold = 4; hold <= 44 && best.score < 1; hold += 2) best = PlayTry(hold);
  ASSERT_GE(best.score, 1);

  engine->LoadSceneNow("Settings");
  Frames(1);
  Object* button = engine->Find("Ghost Switch");
  ASSERT_NE(button, nullptr);
  const Text* label = engine->Find("Ghost Switch Label")->GetComponent<Text>();
  EXPECT_EQ(label->text, "Ghost: on");
  engine->Use<UiInput>().Click(*button);
  Frames(1);
  EXPECT_EQ(label->text, "Ghost: off");
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs.ReadInt(DailyRun::kGhostKey, -1), 0);

  OpenDaily();
  SpriteRenderer& ghost = GhostPicture();
  // Looks at every frame in which the ghost would have been on screen, so even a single flash at
  // the start fails.
  for (size_t f = 0; f < best.path.size(); ++f) {
    engine->Frame(1.0 / 60);
    ASSERT_FALSE(ghost.visible) << "frame " << f;
  }
}

TEST_F(DailyGame, TheGhostTouchesNoSavedProgress) {
  OpenDaily();
  Try best;
  for (int hold = 4; hold <= 44 && best.score < 1; hold += 2) best = PlayTry(hold);
  ASSERT_GE(best.score, 1);

  // The ghost is re-played in the first frame of a try, when the run's own counters are
  // written too: a start with the ghost must change the store exactly as one without it.
  auto startAndStand = [&](int ghostOn) {
    // The switch is written before the snapshot is taken, so its own change does not count as a
    // difference between the two starts.
    prefs.WriteInt(DailyRun::kGhostKey, ghostOn);
    engine->LoadSceneNow(DailyCourse::kScene);
    const PrefStore::Values before = prefs.Entries();
    // Ninety frames end well before the second press of the recorded try at frame 200, so a ghost
    // that is switched on is still running when it is checked.
    Frames(90);
    EXPECT_EQ(GhostPicture().visible, ghostOn == 1);
    EXPECT_EQ(engine->FindAllWithTag("Player").size(), 1u) << "the ghost brought no character of its own";
    std::map<std::string, std::string> changes;
    for (const auto& [key, value] : prefs.Entries()) {
      auto was = before.find(key);
      if (was != before.end() && was->second == value) continue;
      // Numbers are noted as increases because the counters carry on from one start to the next: 7
      // to 8 and then 8 to 9 are both "+1". Text is noted by its new value.
      if (const int32_t* n = std::get_if<int32_t>(&value))
        changes[key] = "+" + std::to_string(*n - (was == before.end() ? 0 : std::get<int32_t>(was->second)));
      else
        changes[key] = std::get<std::string>(value);
    }
    return changes;
  };
  const auto without = startAndStand(0);
  const auto with = startAndStand(1);
  // Without this, two starts that wrote nothing would compare equal and prove nothing.
  EXPECT_FALSE(without.empty()) << "a run's start counts in the store";
  EXPECT_EQ(with, without);
}

// A drawer on a small hand-made track.
class GhostDrawerTest : public EngineFixture {};

TEST_F(GhostDrawerTest, ShowsOnePoseAGameStepHoldsOverAPauseAndLeavesAtTheEnd) {
  Boot(RealContentDir());
  engine->LoadSceneNow(DailyCourse::kScene);
  GhostDrawer* drawer = engine->Find("Daily Ghost")->GetComponent<GhostDrawer>();
  ASSERT_NE(drawer, nullptr);
  SpriteRenderer& picture = *drawer->picture;
  EXPECT_FALSE(picture.visible) << "no ghost outside the daily course until one is given";
  // The first flag marks a pose in the air, the second one that is charging; the shape checks
  // below depend on them. Three poses last three unpaused frames.
  const std::vector<GhostPose> track = {
      {{0, 0, 0}, false, false}, {{0.5f, 0, 0}, false, true}, {{1, 1, 0}, true, false}};
  drawer->Play(track, {"char04"});
  EXPECT_EQ(picture.sprite.name, "char04");

  engine->Frame(1.0 / 60);
  EXPECT_TRUE(picture.visible);
  EXPECT_EQ(drawer->transform().position(), (Vec3{0, 0, 0}));
  engine->time().SetPaused(true);
  // Three paused frames would use up the rest of the track if the drawer counted frames and not
  // game steps. The next unpaused frame must show the second pose.
  Frames(3);
  EXPECT_EQ(drawer->transform().position(), (Vec3{0, 0, 0})) << "a pause holds the ghost";
  engine->time().SetPaused(false);

  engine->Frame(1.0 / 60);
  EXPECT_EQ(drawer->transform().position(), (Vec3{0.5f, 0, 0}));
  EXPECT_GT(picture.size.x, picture.size.y) << "squashed while it charges";
  engine->Frame(1.0 / 60);
  EXPECT_EQ(drawer->transform().position(), (Vec3{1, 1, 0}));
  EXPECT_LT(picture.size.x, picture.size.y) << "stretched in the air";
  // The fourth step finds no pose left, so the picture is hidden and does not stay at the last
  // place.
  engine->Frame(1.0 / 60);
  EXPECT_FALSE(picture.visible);
}

}  // namespace
}  // namespace sky::test
