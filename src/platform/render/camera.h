// Camera: the orthographic view of the world. It looks at its object's position (game code
// moves the object); `size` is half the visible height in world units, and the visible width
// follows from the screen's aspect.
//
// Wide or narrow screens. The height is fixed, so a landscape desktop window shows more of the
// course to each side than a portrait phone, never less. On screens narrower than the design
// `minWidth` (world units; 0 turns it off) keeps at least that much width in view by showing
// more height instead, so a tall 9:21 phone does not hide the next platform.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

class Engine;

// An axis-aligned area of the world, y up.
struct WorldRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool Overlaps(const WorldRect& o) const { return o.xMax > xMin && o.xMin < xMax && o.yMax > yMin && o.yMin < yMax; }
};

class Camera : public Component {
 public:
  float size = 5;
  Color background{0.55f, 0.78f, 0.95f, 1};
  float minWidth = 0;

  // The first camera on an active object tagged "MainCamera", else the first active camera.
  static Camera* Main(Engine& engine);

  // Half the visible width (x) and height (y) in world units on a w × h pixel screen.
  Vec2 HalfExtents(int w, int h) const;
  WorldRect VisibleRect(int w, int h) const;
  float PixelsPerUnit(int w, int h) const;
  // Pixels, y down, origin at the screen's top-left corner.
  Vec2 WorldToScreen(Vec3 world, int w, int h) const;
  // On the plane z = 0.
  Vec3 ScreenToWorld(Vec2 pixel, int w, int h) const;

  static void Describe(Binder<Camera>& b) {
    b.Field("size", &Camera::size).Field("background", &Camera::background).Field("minWidth", &Camera::minWidth);
  }

 private:
  static Camera* Find(Engine& engine);
};

}  // namespace sky
