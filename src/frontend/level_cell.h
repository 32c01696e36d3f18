// LevelCell: one level's cell on the level map. Shows exactly one of its four panel groups
// (locked, unlocked, ready to buy, bought) from the map's class-wide flags of its level, every
// frame. It is registered once per level, as Level02Manager … Level10Manager, each name making
// the cell of its own level.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/panel_group.h"

namespace sky {

class LevelCell : public Component {
 public:
  Ref<PanelGroup> LevelLocked;
  Ref<PanelGroup> LevelUnlocked;
  Ref<PanelGroup> LevelReady;
  Ref<PanelGroup> LevelPurchased;

  explicit LevelCell(int level) : level_(level) {}
  int level() const { return level_; }

  void OnCreate() override;
  void OnFrame() override;

  static void Describe(Binder<LevelCell>& b) {
    b.Field("LevelLocked", &LevelCell::LevelLocked)
        .Field("LevelUnlocked", &LevelCell::LevelUnlocked)
        .Field("LevelReady", &LevelCell::LevelReady)
        .Field("LevelPurchased", &LevelCell::LevelPurchased);
  }

 private:
  void Refresh();

  int level_;
};

}  // namespace sky
