// LevelCell: one level's cell on the level map. Shows exactly one of its four panel groups
// (locked, unlocked, ready to buy, bought) from the map's class-wide flags of its level, every
// frame. Level02Manager … Level10Manager are this cell for their own level.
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

  int level() const { return level_; }

  void OnCreate() override;
  void OnFrame() override;

 protected:
  explicit LevelCell(int level) : level_(level) {}

  // The cell's fields, for each named cell's Describe.
  template <class T>
  static void DescribeCell(Binder<T>& b) {
    b.Field("LevelLocked", static_cast<Ref<PanelGroup> T::*>(&LevelCell::LevelLocked))
        .Field("LevelUnlocked", static_cast<Ref<PanelGroup> T::*>(&LevelCell::LevelUnlocked))
        .Field("LevelReady", static_cast<Ref<PanelGroup> T::*>(&LevelCell::LevelReady))
        .Field("LevelPurchased", static_cast<Ref<PanelGroup> T::*>(&LevelCell::LevelPurchased));
  }

 private:
  void Refresh();

  int level_;
};

}  // namespace sky
