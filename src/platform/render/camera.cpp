#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

namespace {

const Registration<Camera> kCameraRegistration("Camera");

constexpr float kDefaultSize = 5;

float Pixels(int n) { return static_cast<float>(std::max(n, 1)); }

}  // namespace

Camera* Camera::Main(Engine& engine) {
  // Asked several times a frame, and the answer changes only with the objects.
  Engine::FoundComponent& found = engine.mainCameraFound();
  if (found.epoch != engine.findEpoch()) found = {Find(engine), engine.findEpoch()};
  return static_cast<Camera*>(found.component);
}

Camera* Camera::Find(Engine& engine) {
  // The usual case, one tagged camera, makes no list.
  if (Object* first = engine.FindWithTag("MainCamera"))
    if (auto* c = first->GetComponent<Camera>()) return c;
  for (Object* o : engine.FindAllWithTag("MainCamera"))
    if (auto* c = o->GetComponent<Camera>()) return c;
  return engine.FindComponent<Camera>();
}

Vec2 Camera::HalfExtents(int w, int h) const {
  const float aspect = Pixels(w) / Pixels(h);
  // A size of zero, below zero or not a number would make the view empty or inside out.
  float halfH = std::isfinite(size) && size > 0 ? size : kDefaultSize;
  float halfW = halfH * aspect;
  if (std::isfinite(minWidth) && minWidth > 2 * halfW) {
    halfW = minWidth / 2;
    halfH = halfW / aspect;
  }
  return {halfW, halfH};
}

WorldRect Camera::VisibleRect(int w, int h) const {
  const Vec2 half = HalfExtents(w, h);
  const Vec3 c = transform().position();
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

float Camera::PixelsPerUnit(int w, int h) const { return Pixels(h) / (2 * HalfExtents(w, h).y); }

Vec2 Camera::WorldToScreen(Vec3 world, int w, int h) const {
  const float ppu = PixelsPerUnit(w, h);
  const Vec3 c = transform().position();
  return {Pixels(w) / 2 + (world.x - c.x) * ppu, Pixels(h) / 2 - (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 pixel, int w, int h) const {
  const float ppu = PixelsPerUnit(w, h);
  const Vec3 c = transform().position();
  return {c.x + (pixel.x - Pixels(w) / 2) / ppu, c.y - (pixel.y - Pixels(h) / 2) / ppu, 0};
}

}  // namespace sky
