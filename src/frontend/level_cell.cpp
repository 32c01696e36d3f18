/*
 * Maps three flags owned by MapManager to one visible panel group. The cell keeps no state but its
 * level number, so a purchase shows at its next refresh without any notification.
 */
#include "frontend/level_cell.h"

#include <memory>
#include <string>

#include "frontend/map_manager.h"

namespace sky {

namespace {

Registration<LevelCell> CellOf(int level) {
  // Pads to two digits: 2 gives "Level02Manager", 10 gives "Level10Manager".
  std::string name = (level < 10 ? "Level0" : "Level") + std::to_string(level) + "Manager";
  return Registration<LevelCell>(std::move(name), [level] { return std::make_unique<LevelCell>(level); });
}

const Registration<LevelCell> kRegistrations[] = {CellOf(2), CellOf(3), CellOf(4), CellOf(5), CellOf(6),
                                                  CellOf(7), CellOf(8), CellOf(9), CellOf(10)};

}  // namespace

void LevelCell::OnCreate() { Refresh(); }
void LevelCell::OnFrame() { Refresh(); }

void LevelCell::Refresh() {
  MapManager::LevelFlags flags = MapManager::FlagsOf(level_);
  // FlagsOf returns three pointers or three nulls, so testing one covers the dereferences below.
  if (!flags.unlocked) return;
  const int32_t u = *flags.unlocked, p = *flags.purchased, r = *flags.ready;
  enum { kLocked, kUnlocked, kReady, kBought } state;
  // A locked level stays locked whatever its ready flag says, because ready tells only that the
  // coins suffice.
  if (u == 0 && p == 0)
    state = kLocked;
  else if (u == 1 && p == 0 && r == 0)
    state = kUnlocked;
  else if (u == 1 && p == 0 && r == 1)
    state = kReady;
  else if (u == 1 && p == 1)
    state = kBought;
  else
    return;  // a combination no play can make: leave the cell as it is
  PanelGroup::SetShown(LevelLocked, state == kLocked);
  PanelGroup::SetShown(LevelUnlocked, state == kUnlocked);
  PanelGroup::SetShown(LevelReady, state == kReady);
  PanelGroup::SetShown(LevelPurchased, state == kBought);
}

}  // namespace sky
