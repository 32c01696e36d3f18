/*
 * Paints the common look of the generated art by stacking fills, so the order of calls decides
 * what stays visible. Sticker lays down a dark outline and then the body, and the body finishes
 * with its gloss. The face parts are built straight from simple shapes and the palette. Sizes
 * follow the shape or radius given, often with a minimum so that details survive on small
 * drawings, and y grows downward throughout.
 */
#include "art_style.h"

namespace artgen {

// Built on the first call and shared by all callers, hence the const reference.
const ArtStyle& Style() {
  static const ArtStyle style;
  return style;
}

Material ArtStyle::Mat(Rgba base) const {
  Material m;
  m.base = base;
  m.light = MixColor(base, palette.white, 0.38f);
  m.shade = MixColor(base, palette.ink, 0.45f);
  m.line = MixColor(base, palette.ink, 0.82f);
  return m;
}

// Fills the whole grown shape, not a ring. Only the rim shows once the body covers it, so this has
// to be painted first.
void ArtStyle::Outline(Painter& p, const Shape& s, const Material& m, float scale) const {
  p.Fill(s.Grown(outline * scale), m.line);
}

void ArtStyle::Body(Painter& p, const Shape& s, const Material& m, float scale) const {
  const Box& b = s.bounds();
  float h = b.max.y - b.min.y;
  p.Fill(s, Paint::Linear({0, b.min.y}, {0, b.max.y}, {{0, m.light}, {0.45f, m.base}, {1, m.base}}));
  // Taking away a copy moved up by `drop` leaves a shaded crescent along the bottom edge. A shape
  // 50 high gets 6; below a height of about 17 the minimum of 2 applies.
  float drop = std::max(2.0f, h * 0.12f);
  p.Fill(s.Minus(s.Moved({0, -drop})), WithAlpha(m.shade, 1), shadeAlpha * 2.2f);
  Gloss(p, s, scale);
}

void ArtStyle::Sticker(Painter& p, const Shape& s, const Material& m, float scale) const {
  Outline(p, s, m, scale);
  Body(p, s, m, scale);
}

void ArtStyle::Gloss(Painter& p, const Shape& s, float scale, float strength) const {
  const Box& b = s.bounds();
  float size = std::min(b.max.x - b.min.x, b.max.y - b.min.y);
  float inset = std::max(1.5f, size * 0.07f) * std::min(scale, 1.5f);
  float shift = std::max(2.0f, size * 0.08f);
  // The shape is first pulled in from its edge, then a copy moved right and down is taken away,
  // which leaves a strip of light at the upper left. For a size of 100 at scale 1 the inset is 7
  // and the move is (4.8, 8).
  Shape inner = s.Grown(-inset);
  p.Fill(inner.Minus(inner.Moved({shift * 0.6f, shift})), palette.white, glossAlpha * strength);
}

void ArtStyle::DropShadow(Painter& p, const Shape& s, V2 offset, float softness) const {
  p.Soft(s.Moved(offset), softness, palette.ink, shadowAlpha);
}

void ArtStyle::Eye(Painter& p, V2 c, float r, V2 look) const {
  Shape white = Shape::Ellipse(c, r * 0.86f, r);
  p.Fill(white.Grown(std::max(1.5f, r * 0.16f)), palette.ink);
  p.Fill(white, palette.white);
  // Both highlights are placed from this centre, so they travel with the gaze. With r = 10 and
  // look.x = 1 it shifts by 3.2 and the pupil's edge reaches 8.8: past the white at 8.6, but
  // within the ink rim at 10.2.
  V2 pc{c.x + look.x * r * 0.32f, c.y + look.y * r * 0.3f};
  p.Fill(Shape::Ellipse(pc, r * 0.56f, r * 0.64f), palette.ink);
  p.Fill(Shape::Circle({pc.x - r * 0.2f, pc.y - r * 0.26f}, r * 0.22f), palette.white);
  p.Fill(Shape::Circle({pc.x + r * 0.22f, pc.y + r * 0.22f}, r * 0.1f), palette.white);
}

void ArtStyle::HappyEye(Painter& p, V2 c, float r) const {
  // With y downward these angles cross the upper half of the circle, giving an arch. The lowered
  // centre puts its top 0.35 r above c.
  p.Fill(Shape::Polyline(Arc({c.x, c.y + r * 0.45f}, r * 0.8f, kPi * 1.15f, kPi * 1.85f, 12), std::max(1.5f, r * 0.2f)), palette.ink);
}

void ArtStyle::Smile(Painter& p, V2 c, float width, float depth, float scale) const {
  // A quadratic curve gets only halfway to its control point, so doubling the depth makes the
  // lowest point land exactly `depth` below c.
  auto pts = QuadCurve({c.x - width / 2, c.y}, {c.x, c.y + depth * 2}, {c.x + width / 2, c.y}, 14);
  p.Fill(Shape::Polyline(pts, std::max(1.4f, 2.2f * scale)), palette.ink);
}

void ArtStyle::OpenMouth(Painter& p, V2 c, float width, float height, float scale) const {
  // A half-moon: flat-ish top, round bottom, with a tongue.
  Shape mouth = Shape::Ellipse({c.x, c.y}, width / 2, height).Intersect(
      Shape::RoundRect({c.x - width, c.y - height * 0.15f}, {c.x + width, c.y + height * 2}, 0));
  p.Fill(mouth.Grown(std::max(1.2f, 1.8f * scale)), palette.ink);
  p.Fill(mouth, Hex(0x8A2443));
  // The tongue would reach 1.08 times the height, past the mouth's bottom at 1.0, so it is clipped
  // to the mouth.
  p.Fill(Shape::Ellipse({c.x, c.y + height * 0.78f}, width * 0.3f, height * 0.3f).Intersect(mouth), Hex(0xFF7C8E));
}

void ArtStyle::Cheek(Painter& p, V2 c, float r) const { p.Soft(Shape::Ellipse(c, r, r * 0.62f), r * 0.25f, palette.blush, 0.55f); }

void ArtStyle::Sparkle(Painter& p, V2 c, float r, Rgba color) const {
  Shape star = Shape::Star(c, 4, r, r * 0.28f, 0);
  p.Fill(star, color);
}

}  // namespace artgen
