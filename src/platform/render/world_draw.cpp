/*
 * Turns the engine's sprites and particles into one list of pixel rectangles for a camera, leaving
 * out what lies outside its view. Both kinds pass through the same step from world to screen, and
 * a final sort merges them by order. The items hold pointers and string views into live objects,
 * so the list must be used before those change or go away.
 */
#include "platform/render/world_draw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/fx/particle_emitter.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace sky {

namespace {
constexpr int kMaxMirrorCopies = 16;
}  // namespace

std::vector<SpriteDrawItem> WorldDraw::Collect(Engine& engine, const Camera& camera, int w, int h) {
  std::vector<SpriteDrawItem> out;
  Collect(engine, camera, w, h, out);
  return out;
}

void WorldDraw::Collect(Engine& engine, const Camera& camera, int w, int h, std::vector<SpriteDrawItem>& out) {
  out.clear();
  const WorldRect view = camera.VisibleRect(w, h);
  const float ppu = camera.PixelsPerUnit(w, h);
  // One picture over a world rectangle; sprites and particles are drawn alike.
  auto Emit = [&](const Object& object, std::string_view sprite, const WorldRect& at, float width, float height,
                  Color color, float opacity, int order) -> SpriteDrawItem& {
    // World y grows upwards and screen y downwards, so the top-left pixel comes from yMax, not
    // yMin.
    const Vec2 topLeft = camera.WorldToScreen({at.xMin, at.yMax, 0}, w, h);
    SpriteDrawItem& item = out.emplace_back();
    item.object = &object;
    item.sprite = sprite;
    item.rect = {topLeft.x, topLeft.y, width * ppu, height * ppu};
    item.color = color;
    item.color.a = opacity;
    item.opacity = opacity;
    item.order = order;
    return item;
  };
  for (SpriteRenderer* r : engine.FindComponents<SpriteRenderer>()) {
    if (!r->visible) continue;
    // Alpha above 1 counts as 1; a negative or NaN alpha becomes 0, and the sprite is skipped.
    const float opacity = r->color.a > 0 ? std::fmin(r->color.a, 1.0f) : 0.0f;
    if (!(opacity > 0)) continue;
    const Vec3 scale = r->transform().lossyScale();
    const float sx = r->size.x * scale.x, sy = r->size.y * scale.y;
    const float ww = std::fabs(sx), wh = std::fabs(sy);
    if (!(ww > 0) || !(wh > 0)) continue;
    const Vec3 p = r->transform().position() + Vec3{r->offset.x, r->offset.y, 0};
    const WorldRect area{p.x - ww / 2, p.y - wh / 2, p.x + ww / 2, p.y + wh / 2};
    // Copies k to the side (0: the picture itself); a bounded count keeps a tiny picture in a
    // huge view from flooding the frame.
    int first = 0, last = 0;
    if (r->mirrorFill) {
      // Copy k starts k widths from the picture. With a view from -10 to 10 and a picture from -2
      // to 2, first is -2 and last is 3; copy 3 only touches the edge at 10, so the overlap test
      // below drops it.
      first = static_cast<int>(std::floor((view.xMin - area.xMin) / ww));
      last = static_cast<int>(std::floor((view.xMax - area.xMin) / ww));
      first = std::max(first, -kMaxMirrorCopies);
      last = std::min(last, kMaxMirrorCopies);
    }
    for (int k = first; k <= last; ++k) {
      const WorldRect copy{area.xMin + k * ww, area.yMin, area.xMax + k * ww, area.yMax};
      if (!view.Overlaps(copy)) continue;
      const std::string& sprite = k != 0 && r->sideSprite ? r->sideSprite.name : r->sprite.name;
      SpriteDrawItem& item = Emit(r->object(), sprite, copy, ww, wh, r->color, opacity, r->order);
      // Odd copies are mirrored so that adjoining edges match. A negative x scale reverses this:
      // copy 1 is then unflipped and the picture itself flipped.
      item.flipX = (sx < 0) != (k % 2 != 0);
      item.flipY = sy < 0;
    }
  }
  for (ParticleEmitter* e : engine.FindComponents<ParticleEmitter>()) {
    for (const ParticleEmitter::Particle& q : e->particles()) {
      const float size = e->SizeOf(q), opacity = e->OpacityOf(q);
      if (!(size > 0) || !(opacity > 0)) continue;
      const WorldRect area{q.position.x - size / 2, q.position.y - size / 2, q.position.x + size / 2, q.position.y + size / 2};
      if (!view.Overlaps(area)) continue;
      Emit(e->object(), e->sprite.name, area, size, size, e->color, opacity, e->order);
    }
  }
  // The sort must be stable: at equal order, sprites stay before particles, and each keeps the
  // sequence it was gathered in.
  std::stable_sort(out.begin(), out.end(),
                   [](const SpriteDrawItem& a, const SpriteDrawItem& b) { return a.order < b.order; });
}

}  // namespace sky
