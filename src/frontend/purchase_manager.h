// PurchaseManager: the persistent context shared by every scene — the level chosen last and
// whether a level is being played. One live copy per process; later copies remove themselves.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class PrefStore;

class PurchaseManager : public Component {
 public:
  static inline ClassValue<int32_t> currentLevel{0};
  static inline ClassValue<bool> isGameActive{false};
  static inline ClassValue<Ref<PurchaseManager>> instance;

  void OnCreate() override;
  void OnBegin() override;
  void MakeInstance();
  // Writes "CurrentLevel" from currentLevel and flushes; needs no instance.
  static void SaveCurrentLevel(PrefStore& prefs);
  void SaveCurrentLevel();

  static void Describe(Binder<PurchaseManager>& b) {
    b.ClassField("currentLevel", &currentLevel)
        .ClassField("isGameActive", &isGameActive)
        .Operation("SaveCurrentLevel", static_cast<void (PurchaseManager::*)()>(&PurchaseManager::SaveCurrentLevel));
  }
};

}  // namespace sky
