/*
 * Keeps one instance alive across scenes and carries the chosen level between the store and a
 * class-wide value.
 */
#include "frontend/purchase_manager.h"

#include "platform/core/engine.h"
#include "platform/services/pref_store.h"

namespace sky {

namespace {
const Registration<PurchaseManager> kPurchaseManagerRegistration("PurchaseManager");
}

void PurchaseManager::OnCreate() {
  engine().MarkPersistent(object());
  if (!instance.Live())
    instance = Ref<PurchaseManager>(this);
  else
    engine().Destroy(object());
  // Changes nothing while an instance is live, so a later copy cannot take over here.
  MakeInstance();
}

void PurchaseManager::MakeInstance() {
  if (!instance.Live()) instance = Ref<PurchaseManager>(this);
}

void PurchaseManager::OnBegin() {
  PrefStore& prefs = engine().prefs();
  // Without a stored level the value becomes 1, not its initial 0.
  currentLevel = prefs.Has("CurrentLevel") ? prefs.ReadInt("CurrentLevel") : 1;
}

void PurchaseManager::SaveCurrentLevel(PrefStore& prefs) {
  prefs.WriteInt("CurrentLevel", currentLevel);
  prefs.Flush();
}

void PurchaseManager::SaveCurrentLevel() { SaveCurrentLevel(engine().prefs()); }

}  // namespace sky
