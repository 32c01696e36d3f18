/*
 * Paints twenty platform pictures, each built up in layers from back to front. Draw picks a
 * painting function by number, and WriteAll goes through the numbers and passes each finished
 * picture to the asset writer. Many looks begin with the same slab, give it a material through the
 * shared style and then add details clipped to its shape. Scattered details come from generators
 * with fixed seeds or from arithmetic on x, so a picture repeats exactly. The looks that move end
 * with MoverMark, so the sign lies on top of everything else.
 */
#include "platform_art.h"

#include <cstdio>

#include "art_style.h"
#include "rng.h"

namespace artgen {

namespace {

const Palette& Pal() { return Style().palette; }

// The slab every look is built on: its top edge is the surface the character stands on.
constexpr float kLeft = 7, kRight = 249, kTop = 9, kBottom = 54;

// Sides and top stay fixed so that the standing surface does not shift between looks. A caller may
// raise the bottom to make room below, as Ice does with 46 for its icicles.
Shape Slab(float radius = 16, float bottom = kBottom) { return Shape::RoundRect({kLeft, kTop}, {kRight, bottom}, radius); }

// Each speckle takes three numbers from the generator (x, y, radius), so changing the count also
// moves whatever the caller draws from it afterwards. Clipping to the shape shrunk by 2 keeps
// speckles off the outline.
void Speckles(Painter& p, const Shape& clip, Rng& rng, int count, Rgba color, float rMin, float rMax, float opacity) {
  const Box& b = clip.bounds();
  for (int i = 0; i < count; ++i) {
    V2 c{rng.Range(b.min.x + 8, b.max.x - 8), rng.Range(b.min.y + 4, b.max.y - 4)};
    float r = rng.Range(rMin, rMax);
    p.Fill(Shape::Ellipse(c, r * 1.3f, r).Intersect(clip.Grown(-2)), color, opacity);
  }
}

// White double-headed arrow on a dark pill: the sign of a platform that moves.
void MoverMark(Painter& p, V2 c, Rgba pill) {
  const ArtStyle& st = Style();
  // The corner radius is half the 22-unit height, which gives the pill fully round ends.
  Shape back = Shape::RoundRect({c.x - 30, c.y - 11}, {c.x + 30, c.y + 11}, 11);
  p.Fill(back, pill, 0.85f);
  Shape shaft = Shape::RoundRect({c.x - 14, c.y - 2.6f}, {c.x + 14, c.y + 2.6f}, 2.6f);
  Shape left = Shape::Polygon({{c.x - 24, c.y}, {c.x - 13, c.y - 8}, {c.x - 13, c.y + 8}}).Grown(1.2f);
  Shape right = Shape::Polygon({{c.x + 24, c.y}, {c.x + 13, c.y + 8}, {c.x + 13, c.y - 8}}).Grown(1.2f);
  // Shaft and heads are joined before filling, so the arrow is one silhouette with no seams where
  // the parts overlap.
  p.Fill(shaft.Union(left).Union(right), st.palette.white);
}

// Has to be called before the slab is painted: the glow reaches up to about y 44, and the slab
// then covers its upper part.
void UnderGlow(Painter& p, Rgba color) {
  p.Soft(Shape::Ellipse({128, kBottom + 2}, 104, 6), 6, color, 0.8f);
}

void Grass(Painter& p) {
  const ArtStyle& st = Style();
  Material dirt = st.Mat(Hex(0xB8794A)), grass = st.Mat(Pal().grass);
  Shape slab = Slab();
  st.Sticker(p, slab, dirt);
  // The seed is fixed, so the speckles land in the same places on every run.
  Rng rng(11);
  Speckles(p, slab, rng, 14, dirt.light, 2.5f, 4.5f, 0.6f);
  Speckles(p, slab, rng, 10, dirt.shade, 2, 3.5f, 0.45f);
  // Scalloped turf: a band whose underside is a row of bumps.
  Shape turf = Slab().Intersect(Shape::RoundRect({0, 0}, {256, kTop + 14}, 0));
  // Bumps of radius 9 stand 19 apart along y 23 and hang down to y 32. The last one, at x 245,
  // would stick out past the right side, so each is clipped to the slab.
  for (float x = kLeft + 10; x < kRight; x += 19) turf = turf.Union(Shape::Circle({x, kTop + 14}, 9).Intersect(slab));
  // The dark rim goes down first, 2.5 units larger than the turf; painting the turf over it leaves
  // a line along the scallops. The clip lets the rim reach the slab's own outline but no further.
  p.Fill(turf.Grown(2.5f).Intersect(slab.Grown(st.outline)), grass.line);
  st.Body(p, turf, grass);
  // Blades poking up and a few flowers.
  for (float x = 22; x < 240; x += 37) {
    // The tip is at y 3, and the two growths add 2.8, so the dark edge ends just inside the top of
    // the canvas. A taller blade would be cut off.
    Shape blade = Shape::Polygon({{x - 4, kTop + 2}, {x + 4, kTop + 2}, {x + 1, kTop - 6}}).Grown(0.8f);
    p.Fill(blade.Grown(2), grass.line);
    p.Fill(blade, grass.base);
  }
  for (V2 f : {V2{50, kTop + 6}, V2{150, kTop + 5}, V2{206, kTop + 7}}) {
    // Five petals sit 72 degrees apart around the centre, which is painted afterwards to cover
    // their inner ends.
    for (int k = 0; k < 5; ++k) p.Fill(Shape::Circle(Polar(f, 3.4f, k * 2 * kPi / 5), 2.6f), Pal().white);
    p.Fill(Shape::Circle(f, 2.2f), Pal().sun);
  }
}

void Stone(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().stone);
  Shape slab = Slab(12);
  st.Sticker(p, slab, m);
  Rgba mortar = m.shade;
  // Staggered blocks.
  p.Fill(Shape::Capsule({kLeft + 4, 31}, {kRight - 4, 31}, 1.6f).Intersect(slab), mortar, 0.8f);
  // Upper joints fall at 48, 100, 152 and 204, while the lower row starts at 24 with the same step
  // of 52. The joints therefore never line up, as in laid stone.
  for (float x = 48; x < 240; x += 52) p.Fill(Shape::Capsule({x, kTop + 3}, {x, 30}, 1.6f), mortar, 0.8f);
  for (float x = 24; x < 240; x += 52) p.Fill(Shape::Capsule({x, 32}, {x, kBottom - 3}, 1.6f), mortar, 0.8f);
  p.Fill(Shape::Polyline({{150, 36}, {158, 42}, {155, 48}, {163, 52}}, 1.2f), mortar, 0.8f);
  p.Fill(Shape::Polyline({{70, 14}, {76, 20}, {73, 26}}, 1.2f), mortar, 0.8f);
  // Moss tufts on top.
  Material moss = st.Mat(Pal().leaf);
  for (float x : {30.0f, 118.0f, 204.0f}) st.Sticker(p, Shape::Ellipse({x, kTop + 1}, 14, 4), moss, 0.5f);
}

void Ice(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().ice);
  m.line = MixColor(Pal().skyDeep, Pal().ink, 0.8f);
  Shape slab = Slab(14, 46);
  Shape icicles = slab;
  for (float x = 26; x < 240; x += 30) {
    // The remainder gives uneven but repeatable lengths without a generator: x = 26 gives 8.8 and
    // x = 56 gives 11.8. The length stays below 17, so the tips end above y 63 before growth.
    float len = 8 + std::fmod(x * 7.3f, 9.0f);
    // The base starts at y 44, two units inside the slab, so the union has no gap. Slab and
    // icicles are then painted as one shape with a single outline around both.
    icicles = icicles.Union(Shape::Polygon({{x - 7, 44}, {x + 7, 44}, {x, 46 + len}}).Grown(1.2f));
  }
  st.Sticker(p, icicles, m);
  for (float x = 30; x < 240; x += 46) {
    // Slanted glints are clipped to a slightly smaller slab, which keeps them clear of the
    // outline.
    p.Fill(Shape::Polygon({{x, 46}, {x + 14, kTop + 2}, {x + 24, kTop + 2}, {x + 10, 46}}).Intersect(slab.Grown(-3)), Pal().white, 0.35f);
  }
  p.Fill(Shape::RoundRect({kLeft + 6, kTop + 3}, {kRight - 6, kTop + 8}, 3), Pal().white, 0.8f);
  st.Sparkle(p, {206, 28}, 6, Pal().white);
  st.Sparkle(p, {60, 34}, 4, Pal().white);
}

void Wood(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().wood);
  Shape slab = Slab(10);
  st.Sticker(p, slab, m);
  // Three seams divide the slab into four planks. The grain below starts once per plank, and the
  // nails sit 12 units either side of each seam, so moving a seam means moving those positions
  // too.
  for (float x : {68.0f, 128.0f, 188.0f}) p.Fill(Shape::Capsule({x, kTop + 2}, {x, kBottom - 2}, 1.8f), m.line, 0.7f);
  // Grain.
  for (float y : {22.0f, 36.0f}) {
    for (float x0 : {14.0f, 74.0f, 134.0f, 194.0f}) {
      p.Fill(Shape::Polyline(QuadCurve({x0 + 6, y}, {x0 + 24, y - 3}, {x0 + 44, y + 1}, 10), 1.2f), m.shade, 0.55f);
    }
  }
  for (float x : {20.0f, 56.0f, 80.0f, 116.0f, 140.0f, 176.0f, 200.0f, 236.0f}) {
    p.Fill(Shape::Circle({x, kTop + 7}, 2.4f), m.line);
    p.Fill(Shape::Circle({x, kBottom - 7}, 2.4f), m.line);
  }
}

void Candy(Painter& p) {
  const ArtStyle& st = Style();
  Material cake = st.Mat(Hex(0xF4A46A)), icing = st.Mat(Hex(0xFF9ACB));
  Shape slab = Slab(16);
  st.Sticker(p, slab, cake);
  // Icing with drips.
  Shape top = Slab().Intersect(Shape::RoundRect({0, 0}, {256, kTop + 15}, 0));
  // Drips and sprinkles share this generator, so adding or removing a drip also rearranges the
  // sprinkles.
  Rng rng(5);
  for (float x = 22; x < 240; x += 26) {
    // The longest drip ends near y 40, well above the bottom of the slab, so some cake always
    // shows.
    float len = rng.Range(4, 14);
    top = top.Union(Shape::Capsule({x, kTop + 12}, {x, kTop + 12 + len}, 5.5f).Intersect(slab));
  }
  p.Fill(top.Grown(2.5f).Intersect(slab.Grown(st.outline)), icing.line);
  st.Body(p, top, icing);
  Rgba sprinkles[] = {Pal().sun, Pal().mint, Pal().white, Pal().sky, Pal().violet};
  for (int i = 0; i < 16; ++i) {
    // Centres stay between y 12 and 20, within the straight band of icing that ends at 24 rather
    // than down on the drips.
    V2 c{rng.Range(18, 238), rng.Range(kTop + 3, kTop + 11)};
    // Half a turn covers every direction, because a capsule looks the same when turned right
    // round.
    float a = rng.Range(0, kPi);
    p.Fill(Shape::Capsule(Polar(c, 3, a), Polar(c, -3, a), 1.4f), sprinkles[i % 5]);
  }
}

void Metal(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().steel);
  Shape slab = Slab(8);
  st.Sticker(p, slab, m);
  Shape inner = Shape::RoundRect({kLeft + 10, kTop + 8}, {kRight - 10, kBottom - 8}, 5);
  p.Stroke(inner, 2, m.shade, 0.6f);
  for (float x : {kLeft + 8, kRight - 8}) {
    for (float y : {kTop + 8, kBottom - 8}) {
      p.Fill(Shape::Circle({x, y}, 3.6f), m.line);
      // The lighter dot sits slightly up and to the left of the dark one, so the rivet looks
      // raised.
      p.Fill(Shape::Circle({x - 0.8f, y - 0.8f}, 1.8f), m.light);
    }
  }
  for (float x = 60; x < 220; x += 46) p.Fill(Shape::Capsule({x, kTop + 14}, {x + 16, kTop + 14}, 2), Pal().white, 0.5f);
}

// Blends seven puffs into a flat bar, every second one 3 units lower for an uneven edge. The final
// cut holds the result between y 5 and y 62, so large puffs cannot rise far above the standing
// surface.
Shape CloudShape(float cy) {
  Shape s = Shape::RoundRect({24, cy - 6}, {232, cy + 14}, 10);
  float xs[] = {30, 62, 98, 136, 172, 206, 230};
  float rs[] = {16, 22, 24, 26, 23, 20, 16};
  for (int i = 0; i < 7; ++i) s = s.SmoothUnion(Shape::Circle({xs[i], cy - 2 + (i % 2) * 3.0f}, rs[i]), 6);
  return s.Intersect(Shape::RoundRect({0, kTop - 4}, {256, 62}, 0));
}

void Cloud(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().white);
  // These replace tones set by Mat, so they have to follow that call.
  m.light = Pal().white;
  m.shade = Hex(0x9CC7EE);
  m.line = Hex(0x2A4176);  // dark enough to hold the white shape on a pale sky
  Shape c = CloudShape(32);
  st.Sticker(p, c, m);
  // Taking away a copy moved up by 6 leaves a strip along the lower edges, which serves as shading
  // that follows the outline.
  p.Fill(c.Minus(c.Moved({0, -6})), Hex(0xBFDDF7), 0.9f);
}

void Sand(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0xF2CF7E));
  Shape slab = Slab(18);
  st.Sticker(p, slab, m);
  for (float y : {28.0f, 40.0f}) {
    auto wave = [y](float x) { return y + 2.5f * std::sin(x / 18); };
    std::vector<V2> pts;
    // The curve is sampled every 4 units, fine enough for a wave about 113 units long and 2.5
    // high.
    for (float x = kLeft + 6; x <= kRight - 6; x += 4) pts.push_back({x, wave(x)});
    p.Fill(Shape::Polyline(pts, 1.3f).Intersect(slab.Grown(-3)), m.shade, 0.5f);
  }
  Material shell = st.Mat(Pal().coral);
  st.Sticker(p, Shape::Star({200, 22}, 5, 9, 4, 0.2f).Grown(1.5f), shell, 0.5f);
  Material pinkShell = st.Mat(Pal().pink);
  st.Sticker(p, Shape::Ellipse({60, 20}, 8, 6), pinkShell, 0.5f);
  // Three ribs spread from one point at the bottom of the shell to x 55, 60 and 65.
  for (int k = -1; k <= 1; ++k) p.Fill(Shape::Capsule({60, 24}, {60.0f + k * 5, 15}, 0.8f), pinkShell.line, 0.6f);
}

void Snow(Painter& p) {
  const ArtStyle& st = Style();
  Material rock = st.Mat(Hex(0x7E8FB8)), snow = st.Mat(Pal().white);
  snow.shade = Hex(0xB5D3F2);
  snow.line = Hex(0x5E73A8);
  Shape slab = Slab(14);
  st.Sticker(p, slab, rock);
  Rng rng(9);
  Speckles(p, slab, rng, 10, rock.shade, 2, 4, 0.5f);
  // The cap overhangs the slab by 3 on each side and starts 4 above it, so it hides the rock's
  // upper corners.
  Shape cap = Shape::RoundRect({kLeft - 3, kTop - 4}, {kRight + 3, kTop + 12}, 10);
  // The remainder varies the depth of the drifts: x = 30 gives 7 and x = 64 gives 11.
  for (float x = 30; x < 230; x += 34) cap = cap.Union(Shape::Ellipse({x, kTop + 12}, 11, 7.0f + std::fmod(x, 5.0f)));
  st.Sticker(p, cap, snow);
}

void Mushroom(Painter& p) {
  const ArtStyle& st = Style();
  Material cap = st.Mat(Hex(0xF2515B)), stem = st.Mat(Pal().cream);
  Shape stalk = Shape::RoundRect({kLeft + 34, 30}, {kRight - 34, 57}, 10);
  // The stalk is painted first because the cap, reaching down to y 42, must cover its top. Only
  // the lowest part of the gill band remains visible.
  st.Sticker(p, stalk, stem);
  Shape gills = Shape::RoundRect({kLeft + 34, 38}, {kRight - 34, 44}, 0).Intersect(stalk);
  p.Fill(gills, stem.shade, 0.45f);
  for (float x = kLeft + 44; x < kRight - 40; x += 10) p.Fill(Shape::Capsule({x, 44}, {x, 50}, 1), stem.shade, 0.5f);
  // The second box has tighter corners, so the cap is strongly rounded above and squarer along its
  // lower edge.
  Shape top = Shape::RoundRect({kLeft, kTop}, {kRight, 42}, 20).Union(Shape::RoundRect({kLeft + 3, 24}, {kRight - 3, 42}, 9));
  st.Sticker(p, top, cap);
  Shape spots = Shape::Ellipse({40, 22}, 10, 7).Union(Shape::Ellipse({88, 31}, 7, 5)).Union(Shape::Ellipse({126, 20}, 12, 7));
  spots = spots.Union(Shape::Ellipse({170, 30}, 8, 5.5f)).Union(Shape::Ellipse({214, 21}, 10, 6.5f)).Union(Shape::Circle({68, 17}, 4));
  spots = spots.Union(Shape::Circle({194, 16}, 3.5f));
  // Clipping to the cap shrunk by 2 keeps the spots inside its edge.
  p.Fill(spots.Intersect(top.Grown(-2)), Pal().cream);
}

void Crystal(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().violet);
  std::vector<V2> outline = {{kLeft, 20}, {26, kTop}, {230, kTop}, {kRight, 20}, {236, 46}, {190, 58}, {128, 50}, {66, 58}, {20, 46}};
  Shape gem = Shape::Polygon(outline).Grown(2);
  st.Sticker(p, gem, m);
  // Facets.
  for (auto tri : std::vector<std::vector<V2>>{{{26, kTop}, {70, kTop}, {50, 32}}, {{110, kTop}, {160, kTop}, {134, 30}}, {{190, kTop}, {230, kTop}, {212, 30}},
                                                {{50, 32}, {66, 58}, {20, 46}}, {{134, 30}, {128, 50}, {100, 44}}, {{212, 30}, {236, 46}, {190, 58}}}) {
    // These facets use corners of the gem's outline, so changing that outline means changing the
    // triangles as well.
    p.Fill(Shape::Polygon(tri), Pal().white, 0.22f);
  }
  for (auto tri : std::vector<std::vector<V2>>{{{70, kTop}, {110, kTop}, {90, 36}}, {{160, kTop}, {190, kTop}, {176, 34}}}) {
    p.Fill(Shape::Polygon(tri), m.shade, 0.3f);
  }
  st.Sparkle(p, {84, 22}, 6, Pal().white);
  st.Sparkle(p, {176, 40}, 4, Pal().white);
}

void JellySlab(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0x8EE05A));
  Shape slab = Slab(20);
  // The outline is drawn separately and the body filled by hand, because the jelly needs a
  // slightly transparent gradient, from 0.95 opacity at the top to 0.9 at the bottom.
  st.Outline(p, slab, m);
  p.Fill(slab, Paint::Vertical(kTop, WithAlpha(m.light, 0.95f), kBottom, WithAlpha(m.base, 0.9f)));
  p.Fill(slab.Minus(slab.Moved({0, -8})), m.shade, 0.35f);
  for (V2 b : {V2{40, 36}, V2{70, 28}, V2{120, 40}, V2{170, 30}, V2{212, 40}, V2{96, 46}}) {
    // The bubble radius follows from its x position: 40 gives 2.5 and 70 gives 4.5.
    float r = 2.5f + std::fmod(b.x, 4.0f);
    p.Stroke(Shape::Circle(b, r), 1.4f, Pal().white, 0.7f);
  }
  st.Gloss(p, slab, 1, 1.3f);
}

// Moving kinds.

void Hazard(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().sun);
  Shape slab = Slab(8);
  st.Sticker(p, slab, m);
  Shape band = Shape::RoundRect({kLeft, 38}, {kRight, kBottom}, 8).Intersect(slab);
  p.Fill(band, Hex(0x343A52));
  // Stripes are 10 wide with dark gaps of 12 and lean right by 12. The first starts left of the
  // slab so that the pattern runs through the edge, and the clip trims it.
  for (float x = -10; x < 270; x += 22) p.Fill(Shape::Polygon({{x, kBottom}, {x + 10, kBottom}, {x + 22, 38}, {x + 12, 38}}).Intersect(band), Pal().sun);
  MoverMark(p, {128, 24}, Hex(0x343A52));
}

void Hover(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0x3C5BD6));
  // The glow is painted first so that the slab covers its upper part and the light seems to come
  // from below.
  UnderGlow(p, Hex(0x5CF2FF));
  Shape slab = Slab(22, 46);
  st.Sticker(p, slab, m);
  p.Fill(Shape::RoundRect({kLeft + 14, 38}, {kRight - 14, 43}, 2.5f), Hex(0x8FF8FF));
  for (float x : {36.0f, 220.0f}) {
    p.Soft(Shape::Circle({x, 50}, 4), 3, Hex(0x8FF8FF));
  }
  MoverMark(p, {128, 24}, Hex(0x1C2A78));
}

void RailCart(Painter& p) {
  const ArtStyle& st = Style();
  Material rail = st.Mat(Hex(0x6D7A99)), wood = st.Mat(Hex(0xE0A064)), wheel = st.Mat(Hex(0x454E6E));
  // Rail, wheels and deck are painted in that order. The wheels overlap the rail, and the deck
  // ends at y 40, just above the wheel tops at 42.
  st.Sticker(p, Shape::RoundRect({2, 50}, {254, 56}, 3), rail);
  for (float x : {48.0f, 208.0f}) {
    st.Sticker(p, Shape::Circle({x, 50}, 8), wheel);
    p.Fill(Shape::Circle({x, 50}, 2.5f), rail.light);
  }
  Shape slab = Shape::RoundRect({kLeft + 6, kTop}, {kRight - 6, 40}, 8);
  st.Sticker(p, slab, wood);
  for (float x : {60.0f, 128.0f, 196.0f}) p.Fill(Shape::Capsule({x, kTop + 2}, {x, 38}, 1.6f), wood.line, 0.6f);
  MoverMark(p, {128, 25}, MixColor(Pal().bark, Pal().ink, 0.3f));
}

void Gold(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().gold);
  // Set before the slab is painted, because both the body and the inset line below use this shade.
  m.shade = Pal().goldDeep;
  Shape slab = Slab(16);
  st.Sticker(p, slab, m);
  p.Stroke(Shape::RoundRect({kLeft + 7, kTop + 6}, {kRight - 7, kBottom - 6}, 10), 2, m.shade, 0.7f);
  for (float x : {30.0f, 226.0f}) st.Sticker(p, Shape::Star({x, 31}, 4, 8, 3, 0), st.Mat(Pal().white), 0.4f);
  MoverMark(p, {128, 31}, MixColor(Pal().goldDeep, Pal().ink, 0.45f));
}

void Magic(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().grape);
  UnderGlow(p, Pal().pink);
  Shape slab = Slab(22, 48);
  st.Sticker(p, slab, m);
  Rng rng(21);
  for (int i = 0; i < 9; ++i) {
    V2 c{rng.Range(20, 236), rng.Range(18, 42)};
    // Leaves the middle free for the sign, whose pill reaches 30 units from the centre. A skipped
    // sparkle is not replaced, so fewer than nine may appear, and it uses no number for its size.
    if (std::fabs(c.x - 128) < 40) continue;
    st.Sparkle(p, c, rng.Range(3, 6), Hex(0xFFE9FF));
  }
  MoverMark(p, {128, 29}, Hex(0x2E1B74));
}

void Conveyor(Painter& p) {
  const ArtStyle& st = Style();
  Material tread = st.Mat(Hex(0x4A5070)), roller = st.Mat(Pal().orange);
  // A radius of 22 on a height of 45 makes the ends almost semicircular, to run around the two
  // rollers.
  Shape belt = Shape::RoundRect({kLeft, kTop}, {kRight, kBottom}, 22);
  st.Sticker(p, belt, tread);
  for (float x = 20; x < 240; x += 14) p.Fill(Shape::RoundRect({x, kTop + 1}, {x + 6, kTop + 6}, 2).Intersect(belt), tread.light, 0.7f);
  for (float x : {34.0f, 222.0f}) {
    st.Sticker(p, Shape::Circle({x, 32}, 13), roller);
    p.Fill(Shape::Circle({x, 32}, 4), roller.line);
  }
  MoverMark(p, {128, 32}, Hex(0x262B40));
}

void FrostGlide(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0x9EE6FF));
  // The line colour has to be changed before Sticker paints the slab with this material.
  m.line = MixColor(Pal().skyDeep, Pal().ink, 0.55f);
  UnderGlow(p, Hex(0x9EF6FF));
  Shape slab = Slab(14, 48);
  st.Sticker(p, slab, m);
  for (float x = 20; x < 240; x += 40) p.Fill(Shape::Polygon({{x, 46}, {x + 14, kTop + 2}, {x + 22, kTop + 2}, {x + 8, 46}}).Intersect(slab.Grown(-3)), Pal().white, 0.35f);
  p.Fill(Shape::RoundRect({kLeft + 6, kTop + 3}, {kRight - 6, kTop + 7}, 2), Pal().white, 0.85f);
  MoverMark(p, {128, 30}, MixColor(Pal().skyDeep, Pal().ink, 0.35f));
}

void CandyCane(Painter& p) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().white);
  m.shade = Hex(0xF0B6C9);
  m.line = MixColor(Pal().danger, Pal().ink, 0.6f);
  Shape slab = Slab(20);
  st.Outline(p, slab, m);
  p.Fill(slab, Pal().white);
  // Each stripe leans right by 28 on its way up, so the first starts at x -40 to reach the upper
  // left corner. Stripes are 14 wide with white gaps of 18.
  for (float x = -40; x < 300; x += 32) p.Fill(Shape::Polygon({{x, kBottom}, {x + 14, kBottom}, {x + 42, kTop}, {x + 28, kTop}}).Intersect(slab), Pal().danger);
  // The shading goes over the stripes, so red and white darken together along the bottom edge.
  p.Fill(slab.Minus(slab.Moved({0, -7})), m.line, 0.25f);
  st.Gloss(p, slab, 1, 1.2f);
  MoverMark(p, {128, 31}, MixColor(Pal().danger, Pal().ink, 0.55f));
}

}  // namespace

// Numbers 1 to 12 are the still looks and 13 to 20 the moving ones. Any number outside 1 to 19
// gives the candy cane, so a bad index still returns a picture. The painter keeps its default
// view, which makes design units equal canvas pixels.
Canvas PlatformArt::Draw(int index) {
  Canvas c(kWidth, kHeight);
  Painter p(c);
  switch (index) {
    case 1: Grass(p); break;
    case 2: Stone(p); break;
    case 3: Ice(p); break;
    case 4: Wood(p); break;
    case 5: Candy(p); break;
    case 6: Metal(p); break;
    case 7: Cloud(p); break;
    case 8: Sand(p); break;
    case 9: Snow(p); break;
    case 10: Mushroom(p); break;
    case 11: Crystal(p); break;
    case 12: JellySlab(p); break;
    case 13: Hazard(p); break;
    case 14: Hover(p); break;
    case 15: RailCart(p); break;
    case 16: Gold(p); break;
    case 17: Magic(p); break;
    case 18: Conveyor(p); break;
    case 19: FrostGlide(p); break;
    default: CandyCane(p); break;
  }
  return c;
}

void PlatformArt::WriteAll(AssetWriter& out) {
  // The upper bound has to match the cases in Draw: a new look needs both. Names are padded to two
  // digits, from platform01 to platform20.
  for (int i = 1; i <= 20; ++i) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "platform%02d", i);
    out.Picture("platforms", stem, Draw(i));
  }
}

}  // namespace artgen
