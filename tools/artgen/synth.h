// Synth: the building blocks of every generated sound — band-limited oscillators, envelopes,
// noise, simple filters — and a buffer that notes are mixed into (optionally wrapping round,
// which makes a loop seamless: a tail that runs past the end sounds again at the start).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

class Synth {
 public:
  enum class Wave { kSine, kTriangle, kSquare, kPulse25, kSaw, kNoise };

  struct Envelope {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f;
    // Level at `t` seconds into a note held for `held` seconds.
    float At(float t, float held) const;
    float Length(float held) const { return held + release; }
  };

  struct Note {
    float start = 0;      // seconds
    float held = 0.2f;    // seconds before release
    float freq = 440;     // Hz at the start
    float freqEnd = 0;    // Hz at the end of the hold (0 = steady)
    float volume = 0.3f;
    Wave wave = Wave::kSquare;
    Envelope env;
    float vibrato = 0;    // semitones of late vibrato
    float lowpass = 0;    // Hz, 0 = none
    float highpass = 0;   // Hz, 0 = none
  };

  class Buffer {
   public:
    Buffer(int rate, float seconds, bool wrap = false);
    int rate() const { return rate_; }
    std::vector<float>& samples() { return samples_; }
    void Add(const Note& n);
    void Add(float start, float seconds, const std::function<float(float t)>& signal);
    // Scales so the loudest sample reaches `peak`, with a gentle soft clip on the way.
    std::vector<float> Finish(float peak = 0.9f) const;

   private:
    int rate_;
    bool wrap_;
    std::vector<float> samples_;
  };

  // Scales a finished sound to an RMS level in dBFS, never letting a peak pass `peakCap`
  // (a sound too peaky for its level stays as loud as its peak allows).
  static void Level(std::vector<float>& samples, float rmsDb, float peakCap = 0.98f);
  static float RmsDb(const std::vector<float>& samples, size_t from = 0, size_t count = SIZE_MAX);

  static float Midi(int note);  // frequency of a MIDI note number
  static int NoteNumber(const char* name);  // "C5", "F#4", "Bb3" → MIDI number, -1 if unreadable
};

}  // namespace artgen
