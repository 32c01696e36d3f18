// Level09Manager: the level map's cell of level 9.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level09Manager : public LevelCell {
 public:
  Level09Manager() : LevelCell(9) {}
  static void Describe(Binder<Level09Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
