// WorldArt: everything in the run that is not a platform — the coin (face and edge-on), the
// storm-cloud chaser and the deadly strip at the bottom of the course.
#pragma once

#include "asset_writer.h"

namespace artgen {

class WorldArt {
 public:
  static void WriteAll(AssetWriter& out);
  static Canvas Coin(float squeeze);  // 1 = face on, smaller = turning
  static Canvas Chaser();
  static Canvas DeadZone();
};

}  // namespace artgen
