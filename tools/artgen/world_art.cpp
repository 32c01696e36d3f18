/*
 * Paints the coin, the chaser and the deadly strip in layers from back to front, each on a canvas
 * of fixed size. Base colours go through the shared style, and some of their tones are then
 * replaced on local copies. WriteAll hands the pictures to the writer under the "world" group and
 * draws the coin twice, full and narrowed, to give a face-on and a turning view.
 */
#include "world_art.h"

#include "art_style.h"
#include "rng.h"

namespace artgen {

namespace {
const Palette& Pal() { return Style().palette; }
}  // namespace

Canvas WorldArt::Coin(float squeeze) {
  const ArtStyle& st = Style();
  Canvas c(64, 64);
  Painter p(c);
  Material gold = st.Mat(Pal().gold);
  gold.shade = Pal().goldDeep;
  gold.line = MixColor(Pal().goldDeep, Pal().ink, 0.55f);
  V2 centre{32, 32};
  // Only the width follows `squeeze`: at 0.45 the half-width is about 12 while the height stays
  // 27.
  float rx = 27 * squeeze, ry = 27;
  // The rim shows as a thicker edge on the right while the coin turns.
  if (squeeze < 0.95f) {
    // The edge is the same ellipse moved 4 to the right. The face painted over it leaves a
    // crescent of rim in view.
    Shape edge = Shape::Ellipse({centre.x + 4, centre.y}, rx, ry);
    st.Outline(p, edge, gold, 0.6f);
    p.Fill(edge, gold.shade);
  }
  Shape face = Shape::Ellipse(centre, rx, ry);
  st.Sticker(p, face, gold, 0.6f);
  Shape inner = Shape::Ellipse(centre, rx * 0.72f, ry * 0.72f);
  p.Stroke(inner, 2.5f, gold.shade, 0.8f);
  // The star is narrowed last and about the coin's centre, so its thickened outline shrinks along
  // with the face.
  Shape star = Shape::Star(centre, 5, 13, 5.6f, 0).Grown(1.2f).Scaled({squeeze, 1}, centre);
  p.Fill(star.Moved({0.8f, 1.2f}), gold.shade, 0.9f);
  p.Fill(star, MixColor(Pal().gold, Pal().white, 0.55f));
  // The highlight's offset depends on the half-width, which keeps it on the face when the coin is
  // narrow.
  st.Sparkle(p, {centre.x - rx * 0.55f, 14}, 5, Pal().white);
  return c;
}

Canvas WorldArt::Chaser() {
  const ArtStyle& st = Style();
  Canvas c(256, 256);
  Painter p(c);
  Material cloud = st.Mat(Hex(0x4B3F7A));
  cloud.light = Hex(0x6E5FA8);
  cloud.line = Hex(0x1A1238);
  // Ragged wisps trail behind (to the left); the head faces the way it sweeps.
  Shape body = Shape::Circle({150, 124}, 70);
  const V2 puffs[] = {{96, 92}, {118, 64}, {160, 56}, {200, 80}, {212, 130}, {186, 176}, {132, 184}, {92, 160}};
  const float radii[] = {36, 34, 38, 34, 32, 34, 36, 32};
  // Puffs and radii are paired by index, so both arrays need eight entries. Each puff melts into
  // the body with a small blend; the tail below gets a wider one for a softer join.
  for (int i = 0; i < 8; ++i) body = body.SmoothUnion(Shape::Circle(puffs[i], radii[i]), 10);
  Shape tail = Shape::Polygon({{90, 96}, {8, 70}, {46, 118}, {4, 140}, {50, 158}, {20, 200}, {100, 168}});
  Shape whole = body.SmoothUnion(tail.Grown(4), 18);
  p.Soft(whole.Grown(6), 12, Hex(0x8E5CFF), 0.35f);
  st.Outline(p, whole, cloud, 1.2f);
  p.Fill(whole, Paint::Vertical(40, cloud.light, 200, cloud.base));
  // Lighter lobes on the upper side of each puff read as billowing cloud.
  for (int i = 0; i < 8; ++i) {
    // The lobes are clipped to the cloud inset by 4, so they never paint over its dark outline.
    Shape lobe = Shape::Circle(puffs[i] + V2{-4, -6}, radii[i] * 0.8f).Intersect(whole.Grown(-4));
    p.Fill(lobe, Hex(0x8676C2), 0.45f);
  }
  // Removing a copy moved up by 14 leaves the undersides, which are darkened.
  p.Fill(whole.Minus(whole.Moved({0, -14})), cloud.line, 0.35f);
  // Lightning in its belly.
  Shape bolt = Shape::Polygon({{128, 196}, {150, 196}, {140, 214}, {156, 214}, {120, 250}, {132, 222}, {116, 222}}).Grown(1);
  st.Sticker(p, bolt, st.Mat(Pal().sun), 0.8f);
  Shape bolt2 = Shape::Polygon({{190, 180}, {204, 180}, {198, 194}, {208, 194}, {186, 220}, {192, 200}, {182, 200}}).Grown(0.8f);
  st.Sticker(p, bolt2, st.Mat(Pal().sun), 0.7f);
  // Face: glowing eyes under grumpy brows, a jagged grin.
  for (int side = -1; side <= 1; side += 2) {
    V2 e{162.0f + side * 28, 112};
    p.Soft(Shape::Ellipse(e, 18, 14), 6, Hex(0xFFD23F), 0.5f);
    Shape eye = Shape::Ellipse(e, 15, 12).Minus(Shape::Polygon({{e.x - 30, e.y - 30}, {e.x + 30, e.y - 30}, {e.x + side * -30, e.y - 2}, {e.x + side * 30, e.y - 10}}));
    p.Fill(eye.Grown(3), cloud.line);
    p.Fill(eye, Hex(0xFFF3B0));
    // Both pupils sit 4 to the right of centre, towards the side the head faces, and are clipped
    // to the eye.
    p.Fill(Shape::Circle({e.x + 4, e.y + 3}, 5.5f).Intersect(eye), Hex(0xE8384F));
    // `side` mirrors the slope: the inner end of each brow is at y = 100 and the outer end at 88,
    // which makes the frown.
    p.Fill(Shape::Capsule({e.x - 18, e.y - 18 + side * 6.0f}, {e.x + 18, e.y - 18 - side * 6.0f}, 4.5f), cloud.line);
  }
  std::vector<V2> jaw;
  for (int i = 0; i <= 8; ++i) jaw.push_back({128.0f + i * 8, 146.0f + ((i % 2) ? 0 : 7)});
  Shape mouth = Shape::Polygon({{126, 138}, {198, 138}, {190, 156}, {162, 164}, {134, 156}});
  p.Fill(mouth.Grown(3), cloud.line);
  p.Fill(mouth, Hex(0x2A0F2E));
  std::vector<V2> teeth = {{128, 138}, {136, 148}, {144, 138}, {152, 148}, {160, 138}, {168, 148}, {176, 138}, {184, 148}, {196, 138}};
  // The points alternate between 138 and 148, so the teeth hang from the upper lip, and the
  // mouth's shape trims them at the corners.
  p.Fill(Shape::Polygon(teeth).Intersect(mouth), Pal().white);
  return c;
}

Canvas WorldArt::DeadZone() {
  const ArtStyle& st = Style();
  Canvas c(256, 64);
  Painter p(c);
  Material spike = st.Mat(Hex(0xC5CCE0)), base = st.Mat(Hex(0x3E3566));
  // Spikes sit on a dark base; eight per tile, placed so the strip repeats seamlessly.
  for (int i = 0; i < 9; ++i) {
    // The first and last spikes are centred on x = 0 and 256, so half of each is cut off and the
    // halves meet when tiles stand side by side.
    float x = i * 32.0f;
    Shape s = Shape::Polygon({{x - 11, 44}, {x + 11, 44}, {x, 10}}).Grown(2.5f);
    st.Sticker(p, s, spike, 0.8f);
    // Only the half right of the tip is darkened, which gives the spike a lit and a shaded side.
    p.Fill(Shape::Polygon({{x, 10}, {x + 11, 44}, {x, 44}}).Intersect(s), spike.shade, 0.35f);
  }
  // The ground runs past the canvas at the sides and bottom, so its outline shows only along the
  // top and draws no line where tiles join.
  Shape ground = Shape::RoundRect({-20, 40}, {276, 80}, 0);
  st.Sticker(p, ground, base, 0.8f);
  // The dots stand midway between spikes, from 16 to 240, and their spacing of 32 continues across
  // the join.
  for (float x = 16; x < 256; x += 32) p.Fill(Shape::Circle({x, 52}, 3), base.light, 0.6f);
  p.Fill(Shape::RoundRect({0, 40}, {256, 43}, 0), Pal().danger, 0.8f);
  return c;
}

void WorldArt::WriteAll(AssetWriter& out) {
  out.Picture("world", "coin", Coin(1));
  out.Picture("world", "coin_spin", Coin(0.45f));
  out.Picture("world", "chaser", Chaser());
  out.Picture("world", "deadzone", DeadZone());
}

}  // namespace artgen
