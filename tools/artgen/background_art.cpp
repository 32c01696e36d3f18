/*
 * Paints portrait backdrops from back to front: a vertical sky gradient first, then lights, clouds
 * or stars, then hill bands from far to near. Draw picks one scene function by index and gives it
 * a Painter on a fresh canvas; WriteAll saves the results. Scenes with a sun, moon or planet take
 * a lit flag that skips only those shapes and no random draw. Each Rng starts from a constant, so
 * the lit and unlit versions of a scene go through the same sequence and match everywhere else.
 */
#include "background_art.h"

#include <cstdio>
#include <string>

#include "art_style.h"
#include "rng.h"

namespace artgen {

namespace {

constexpr float W = BackgroundArt::kWidth, H = BackgroundArt::kHeight;

const Palette& Pal() { return Style().palette; }

// The gradient spans the full height, so a stop at 0.55 lies at y 352. Scenes call this first
// because it covers the whole picture and everything else is painted over it.
void Sky(Painter& p, std::vector<ColorStop> stops) { p.Flood(Paint::Linear({0, 0}, {0, H}, std::move(stops))); }

// Two soft halos go down before the disc so that its edge stays crisp. With r 30 the wide halo has
// radius 66 and softness 36, the inner one radius 40.5 and softness 9.
void Sun(Painter& p, V2 c, float r, Rgba color, Rgba glow) {
  p.Soft(Shape::Circle(c, r * 2.2f), r * 1.2f, glow, 0.35f);
  p.Soft(Shape::Circle(c, r * 1.35f), r * 0.3f, glow, 0.45f);
  p.Fill(Shape::Circle(c, r), color);
}

// Three circles melt into a low rounded bar; the smooth unions soften the creases between them.
// All sizes scale with s around c: at s 1 the parts reach from 46 left to 50 right and 36 above c.
Shape CloudPuff(V2 c, float s) {
  Shape cl = Shape::RoundRect({c.x - 46 * s, c.y - 6 * s}, {c.x + 46 * s, c.y + 14 * s}, 10 * s);
  cl = cl.SmoothUnion(Shape::Circle({c.x - 22 * s, c.y}, 20 * s), 4 * s);
  cl = cl.SmoothUnion(Shape::Circle({c.x + 8 * s, c.y - 10 * s}, 26 * s), 4 * s);
  cl = cl.SmoothUnion(Shape::Circle({c.x + 34 * s, c.y + 2 * s}, 16 * s), 4 * s);
  return cl;
}

void Cloud(Painter& p, V2 c, float s, Rgba color, Rgba shade, float opacity = 1) {
  Shape cl = CloudPuff(c, s);
  p.Fill(cl, color, opacity);
  // Taking away a copy moved up by 6 * s leaves only a thin crescent along the lower edges, which
  // becomes the cloud's underside.
  p.Fill(cl.Minus(cl.Moved({0, -6 * s})), shade, opacity * 0.8f);
}

// A band of rolling hills: everything under a sum of sine waves.
Shape Hills(float base, float amp, float wave, float phase) {
  // The shape reaches 2 px past the sides and the bottom, so its own border falls outside the
  // picture and only the wavy top edge is seen.
  return Shape::Below(
      [=](float x) {
        // The weights 0.6 and 0.4 add up to 1, so the crest stays within base plus or minus amp:
        // Hills(470, 26, ...) runs between y 444 and 496. The second wave has 0.47 of the first
        // one's length and a different phase, which hides the repetition. The sum is subtracted
        // because y grows downwards.
        return base - amp * (0.6f * std::sin(x / wave * 2 * kPi + phase) + 0.4f * std::sin(x / (wave * 0.47f) * 2 * kPi + phase * 1.7f));
      },
      -2, W + 2, H + 2);
}

// The gradient begins at the shape's own highest point, not at the top of the canvas, so the
// crests get the full top colour wherever the band sits.
void Layer(Painter& p, const Shape& s, Rgba top, Rgba bottom) {
  p.Fill(s, Paint::Vertical(s.bounds().min.y, top, H, bottom));
}

// The foot is the point on the ground and everything is measured upwards from it. The trunk is 26
// * s tall and the crown's main circle comes down to 19 * s, so the crown, painted second, hides
// the trunk's upper end.
void RoundTree(Painter& p, V2 foot, float s, Rgba crown, Rgba trunk) {
  p.Fill(Shape::RoundRect({foot.x - 3 * s, foot.y - 26 * s}, {foot.x + 3 * s, foot.y}, 2 * s), trunk);
  Shape c = Shape::Circle({foot.x, foot.y - 34 * s}, 15 * s).SmoothUnion(Shape::Circle({foot.x - 9 * s, foot.y - 26 * s}, 10 * s), 4 * s);
  c = c.SmoothUnion(Shape::Circle({foot.x + 10 * s, foot.y - 27 * s}, 10 * s), 4 * s);
  p.Fill(c, crown);
  p.Fill(Shape::Circle({foot.x - 4 * s, foot.y - 40 * s}, 6 * s), Pal().white, 0.18f);
}

void Pine(Painter& p, V2 foot, float s, Rgba color, bool snowy) {
  // The trunk has no colour parameter; it is the needle colour darkened towards ink.
  p.Fill(Shape::RoundRect({foot.x - 2.5f * s, foot.y - 10 * s}, {foot.x + 2.5f * s, foot.y}, 1), MixColor(color, Pal().ink, 0.4f));
  for (int k = 0; k < 3; ++k) {
    // Each tier is 20 * s tall but starts only 12 * s above the one before, so it covers the
    // previous tip. The half-widths shrink from 18 to 14 to 10 times s.
    float y = foot.y - 8 * s - k * 12 * s, w = (18 - k * 4) * s;
    Shape tier = Shape::Polygon({{foot.x - w, y}, {foot.x + w, y}, {foot.x, y - 20 * s}}).Grown(1);
    p.Fill(tier, color);
    if (snowy) p.Fill(tier.Intersect(Shape::RoundRect({foot.x - w, y - 20 * s}, {foot.x + w, y - 13 * s}, 0)), Pal().white, 0.9f);
  }
}

// The generator is passed by reference, so whatever the caller draws from it afterwards depends on
// count.
void Stars(Painter& p, Rng& rng, int count, float yMax, Rgba color) {
  for (int i = 0; i < count; ++i) {
    // Braced initialisers are evaluated left to right, so x is drawn before y on every compiler; a
    // plain function call would not promise that order.
    V2 c{rng.Range(0, W), rng.Range(0, yMax)};
    float r = rng.Range(0.6f, 1.6f);
    p.Fill(Shape::Circle(c, r), color, rng.Range(0.5f, 1));
  }
  // One glowing sparkle is added for every ten dots, so 140 stars bring 14 and a count below 10
  // brings none. The margin of 10 keeps these circles, at most 6 in radius, off the side edges.
  for (int i = 0; i < count / 10; ++i) {
    V2 c{rng.Range(10, W - 10), rng.Range(10, yMax)};
    float r = rng.Range(3, 6);
    p.Soft(Shape::Circle(c, r), r, color, 0.25f);
    Style().Sparkle(p, c, r, color);
  }
}

void Meadow(Painter& p, bool lit) {
  Sky(p, {{0, Hex(0x47B7F0)}, {0.55f, Hex(0x9EE0FA)}, {1, Hex(0xD8F6FF)}});
  // Nothing bright in the top fifth: the HUD band sits there.
  if (lit) Sun(p, {292, 236}, 30, Hex(0xFFE66B), Hex(0xFFF5B8));
  Cloud(p, {80, 222}, 0.9f, Pal().white, Hex(0xDCEFFB));
  Cloud(p, {250, 310}, 0.8f, Pal().white, Hex(0xDCEFFB));
  Cloud(p, {130, 380}, 0.55f, Pal().white, Hex(0xDCEFFB), 0.9f);
  Layer(p, Hills(470, 26, 300, 1.0f), Hex(0xA6E3C6), Hex(0x8BD5B5));
  Layer(p, Hills(520, 22, 220, 2.5f), Hex(0x8FDB6E), Hex(0x6CC55A));
  // The sine takes x in radians and merely scatters the feet between y 518 and 538, without using
  // any random numbers.
  for (float x : {40.0f, 120.0f, 250.0f, 330.0f}) RoundTree(p, {x, 528 + 10 * std::sin(x)}, 0.9f, Hex(0x48B55A), Hex(0x7A5538));
  Layer(p, Hills(585, 16, 260, 0.3f), Hex(0x6ACB4E), Hex(0x4EB043));
  Rng rng(4);
  for (int i = 0; i < 26; ++i) {
    // The front crest runs between y 569 and 601, so flowers from 598 down lie on that hill or
    // within 3 px of its edge.
    V2 c{rng.Range(4, W - 4), rng.Range(598, 636)};
    Rgba f = i % 3 == 0 ? Pal().white : i % 3 == 1 ? Pal().sun : Pal().pink;
    p.Fill(Shape::Circle(c, 2.2f), f, 0.9f);
  }
}

void SunsetCity(Painter& p, bool lit) {
  Sky(p, {{0, Hex(0x5B3C9E)}, {0.35f, Hex(0xD25A9A)}, {0.62f, Hex(0xFF9466)}, {0.8f, Hex(0xFFC86B)}, {1, Hex(0xFFE0A0)}});
  // The sun goes in before the buildings, so the skyline cuts across it: far roofs lie between y
  // 350 and 440, and the sun's centre is at 430.
  if (lit) Sun(p, {180, 430}, 60, Hex(0xFFE08A), Hex(0xFFB870));
  Cloud(p, {70, 230}, 0.9f, Hex(0xFFB3C8), Hex(0xE98AB4), 0.8f);
  Cloud(p, {290, 260}, 0.7f, Hex(0xFFC2B0), Hex(0xF097A0), 0.8f);
  Rng rng(12);
  // Two rows of buildings, the far one paler.
  for (int row = 0; row < 2; ++row) {
    float base = row == 0 ? 520.0f : 560.0f;
    Rgba col = row == 0 ? Hex(0xA4508F) : Hex(0x5A2E78);
    // Buildings are laid side by side from just outside the left edge until x passes the right
    // one, so the row has no hole at either side. Each is drawn 4 px narrower than its step, which
    // leaves a gap between neighbours. Their walls run below the canvas; base only sets where the
    // roofs start from.
    float x = -10;
    while (x < W) {
      float w = rng.Range(34, 58), h = rng.Range(row == 0 ? 80.0f : 50.0f, row == 0 ? 170.0f : 130.0f);
      Shape b = Shape::RoundRect({x, base - h}, {x + w - 4, H + 4}, 3);
      p.Fill(b, col);
      if (rng.Unit() < 0.3f) p.Fill(Shape::RoundRect({x + w * 0.4f, base - h - 14}, {x + w * 0.5f, base - h}, 1), col);
      // Only the near row has windows. A pane starts before x + w - 12 and is 5 wide, so it ends
      // more than 3 px inside the wall; a width of 40 gives two columns, at 7 and 18. One number
      // is drawn per cell whether or not it is lit, so changing the grid also changes all later
      // buildings, while changing the 0.45 does not.
      if (row == 1) {
        for (float wy = base - h + 10; wy < H - 10; wy += 16) {
          for (float wx = x + 7; wx < x + w - 12; wx += 11) {
            if (rng.Unit() < 0.45f) p.Fill(Shape::RoundRect({wx, wy}, {wx + 5, wy + 8}, 1), Hex(0xFFD58A), 0.85f);
          }
        }
      }
      x += w;
    }
  }
  // A plain dark strip closes the scene and covers the lower ends of the walls and windows.
  p.Fill(Shape::RoundRect({-2, 612}, {W + 2, H + 2}, 0), Hex(0x3E1F5C));
}

void StarryNight(Painter& p, bool lit) {
  Sky(p, {{0, Hex(0x0E1240)}, {0.6f, Hex(0x2B2F7A)}, {1, Hex(0x4A4CA0)}});
  Rng rng(7);
  // Drawn before the moon so that no star lies on top of it, and regardless of lit so that both
  // versions share one sky.
  Stars(p, rng, 140, 480, Hex(0xFFF6D8));
  if (lit) {
    V2 m{96, 240};
    p.Soft(Shape::Circle(m, 60), 30, Hex(0xFFF2B0), 0.25f);
    // A disc of radius 34 loses a disc of radius 30 whose centre is about 19 px away to the upper
    // right. The crescent left over is about 23 px thick at its widest, on the lower left.
    p.Fill(Shape::Circle(m, 34).Minus(Shape::Circle({m.x + 16, m.y - 10}, 30)), Hex(0xFFF0B8));
  }
  Layer(p, Hills(500, 30, 320, 0.6f), Hex(0x2E3A86), Hex(0x27306E));
  Layer(p, Hills(560, 20, 210, 2.1f), Hex(0x1F2760), Hex(0x1A2050));
  // Lit windows of a few cottages.
  for (float x : {70.0f, 210.0f, 300.0f}) {
    float y = 548 - 6 * std::sin(x / 40);
    p.Fill(Shape::Polygon({{x - 12, y - 14}, {x + 12, y - 14}, {x, y - 26}}).Grown(1), Hex(0x141A44));
    // The walls start 1 px above the roof's lower edge and share its colour, so the two merge into
    // one silhouette without a seam.
    p.Fill(Shape::RoundRect({x - 10, y - 15}, {x + 10, y + 2}, 1), Hex(0x141A44));
    p.Soft(Shape::RoundRect({x - 4, y - 10}, {x + 3, y - 3}, 1), 1.5f, Hex(0xFFD36B));
  }
  Layer(p, Hills(610, 10, 180, 1.2f), Hex(0x141A44), Hex(0x10153A));
}

void Underwater(Painter& p) {
  // Light water where the platforms are, so their dark outlines hold; the deep blue only low.
  Sky(p, {{0, Hex(0x5FDDEE)}, {0.55f, Hex(0x3AA6DA)}, {1, Hex(0x1A4F9A)}});
  for (float x : {40.0f, 150.0f, 250.0f}) {
    // Faint shafts of light, leaning right as they go down: 46 px wide above the picture and 60 px
    // wide at y 460.
    p.Fill(Shape::Polygon({{x, -10}, {x + 46, -10}, {x + 120, 460}, {x + 60, 460}}), Pal().white, 0.08f);
  }
  Rng rng(3);
  for (int i = 0; i < 28; ++i) {
    V2 c{rng.Range(10, W - 10), rng.Range(40, 560)};
    float r = rng.Range(2.5f, 8);
    p.Stroke(Shape::Circle(c, r), 1.5f, Pal().white, 0.55f);
    // The highlight sits up and to the left, and its far edge is about three quarters of the
    // radius from the centre, so it stays inside the ring at every size.
    p.Fill(Shape::Circle({c.x - r * 0.35f, c.y - r * 0.35f}, r * 0.25f), Pal().white, 0.6f);
  }
  Layer(p, Hills(575, 14, 240, 1.4f), Hex(0xF2D58E), Hex(0xD9B56C));
  for (float x : {30.0f, 70.0f, 290.0f, 330.0f, 200.0f}) {
    std::vector<V2> weed;
    // Eleven points, 12 px apart, climb from y 590 to 470. Adding x to the sine's angle gives each
    // plant a different bend.
    for (int k = 0; k <= 10; ++k) weed.push_back({x + 8 * std::sin(k * 0.8f + x), 590 - k * 12.0f});
    p.Fill(Shape::Polyline(weed, 5), Hex(0x2FB07A));
  }
  // Corals.
  for (float x : {120.0f, 240.0f}) {
    Shape coral = Shape::Capsule({x, 600}, {x, 560}, 5).Union(Shape::Capsule({x, 580}, {x - 16, 552}, 4)).Union(Shape::Capsule({x, 575}, {x + 15, 548}, 4));
    p.Fill(coral, x < 200 ? Hex(0xFF7A8A) : Hex(0xFFA45C));
  }
  Layer(p, Hills(615, 8, 160, 0.2f), Hex(0xE8C678), Hex(0xD4AE62));
}

void Space(Painter& p, bool lit) {
  Sky(p, {{0, Hex(0x0B0A26)}, {0.5f, Hex(0x1D1450)}, {1, Hex(0x351C6E)}});
  p.Soft(Shape::Ellipse({90, 300}, 120, 70), 60, Hex(0xC04CFF), 0.25f);
  p.Soft(Shape::Ellipse({280, 470}, 110, 60), 60, Hex(0x3FC8FF), 0.2f);
  Rng rng(17);
  // There are no hills here, so the stars may use the full height.
  Stars(p, rng, 170, H, Pal().white);
  // A ringed planet and a little moon.
  if (!lit) return;
  V2 c{250, 262};
  // The ring is a flat ellipse, tilted and hollowed to a band. It is painted in two halves, the
  // upper before the planet and the lower after it, so it seems to pass behind and then in front.
  // The clipping rectangles turn by the same angle about the same centre, which keeps the cut on
  // the ring's long axis; change the tilt in all places together.
  Shape ring = Shape::Ellipse(c, 86, 20).Rotated(-0.3f, c).Hollow(7);
  p.Fill(ring.Intersect(Shape::RoundRect({0, 0}, {W, c.y}, 0).Rotated(-0.3f, c)), Hex(0xFFD98A), 0.9f);
  p.Fill(Shape::Circle(c, 50), Paint::Linear({c.x - 40, c.y - 50}, {c.x + 40, c.y + 50}, {{0, Hex(0xFF9C7A)}, {1, Hex(0xC7487A)}}));
  p.Fill(Shape::Circle(c, 50).Intersect(Shape::Ellipse({c.x, c.y + 10}, 70, 8).Rotated(-0.3f, c)), Hex(0xFFC0A0), 0.5f);
  p.Fill(ring.Intersect(Shape::RoundRect({0, c.y}, {W, H}, 0).Rotated(-0.3f, c)), Hex(0xFFD98A), 0.9f);
  // The moon low, under the spike strip rather than behind it, where the hazard must read.
  V2 m{286, 560};
  p.Fill(Shape::Circle(m, 22), Paint::Linear({m.x - 20, m.y - 20}, {m.x + 20, m.y + 20}, {{0, Hex(0x9FE7FF)}, {1, Hex(0x3E8FD6)}}));
  p.Fill(Shape::Circle({m.x - 8, m.y - 6}, 5), Hex(0x3E8FD6), 0.6f);
  p.Fill(Shape::Circle({m.x + 8, m.y + 10}, 3.5f), Hex(0x3E8FD6), 0.6f);
}

void Desert(Painter& p, bool lit) {
  Sky(p, {{0, Hex(0x6CC8F0)}, {0.5f, Hex(0xFFD9A0)}, {1, Hex(0xFFE6B8)}});
  if (lit) Sun(p, {90, 246}, 36, Hex(0xFFF1A0), Hex(0xFFE07A));
  Layer(p, Hills(470, 30, 360, 0.3f), Hex(0xF6C27A), Hex(0xE9AE62));
  Layer(p, Hills(540, 24, 280, 2.0f), Hex(0xF0A856), Hex(0xDF9444));
  for (float x : {60.0f, 290.0f}) {
    float y = 560;
    Rgba cac = Hex(0x3FA35C);
    p.Fill(Shape::Capsule({x, y}, {x, y - 70}, 9), cac);
    // The arms leave the trunk at different heights, 30 and 42 above the foot, so the cactus is
    // not symmetrical.
    p.Fill(Shape::Polyline({{x, y - 30}, {x - 20, y - 34}, {x - 20, y - 54}}, 5.5f), cac);
    p.Fill(Shape::Polyline({{x, y - 42}, {x + 18, y - 46}, {x + 18, y - 62}}, 5.5f), cac);
    p.Fill(Shape::Capsule({x - 3, y - 8}, {x - 3, y - 64}, 1.5f), Pal().white, 0.25f);
  }
  Layer(p, Hills(600, 14, 220, 1.1f), Hex(0xE6953F), Hex(0xD08233));
}

void SnowPeaks(Painter& p) {
  Sky(p, {{0, Hex(0x7FC4F2)}, {0.6f, Hex(0xCDEBFF)}, {1, Hex(0xF0FAFF)}});
  auto mountain = [&](V2 peak, float w, Rgba body, Rgba snowC) {
    Shape m = Shape::Polygon({{peak.x - w, H}, {peak.x, peak.y}, {peak.x + w, H}});
    p.Fill(m, body);
    // The triangle taken away has its peak a tenth of w to the left and 8 px lower. What remains
    // is a sliver down the right slope, widest near the summit and thinning to nothing at the
    // foot, which reads as the shaded side.
    p.Fill(m.Minus(Shape::Polygon({{peak.x - w, H}, {peak.x - w * 0.1f, peak.y + 8}, {peak.x + w, H}})), MixColor(body, Pal().ink, 0.15f), 0.5f);
    float sn = w * 0.28f;
    // The cap's lower edge zigzags like melting snow. Its outer corners lie outside the mountain:
    // with w 220, sn is 61.6 and the corner is 74 px below the peak, where the first mountain's
    // slope is already 95 px down. Intersecting with m trims the cap to the slopes.
    std::vector<V2> cap = {{peak.x, peak.y}, {peak.x + sn, peak.y + sn * 1.2f}, {peak.x + sn * 0.5f, peak.y + sn * 1.05f},
                           {peak.x, peak.y + sn * 1.35f}, {peak.x - sn * 0.5f, peak.y + sn * 1.05f}, {peak.x - sn, peak.y + sn * 1.2f}};
    p.Fill(Shape::Polygon(cap).Intersect(m), snowC);
  };
  mountain({90, 300}, 220, Hex(0x9DB5E0), Pal().white);
  mountain({280, 250}, 200, Hex(0x86A1D6), Pal().white);
  Layer(p, Hills(560, 18, 260, 1.7f), Hex(0xF4FAFF), Hex(0xDDEBFA));
  for (float x : {30.0f, 64.0f, 300.0f, 334.0f}) Pine(p, {x, 566 + 4 * std::sin(x)}, 1.1f, Hex(0x2E8F6A), true);
  Layer(p, Hills(610, 10, 200, 0.4f), Pal().white, Hex(0xE4F0FC));
  Rng rng(31);
  // Snowflakes come last so that they fall in front of the hills and trees too.
  for (int i = 0; i < 40; ++i) p.Fill(Shape::Circle({rng.Range(0, W), rng.Range(0, 600)}, rng.Range(1.2f, 2.8f)), Pal().white, 0.85f);
}

void CandyLand(Painter& p) {
  Sky(p, {{0, Hex(0xB99CFF)}, {0.5f, Hex(0xFFB6E1)}, {1, Hex(0xFFE1F0)}});
  Cloud(p, {90, 222}, 0.9f, Hex(0xFFF0FA), Hex(0xFFCDEB));
  Cloud(p, {280, 300}, 0.75f, Hex(0xE6F7FF), Hex(0xC3E5FF));
  Layer(p, Hills(500, 26, 300, 0.8f), Hex(0xFFC7E4), Hex(0xF7A8D3));
  for (float x : {60.0f, 180.0f, 300.0f}) {
    float y = 520;
    p.Fill(Shape::RoundRect({x - 3, y - 70}, {x + 3, y}, 2), Pal().white);
    V2 c{x, y - 86};
    Rgba a = x < 100 ? Hex(0xFF6FA8) : x < 200 ? Hex(0x59CBFF) : Hex(0xFFC040);
    p.Fill(Shape::Circle(c, 24), Pal().white);
    std::vector<V2> spiral;
    // The radius grows from 1 to 24.4 over about three turns. The stroke's outer end therefore
    // passes the edge of the 24 px sweet and is clipped by the circle below.
    for (int k = 0; k < 46; ++k) spiral.push_back(Polar(c, 1 + k * 0.52f, k * 0.42f));
    p.Fill(Shape::Polyline(spiral, 2.2f).Intersect(Shape::Circle(c, 24)), a);
  }
  // The hill is kept in a variable because the stripes below must be cut to the same shape.
  Shape near = Hills(570, 16, 240, 2.2f);
  p.Fill(near, Hex(0xA8E6CF));
  // Each stripe leans 30 px to the right on its way up, so the loop starts at -40 to reach the
  // left edge. The stripes end at y 540, above the highest possible crest at 554, so the hill's
  // outline always forms their top.
  for (float x = -40; x < W + 40; x += 36) {
    p.Fill(Shape::Polygon({{x, H}, {x + 16, H}, {x + 46, 540}, {x + 30, 540}}).Intersect(near), Pal().white, 0.22f);
  }
}

void AutumnWood(Painter& p, bool lit) {
  Sky(p, {{0, Hex(0x76B8E8)}, {0.55f, Hex(0xF8D6A8)}, {1, Hex(0xFCE7C4)}});
  if (lit) Sun(p, {270, 236}, 30, Hex(0xFFE8A0), Hex(0xFFD080));
  Cloud(p, {100, 200}, 0.8f, Pal().white, Hex(0xF5E2D0), 0.9f);
  Layer(p, Hills(480, 24, 300, 2.4f), Hex(0xE8B784), Hex(0xDCA16A));
  Rgba crowns[] = {Hex(0xF07B3F), Hex(0xE8523C), Hex(0xF5B53B), Hex(0xD9683A)};
  int i = 0;
  // Six trees share four colours, so the last two repeat the first two.
  for (float x : {20.0f, 80.0f, 150.0f, 210.0f, 280.0f, 340.0f}) RoundTree(p, {x, 540 + 8 * std::sin(x * 0.1f)}, 1.3f, crowns[i++ % 4], Hex(0x6E4328));
  Layer(p, Hills(575, 14, 240, 0.9f), Hex(0xC77B3E), Hex(0xB06A34));
  Rng rng(44);
  for (int k = 0; k < 24; ++k) {
    V2 c{rng.Range(0, W), rng.Range(100, 560)};
    // Half a turn is enough, since an ellipse looks the same after 180 degrees.
    float a = rng.Range(0, kPi);
    p.Fill(Shape::Ellipse(c, 4, 2).Rotated(a, c), crowns[k % 4], 0.9f);
  }
}

// Menus lay their own buttons over the whole picture and repeat it mirrored on wide windows:
// sky, drifting clouds and a low meadow, with nothing that looks odd twice or sits under a button.
void Menu(Painter& p) {
  Sky(p, {{0, Hex(0x3DA9F5)}, {0.6f, Hex(0x8ED8FA)}, {1, Hex(0xC9F0FF)}});
  Cloud(p, {60, 118}, 0.8f, Pal().white, Hex(0xD6EEFC), 0.85f);
  Cloud(p, {300, 200}, 0.65f, Pal().white, Hex(0xD6EEFC), 0.85f);
  Cloud(p, {120, 330}, 0.5f, Pal().white, Hex(0xD6EEFC), 0.8f);
  Cloud(p, {290, 452}, 0.45f, Pal().white, Hex(0xD6EEFC), 0.8f);
  // This crest never rises above y 584, so the ground takes up less than the bottom tenth.
  Layer(p, Hills(596, 12, 300, 1.2f), Hex(0xB5EBCF), Hex(0x9ADDBF));
  Layer(p, Hills(618, 8, 220, 2.6f), Hex(0x8FDB6E), Hex(0x6CC55A));
}

// The last level: an aurora over a dark snowfield, cool greens where the other night skies are
// blue or purple, so its platforms stand out warm against it.
void Aurora(Painter& p) {
  Sky(p, {{0, Hex(0x061A2A)}, {0.55f, Hex(0x0C3244)}, {1, Hex(0x15505A)}});
  Rng rng(31);
  Stars(p, rng, 110, 420, Hex(0xE8FFF6));
  // Ribbons of light, soft-edged, across the middle of the sky.
  for (int band = 0; band < 3; ++band) {
    std::vector<V2> line;
    // The ribbons start and finish 20 px outside the canvas to keep their ends out of view. Each
    // next one lies 46 px lower and is both thinner and fainter: 16, 13, 10 and 0.32, 0.26, 0.20.
    for (float x = -20; x <= W + 20; x += 10) line.push_back({x, 250 + band * 46 + 26 * std::sin(x / 70 + band * 1.7f)});
    Rgba c = band == 1 ? Hex(0x7CF2C8) : band == 0 ? Hex(0x4FD9A8) : Hex(0x8FE3FF);
    p.Soft(Shape::Polyline(line, 16 - band * 3), 22, c, 0.32f - band * 0.06f);
  }
  Layer(p, Hills(520, 24, 260, 0.4f), Hex(0x1E4A5C), Hex(0x18404F));
  for (float x : {30.0f, 96.0f, 150.0f, 246.0f, 318.0f}) Pine(p, {x, 548 + 6 * std::sin(x)}, 0.8f, Hex(0x0E2F3A), true);
  Layer(p, Hills(580, 14, 200, 2.0f), Hex(0xDDF4FA), Hex(0xB8DEEA));
}

}  // namespace

// Index 0 and anything else outside 1 to 10 gives the menu. Scenes called without lit ignore the
// flag.
Canvas BackgroundArt::Draw(int index, bool lit) {
  Canvas c(kWidth, kHeight);
  Painter p(c);
  switch (index) {
    case 1: Meadow(p, lit); break;
    case 2: SunsetCity(p, lit); break;
    case 3: StarryNight(p, lit); break;
    case 4: Underwater(p); break;
    case 5: Space(p, lit); break;
    case 6: Desert(p, lit); break;
    case 7: SnowPeaks(p); break;
    case 8: CandyLand(p); break;
    case 9: AutumnWood(p, lit); break;
    case 10: Aurora(p); break;
    default: Menu(p); break;
  }
  return c;
}

// Must name exactly the scenes to which Draw passes lit. A missing one would get no side copy, and
// an extra one would get a copy identical to its main picture.
bool BackgroundArt::HasLights(int index) {
  switch (index) {
    case 1: case 2: case 3: case 5: case 6: case 9: return true;
    default: return false;
  }
}

// Writes 17 pictures: ten levels, six side copies and the menu.
void BackgroundArt::WriteAll(AssetWriter& out) {
  for (int i = 1; i <= 10; ++i) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "bg%02d", i);
    out.Picture("backgrounds", stem, Draw(i));
    // A wide window repeats the backdrop beside itself: the copies go without the sun, moon or
    // planet, which would look odd twice.
    if (HasLights(i)) out.Picture("backgrounds", std::string(stem) + "_side", Draw(i, false));
  }
  out.Picture("backgrounds", "bg_menu", Draw(0));
}

}  // namespace artgen
