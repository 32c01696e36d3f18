// WavFile: writes RIFF/WAVE files, 16-bit PCM mono, the simplest format every loader reads.
#pragma once

#include <string>
#include <vector>

namespace artgen {

class WavFile {
 public:
  // Samples are -1 … 1 and are clipped; returns false when the file cannot be written.
  static bool WriteMono16(const std::string& path, const std::vector<float>& samples, int rate);
};

}  // namespace artgen
