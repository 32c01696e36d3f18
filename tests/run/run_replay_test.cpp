// Recorded runs played back: the same score, coins, end and final position as the run itself,
// in a fresh process; watching saves nothing; a ghost re-simulation leaves the running game
// as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/ui_input.h"
#include "progress/score_manager.h"
#include "run/game_manager.h"
#include "run/ghost_track.h"
#include "run/player_jump_script.h"
#include "run/run_code.h"
#include "run/run_playback.h"
#include "run/run_recorder.h"
#include "sim/sim_autoplay_host.h"
#include "sim/sim_process.h"

namespace sky::test {
namespace {

// The simulator's host, noting where the character was after each frame it was there.
class TrackingHost : public SimAutoplayHost {
 public:
  using SimAutoplayHost::SimAutoplayHost;
  bool Frame() override {
    const bool on = SimAutoplayHost::Frame();
    if (const PlayerJumpScript* p = PlayerJumpScript::instance.Get()) last = p->transform().position();
    return on;
  }
  Vec3 last;
};

struct Played {
  AutoplayRun run;
  Vec3 last;
  std::string code;
};

Played Replay(const std::string& code, uint64_t processSeed) {
  SimOptions options;
  options.seed = processSeed;  // the code brings its own course
  SimProcess process(options);
  TrackingHost host(process);
  RunRecord record;
  std::string why;
  EXPECT_TRUE(DecodeRunCode(code, record, why)) << why;
  Played p;
  p.run = PlayRecordedRun(host, record);
  p.last = host.last;
  p.code = EncodeRunCode(RunRecorder::Current(process.engine()));
  return p;
}

void ExpectSameRun(const Played& a, const Played& b) {
  EXPECT_EQ(a.run.score, b.run.score);
  EXPECT_EQ(a.run.coins, b.run.coins);
  EXPECT_EQ(a.run.end, b.run.end);
  EXPECT_EQ(a.run.frames, b.run.frames);
  // After earlier runs in the same process the physics world's history can round the last
  // bit of a position differently; the run itself is the same.
  EXPECT_NEAR(a.last.x, b.last.x, 1e-4);
  EXPECT_NEAR(a.last.y, b.last.y, 1e-4);
  EXPECT_EQ(a.code, b.code) << "the watched run recorded itself differently";
}

TEST(RunReplay, BotRunsPlayBackExactlyInAFreshProcess) {
  struct Case {
    int level;
    uint64_t seed;
    double skill;
    int runs;  // the last one is replayed: its course comes after the earlier runs' draws
    const char* end;
  };
  const std::vector<Case> cases = {
      {1, 5, 0.5, 1, "dead"},    {1, 5, 0.5, 3, "dead"},     {1, 2, 0.3, 2, "dead"},
      {10, 1, 0.8, 1, "dead"},   {10, 2, 0.8, 2, "dead"},    {10, 2, 0.3, 2, "dead"},
      {1, 1, 1.0, 1, "timeout"}, {10, 1, 1.0, 1, "timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed) + " skill " +
                 std::to_string(c.skill) + " run " + std::to_string(c.runs));
    SimOptions options;
    options.seed = c.seed;
    SimProcess process(options);
    TrackingHost host(process);
    AutoplaySettings settings;
    settings.level = c.level;
    settings.skill = c.skill;
    settings.printCodes = true;
    std::mt19937_64 aim(c.seed * 7919 + 17);
    Played original;
    for (int i = 1; i <= c.runs; ++i) original.run = PlayAutoplayRun(host, settings, aim, i);
    original.last = host.last;
    original.code = original.run.code;
    EXPECT_EQ(original.run.end, c.end);
    ExpectSameRun(Replay(original.code, 99), original);
  }
}

// A player's own run through the jump button: press and release at the given frames, then
// frames until the run ends or `frames` have passed.
Played PlayByHand(int level, const std::vector<std::pair<int, int>>& jumps, int frames) {
  SimOptions options;
  options.seed = 11;
  SimProcess process(options);
  Engine& engine = process.engine();
  PurchaseManager::currentLevel = level;
  engine.LoadSceneNow(level == 10 ? "Level10" : "Level0" + std::to_string(level));
  Object* button = engine.Find("Jump Button");
  EXPECT_NE(button, nullptr);
  Played p;
  for (int f = 0; f < frames && PlayerJumpScript::instance.Live(); ++f) {
    for (auto [down, up] : jumps) {
      if (f == down) engine.Use<UiInput>().PressObject(*button);
      if (f == up) engine.Use<UiInput>().ReleaseObject(*button);
    }
    process.Frame(1.0 / 60);
    if (const PlayerJumpScript* pl = PlayerJumpScript::instance.Get()) p.last = pl->transform().position();
  }
  p.code = EncodeRunCode(RunRecorder::Current(engine));
  p.run.score = ScoreManager::instance.Live() ? ScoreManager::instance->score : -1;
  return p;
}

TEST(RunReplay, APlayersFallAndAChaserDeathPlayBack) {
  struct Case {
    const char* what;
    int level;
    std::vector<std::pair<int, int>> jumps;
    int frames;
    const char* end;
  };
  const std::vector<Case> cases = {
      // A full charge from the first platform flies over the second into the drop.
      {"a fall", 1, {{60, 130}}, 900, "dead"},
      {"a fall, level 10", 10, {{60, 130}}, 900, "dead"},
      // Standing still: the chaser comes after a minute and sweeps the character away.
      {"the chaser", 1, {}, 7000, "chaser"},
      // A press the pause drops: the paused call-off comes back in the right step.
      {"short hops", 10, {{50, 58}, {200, 215}, {400, 404}}, 600, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Played original = PlayByHand(c.level, c.jumps, c.frames);
    const Played again = Replay(original.code, 3);
    if (c.end) EXPECT_EQ(again.run.end, c.end);
    EXPECT_EQ(again.run.score, original.run.score);
    EXPECT_EQ(again.last, original.last);
    EXPECT_EQ(again.code, original.code);
  }
}

TEST(RunReplay, AWatchedRunSavesNothingAndGivesTheLevelBack) {
  SimOptions options;
  SimProcess process(options);
  const Played original = PlayByHand(1, {{60, 80}, {200, 230}}, 600);
  RunRecord record;
  std::string why;
  ASSERT_TRUE(DecodeRunCode(original.code, record, why)) << why;

  Engine& engine = process.engine();
  engine.prefs().WriteInt("CurrentLevel", 4);
  engine.prefs().WriteInt("SelectedCharacter", 3);
  engine.prefs().Flush();
  PurchaseManager::currentLevel = 4;
  const auto before = engine.prefs().Entries();
  engine.Use<RunPlayback>().Watch(engine, record, true);
  EXPECT_TRUE(RunPlayback::Watching(engine));
  EXPECT_EQ(PurchaseManager::currentLevel, 1);
  for (int f = 0; f < 900; ++f) process.Frame(1.0 / 60);
  EXPECT_TRUE(engine.prefsAside());
  EXPECT_EQ(engine.prefs().ReadInt("SelectedCharacter"), record.character) << "watched as recorded";
  engine.LoadSceneNow("MainMenu");
  EXPECT_FALSE(RunPlayback::Watching(engine));
  EXPECT_FALSE(engine.prefsAside());
  EXPECT_EQ(PurchaseManager::currentLevel, 4);
  EXPECT_EQ(engine.prefs().Entries(), before) << "watching a run changed saved progress";
}

TEST(RunReplay, AGhostFollowsTheRunAndLeavesTheGameAsItWas) {
  const Played original = PlayByHand(1, {{60, 80}, {200, 230}, {380, 390}}, 900);
  RunRecord record;
  std::string why;
  ASSERT_TRUE(DecodeRunCode(original.code, record, why)) << why;

  // A run in progress in this process while the ghost is made.
  SimOptions options;
  options.seed = 8;
  SimProcess process(options);
  process.engine().LoadSceneNow("Level02");
  for (int f = 0; f < 30; ++f) process.Frame(1.0 / 60);
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  GameManager* manager = GameManager::instance.Get();
  const int next = GameManager::nextPlatform;
  const uint64_t drawn = process.engine().random().drawn();

  const GhostTrack ghost = GhostTrack::Simulate(process.content(), record);
  ASSERT_TRUE(ghost.ok()) << ghost.problem();
  EXPECT_EQ(ghost.At(record.steps).position, original.last);
  EXPECT_EQ(ghost.score(), original.run.score);
  EXPECT_TRUE(ghost.poses()[75].charging) << "the first press is held from step 61 to 81";
  EXPECT_TRUE(ghost.poses()[90].inAir) << "and the jump is in the air ten steps after its release";

  EXPECT_EQ(PlayerJumpScript::instance.Get(), player);
  EXPECT_EQ(GameManager::instance.Get(), manager);
  EXPECT_EQ(GameManager::nextPlatform, next);
  EXPECT_EQ(process.engine().random().drawn(), drawn);
  for (int f = 0; f < 30; ++f) process.Frame(1.0 / 60);
  EXPECT_TRUE(PlayerJumpScript::instance.Live());
}

}  // namespace
}  // namespace sky::test
