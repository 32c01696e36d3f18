/*
 * Turns a chord table and a text score into one loop of samples. Render creates a wrapping synth
 * buffer, and four parts add their notes to it once per pass, each working out absolute start
 * times from the pass, bar and beat. The parts share only that buffer and the tables, so a note
 * placed by one never moves another. The finished mix is then rotated to a quiet joining point and
 * levelled before WriteAll hands it to the asset writer.
 */
#include "music_track.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>

#include "synth.h"

namespace artgen {

namespace {

using Wave = Synth::Wave;
using Note = Synth::Note;

// At 128 beats a minute a beat lasts 0.46875 s, an eighth about 0.234 s and a bar 1.875 s, so
// sixteen bars take 30 s.
constexpr float kBeat = 60.0f / MusicTrack::kTempo;
constexpr float kEighth = kBeat / 2;
constexpr float kBar = kBeat * 4;

// One chord per bar: root for the bass, three notes for the stabs.
struct Chord {
  const char* root;
  const char* notes[3];
};
// Indexed by bar, in step with kMelody. A shorter list would still compile and leave null note
// names at the end, so both tables need an entry for each of the kBars bars.
const Chord kChords[MusicTrack::kBars] = {
    {"C3", {"C5", "E5", "G4"}}, {"G2", {"B4", "D5", "G4"}}, {"A2", {"C5", "E5", "A4"}}, {"F2", {"C5", "F4", "A4"}},
    {"C3", {"C5", "E5", "G4"}}, {"G2", {"B4", "D5", "G4"}}, {"F2", {"C5", "F4", "A4"}}, {"G2", {"B4", "D5", "G4"}},
    {"A2", {"C5", "E5", "A4"}}, {"F2", {"C5", "F4", "A4"}}, {"C3", {"C5", "E5", "G4"}}, {"G2", {"B4", "D5", "G4"}},
    {"F2", {"C5", "F4", "A4"}}, {"G2", {"B4", "D5", "G4"}}, {"C3", {"C5", "E5", "G4"}}, {"G2", {"B4", "D5", "G4"}},
};

// The tune, eight slots of an eighth note per bar: a note name starts a note, "-" holds the
// previous one, "." is a rest.
const char* kMelody[MusicTrack::kBars] = {
    "E5 G5 C6 - B5 G5 E5 -", "D5 G5 B5 - A5 G5 D5 -",  "C5 E5 A5 - G5 E5 C5 E5", "F5 - A5 - G5 F5 E5 D5",
    "E5 G5 C6 - D6 C6 G5 -", "B5 - D6 - B5 G5 D5 -",   "A5 G5 F5 A5 G5 F5 E5 D5", "D5 - G5 - - - . .",
    "A5 - C6 - B5 A5 E5 -",  "F5 A5 C6 - A5 F5 C5 -",  "G5 - E5 G5 C6 - G5 E5", "D5 G5 B5 D6 - B5 G5 -",
    "C6 - A5 - F5 A5 C6 -",  "B5 - G5 - D6 - B5 -",    "C6 - G5 E5 G5 - E5 D5", "C5 - - - . . G4 B4",
};

float Hz(const char* name) { return Synth::Midi(Synth::NoteNumber(name)); }
float Hz(const std::string& name) { return Hz(name.c_str()); }

// A note's position in the bar's text gives its start, and the dashes after it give its length. In
// "E5 G5 C6 - …" the C6 is slot 2 with length 2, so it starts 0.469 s into the bar and is held for
// 2 × 0.234 × 0.85, about 0.4 s.
void Melody(Synth::Buffer& b, int pass) {
  for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
    const float passStart = pass * MusicTrack::kBars * kBar;
    std::istringstream in(kMelody[bar]);
    std::string slot;
    std::vector<std::string> slots;
    while (in >> slot) slots.push_back(slot);
    for (size_t i = 0; i < slots.size(); ++i) {
      // Dashes already counted by an earlier note are passed over here. A dash at the start of a
      // bar would be silent, because holds do not cross the bar line.
      if (slots[i] == "-" || slots[i] == ".") continue;
      size_t len = 1;
      while (i + len < slots.size() && slots[i + len] == "-") ++len;
      Note n;
      n.start = passStart + bar * kBar + i * kEighth;
      n.held = len * kEighth * 0.85f;
      n.freq = Hz(slots[i]);
      // The second time round the lead turns softer and rounder.
      n.wave = pass == 0 ? Wave::kPulse25 : Wave::kTriangle;
      n.volume = pass == 0 ? 0.16f : 0.22f;
      n.env = {0.006f, 0.12f, 0.55f, 0.07f};
      // Only notes longer than one slot get vibrato; the short ones stay plain.
      n.vibrato = len > 1 ? 0.18f : 0;
      n.lowpass = 3800;
      b.Add(n);
      // A soft octave-down triangle underneath rounds the lead out.
      Note body = n;
      // The copy is taken after the lead is fully set, so it keeps the same timing, envelope and
      // vibrato. Halving the frequency lowers it by one octave.
      body.freq *= 0.5f;
      body.wave = Wave::kTriangle;
      body.volume = 0.1f;
      body.lowpass = 0;
      b.Add(body);
      // An echo an eighth later, quieter.
      Note echo = n;
      // The delay is one and a half eighths, about 0.35 s. The B4 in the last slot of the final
      // bar puts its echo at 8.5 eighths, beyond the end of the loop, which is why the buffer has
      // to wrap.
      echo.start += kEighth * 1.5f;
      echo.volume *= 0.3f;
      b.Add(echo);
    }
  }
}

void Bass(Synth::Buffer& b, int pass) {
  for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
    const float passStart = pass * MusicTrack::kBars * kBar;
    float root = Hz(kChords[bar].root);
    // Bouncing root / octave on eighths.
    const float pattern[8] = {1, 0, 2, 0, 1, 0, 2, 1};
    for (int i = 0; i < 8; ++i) {
      // The pattern holds frequency multipliers: 0 is a rest, 1 the root and 2 the octave above,
      // so a C3 bar moves between C3 and C4.
      if (pattern[i] == 0) continue;
      Note n;
      n.start = passStart + bar * kBar + i * kEighth;
      n.held = kEighth * 0.7f;
      n.freq = root * pattern[i];
      n.wave = Wave::kTriangle;
      n.volume = 0.42f;
      n.env = {0.004f, 0.1f, 0.6f, 0.04f};
      b.Add(n);
      // A quiet, low-passed square doubles the triangle at the same pitch and adds overtones to
      // it.
      Note edge = n;
      edge.wave = Wave::kSquare;
      edge.volume = 0.07f;
      edge.lowpass = 900;
      b.Add(edge);
    }
  }
}

void Chords(Synth::Buffer& b, int pass) {
  for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
    const float passStart = pass * MusicTrack::kBars * kBar;
    // Off-beat stabs give the bounce; a quiet pad holds the harmony together.
    for (int beat = 0; beat < 4; ++beat) {
      for (const char* c : kChords[bar].notes) {
        Note n;
        // The extra eighth moves each stab halfway between two beats, away from the kick and
        // snare.
        n.start = passStart + bar * kBar + beat * kBeat + kEighth;
        n.held = kEighth * 0.5f;
        n.freq = Hz(c);
        n.wave = Wave::kSaw;
        n.volume = 0.06f;
        n.env = {0.003f, 0.09f, 0.15f, 0.06f};
        n.lowpass = 2200;
        b.Add(n);
      }
    }
    for (const char* c : kChords[bar].notes) {
      Note pad;
      pad.start = passStart + bar * kBar;
      pad.held = kBar * 0.95f;
      // The pad uses the same three notes one octave below the stabs and lasts nearly the whole
      // bar.
      pad.freq = Hz(c) * 0.5f;
      pad.wave = Wave::kSine;
      pad.volume = 0.05f;
      pad.env = {0.12f, 0.3f, 0.8f, 0.2f};
      b.Add(pad);
    }
  }
}

void Drums(Synth::Buffer& b, int pass) {
  for (int bar = 0; bar < MusicTrack::kBars; ++bar) {
    const float passStart = pass * MusicTrack::kBars * kBar;
    float t0 = passStart + bar * kBar;
    for (int beat = 0; beat < 4; ++beat) {
      float t = t0 + beat * kBeat;
      // Beats 0 and 2 carry the kick. In every fourth bar beat 3 adds one more, which the start
      // time below moves onto the last eighth as a lead into the next bar.
      if (beat == 0 || beat == 2 || (beat == 3 && bar % 4 == 3)) {
        Note kick;
        kick.start = beat == 3 ? t + kEighth : t;
        kick.held = 0.09f;
        kick.freq = 160;
        kick.freqEnd = 48;
        kick.wave = Wave::kSine;
        kick.volume = 0.75f;
        kick.env = {0.002f, 0.16f, 0.0f, 0.05f};
        b.Add(kick);
      }
      if (beat == 1 || beat == 3) {
        Note snare;
        snare.start = t;
        snare.held = 0.04f;
        snare.freq = 1;
        snare.wave = Wave::kNoise;
        snare.volume = 0.28f;
        snare.env = {0.001f, 0.12f, 0.0f, 0.05f};
        snare.highpass = 900;
        snare.lowpass = 4200;
        b.Add(snare);
        Note body;
        body.start = t;
        body.held = 0.03f;
        body.freq = 200;
        body.freqEnd = 150;
        body.wave = Wave::kTriangle;
        body.volume = 0.25f;
        body.env = {0.001f, 0.07f, 0.0f, 0.03f};
        b.Add(body);
      }
      for (int half = 0; half < 2; ++half) {
        Note hat;
        hat.start = t + half * kEighth;
        hat.held = 0.01f;
        hat.freq = 1;
        hat.wave = Wave::kNoise;
        // The off-beat hat is the louder of the two.
        hat.volume = half ? 0.1f : 0.06f;
        hat.env = {0.001f, 0.035f, 0.0f, 0.02f};
        hat.highpass = 3500;
        b.Add(hat);
      }
    }
  }
}

}  // namespace

std::vector<float> MusicTrack::Render() {
  Synth::Buffer b(kRate, Seconds(), true);
  for (int pass = 0; pass < kPasses; ++pass) {
    Chords(b, pass);
    Bass(b, pass);
    Melody(b, pass);
    Drums(b, pass);
  }
  std::vector<float> out = b.Finish(0.82f);
  // The buffer wraps, so any rotation of it loops as cleanly. Start the file where the 50 ms
  // either side of the loop point are about as loud, so the jump back does not show.
  const size_t window = kRate / 20, n = out.size();
  size_t best = 0;
  float bestGap = 1e9f;
  // Start points are tried through the first bar only, 110 samples (about 5 ms) apart, which makes
  // 376 candidates.
  for (size_t at = 0; at < static_cast<size_t>(kRate * kBar); at += kRate / 200) {
    // Adding n before subtracting keeps the unsigned index from going below zero when the
    // candidate is nearer the start than one window.
    std::vector<float> before(out.begin() + static_cast<std::ptrdiff_t>((at + n - window) % n), out.end());
    if (before.size() > window) before.resize(window);
    // Near the start the tail of the buffer is too short, so the rest comes from its beginning.
    // With at = 110 and a window of 1102 samples, 992 come from the end and 110 from the front.
    if (before.size() < window) before.insert(before.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(window - before.size()));
    const float gap = std::fabs(Synth::RmsDb(before) - Synth::RmsDb(out, at, window));
    if (gap < bestGap) {
      bestGap = gap;
      best = at;
    }
  }
  // The chosen sample becomes the first one, and what came before it becomes the end of the file.
  std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(best), out.end());
  Synth::Level(out, kLevelDb);
  return out;
}

void MusicTrack::WriteAll(AssetWriter& out) { out.Sound("music", Render(), kRate); }

}  // namespace artgen
