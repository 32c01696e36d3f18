// AudioClip: one sound, decoded from a WAV file into float samples in −1 … 1 (interleaved
// when stereo). A file that cannot be read or decoded gives a silent clip of duration 0 and
// the reason; it never stops the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class AudioClip {
 public:
  AudioClip() = default;
  // A silent clip of duration 0 under this name.
  explicit AudioClip(std::string name) : name_(std::move(name)) {}

  // Decodes RIFF/WAVE data: PCM 8- and 16-bit, 32-bit float; mono or stereo; any sample rate.
  // On failure the clip is silent and `error` (when given) says why.
  static AudioClip FromWav(std::string name, std::string_view bytes, std::string* error = nullptr);
  // Reads and decodes a file; the same failure rules, an unreadable file included.
  static AudioClip FromFile(std::string name, const std::string& path, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Interleaved samples, frameCount() × channels() of them.
  const std::vector<float>& samples() const { return samples_; }
  size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
  // Seconds; 0 for a silent clip.
  double duration() const {
    return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
  }
  bool silent() const { return samples_.empty(); }

 private:
  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 0;
  std::vector<float> samples_;
};

}  // namespace sky
