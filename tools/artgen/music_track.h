// MusicTrack: the cheerful background loop — chords, bass, melody and drums — rendered into
// a buffer that wraps round, so the end flows into the start without a seam.
#pragma once

#include <vector>

#include "asset_writer.h"

namespace artgen {

class MusicTrack {
 public:
  static constexpr int kRate = 11025;  // keeps 30 seconds of 16-bit mono near 660 KB
  static constexpr float kTempo = 128;
  static constexpr int kBars = 16;
  static void WriteAll(AssetWriter& out);
  static std::vector<float> Render();
  static float Seconds() { return kBars * 4 * 60.0f / kTempo; }
};

}  // namespace artgen
