/*
 * Spawns particles into a vector, moves and ages them each frame, and works out the size and
 * opacity they have at their current age. Burst goes through Emit, which draws each particle's
 * random values once; OnFrame then advances the particles and drops the expired ones.
 */
#include "platform/fx/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

namespace {
const Registration<ParticleEmitter> kParticleEmitterRegistration("ParticleEmitter");
constexpr float kDegrees = 3.14159265f / 180;
}  // namespace

float ParticleEmitter::Uniform(float a, float b) {
  // An empty, reversed or NaN range yields a, because uniform_real_distribution requires ordered
  // bounds.
  if (!(b > a)) return a;
  return std::uniform_real_distribution<float>(a, b)(random_);
}

void ParticleEmitter::Burst() { Emit(count, transform().position()); }

void ParticleEmitter::Emit(int n, Vec3 at) {
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  // With 250 of 256 alive, a request for 8 spawns 6.
  n = std::min(n, room);
  for (int i = 0; i < n; ++i) {
    Particle& p = particles_.emplace_back();
    p.position = {at.x + Uniform(-spread.x, spread.x), at.y + Uniform(-spread.y, spread.y)};
    const float angle = Uniform(angleMin, angleMax) * kDegrees;
    const float speed = Uniform(speedMin, speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps life above zero, as SizeOf and OpacityOf divide by it.
    p.life = std::max(0.01f, lifetime * Uniform(0.75f, 1.25f));
    p.size = Uniform(0.8f, 1.2f);
  }
}

void ParticleEmitter::OnFrame() {
  if (particles_.empty()) return;
  const float dt = engine().time().dt();
  if (!(dt > 0)) return;
  // Clamped at 0 so a large drag * dt stops a particle instead of reversing it.
  const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.velocity = {p.velocity.x * keep, p.velocity.y * keep};
    p.position = {p.position.x + p.velocity.x * dt, p.position.y + p.velocity.y * dt};
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return (sizeStart + (sizeEnd - sizeStart) * t) * p.size;
}

float ParticleEmitter::OpacityOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  // Full for the first half of its life, then gone smoothly.
  const float fade = t < 0.5f ? 1.0f : 1 - (t - 0.5f) * 2;
  // Squaring softens the end: at t = 0.75 fade is 0.5, leaving a quarter of the alpha.
  return std::clamp(color.a, 0.0f, 1.0f) * fade * fade;
}

}  // namespace sky
