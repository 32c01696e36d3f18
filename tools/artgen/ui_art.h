// UiArt: panels, buttons, the power bar, level-map cells, the reward chest, achievement faces
// and the title logo — each drawn at the size the menus show it, so no stretching is needed.
#pragma once

#include "asset_writer.h"
#include "font_outlines.h"

namespace artgen {

class UiArt {
 public:
  static void WriteAll(AssetWriter& out, const FontOutlines& lettering);

  static Canvas Panel(bool dark);
  static Canvas Button(Rgba color, int width, int height);
  static Canvas RoundButton(Rgba color, int size);
  static Canvas JumpButton();
  static Canvas PowerBack();
  static Canvas PowerFill();
  static Canvas SliderKnob();
  static Canvas LevelCell(int state);  // 0 locked, 1 unlocked, 2 ready, 3 bought
  static Canvas Chest(bool open);
  static Canvas Face();         // an achievement earned
  static Canvas LockedBadge();  // one not earned yet
  static Canvas ListRow();
  static Canvas Logo(const FontOutlines& lettering);
};

}  // namespace artgen
