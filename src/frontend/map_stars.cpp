/*
 * Lights the map's stars once, as the map begins, by comparing each level's stored best score with
 * its goal.
 */
#include "frontend/map_stars.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/services/pref_store.h"

namespace sky {

namespace {

const Registration<MapStars> kMapStarsRegistration("MapStars");

}  // namespace

int MapStars::StarsFor(int32_t best, int32_t goal) {
  if (best <= 0) return 0;
  if (goal <= 0) return 3;
  // Widened to 64 bits so that tripling a large goal cannot overflow. With goal 15, a best of 23
  // earns three stars (46 >= 45) and 22 earns two.
  const int64_t b = best, g = goal;
  if (2 * b >= 3 * g) return 3;
  if (b >= g) return 2;
  return 2 * b >= g ? 1 : 0;
}

void MapStars::OnBegin() {
  for (size_t level = 0; level < goals.size(); ++level) {
    char key[40];
    std::snprintf(key, sizeof key, "BestScoreLvL%02zu", level + 1);
    const int earned = StarsFor(engine().prefs().ReadInt(key, 0), goals[level]);
    for (size_t k = 0; k < 3; ++k) {
      const size_t i = level * 3 + k;
      if (i < stars.size() && stars[i]) stars[i]->enabled = static_cast<int>(k) < earned;
    }
  }
}

}  // namespace sky
