/*
 * Draws nine characters, each standing and leaping, on a 128-unit grid whose middle is x 64 and
 * whose feet rest near y 124. Draw fits that grid to the canvas, builds a Pose and calls one
 * character function. Each function paints from back to front: feet, limbs, ears or tails first,
 * then the body, which hides their joints, then the face. Pose stretches whole shapes with S and
 * single points with P, while a few parts take only its lift or have fixed places for each pose.
 */
#include "character_art.h"

#include <cstdio>

#include "art_style.h"

namespace artgen {

namespace {

// Squash and stretch around the feet: the leap pose is taller and narrower.
struct Pose {
  bool jump = false;
  // Scaling happens around this point, so the ground line stays put while the rest of the figure
  // stretches away from it.
  V2 pivot{64, 124};
  V2 scale{1, 1};
  float lift = 0;

  explicit Pose(bool j) : jump(j) {
    if (jump) {
      // The leap is 8% narrower and 6% taller, which nearly keeps the area, and then rises 3
      // units. A point at y 16 ends up at 124 - 108 * 1.06 - 3, about 6.5.
      scale = {0.92f, 1.06f};
      lift = -3;
    }
  }
  // Must stay the same mapping as S, scale first and lift second, or features placed by point
  // would slide off the body. Sizes given next to a point are not stretched.
  V2 P(V2 p) const { return {pivot.x + (p.x - pivot.x) * scale.x, pivot.y + (p.y - pivot.y) * scale.y + lift}; }
  Shape S(const Shape& s) const { return s.Scaled(scale, pivot).Moved({0, lift}); }
};

const Palette& Pal() { return Style().palette; }

void Eyes(Painter& p, const Pose& pose, V2 left, V2 right, float r) {
  const ArtStyle& st = Style();
  // Only the eye centres go through the pose, so the eyes stay round in the leap. Negative y looks
  // up, towards where the character is jumping.
  V2 look = pose.jump ? V2{0.35f, -0.45f} : V2{0.2f, 0.12f};
  st.Eye(p, pose.P(left), r, look);
  st.Eye(p, pose.P(right), r, look);
}

// A width of 18 gives an open mouth of 14.4 by 9.9 in the leap and a smile about 4 deep when
// standing.
void Mouth(Painter& p, const Pose& pose, V2 c, float width) {
  const ArtStyle& st = Style();
  if (pose.jump) {
    st.OpenMouth(p, pose.P(c), width * 0.8f, width * 0.55f);
  } else {
    st.Smile(p, pose.P(c), width, width * 0.22f);
  }
}

void Cheeks(Painter& p, const Pose& pose, V2 left, V2 right, float r) {
  Style().Cheek(p, pose.P(left), r);
  Style().Cheek(p, pose.P(right), r);
}

// Two little feet; in the leap they hang lower and point outwards.
void Feet(Painter& p, const Pose& pose, Rgba color, float spread, float size) {
  const ArtStyle& st = Style();
  Material m = st.Mat(color);
  for (int side = -1; side <= 1; side += 2) {
    // Feet take the lift but not the stretch. In the leap their centres end at y 115 instead of
    // 116, while a body bottom at 120 rises to about 116.8, so the feet hang lower in relation to
    // the body.
    V2 c = pose.jump ? V2{64 + side * (spread + 4), 118} : V2{64 + side * spread, 116};
    Shape foot = Shape::Ellipse(c, size, size * 0.62f);
    if (pose.jump) foot = foot.Rotated(side * 0.35f, c);
    st.Sticker(p, foot.Moved({0, pose.lift}), m);
  }
}

// A short, round arm; raised in the leap.
void Arm(Painter& p, const Pose& pose, int side, V2 shoulder, const Material& m, float len, float r) {
  // Angles are in radians and y grows downwards, so positive angles point the arm down and
  // negative ones up. The two sides are not exact mirror images.
  float angle = pose.jump ? (side < 0 ? -2.3f : -0.85f) : (side < 0 ? 2.2f : 0.95f);
  V2 a = pose.P(shoulder);
  // The shoulder follows the pose but the length does not, so the arm is equally long in both
  // poses. Call this before painting the body, which then covers the shoulder end.
  V2 b = Polar(a, len, angle);
  Style().Sticker(p, Shape::Capsule(a, b, r), m);
}

// 1: a round sunny chick with a feather tuft.
void Chick(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material body = st.Mat(Pal().sun), beak = st.Mat(Pal().orange);
  Feet(p, pose, Pal().orange, 15, 11);
  for (int side = -1; side <= 1; side += 2) {
    // The wing centres lie on the edge of the 44-unit body circle, so the body painted later hides
    // their inner part. In the leap they move up 20 units and turn the other way.
    V2 c{64 + side * 44.0f, pose.jump ? 60.0f : 80.0f};
    Shape wing = Shape::Ellipse(c, 13, 19).Rotated(side * (pose.jump ? -0.9f : 0.5f), c);
    st.Sticker(p, pose.S(wing), body);
  }
  Shape tuft = Shape::Ellipse({58, 30}, 6, 12).Rotated(-0.5f, {58, 30}).Union(Shape::Ellipse({68, 27}, 5, 13).Rotated(0.25f, {68, 27}));
  st.Sticker(p, pose.S(tuft), st.Mat(Pal().orange));
  st.Sticker(p, pose.S(Shape::Circle({64, 76}, 44)), body);
  p.Fill(pose.S(Shape::Ellipse({64, 92}, 28, 20)), Pal().cream, 0.55f);
  Eyes(p, pose, {48, 66}, {80, 66}, 11);
  Cheeks(p, pose, {37, 84}, {91, 84}, 8);
  // The beak stands in for a mouth: its tip drops 5 units further in the leap.
  Shape bill = Shape::Polygon({{55, 80}, {73, 80}, {64, pose.jump ? 96.0f : 91.0f}});
  st.Sticker(p, pose.S(bill.Grown(2)), beak, 0.7f);
}

// 2: a wobbly mint jelly drop.
void Jelly(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().mint);
  Shape base = Shape::Ellipse({64, 88}, 48, 34);
  Shape top = Shape::Polygon({{64, 16}, {96, 70}, {32, 70}});
  // The wide blend of 18 melts the pointed top into the round body, so the outline reads as one
  // drop instead of three stacked shapes.
  Shape drop = base.SmoothUnion(Shape::Circle({64, 66}, 34), 12).SmoothUnion(top.Grown(4), 18);
  // Standing, the jelly spreads into a flat puddle 58 units to each side, against 48 for the base;
  // in the air it pulls itself together.
  if (!pose.jump) drop = drop.SmoothUnion(Shape::Ellipse({64, 114}, 58, 8), 10);
  st.Sticker(p, pose.S(drop), m);
  // Bubbles inside the jelly.
  p.Fill(pose.S(Shape::Circle({40, 98}, 5)), Pal().white, 0.45f);
  p.Fill(pose.S(Shape::Circle({90, 92}, 3.5f)), Pal().white, 0.45f);
  p.Fill(pose.S(Shape::Circle({84, 104}, 2.5f)), Pal().white, 0.45f);
  Eyes(p, pose, {49, 72}, {79, 72}, 10);
  Cheeks(p, pose, {38, 88}, {90, 88}, 7);
  Mouth(p, pose, {64, 88}, 18);
  if (pose.jump) {
    // Two loose droplets at fixed places, not moved by the pose, with a thinner outline to suit
    // their size.
    st.Sticker(p, Shape::Circle({20, 112}, 5), m, 0.6f);
    st.Sticker(p, Shape::Circle({108, 116}, 4), m, 0.6f);
  }
}

// 3: a boxy coral robot with a screen face and an antenna.
void Robot(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material red = st.Mat(Pal().coral), metal = st.Mat(Pal().steel), bulb = st.Mat(Pal().sun);
  for (int side = -1; side <= 1; side += 2) {
    // The legs are placed separately for each pose and take only the lift; in the leap the feet
    // stand 5 units further apart on each side.
    V2 top{64 + side * 16.0f, 104}, foot{64 + side * (pose.jump ? 22.0f : 17.0f), 118};
    st.Sticker(p, Shape::Capsule(top, foot, 5).Moved({0, pose.lift}), metal);
    st.Sticker(p, Shape::RoundRect({foot.x - 10, foot.y - 2}, {foot.x + 10, foot.y + 6}, 4).Moved({0, pose.lift}), red, 0.8f);
  }
  Arm(p, pose, -1, {26, 74}, metal, 16, 5);
  Arm(p, pose, 1, {102, 74}, metal, 16, 5);
  // The tip is posed once and shared by the stalk, the glow and the bulb, so they stay together.
  // The stalk starts at the top edge of the body, which is painted later and covers the joint.
  V2 antTop = pose.P({64, pose.jump ? 14.0f : 20.0f});
  st.Sticker(p, Shape::Capsule(pose.P({64, 36}), antTop, 3), metal);
  if (pose.jump) p.Soft(Shape::Circle(antTop, 9), 6, Pal().sun, 0.7f);
  st.Sticker(p, Shape::Circle(antTop, 7), bulb);
  st.Sticker(p, pose.S(Shape::RoundRect({24, 36}, {104, 110}, 16)), red);
  // The screen is posed here once; the frame, glass and gloss all reuse it and must not be posed
  // again.
  Shape screen = pose.S(Shape::RoundRect({34, 48}, {94, 90}, 10));
  // Growing the screen by 3 and filling it dark first leaves a frame around the glass.
  p.Fill(screen.Grown(3), MixColor(Pal().coral, Pal().ink, 0.7f));
  p.Fill(screen, Paint::Vertical(48, Hex(0x2C3A6E), 90, Hex(0x1A2148)));
  Rgba glow = Hex(0x7CF7FF);
  if (pose.jump) {
    // Happy eyes: the middle point is 8 units higher than the ends, making a ^ shape.
    p.Fill(Shape::Polyline({pose.P({44, 70}), pose.P({50, 62}), pose.P({56, 70})}, 2.6f), glow);
    p.Fill(Shape::Polyline({pose.P({72, 70}), pose.P({78, 62}), pose.P({84, 70})}, 2.6f), glow);
    p.Fill(Shape::Ellipse(pose.P({64, 81}), 7, 5), glow);
  } else {
    // The soft edge makes the eyes look like lit areas on a display.
    p.Soft(pose.S(Shape::RoundRect({43, 58}, {55, 72}, 4)), 1.5f, glow);
    p.Soft(pose.S(Shape::RoundRect({73, 58}, {85, 72}, 4)), 1.5f, glow);
    p.Fill(Shape::Polyline(QuadCurve(pose.P({54, 79}), pose.P({64, 86}), pose.P({74, 79}), 10), 2.2f), glow);
  }
  // Applied after the face so that the shine lies on the glass, over the eyes and mouth.
  st.Gloss(p, screen, 1, 0.5f);
  for (float x : {34.0f, 94.0f}) p.Fill(Shape::Circle(pose.P({x, 100}), 3), red.shade);
}

// 4: a violet cat with pointy ears and a curly tail.
void Cat(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Pal().violet), pinkM = st.Mat(Pal().pink);
  Feet(p, pose, Pal().violet, 18, 12);
  // Each pose has its own curve, so only the lift is added; stretching it as well would bend it
  // twice.
  std::vector<V2> tail = pose.jump ? QuadCurve({96, 100}, {126, 96}, {116, 62}, 16) : QuadCurve({96, 104}, {128, 104}, {118, 72}, 16);
  st.Sticker(p, Shape::Polyline(tail, 6).Moved({0, pose.lift}), m);
  for (int side = -1; side <= 1; side += 2) {
    // The lower ear corners lie at y 42 to 44, below the top of the head at 38, so the head
    // painted next covers them and the ears seem to grow out of it.
    Shape ear = Shape::Polygon({{64 + side * 14.0f, 44}, {64 + side * 44.0f, 42}, {64 + side * 38.0f, 12}}).Grown(4);
    st.Sticker(p, pose.S(ear), m);
    p.Fill(pose.S(Shape::Polygon({{64 + side * 24.0f, 42}, {64 + side * 38.0f, 40}, {64 + side * 36.0f, 24}}).Grown(1)), Pal().pink);
  }
  st.Sticker(p, pose.S(Shape::Ellipse({64, 78}, 48, 40)), m);
  p.Fill(pose.S(Shape::Ellipse({64, 96}, 26, 16)), Pal().cream, 0.7f);
  Eyes(p, pose, {46, 70}, {82, 70}, 11);
  Cheeks(p, pose, {34, 86}, {94, 86}, 7);
  st.Sticker(p, pose.S(Shape::Ellipse({64, 83}, 5, 3.5f)), pinkM, 0.5f);
  if (pose.jump) {
    st.OpenMouth(p, pose.P({64, 89}), 12, 9);
  } else {
    // Two small arcs meet at x 64 under the nose and form the cat's mouth.
    p.Fill(Shape::Polyline(QuadCurve(pose.P({56, 88}), pose.P({60, 93}), pose.P({64, 88}), 8), 1.8f), Pal().ink);
    p.Fill(Shape::Polyline(QuadCurve(pose.P({64, 88}), pose.P({68, 93}), pose.P({72, 88}), 8), 1.8f), Pal().ink);
  }
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 2; ++k) {
      // The whiskers fan out: they start 6 units apart and end 10 apart, the upper one rising by 4
      // and the lower one staying level.
      V2 a = pose.P({64 + side * 22.0f, 86.0f + k * 6}), b = pose.P({64 + side * 40.0f, 82.0f + k * 10});
      p.Fill(Shape::Capsule(a, b, 1.1f), MixColor(Pal().violet, Pal().ink, 0.7f));
    }
  }
}

// 5: a blue penguin with a white tummy.
void Penguin(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material blue = st.Mat(Pal().skyDeep), beak = st.Mat(Pal().orange);
  Feet(p, pose, Pal().orange, 14, 12);
  for (int side = -1; side <= 1; side += 2) {
    V2 c{64 + side * 38.0f, 82};
    float a = pose.jump ? side * -1.1f : side * 0.35f;
    // The flipper's centre lies 14 units below c but it turns around c, so it swings from the
    // shoulder. The leap turns it the opposite way and much further.
    Shape wing = Shape::Ellipse({c.x, c.y + 14}, 9, 22).Rotated(a, c);
    st.Sticker(p, pose.S(wing), blue);
  }
  Shape body = Shape::Ellipse({64, 72}, 38, 48);
  st.Sticker(p, pose.S(body), blue);
  // Tummy and face patch blend into one white shape, so no seam shows between them. The eyes sit
  // on its upper part.
  Shape belly = Shape::Ellipse({64, 84}, 26, 34).SmoothUnion(Shape::Ellipse({64, 58}, 30, 16), 8);
  p.Fill(pose.S(belly), Paint::Vertical(50, Pal().white, 118, Hex(0xDDEBFF)));
  Eyes(p, pose, {51, 56}, {77, 56}, 9);
  Cheeks(p, pose, {42, 70}, {86, 70}, 6);
  if (pose.jump) {
    // In the leap the beak becomes two stacked pieces, which reads as open.
    st.Sticker(p, pose.S(Shape::Polygon({{56, 66}, {72, 66}, {64, 74}}).Grown(2)), beak, 0.6f);
    st.Sticker(p, pose.S(Shape::Polygon({{57, 76}, {71, 76}, {64, 82}}).Grown(1.5f)), beak, 0.6f);
  } else {
    st.Sticker(p, pose.S(Shape::Polygon({{55, 67}, {73, 67}, {64, 77}}).Grown(2)), beak, 0.6f);
  }
}

// 6: a pink marshmallow bunny with long ears.
void Bunny(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0xFFB3D9)), inner = st.Mat(Pal().berry);
  Feet(p, pose, Hex(0xFFB3D9), 18, 13);
  for (int side = -1; side <= 1; side += 2) {
    V2 base{64 + side * 16.0f, 48};
    float tilt = pose.jump ? side * 0.05f : side * 0.22f;
    // The ear turns around its root, not its middle, so the root stays on the head at any tilt. It
    // ends at y 50, below the head's top edge at 46, and is hidden by the head painted later.
    Shape ear = Shape::Ellipse({base.x, base.y - 26}, 11, 28).Rotated(tilt, base);
    st.Sticker(p, pose.S(ear), m);
    // Uses the same root and tilt as the outer ear; otherwise the inner colour would slip out of
    // it.
    p.Fill(pose.S(Shape::Ellipse({base.x, base.y - 24}, 5, 19).Rotated(tilt, base)), inner.base, 0.7f);
  }
  st.Sticker(p, pose.S(Shape::RoundRect({20, 46}, {108, 118}, 36)), m);
  Eyes(p, pose, {48, 74}, {80, 74}, 10);
  Cheeks(p, pose, {35, 90}, {93, 90}, 8);
  st.Sticker(p, pose.S(Shape::Ellipse({64, 86}, 4.5f, 3)), inner, 0.5f);
  if (pose.jump) {
    st.OpenMouth(p, pose.P({64, 92}), 14, 10);
  } else {
    p.Fill(Shape::Polyline(QuadCurve(pose.P({57, 91}), pose.P({60, 95}), pose.P({64, 91}), 8), 1.8f), Pal().ink);
    p.Fill(Shape::Polyline(QuadCurve(pose.P({64, 91}), pose.P({68, 95}), pose.P({71, 91}), 8), 1.8f), Pal().ink);
    Shape teeth = pose.S(Shape::RoundRect({60, 93}, {68, 100}, 2));
    // The outline is made by painting a larger ink shape under the white. The teeth come after the
    // mouth lines so that they cover them.
    p.Fill(teeth.Grown(1.5f), Pal().ink);
    p.Fill(teeth, Pal().white);
  }
}

// 7: a honey-brown bear cub.
void Bear(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0xC07A45)), muzzle = st.Mat(Hex(0xF5D7AE));
  Feet(p, pose, Hex(0xA8652F), 18, 13);
  Arm(p, pose, -1, {24, 86}, m, 14, 8);
  Arm(p, pose, 1, {104, 86}, m, 14, 8);
  for (int side = -1; side <= 1; side += 2) {
    st.Sticker(p, pose.S(Shape::Circle({64 + side * 32.0f, 38}, 14)), m);
    p.Fill(pose.S(Shape::Circle({64 + side * 32.0f, 39}, 7)), muzzle.base);
  }
  st.Sticker(p, pose.S(Shape::Ellipse({64, 76}, 46, 44)), m);
  // Uses Body because the muzzle lies within the head's outline and should not get one of its own.
  st.Body(p, pose.S(Shape::Ellipse({64, 90}, 20, 15)), muzzle);
  Eyes(p, pose, {46, 68}, {82, 68}, 9);
  Cheeks(p, pose, {33, 86}, {95, 86}, 7);
  p.Fill(pose.S(Shape::Ellipse({64, 84}, 7, 5)), Pal().ink);
  p.Fill(pose.S(Shape::Circle({62, 82.5f}, 1.8f)), Pal().white, 0.8f);
  if (pose.jump) {
    st.OpenMouth(p, pose.P({64, 94}), 12, 8);
  } else {
    p.Fill(Shape::Polyline(QuadCurve(pose.P({57, 93}), pose.P({64, 100}), pose.P({71, 93}), 10), 1.8f), Pal().ink);
  }
}

// 8: a lime one-eyed alien with two antennae.
void Alien(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0x9BE83C)), tip = st.Mat(Pal().pink);
  Feet(p, pose, Hex(0x6CC22B), 16, 11);
  for (int side = -1; side <= 1; side += 2) {
    V2 a = pose.P({64 + side * 14.0f, 40}), b = pose.P({64 + side * (pose.jump ? 30.0f : 26.0f), pose.jump ? 10.0f : 14.0f});
    // The middle point stays almost above the root and 10 units below the tip, so the stalk rises
    // nearly straight and bends outwards only near the end.
    st.Sticker(p, Shape::Polyline(QuadCurve(a, {a.x + side * 2, b.y + 10}, b, 8), 3), m);
    st.Sticker(p, Shape::Circle(b, 6), tip);
  }
  Shape bean = Shape::Ellipse({64, 72}, 42, 40).SmoothUnion(Shape::Ellipse({64, 98}, 36, 20), 10);
  st.Sticker(p, pose.S(bean), m);
  // One big eye.
  st.Eye(p, pose.P({64, 66}), 19, pose.jump ? V2{0.3f, -0.5f} : V2{0.15f, 0.1f});
  Cheeks(p, pose, {36, 90}, {92, 90}, 7);
  Mouth(p, pose, {64, 98}, 16);
  // These are painted after the face but stay clear of it: the nearest spot is about 30 units from
  // the centre of the eye, whose radius is 19.
  for (V2 spot : {V2{34, 62}, V2{96, 74}, V2{42, 106}}) p.Fill(pose.S(Shape::Circle(spot, 3.5f)), m.shade, 0.35f);
}

// 9: a midnight-blue ninja puff with a red headband.
void Ninja(Painter& p, const Pose& pose) {
  const ArtStyle& st = Style();
  Material m = st.Mat(Hex(0x3A4A9A)), band = st.Mat(Pal().danger);
  Feet(p, pose, Hex(0x2C3A80), 16, 12);
  Arm(p, pose, -1, {24, 88}, m, 13, 7);
  Arm(p, pose, 1, {104, 88}, m, 13, 7);
  // Headband tails fly out behind; straight out in the leap.
  V2 knot = pose.P({22, 50});
  // The other two points are chosen for each pose and used as they are, without the stretch or
  // lift.
  std::vector<V2> t1 = pose.jump ? std::vector<V2>{knot, {8, 58}, {2, 70}} : std::vector<V2>{knot, {10, 64}, {8, 80}};
  std::vector<V2> t2 = pose.jump ? std::vector<V2>{knot, {6, 44}, {0, 50}} : std::vector<V2>{knot, {4, 56}, {2, 66}};
  st.Sticker(p, Shape::Polyline(QuadCurve(t1[0], t1[1], t1[2], 8), 4), band, 0.7f);
  st.Sticker(p, Shape::Polyline(QuadCurve(t2[0], t2[1], t2[2], 8), 3.5f), band, 0.7f);
  st.Sticker(p, pose.S(Shape::Circle({64, 76}, 45)), m);
  Shape face = pose.S(Shape::RoundRect({28, 56}, {100, 86}, 15));
  p.Fill(face, Pal().cream);
  // Cutting a strip from y 42 to 54 out of the body circle makes the band's ends follow the head's
  // outline. The circle must match the body above; change both together.
  Shape headband = pose.S(Shape::Circle({64, 76}, 45).Intersect(Shape::RoundRect({0, 42}, {128, 54}, 0)));
  st.Body(p, headband, band);
  st.Sticker(p, Shape::Circle(knot, 5), band, 0.7f);
  p.Fill(pose.S(Shape::Circle({64, 48}, 5)), Pal().sun);
  if (pose.jump) {
    st.HappyEye(p, pose.P({48, 72}), 9);
    st.HappyEye(p, pose.P({80, 72}), 9);
  } else {
    // Determined brows over the eyes.
    st.Eye(p, pose.P({48, 72}), 9, {0.3f, 0.1f});
    st.Eye(p, pose.P({80, 72}), 9, {0.3f, 0.1f});
    // The inner ends are 3 units lower than the outer ones, which gives the stern look.
    p.Fill(Shape::Capsule(pose.P({40, 61}), pose.P({55, 64}), 2.2f), Pal().ink);
    p.Fill(Shape::Capsule(pose.P({73, 64}), pose.P({88, 61}), 2.2f), Pal().ink);
  }
}

}  // namespace

Canvas CharacterArt::Draw(int index, bool jumping) {
  Canvas c(kSize, kSize);
  Painter p(c);
  // Designs use a 128 grid; shrink a little about the feet so ears and antennae fit the leap.
  const float zoom = kSize / 128.0f * 0.86f;
  // The offset puts grid x 64 in the middle of the canvas and grid y 124 exactly 3 px above its
  // lower edge at any kSize. Both poses share this view, so swapping the pictures in the game does
  // not shift the ground line.
  p.SetView(zoom, {kSize * 0.5f - 64 * zoom, kSize - 3 - 124 * zoom});
  Pose pose(jumping);
  switch (index) {
    case 1: Chick(p, pose); break;
    case 2: Jelly(p, pose); break;
    case 3: Robot(p, pose); break;
    case 4: Cat(p, pose); break;
    case 5: Penguin(p, pose); break;
    case 6: Bunny(p, pose); break;
    case 7: Bear(p, pose); break;
    case 8: Alien(p, pose); break;
    // Any index outside 1 to 8 ends up here, so a new character needs its own case as well as a
    // higher limit in WriteAll.
    default: Ninja(p, pose); break;
  }
  return c;
}

// Writes 18 pictures, with stems from char01 to char09 and a _jump partner for each.
void CharacterArt::WriteAll(AssetWriter& out) {
  for (int i = 1; i <= 9; ++i) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "char%02d", i);
    out.Picture("characters", stem, Draw(i, false));
    out.Picture("characters", std::string(stem) + "_jump", Draw(i, true));
  }
}

}  // namespace artgen
