// DeathController: the chaser. It waits far behind the course; once the wait runs out it
// sweeps right at the character's height, and on reaching the character it sounds an impact
// and goes back to wait again.
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class DeathController : public Component {
 public:
  static inline ClassValue<bool> stressOn{false};

  Ref<Object> player;
  AudioClipRef impactSound;
  float speed = 2;
  int32_t timeToStress = 60;
  int32_t deathSpawnPoint = -25;
  float timer = 0;

  void OnBegin() override;
  void OnFrame() override;
  void OnOverlapBegin(Collider& other) override;

  static void Describe(Binder<DeathController>& b) {
    b.Field("player", &DeathController::player)
        .Field("impactSound", &DeathController::impactSound)
        .Field("speed", &DeathController::speed)
        .Field("timeToStress", &DeathController::timeToStress)
        .Field("deathSpawnPoint", &DeathController::deathSpawnPoint)
        .Field("timer", &DeathController::timer)
        .ClassField("stressOn", &stressOn);
  }

 private:
  Vec3 SpawnPosition() const { return {static_cast<float>(deathSpawnPoint), 0, 0}; }
};

}  // namespace sky
