// Small value types shared by the engine and the game: points, colours and the few
// interpolation helpers the game's rules are written in.
#pragma once

#include <algorithm>
#include <cmath>

namespace sky {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }

// Moves from `from` towards `to` by at most `maxStep`, never passing `to`.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = d.Length();
  if (len <= maxStep || len == 0.0f) return to;
  return from + d * (maxStep / len);
}

// Summed frame times drift by a few ulps: a wait, a state or a sound this close to its end is over.
inline constexpr double kTimeSlack = 1e-6;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rises 0 → length over [0, length], falls back by 2·length, repeats.
inline float PingPong(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  float period = 2.0f * length;
  float m = std::fmod(t, period);
  if (m < 0) m += period;
  return m <= length ? m : period - m;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

}  // namespace sky
