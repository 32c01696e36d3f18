/*
 * Switches a chaser between waiting and sweeping through one class-wide flag: the frame step
 * raises it when the timer runs out, and touching the character clears both.
 */
#include "run/death_controller.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace sky {

namespace {
const Registration<DeathController> kDeathControllerRegistration("DeathController");
}

void DeathController::OnBegin() {
  player = engine().FindWithTag("Player");
  // Class-wide, so a value left by an earlier instance must be cleared here.
  stressOn = false;
  timer = 0;
  transform().SetPosition(SpawnPosition());
}

void DeathController::OnFrame() {
  // With the character gone the chase is over; the chaser stays where it is.
  Object* target = player.Get();
  if (!target) return;
  const float dt = engine().time().dt();
  if (stressOn) {
    Vec3 p = transform().position();
    Vec3 t = target->transform().position();
    transform().SetPosition({p.x + speed * dt, t.y, t.z});
  }
  // Checked after the move, so the sweep starts one frame after the wait ends.
  timer += dt;
  if (timer >= static_cast<float>(timeToStress)) stressOn = true;
}

void DeathController::OnOverlapBegin(Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  stressOn = false;
  timer = 0;
  transform().SetPosition(SpawnPosition());
  engine().Use<AudioSystem>().PlayClipAtPoint(impactSound, transform().position());
}

}  // namespace sky
