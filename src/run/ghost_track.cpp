/*
 * Replays a record in one call by stepping a second engine at a fixed sixtieth of a second and
 * copying the player's state after each frame. Class-wide values are saved and reset before that
 * engine starts and put back once it is gone, so the inner block's end is part of the order.
 */
#include "run/ghost_track.h"

#include <cstdio>

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/engine_boot.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/services/fake_clock.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "progress/score_manager.h"
#include "run/player_jump_script.h"
#include "run/run_playback.h"

namespace sky {

// With three poses, steps 0 and 1 both give entry 0, and steps 3 and 9 both give entry 2. An empty
// track gives a default pose.
GhostPose GhostTrack::At(uint64_t step) const {
  if (poses_.empty()) return {};
  if (step == 0) return poses_.front();
  return poses_[step <= poses_.size() ? step - 1 : poses_.size() - 1];
}

GhostTrack GhostTrack::Simulate(const ContentLibrary& content, const RunRecord& record) {
  GhostTrack track;
  const ProcessState::Saved running = ProcessState::SaveAll();
  ProcessState::ResetAll();
  {
    // These services are declared before the engine because it is given their addresses: locals
    // die in reverse order, so the engine goes first.
    Log log;
    log.SetSink({});
    MemoryPrefStore prefs;
    prefs.WriteInt("CurrentLevel", record.level);
    FakeClock clock(0);
    Random random(record.seed);
    BootConfig boot;
    boot.services = {&content, &prefs, &clock, nullptr, &log, &random};
    boot.loadStartScene = false;
    std::string error;
    std::unique_ptr<Engine> engine = EngineBoot::Start(boot, error);
    if (!engine) {
      track.problem_ = error;
    } else {
      PurchaseManager::currentLevel = record.level;
      // Watched, its own progress set aside: a ghost saves nothing even in this throw-away store.
      engine->Use<RunPlayback>().Watch(*engine, record, true);
      if (!PlayerJumpScript::instance.Live()) {
        char line[64];
        std::snprintf(line, sizeof line, "level %d has no player to replay", record.level);
        track.problem_ = line;
      }
      track.poses_.reserve(record.steps);
      while (track.poses_.size() < record.steps) {
        engine->Frame(1.0 / 60);
        const PlayerJumpScript* player = PlayerJumpScript::instance.Get();
        // The check comes before the push, so a player gone in step 41 leaves 40 poses.
        if (!player) {
          track.ended_ = true;
          break;
        }
        track.poses_.push_back({player->transform().position(), player->didJump, player->setPower});
      }
      if (ScoreManager::instance.Live()) track.score_ = ScoreManager::instance->score;
    }
  }
  running.PutBack();
  return track;
}

}  // namespace sky
