/*
 * Keeps a button's text and sprite in step with the stored ghost setting, which is read afresh
 * each time instead of being held in a field.
 */
#include "frontend/ghost_switch.h"

#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/daily_run.h"

namespace sky {

namespace {
const Registration<GhostSwitch> kGhostSwitchRegistration("GhostSwitch");
}

void GhostSwitch::OnCreate() { Follow(); }

void GhostSwitch::SwapState() {
  PrefStore& prefs = engine().prefs();
  // Writes the opposite of what GhostsShown reports: 0 when shown, otherwise 1. Follow must come
  // after this, since it reads the setting back.
  prefs.WriteInt(DailyRun::kGhostKey, DailyRun::GhostsShown(prefs) ? 0 : 1);
  prefs.Flush();
  Follow();
}

void GhostSwitch::Follow() {
  const bool on = DailyRun::GhostsShown(engine().prefs());
  if (label) label->text = on ? "Ghost: on" : "Ghost: off";
  if (face) face->sprite.name = on ? "button_primary" : "button_secondary";
}

}  // namespace sky
