// Level06Manager: the level map's cell of level 6.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level06Manager : public LevelCell {
 public:
  Level06Manager() : LevelCell(6) {}
  static void Describe(Binder<Level06Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
