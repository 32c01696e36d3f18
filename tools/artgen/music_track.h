// MusicTrack: the cheerful background loop — chords, bass, melody and drums — rendered into
// a buffer that wraps round, so the end flows into the start without a seam.
#pragma once

#include <vector>

#include "asset_writer.h"

namespace artgen {

class MusicTrack {
 public:
  static constexpr int kRate = 22050;
  static constexpr int kPasses = 2;  // the sixteen bars twice, the second time varied: 60 s
  static constexpr float kTempo = 128;
  static constexpr int kBars = 16;
  static void WriteAll(AssetWriter& out);
  static std::vector<float> Render();
  static float Seconds() { return kPasses * kBars * 4 * 60.0f / kTempo; }
  static constexpr float kLevelDb = -29.5f;  // RMS: about half as loud as the effects around it
};

}  // namespace artgen
