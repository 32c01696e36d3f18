// Level10Manager: the level map's cell of level 10.
#pragma once

#include "frontend/level_cell.h"

namespace sky {

class Level10Manager : public LevelCell {
 public:
  Level10Manager() : LevelCell(10) {}
  static void Describe(Binder<Level10Manager>& b) { DescribeCell(b); }
};

}  // namespace sky
