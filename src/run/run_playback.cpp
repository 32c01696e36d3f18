/*
 * Starts a scene from a recorded run's beginning and, for a watch, feeds its inputs to the jump
 * button. Arm stores the record and asks for the level, SceneLoading marks that load as the
 * expected one, and TakeStart restores the starting state and begins the playback. A race follows
 * the same path but ends it at TakeStart, leaving the input to the player. The next scene load
 * after that stops a watch and gives back the chosen level.
 */
#include "run/run_playback.h"

#include <cstdio>
#include <string>

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/services/random.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "run/first_run_hint.h"
#include "run/game_manager.h"
#include "run/jump_button_script.h"
#include "run/player_jump_script.h"
#include "run/run_recorder.h"

namespace sky {

namespace {
std::string LevelScene(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", level);
  return name;
}
}  // namespace

void RunPlayback::Watch(Engine& engine, const RunRecord& record, bool now) { Arm(engine, record, true, now); }

void RunPlayback::Race(Engine& engine, const RunRecord& record) { Arm(engine, record, false, false); }

void RunPlayback::Arm(Engine& engine, const RunRecord& record, bool watch, bool now) {
  // During a watch currentLevel holds the record's level. It is put back first, or the next line
  // would save that as the player's own choice.
  if (state_ == State::kPlaying && watch_) PurchaseManager::currentLevel = chosenLevel_;
  chosenLevel_ = PurchaseManager::currentLevel;
  record_ = record;
  watch_ = watch;
  state_ = State::kArmed;
  next_ = 0;
  PurchaseManager::currentLevel = record.level;
  if (watch) {
    // The recorded character, in a copy of the progress that the watch may scribble on; and
    // no jump lesson over someone else's run.
    PrefStore& aside = engine.SetAsideNextScene();
    aside.WriteInt("SelectedCharacter", record.character);
    aside.WriteInt(FirstRunHint::kKey, 1);
  }
  const std::string scene = LevelScene(record.level);
  if (now) engine.LoadSceneNow(scene);
  else engine.LoadScene(scene);
}

void RunPlayback::SceneLoading(Engine&) {
  // Any scene load ends a race, including a restart of the same level; raced() then gives null
  // unless another race was armed.
  racing_ = false;
  if (state_ == State::kArmed) {
    state_ = State::kLoading;
    return;
  }
  Stop();
}

void RunPlayback::Stop() {
  if (state_ == State::kIdle) return;
  // A race is the player's own run of that level; a watch gives the level back.
  if (watch_ && state_ != State::kArmed) PurchaseManager::currentLevel = chosenLevel_;
  state_ = State::kIdle;
}

void RunPlayback::TakeStart(Engine& engine) {
  if (state_ != State::kLoading) return;
  // Seed and draw count together put the generator where it stood, so this has to happen before
  // anything draws for the course.
  engine.random().SeedAt(record_.seed, record_.drawn);
  engine.time().SetCourseTime(record_.courseTime);
  GameManager::nextPlatform = record_.firstPlatform;
  PlayerJumpScript::disableJumpButton = record_.buttonDead;
  RunRecorder::nextDay = record_.day;  // a daily run's course stays that day's
  if (!watch_) {
    // Idle keeps DeliverInput from pressing the button in a race. record_ stays filled, since
    // raced() still hands it out.
    state_ = State::kIdle;
    racing_ = true;
    return;
  }
  startStep_ = engine.time().steps();
  next_ = 0;
  state_ = State::kPlaying;
}

// The inputs must be used up, and then either the recorded length has passed or the player is
// gone. False in any state but playing.
bool RunPlayback::finished(const Engine& engine) const {
  if (state_ != State::kPlaying) return false;
  return next_ >= record_.inputs.size() &&
         (engine.time().steps() - startStep_ >= record_.steps || !PlayerJumpScript::instance.Live());
}

bool RunPlayback::Watching(const Engine& engine) {
  const RunPlayback* p = engine.FindSystem<RunPlayback>();
  return p && p->watching();
}

void RunPlayback::DeliverInput(Engine& engine) {
  // Inputs land in steps the game moves in; paused frames (a landing's short freeze) wait.
  if (state_ != State::kPlaying || !(engine.time().deltaTime() > 0)) return;
  const uint64_t step = engine.time().steps() - startStep_;
  // A loop with <=, because several inputs can share a step and one whose step passed undelivered
  // must still arrive, in order. With inputs at 40 and 41 and the next delivery at 42, both go in
  // then.
  while (next_ < record_.inputs.size() && record_.inputs[next_].step <= step) {
    switch (record_.inputs[next_].kind) {
      case RunInput::Kind::kPress: JumpButtonScript::Press(engine); break;
      case RunInput::Kind::kRelease: JumpButtonScript::Release(engine, false); break;
      case RunInput::Kind::kCancel: JumpButtonScript::Release(engine, true); break;
    }
    ++next_;
  }
}

}  // namespace sky
