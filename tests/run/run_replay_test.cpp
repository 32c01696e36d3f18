// Recorded runs played back: the same score, coins, end and final position as the run itself,
// in a fresh process; watching saves nothing; a ghost re-simulation leaves the running game
// as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
  // The position is noted only while the character exists, so after a death the last one it had
  // remains. The base class's answer is passed on unchanged.
  bool Frame() override {
    const bool on = SimAutoplayHost::Frame();
    if (const PlayerJumpScript* p = PlayerJumpScript::instance.Get()) last = p->transform().position();
    return on;
  }
  Vec3 last;
};

// What two plays of a run are compared by: the result, the character's last position, and the code
// of the recording made during the play.
struct Played {
  AutoplayRun run;
  Vec3 last;
  std::string code;
};

// Plays a code in a new process whose seed has nothing to do with the recording. The playback is
// recorded as well, and that recording is encoded again, so equal codes mean that the watched run
// repeated the original input and course.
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

// Everything but the position must match exactly, including the frame count, so a replay that ends
// one frame late fails even with the right score.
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

// Each case plays one or more bot runs in a single process and replays the last one elsewhere,
// which shows that a code does not depend on the runs that came before it.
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
    // One generator serves all runs of a case, so later runs continue its sequence. For seed 5 it
    // starts from 5 * 7919 + 17 = 39612.
    std::mt19937_64 aim(c.seed * 7919 + 17);
    Played original;
    // Each run overwrites the one before, so with runs = 3 the third is kept, and the host's last
    // position belongs to it as well.
    for (int i = 1; i <= c.runs; ++i) original.run = PlayAutoplayRun(host, settings, aim, i);
    original.last = host.last;
    original.code = original.run.code;
    EXPECT_EQ(original.run.end, c.end);
    // No case uses seed 99, so a matching course has to come from the code.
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
  // Builds the scene name for levels 1 to 10: 1 gives "Level01", and 10 must not get the extra
  // zero.
  engine.LoadSceneNow(level == 10 ? "Level10" : "Level0" + std::to_string(level));
  Object* button = engine.Find("Jump Button");
  EXPECT_NE(button, nullptr);
  Played p;
  // The loop ends early once the character is gone. Input is given before the frame that handles
  // it, so a press at f = 60 takes effect in the 61st step.
  for (int f = 0; f < frames && PlayerJumpScript::instance.Live(); ++f) {
    for (auto [down, up] : jumps) {
      if (f == down) engine.Use<UiInput>().PressObject(*button);
      if (f == up) engine.Use<UiInput>().ReleaseObject(*button);
    }
    process.Frame(1.0 / 60);
    if (const PlayerJumpScript* pl = PlayerJumpScript::instance.Get()) p.last = pl->transform().position();
  }
  p.code = EncodeRunCode(RunRecorder::Current(engine));
  // A score of -1 marks a run whose score manager no longer exists. The other results in `run` are
  // not filled in, so callers compare only the score, position and code of a run made by hand.
  p.run.score = ScoreManager::instance.Live() ? ScoreManager::instance->score : -1;
  return p;
}

TEST(RunReplay, APlayersFallAndAChaserDeathPlayBack) {
  // A null end means that the way the run ends is not checked. Jumps are pairs of press and
  // release frames: {60, 130} holds the button for 70 frames, about 1.17 s.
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
    // Checked on the replay alone, because a run played by hand does not report its end.
    if (c.end) {
      EXPECT_EQ(again.run.end, c.end);
    }
    EXPECT_EQ(again.run.score, original.run.score);
    // Exact equality is right here, unlike in ExpectSameRun: both runs are the first in a process
    // of their own, so there is no earlier physics history to cause rounding.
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
  // Level 4 differs from the recording's level 1. Reading 1 after Watch therefore shows that the
  // watch switched levels, and reading 4 after leaving shows that it switched back.
  PurchaseManager::currentLevel = 4;
  // Taken before the watch begins, and compared as a whole at the end, so a change to any saved
  // entry is noticed, not just to the two written above.
  const auto before = engine.prefs().Entries();
  engine.Use<RunPlayback>().Watch(engine, record, true);
  EXPECT_TRUE(RunPlayback::Watching(engine));
  EXPECT_EQ(PurchaseManager::currentLevel, 1);
  // 900 frames outlast the recording of at most 600. The player's own saved values must stay set
  // aside even after the recorded input has run out.
  for (int f = 0; f < 900; ++f) process.Frame(1.0 / 60);
  EXPECT_TRUE(engine.prefsAside());
  EXPECT_EQ(engine.prefs().ReadInt("SelectedCharacter"), record.character) << "watched as recorded";
  // Leaving for the menu is what ends the watch and brings back the player's saved values and
  // level.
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
  // Notes the running game's state before the ghost is made: which objects are current, the next
  // platform, and how many random numbers were drawn. A single draw by the ghost from this game's
  // generator would change the last one and shift the rest of the course.
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  GameManager* manager = GameManager::instance.Get();
  const int next = GameManager::nextPlatform;
  const uint64_t drawn = process.engine().random().drawn();

  // The simulation is given the content and the record, but not the engine of the run in progress.
  const GhostTrack ghost = GhostTrack::Simulate(process.content(), record);
  ASSERT_TRUE(ghost.ok()) << ghost.problem();
  // The pose at the record's final step must be exactly where the original run last saw its
  // character.
  EXPECT_EQ(ghost.At(record.steps).position, original.last);
  EXPECT_EQ(ghost.score(), original.run.score);
  // Frames count from 0 and steps from 1, so the press at frame 60 and release at frame 80 become
  // steps 61 and 81. Pose 75 lies between them, and pose 90 comes after the release.
  EXPECT_TRUE(ghost.poses()[75].charging) << "the first press is held from step 61 to 81";
  EXPECT_TRUE(ghost.poses()[90].inAir) << "and the jump is in the air ten steps after its release";

  EXPECT_EQ(PlayerJumpScript::instance.Get(), player);
  EXPECT_EQ(GameManager::instance.Get(), manager);
  EXPECT_EQ(GameManager::nextPlatform, next);
  EXPECT_EQ(process.engine().random().drawn(), drawn);
  // Half a second more of the interrupted run shows that it can still go on, not merely that its
  // pointers are unchanged.
  for (int f = 0; f < 30; ++f) process.Frame(1.0 / 60);
  EXPECT_TRUE(PlayerJumpScript::instance.Live());
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The run the browser test opens from a shared link plays as it was made.
TEST(RunReplay, TheBrowserTestsSharedRunStillPlaysAsMade) {
  // The code and the results it must give are stored together, so they have to be updated
  // together. A change to the run's rules that alters this run's outcome shows up here.
  std::ifstream in(std::string(SKYHOP_TEST_DATA) + "/run/shared_run.json");
  ASSERT_TRUE(in) << "no tests/data/run/shared_run.json";
  const nlohmann::json shared = nlohmann::json::parse(in);
  const Played p = Replay(shared["code"].get<std::string>(), 1);
  EXPECT_EQ(p.run.score, shared["score"].get<int>());
  EXPECT_EQ(p.run.coins, shared["coins"].get<int>());
  EXPECT_EQ(p.run.end, shared["end"].get<std::string>());
  EXPECT_EQ(p.run.frames, shared["frames"].get<uint64_t>());
}

}  // namespace
}  // namespace sky::test

#include "platform/ui/clipboard.h"
#include "platform/ui/text.h"
#include "run/run_sharing.h"

namespace sky::test {
namespace {

// Serves as a fingerprint of the course. Comparing two of these lists demands the same number of
// platforms, in the same order, at exactly the same positions.
std::vector<Vec3> PlatformsOnCourse(Engine& engine) {
  std::vector<Vec3> out;
  for (Object* o : engine.FindAllWithTag("Platform")) out.push_back(o->transform().position());
  return out;
}

// A full charge from the first platform: over the next one and into the drop.
void FallOff(SimProcess& process) {
  Engine& engine = process.engine();
  Object* button = engine.Find("Jump Button");
  // An ASSERT in a helper returns from the helper alone; the calling test carries on after it.
  ASSERT_NE(button, nullptr);
  engine.Use<UiInput>().PressObject(*button);
  // Two seconds of holding is well past a full charge.
  for (int f = 0; f < 120; ++f) process.Frame(1.0 / 60);
  engine.Use<UiInput>().ReleaseObject(*button);
  // Waits up to ten seconds for the fall to end the run, and stops as soon as the character is
  // gone.
  for (int f = 0; f < 600 && PlayerJumpScript::instance.Live(); ++f) process.Frame(1.0 / 60);
  ASSERT_FALSE(PlayerJumpScript::instance.Live()) << "the full charge was meant to fall off the course";
  // One more frame after the death, since callers go on to look for what the game over card shows.
  process.Frame(1.0 / 60);
}

// Follows one code all the way: a level's own run offers no sharing, a daily run is copied, bad
// pastes leave the menu as it was, and a good paste is watched and then raced on the same course.
TEST(RunSharingTest, ShareCopiesTheCodeAndAPastedCodeIsWatchedThenRaced) {
  SimOptions options;
  options.seed = 21;
  SimProcess process(options);
  Engine& engine = process.engine();
  engine.LoadSceneNow("Level01");
  FallOff(process);
  EXPECT_FALSE(RunRecorder::record.get().daily());
  EXPECT_EQ(engine.Find("Share Button"), nullptr) << "a level's own run is offered for sharing";

  // A run of the daily course: the day goes with its record.
  RunRecorder::nextDay = 20447;
  engine.LoadSceneNow("Level01");
  // Taken right after the load, before the run can change the course. The watch and the race are
  // both compared with this list.
  const std::vector<Vec3> course = PlatformsOnCourse(engine);
  FallOff(process);
  ASSERT_NE(engine.Find("Share Button"), nullptr) << "no Share on the game over card";
  engine.FindComponent<RunSharing>()->Share();
  const std::string copied = engine.Use<Clipboard>().Get();
  RunRecord record;
  std::string why;
  // Decoded without CodeInLink, so the clipboard must hold the bare code here and not a link.
  ASSERT_TRUE(DecodeRunCode(copied, record, why)) << "the clipboard holds \"" << copied << "\": " << why;

  engine.LoadSceneNow("MainMenu");
  RunSharing* menu = engine.FindComponent<RunSharing>();
  ASSERT_NE(menu, nullptr);
  const auto saved = engine.prefs().Entries();
  // Three pastes that must be refused: nothing at all, the first half of a real code, and text
  // that is no code. The first gets its own message and the other two share one.
  for (const std::string& pasted : {std::string(), copied.substr(0, copied.size() / 2), std::string("hello")}) {
    SCOPED_TRACE(pasted);
    engine.Use<Clipboard>().Put(pasted);
    menu->WatchFromClipboard();
    process.Frame(1.0 / 60);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    const std::string said = engine.Find("Watch Note")->GetComponent<Text>()->text;
    // A find result of 0 means that the note starts with the message; more text may follow it.
    EXPECT_TRUE(said.find(pasted.empty() ? "Copy a run code first" : "This run code is damaged") == 0) << said;
  }
  EXPECT_EQ(engine.prefs().Entries(), saved);

  // The same code wrapped in a link, so this paste also tests that the code is picked out of its
  // surroundings.
  engine.Use<Clipboard>().Put("https://example.invalid/skyhop/#watch=" + copied);
  menu->WatchFromClipboard();
  // The scene is checked after the next frame, not straight after the call.
  process.Frame(1.0 / 60);
  EXPECT_EQ(engine.activeSceneName(), "Level01");
  EXPECT_TRUE(RunPlayback::Watching(engine));
  EXPECT_EQ(PlatformsOnCourse(engine), course) << "the watch has the recorded course";
  process.Frame(1.0 / 60);
  ASSERT_NE(engine.Find("Race Button"), nullptr) << "no Race this run while watching";

  // Looked up again because `menu` belonged to the main menu scene, which has been left.
  engine.FindComponent<RunSharing>()->RaceThisRun();
  process.Frame(1.0 / 60);
  EXPECT_FALSE(RunPlayback::Watching(engine)) << "a race is the player's own run";
  EXPECT_FALSE(engine.prefsAside());
  ASSERT_NE(engine.FindSystem<RunPlayback>()->raced(), nullptr);
  // The whole record is compared, so the ghost to race is the run that was pasted and not merely
  // one on the same course.
  EXPECT_EQ(*engine.FindSystem<RunPlayback>()->raced(), record);
  EXPECT_EQ(RunRecorder::record.get().day, 20447) << "a race of a daily run is a run of that day's course";
  EXPECT_EQ(PlatformsOnCourse(engine), course) << "the race has the recorded course";
}

// The code is what follows "watch=", whether that comes after # or ?, and it ends at the next &,
// so "AQAB&from=chat" gives "AQAB". Text without "watch=" is taken as the code itself.
TEST(RunSharingTest, TheCodeIsFoundInLinksAndPastedText) {
  struct Case {
    const char* text;
    const char* code;
  };
  const Case cases[] = {
      {"AQAB", "AQAB"},
      {"https://host/skyhop/#watch=AQAB", "AQAB"},
      {"https://host/?watch=AQAB&from=chat", "AQAB"},
      {"https://host/?x=1#watch=AQAB", "AQAB"},
      {"watch=", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CodeInLink(c.text), c.code);
  }
  // With no page address the bare code is shared. With one, the code goes after "#watch=", the
  // same form that CodeInLink reads in the second case above.
  EXPECT_EQ(RunSharing::ShareText("", "AQAB"), "AQAB");
  EXPECT_EQ(RunSharing::ShareText("https://host/skyhop/", "AQAB"), "https://host/skyhop/#watch=AQAB");
}

}  // namespace
}  // namespace sky::test
