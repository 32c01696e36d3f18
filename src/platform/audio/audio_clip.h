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
  // Interleaved samples, frameCount() × channels() of them, sample(i) for i below sampleCount().
  size_t sampleCount() const { return pcm_.empty() ? float_.size() : pcm_.size(); }
  float sample(size_t i) const { return pcm_.empty() ? float_[i] : static_cast<float>(pcm_[i]) * (1.0f / 32768); }
  // All of them as a copy, for analysis; playing reads sample().
  std::vector<float> samples() const;
  size_t frameCount() const { return channels_ > 0 ? sampleCount() / static_cast<size_t>(channels_) : 0; }
  // Seconds; 0 for a silent clip.
  double duration() const {
    return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
  }
  bool silent() const { return sampleCount() == 0; }

 private:
  // `file`, when given, is the buffer `bytes` lie in; 16-bit samples may be taken from it.
  static AudioClip Parse(std::string name, std::string_view bytes, std::string* error, std::vector<int16_t>* file);

  std::string name_;
  int channels_ = 1;
  int sampleRate_ = 0;
  // 8- and 16-bit files keep 16-bit numbers: exact, and half the memory of floats (the music
  // is megabytes). Float files keep floats.
  std::vector<int16_t> pcm_;
  std::vector<float> float_;
};

}  // namespace sky
