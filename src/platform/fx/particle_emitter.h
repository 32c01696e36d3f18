// ParticleEmitter: short-lived sprites thrown out from the object (a puff of dust, a sparkle).
// Particles are plain data kept by the component, not objects: they cost no lookups, no
// physics and no hooks. They move with game time (so they hold while the game is paused), fade
// and shrink over their life, and are drawn with the world's sprites by the draw list.
// Its own random generator keeps bursts from disturbing the game's shared one.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/sprite_ref.h"

namespace sky {

class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vec2 position;  // world units
    Vec2 velocity;
    float age = 0;
    float life = 1;
    float size = 0.2f;
  };

  SpriteRef sprite;
  Color color;
  int count = 8;               // particles per Burst()
  float lifetime = 0.5f;       // seconds, varied by ±25 %
  float speedMin = 0.5f;       // world units per second
  float speedMax = 2.0f;
  float angleMin = 0;          // degrees, 0 = right, 90 = up
  float angleMax = 180;
  float gravity = 0;           // world units per second², downwards
  float drag = 0;              // share of the speed lost per second
  float sizeStart = 0.3f;      // world units
  float sizeEnd = 0.1f;
  Vec2 spread{0, 0};           // half extents of the box particles start in
  int order = 30;              // drawing order among the world's sprites
  int maxParticles = 256;      // a cap, so a stuck emitter cannot grow without bound

  void OnFrame() override;

  // Throws `count` particles from the object's position.
  void Burst();
  // Throws `n` particles from a world point.
  void Emit(int n, Vec3 at);
  const std::vector<Particle>& particles() const { return particles_; }
  // The current size and opacity of a particle, as drawn.
  float SizeOf(const Particle& p) const;
  float OpacityOf(const Particle& p) const;

  static void Describe(Binder<ParticleEmitter>& b) {
    b.Field("sprite", &ParticleEmitter::sprite)
        .Field("color", &ParticleEmitter::color)
        .Field("count", &ParticleEmitter::count)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speedMin", &ParticleEmitter::speedMin)
        .Field("speedMax", &ParticleEmitter::speedMax)
        .Field("angleMin", &ParticleEmitter::angleMin)
        .Field("angleMax", &ParticleEmitter::angleMax)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("drag", &ParticleEmitter::drag)
        .Field("sizeStart", &ParticleEmitter::sizeStart)
        .Field("sizeEnd", &ParticleEmitter::sizeEnd)
        .Field("spread", &ParticleEmitter::spread)
        .Field("order", &ParticleEmitter::order)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Operation("Burst", &ParticleEmitter::Burst);
  }

 private:
  float Uniform(float a, float b);

  std::vector<Particle> particles_;
  std::minstd_rand random_{20261225u};
};

}  // namespace sky
