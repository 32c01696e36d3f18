// Level04Manager: the level map's cell of level 4.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level04Manager : public LevelCell {
 public:
  Level04Manager() : LevelCell(4) {}
  static void Describe(Binder<Level04Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
