// MapStars: the stars on the level map's playable tiles, earned from each level's best score
// against its goal. Half the goal earns one star, the goal two, one and a half times the
// goal three; a level never played shows none.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace sky {

class MapStars : public Component {
 public:
  std::vector<int32_t> goals;     // levels 1 … 10, the goals of their scenes
  std::vector<Ref<Image>> stars;  // three a level, level 1's first

  static int StarsFor(int32_t best, int32_t goal);

  void OnBegin() override;

  static void Describe(Binder<MapStars>& b) { b.Field("goals", &MapStars::goals).Field("stars", &MapStars::stars); }
};

}  // namespace sky
