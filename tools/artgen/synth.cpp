/*
 * Turns notes into samples and mixes them by addition into a buffer. The Add that takes a note
 * builds a closure holding oscillator phase, noise state and filter memory, and the other Add
 * calls it in time order for the samples it writes. Finish then copies the raw sums, which may
 * pass 1, into a soft-clipped vector, and Level can set that vector's loudness from what RmsDb
 * measures.
 */
#include "synth.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cmath>

namespace artgen {

namespace {

constexpr float kTau = 6.28318530718f;

// PolyBLEP softens the jump of a square or saw so the waves alias less at low sample rates.
float Blep(float t, float dt) {
  // The correction is -1 just after the wrap and +1 just before it, fading to 0 within dt, so Saw
  // passes through 0 there instead of dropping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

float Saw(float phase, float dt) { return 2 * phase - 1 - Blep(phase, dt); }

float Pulse(float phase, float dt, float duty) {
  // Subtracting two saws cancels their ramps and leaves two flat levels: duty 0.25 gives -0.75 for
  // the first quarter of the cycle and 0.25 for the rest.
  float shifted = phase + (1 - duty);
  shifted -= std::floor(shifted);
  return (Saw(phase, dt) - Saw(shifted, dt)) * 0.5f;  // zero mean for any duty
}

struct Noise {
  uint32_t state = 0x1234567u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1;
  }
};

}  // namespace

float Synth::Envelope::At(float t, float held) const {
  auto level = [&](float x) {
    if (x < attack) return attack > 0 ? x / attack : 1.0f;
    x -= attack;
    if (x < decay) return 1 - (1 - sustain) * (x / decay);
    return sustain;
  };
  if (t < held) return level(t);
  float r = t - held;
  if (r >= release) return 0;
  // The fade starts from the level reached at release, so a note let go during its attack or decay
  // does not jump. A zero release has already returned above, before this division.
  return level(held) * (1 - r / release);
}

Synth::Buffer::Buffer(int rate, float seconds, bool wrap)
    : rate_(rate), wrap_(wrap), samples_(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}

void Synth::Buffer::Add(float start, float seconds, const std::function<float(float)>& signal) {
  long first = std::lround(start * rate_);
  long count = std::lround(seconds * rate_);
  long n = static_cast<long>(samples_.size());
  if (n == 0) return;
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (wrap_) {
      at %= n;
      // The remainder of a negative position is negative in C++, so it is lifted back into 0 … n -
      // 1.
      if (at < 0) at += n;
    } else if (at < 0 || at >= n) {
      continue;
    }
    samples_[static_cast<size_t>(at)] += signal(static_cast<float>(i) / rate_);
  }
}

void Synth::Buffer::Add(const Note& note) {
  float rate = static_cast<float>(rate_);
  float phase = 0, lp = 0, hpIn = 0, hpOut = 0;
  Noise noise;
  noise.state ^= static_cast<uint32_t>(note.freq * 131 + note.start * 7919);
  float lpK = note.lowpass > 0 ? 1 - std::exp(-kTau * note.lowpass / rate) : 1;
  float hpK = note.highpass > 0 ? std::exp(-kTau * note.highpass / rate) : 0;
  Note n = note;
  Add(note.start, note.env.Length(note.held), [=](float t) mutable {
    float f = n.freq;
    // The glide is even in pitch, not in Hz: 440 to 880 passes 622 halfway through the hold. The
    // end pitch then lasts through the release.
    if (n.freqEnd > 0) f = n.freq * std::pow(n.freqEnd / n.freq, std::min(t / std::max(n.held, 1e-3f), 1.0f));
    if (n.vibrato > 0 && t > 0.12f) f *= std::pow(2.0f, n.vibrato / 12 * std::sin(kTau * 5.5f * t) * std::min(1.0f, (t - 0.12f) * 4));
    float dt = f / rate;
    float v = 0;
    switch (n.wave) {
      case Wave::kSine: v = std::sin(kTau * phase); break;
      case Wave::kTriangle: v = 1 - 4 * std::fabs(phase - 0.5f); break;
      case Wave::kSquare: v = Pulse(phase, dt, 0.5f); break;
      case Wave::kPulse25: v = Pulse(phase, dt, 0.25f); break;
      case Wave::kSaw: v = Saw(phase, dt); break;
      case Wave::kNoise: v = noise.Next(); break;
    }
    // Phase is accumulated rather than computed from t, so a glide or vibrato bends the wave
    // without a jump.
    phase += dt;
    phase -= std::floor(phase);
    if (n.lowpass > 0) {
      lp += (v - lp) * lpK;
      v = lp;
    }
    if (n.highpass > 0) {
      float out = hpK * (hpOut + v - hpIn);
      hpIn = v;
      hpOut = out;
      v = out;
    }
    return v * n.volume * n.env.At(t, n.held);
  });
}

std::vector<float> Synth::Buffer::Finish(float peak) const {
  std::vector<float> out(samples_.size());
  float loudest = 1e-6f;
  for (size_t i = 0; i < samples_.size(); ++i) {
    out[i] = std::tanh(samples_[i] * 1.1f);
    loudest = std::max(loudest, std::fabs(out[i]));
  }
  float k = peak / loudest;
  for (float& s : out) s *= k;
  return out;
}

float Synth::RmsDb(const std::vector<float>& samples, size_t from, size_t count) {
  // The SIZE_MAX default is tested first because adding `from` to it would wrap round. An empty or
  // silent range ends at the 1e-12 floor, -120 dB.
  const size_t end = std::min(samples.size(), count == SIZE_MAX ? samples.size() : from + count);
  double sum = 0;
  for (size_t i = from; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  const double n = end > from ? static_cast<double>(end - from) : 1.0;
  return static_cast<float>(10 * std::log10(std::max(sum / n, 1e-12)));
}

void Synth::Level(std::vector<float>& samples, float rmsDb, float peakCap) {
  float loudest = 1e-6f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Going from -20 to -14 dB asks for a gain of about 2, but a peak of 0.7 under a cap of 0.98
  // allows 1.4, and the smaller wins.
  const float gain = std::min(std::pow(10.0f, (rmsDb - RmsDb(samples)) / 20), peakCap / loudest);
  for (float& s : samples) s *= gain;
}

float Synth::Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

int Synth::NoteNumber(const char* name) {
  if (!name || !name[0]) return -1;
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return -1;
  int semis = kSteps[letter - 'A'];
  int i = 1;
  if (name[i] == '#') semis += 1, ++i;
  else if (name[i] == 'b') semis -= 1, ++i;
  if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
  int octave = name[i] - '0';
  // "C5" gives 6 * 12 + 0 = 72 and "Bb3" gives 4 * 12 + 10 = 58. Only one octave digit is read.
  return (octave + 1) * 12 + semis;
}

}  // namespace artgen
