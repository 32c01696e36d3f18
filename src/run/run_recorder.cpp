/*
 * Takes a snapshot of what fixes a run's course, then adds the player's inputs as step counts
 * measured from that moment. CourseStarts resets the shared static state, Noted appends to it, and
 * RunEnds freezes length and score by setting `over`, after which both ignore further calls until
 * the next CourseStarts. Current can be asked at any time between.
 */
#include "run/run_recorder.h"

#include <string>

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/whole_number.h"
#include "platform/services/random.h"
#include "progress/score_manager.h"
#include "run/game_manager.h"
#include "run/player_jump_script.h"
#include "run/run_playback.h"

namespace sky {

namespace {

// "Level07" → 7; a scene of another name plays the current level's rules.
int LevelOf(const Engine& engine) {
  const std::string& name = engine.activeSceneName();
  // The name must be exactly "Level" and two more characters, giving 1 to 10. "Level11" parses but
  // is out of range, so it falls through to currentLevel, and to 1 if that is out of range too.
  if (int level = 0; name.size() == 7 && name.compare(0, 5, "Level") == 0 &&
                     ParseWhole(std::string_view(name).substr(5), level) && level >= 1 && level <= 10)
    return level;
  const int level = PurchaseManager::currentLevel;
  return level >= 1 && level <= 10 ? level : 1;
}

int Score() { return ScoreManager::instance.Live() ? ScoreManager::instance->score : 0; }

}  // namespace

void RunRecorder::CourseStarts(Engine& engine, int character) {
  // The playback gets its turn before anything is read, so whatever it changes in the start state
  // is what the record holds.
  if (RunPlayback* playback = engine.FindSystem<RunPlayback>()) playback->TakeStart(engine);
  RunRecord r;
  r.level = LevelOf(engine);
  r.character = character >= 1 && character <= GameManager::kCharacterCount ? character : 1;
  r.firstPlatform = GameManager::nextPlatform;
  r.buttonDead = PlayerJumpScript::disableJumpButton;
  r.seed = engine.random().seed();
  // The seed alone does not fix the course: the count of numbers already drawn tells where in the
  // random sequence this run begins.
  r.drawn = engine.random().drawn();
  r.courseTime = engine.time().courseTime();
  r.day = nextDay;
  nextDay = 0;
  record = r;
  startStep = engine.time().steps();
  over = false;
}

void RunRecorder::Noted(Engine& engine, RunInput::Kind kind) {
  if (over) return;
  // An input that arrives while paused is stamped one step later: with startStep 100 and the
  // engine at 130, it gets 31 instead of 30.
  const uint64_t steps = engine.time().steps() - startStep + (engine.time().paused() ? 1 : 0);
  // Past either limit the input is dropped without a word and the run itself goes on.
  if (steps > RunRecord::kMaxSteps || record.get().inputs.size() >= RunRecord::kMaxInputs) return;
  record.get().inputs.push_back({kind, static_cast<uint32_t>(steps)});
}

void RunRecorder::RunEnds(Engine& engine) {
  if (over) return;
  RunRecord& r = record.get();
  const uint64_t steps = engine.time().steps() - startStep;
  // Clamped while still 64 bits wide, so a very long run ends at the limit and does not wrap in
  // the cast.
  r.steps = static_cast<uint32_t>(steps < RunRecord::kMaxSteps ? steps : RunRecord::kMaxSteps);
  r.score = Score();
  over = true;
}

RunRecord RunRecorder::Current(const Engine& engine) {
  // Works on a copy, so asking in the middle of a run fills in length and score without ending the
  // recording.
  RunRecord r = record;
  if (!over) {
    const uint64_t steps = engine.time().steps() - startStep;
    r.steps = static_cast<uint32_t>(steps < RunRecord::kMaxSteps ? steps : RunRecord::kMaxSteps);
    r.score = Score();
  }
  return r;
}

}  // namespace sky
