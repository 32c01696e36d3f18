/*
 * Synthesises the game's sounds from layered notes. A recipe function opens a buffer of fixed
 * length in seconds, adds tones and noise bursts to it, and returns the finished samples. WriteAll
 * goes through the mix table, makes each sound by name, sets its level and hands it to the writer.
 * Volumes inside a recipe therefore balance its layers against each other, while the table decides
 * how loud the whole effect is.
 */
#include "sound_effects.h"

#include <cmath>

#include "synth.h"

namespace artgen {

namespace {

using Wave = Synth::Wave;
using Note = Synth::Note;

float Hz(const char* name) { return Synth::Midi(Synth::NoteNumber(name)); }

// Sets only what all notes share, with times in seconds. Pitch glides, filters and vibrato keep
// the Note defaults until a recipe changes them, which must happen before Add.
Note Tone(float start, float held, float freq, Wave wave, float volume, Synth::Envelope env = {}) {
  Note n;
  n.start = start;
  n.held = held;
  n.freq = freq;
  n.wave = wave;
  n.volume = volume;
  n.env = env;
  return n;
}

// The zero sustain level lets the note die away by itself during the decay, like a struck string,
// instead of holding.
Synth::Envelope Pluck(float decay, float release = 0.05f) { return {0.003f, decay, 0.0f, release}; }

std::vector<float> Jump() {
  Synth::Buffer b(SoundEffects::kRate, 0.26f);
  Note up = Tone(0, 0.18f, Hz("A4"), Wave::kSquare, 0.3f, {0.004f, 0.12f, 0.4f, 0.06f});
  // An octave and a bit: the pitch ends at 2.4 times where it began.
  up.freqEnd = Hz("A5") * 1.2f;
  up.lowpass = 4500;
  b.Add(up);
  // Copied after the glide and filter are set, so the softer triangle layer follows the same pitch
  // as the square one.
  Note body = up;
  body.wave = Wave::kTriangle;
  body.volume = 0.4f;
  b.Add(body);
  return b.Finish(0.8f);
}

std::vector<float> Coin() {
  Synth::Buffer b(SoundEffects::kRate, 0.42f);
  b.Add(Tone(0, 0.06f, Hz("B5"), Wave::kSquare, 0.25f, Pluck(0.08f)));
  // Starts just after the first note's 0.06 seconds are over, giving the two-step chime; the sine
  // an octave higher adds the ring.
  Note hi = Tone(0.07f, 0.25f, Hz("E6"), Wave::kSquare, 0.25f, {0.002f, 0.3f, 0.1f, 0.05f});
  hi.lowpass = 6000;
  b.Add(hi);
  b.Add(Tone(0.07f, 0.25f, Hz("E7"), Wave::kSine, 0.12f, Pluck(0.25f)));
  return b.Finish(0.75f);
}

std::vector<float> Land() {
  Synth::Buffer b(SoundEffects::kRate, 0.18f);
  // The fall from 180 to 60 Hz gives the weight, and the short filtered noise below adds the
  // contact.
  Note thud = Tone(0, 0.09f, 180, Wave::kSine, 0.8f, {0.002f, 0.1f, 0, 0.05f});
  thud.freqEnd = 60;
  b.Add(thud);
  Note tap = Tone(0, 0.03f, 1, Wave::kNoise, 0.35f, Pluck(0.04f, 0.02f));
  tap.lowpass = 2200;
  b.Add(tap);
  return b.Finish(0.7f);
}

std::vector<float> Buy() {
  Synth::Buffer b(SoundEffects::kRate, 0.62f);
  const char* notes[] = {"C6", "E6", "G6", "C7"};
  for (int i = 0; i < 4; ++i) {
    Note n = Tone(i * 0.06f, 0.08f, Hz(notes[i]), Wave::kPulse25, 0.22f, {0.002f, 0.14f, 0.2f, 0.2f});
    n.lowpass = 7000;
    b.Add(n);
  }
  // Enters at 0.24, where a fifth note of the run would fall, so it continues the rhythm.
  Note ring = Tone(0.24f, 0.2f, Hz("G7"), Wave::kSine, 0.15f, Pluck(0.3f));
  b.Add(ring);
  Note chunk = Tone(0, 0.03f, 1, Wave::kNoise, 0.25f, Pluck(0.05f, 0.02f));
  chunk.highpass = 3000;
  b.Add(chunk);
  return b.Finish(0.75f);
}

std::vector<float> Button() {
  Synth::Buffer b(SoundEffects::kRate, 0.08f);
  Note pop = Tone(0, 0.02f, 1400, Wave::kSine, 0.7f, Pluck(0.05f, 0.02f));
  pop.freqEnd = 700;
  b.Add(pop);
  Note click = Tone(0, 0.005f, 1, Wave::kNoise, 0.2f, Pluck(0.01f, 0.005f));
  // The high-pass leaves only a thin tick, so the click does not muddy the falling pop.
  click.highpass = 4000;
  b.Add(click);
  return b.Finish(0.6f);
}

std::vector<float> Cheer() {
  // A bright "hooray": rising whoosh under a quick major run and a held chord.
  Synth::Buffer b(SoundEffects::kRate, 1.3f);
  // The slow 0.3 second attack makes the noise swell while the run plays, reaching its peak about
  // when the chord enters at 0.32.
  Note whoosh = Tone(0, 0.7f, 1, Wave::kNoise, 0.18f, {0.3f, 0.2f, 0.5f, 0.5f});
  whoosh.lowpass = 2500;
  whoosh.highpass = 400;
  b.Add(whoosh);
  const char* run[] = {"G5", "A5", "B5", "D6", "G6"};
  for (int i = 0; i < 5; ++i) b.Add(Tone(i * 0.06f, 0.06f, Hz(run[i]), Wave::kSquare, 0.16f, Pluck(0.1f)));
  for (const char* c : {"G5", "B5", "D6", "G6"}) {
    // Ends at 0.32 + 0.55 + 0.4 = 1.27 seconds, just inside the 1.3 second buffer; lengthen the
    // buffer along with the hold or release.
    Note n = Tone(0.32f, 0.55f, Hz(c), Wave::kPulse25, 0.1f, {0.01f, 0.2f, 0.6f, 0.4f});
    n.vibrato = 0.25f;
    n.lowpass = 6000;
    b.Add(n);
  }
  return b.Finish(0.8f);
}

std::vector<float> Fanfare() {
  // Brassy saw chords: da-da-da-daaa.
  Synth::Buffer b(SoundEffects::kRate, 1.7f);
  // Three short hits on one chord, 0.14 seconds apart, lead to the long one at 0.42. The top note
  // and the boom repeat that start time and must move with it.
  struct Hit {
    float at, held;
    const char* notes[3];
  } hits[] = {{0, 0.1f, {"C5", "E5", "G5"}}, {0.14f, 0.1f, {"C5", "E5", "G5"}}, {0.28f, 0.1f, {"C5", "E5", "G5"}},
              {0.42f, 0.8f, {"F5", "A5", "C6"}}};
  for (const auto& h : hits) {
    for (const char* c : h.notes) {
      Note n = Tone(h.at, h.held, Hz(c), Wave::kSaw, 0.12f, {0.02f, 0.15f, 0.75f, 0.35f});
      n.lowpass = 3000;
      n.vibrato = 0.2f;
      b.Add(n);
    }
  }
  // Doubling the frequency raises it one octave, above the whole chord, and the low volume keeps
  // it a gloss on the saws.
  Note top = Tone(0.42f, 0.8f, Hz("C6") * 2, Wave::kSquare, 0.06f, {0.05f, 0.2f, 0.7f, 0.35f});
  top.vibrato = 0.3f;
  b.Add(top);
  Note boom = Tone(0.42f, 0.1f, 110, Wave::kSine, 0.5f, {0.003f, 0.3f, 0, 0.1f});
  boom.freqEnd = 55;
  b.Add(boom);
  return b.Finish(0.85f);
}

std::vector<float> Hurry() {
  // Warning beeps that speed up.
  Synth::Buffer b(SoundEffects::kRate, 0.9f);
  float t = 0, gap = 0.2f;
  for (int i = 0; i < 6; ++i) {
    // Even beeps take the higher note, so the alarm starts high and alternates.
    Note n = Tone(t, 0.06f, i % 2 ? Hz("E6") : Hz("A6"), Wave::kSquare, 0.22f, {0.002f, 0.04f, 0.6f, 0.03f});
    n.lowpass = 5000;
    b.Add(n);
    t += gap;
    // Each gap is 78% of the last, so beeps start at about 0, 0.2, 0.36, 0.48, 0.57 and 0.65
    // seconds. The last one is over by 0.74, within the buffer.
    gap *= 0.78f;
  }
  return b.Finish(0.75f);
}

std::vector<float> Impact() {
  // A body hit: a deep thud with a punch of low noise, then the crash and a falling zap.
  Synth::Buffer b(SoundEffects::kRate, 0.75f);
  // The sine and triangle both drop in pitch, from 120 to 35 and 75 to 40 Hz, and together carry
  // the low end.
  Note boom = Tone(0, 0.15f, 120, Wave::kSine, 0.9f, {0.002f, 0.35f, 0, 0.15f});
  boom.freqEnd = 35;
  b.Add(boom);
  Note thud = Tone(0, 0.08f, 75, Wave::kTriangle, 0.8f, {0.001f, 0.25f, 0, 0.12f});
  thud.freqEnd = 40;
  b.Add(thud);
  Note punch = Tone(0, 0.04f, 1, Wave::kNoise, 0.6f, {0.001f, 0.08f, 0, 0.05f});
  punch.lowpass = 700;
  b.Add(punch);
  // Starts 10 milliseconds late so the duller punch lands first, and its longer decay outlasts it.
  Note crash = Tone(0.01f, 0.05f, 1, Wave::kNoise, 0.45f, {0.001f, 0.3f, 0, 0.2f});
  crash.lowpass = 3000;
  b.Add(crash);
  Note zap = Tone(0, 0.2f, Hz("E5"), Wave::kSaw, 0.2f, {0.002f, 0.2f, 0, 0.1f});
  // Two octaves down, a quarter of the starting frequency.
  zap.freqEnd = Hz("E3");
  zap.lowpass = 2500;
  b.Add(zap);
  return b.Finish(0.85f);
}

std::vector<float> Charge() {
  // A tone that rises for the one second a full charge takes, then hovers at the top.
  Synth::Buffer b(SoundEffects::kRate, 1.4f);
  // The hold of 1.0 matches the charge time, and the pitch climbs two octaves. Changing the charge
  // time means changing this hold and the buffer length with it.
  Note rise = Tone(0, 1.0f, Hz("C4"), Wave::kTriangle, 0.4f, {0.03f, 0.2f, 0.9f, 0.3f});
  rise.freqEnd = Hz("C6");
  rise.vibrato = 0.15f;
  b.Add(rise);
  // The copy keeps the glide and vibrato, so both layers rise together; only the wave, volume and
  // filter differ.
  Note shine = rise;
  shine.wave = Wave::kPulse25;
  shine.volume = 0.08f;
  shine.lowpass = 3000;
  b.Add(shine);
  return b.Finish(0.7f);
}

std::vector<float> Reward() {
  // A magic shimmer: arpeggio up two octaves with a sparkling tail.
  Synth::Buffer b(SoundEffects::kRate, 1.2f);
  const char* notes[] = {"C6", "E6", "G6", "C7", "E7", "G7"};
  for (int i = 0; i < 6; ++i) {
    b.Add(Tone(i * 0.07f, 0.05f, Hz(notes[i]), Wave::kSine, 0.3f, Pluck(0.45f, 0.2f)));
    // An octave above the main note, quieter and with a shorter decay, so the sparkle fades before
    // the body.
    b.Add(Tone(i * 0.07f, 0.05f, Hz(notes[i]) * 2.0f, Wave::kSine, 0.08f, Pluck(0.3f, 0.1f)));
  }
  for (int i = 0; i < 8; ++i) {
    float at = 0.45f + i * 0.07f;
    // Stepping by 5 modulo 6 visits the indices 0, 5, 4, 3, 2, 1, 0, 5, so all six notes sound
    // before one repeats. The tail jumps to the top and then trickles down, an octave above the
    // arpeggio.
    b.Add(Tone(at, 0.02f, Hz(notes[(i * 5) % 6]) * 2.0f, Wave::kSine, 0.06f, Pluck(0.15f)));
  }
  return b.Finish(0.75f);
}

}  // namespace

// An unknown name gets the reward sound rather than an error, so a misspelling goes unnoticed. A
// new effect needs a branch here and a row in Mix, since WriteAll writes only what the table
// lists.
std::vector<float> SoundEffects::Make(const std::string& name) {
  if (name == "jump") return Jump();
  if (name == "coin") return Coin();
  if (name == "land") return Land();
  if (name == "buy") return Buy();
  if (name == "button") return Button();
  if (name == "cheer") return Cheer();
  if (name == "fanfare") return Fanfare();
  if (name == "hurry") return Hurry();
  if (name == "impact") return Impact();
  if (name == "charge") return Charge();
  return Reward();
}

// The mix, in one place: RMS levels in dBFS, the most frequent sounds the quietest and the
// rare celebrations the loudest. The music sits well under all of them (music_track.cpp).
const std::vector<std::pair<std::string, float>>& SoundEffects::Mix() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  // Keep the rows in rising level order, which the header promises.
  static const std::vector<std::pair<std::string, float>> kMix = {
      {"charge", -27}, {"jump", -26},     {"land", -25},   {"button", -24}, {"coin", -19.5}, {"hurry", -18.5},
      {"buy", -17.5},  {"reward", -17},   {"impact", -16.5}, {"cheer", -15}, {"fanfare", -15},
  };
  return kMix;
}

void SoundEffects::WriteAll(AssetWriter& out) {
  for (const auto& [name, level] : Mix()) {
    std::vector<float> samples = Make(name);
    // Changes the samples in place, so it has to come before they are written.
    Synth::Level(samples, level);
    out.Sound(name, samples, kRate);
  }
}

}  // namespace artgen
