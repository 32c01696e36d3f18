/*
 * Paints the icon set, one function per symbol, with Note covering both music states. Draw picks
 * the function by name and hands it a Painter on a fresh canvas, and WriteAll runs Draw over a
 * list of names and passes the results to the AssetWriter. The symbols are stacked from back to
 * front, so the order of calls inside a function decides what covers what. Coordinates are written
 * directly for a 96 pixel square, so a different canvas size would not rescale them.
 */
#include "icon_art.h"

#include "art_style.h"

namespace artgen {

namespace {

const Palette& Pal() { return Style().palette; }

// Icons are drawn on a 96 grid with a slightly thicker outline than sprites, since they are
// often shown smaller than their native size.
constexpr float kLine = 1.15f;

// Shorthand for a part whose material comes from one colour. Functions that change the material
// first, such as the gold ones, call the style's Sticker directly.
void Sticker(Painter& p, const Shape& s, Rgba color) { Style().Sticker(p, s, Style().Mat(color), kLine); }

void Goal(Painter& p) {
  Sticker(p, Shape::RoundRect({22, 12}, {30, 88}, 4), Pal().steel);
  // The point at {70, 34} lies inside the right edge and cuts the swallowtail notch.
  Shape flag = Shape::Polygon({{28, 16}, {82, 16}, {70, 34}, {82, 52}, {28, 52}});
  Sticker(p, flag.Grown(1), Pal().coral);
  // Checks on the flag.
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Keeps the squares where row plus column is even: two in the top row and one in the middle
      // of the lower row.
      if ((r + c) % 2) continue;
      // Clipping to the flag shrunk by 3 keeps the white off the flag's edge and out of the notch.
      p.Fill(Shape::RoundRect({34.0f + c * 12, 20.0f + r * 14}, {46.0f + c * 12, 34.0f + r * 14}, 1).Intersect(flag.Grown(-3)), Pal().white, 0.85f);
    }
  }
  // The knob and the mound come after the pole so that they cover its two ends.
  Sticker(p, Shape::Circle({26, 12}, 6), Pal().sun);
  Sticker(p, Shape::Ellipse({26, 88}, 18, 5), Pal().grass);
}

void Jump(Painter& p) {
  // A bouncing arrow over a spring.
  Shape arrow = Shape::Polygon({{48, 8}, {80, 42}, {60, 42}, {60, 66}, {36, 66}, {36, 42}, {16, 42}}).Grown(2);
  Sticker(p, arrow, Pal().mint);
  // Bars 4 high at a pitch of 7, so y 72 … 76, 79 … 83 and 86 … 90, with gaps of 3.
  for (int k = 0; k < 3; ++k) Sticker(p, Shape::RoundRect({28.0f, 72.0f + k * 7}, {68.0f, 76.0f + k * 7}, 2), Pal().steel);
}

void CoinIcon(Painter& p) {
  const ArtStyle& st = Style();
  Material gold = st.Mat(Pal().gold);
  gold.shade = Pal().goldDeep;
  Shape face = Shape::Circle({48, 48}, 38);
  st.Sticker(p, face, gold, kLine);
  p.Stroke(Shape::Circle({48, 48}, 27), 3, gold.shade, 0.8f);
  Shape star = Shape::Star({48, 49}, 5, 19, 8, 0).Grown(1.5f);
  // The darker copy, shifted right and down, goes first and shows only along the star's lower
  // right edges.
  p.Fill(star.Moved({1, 1.5f}), gold.shade, 0.9f);
  p.Fill(star, MixColor(Pal().gold, Pal().white, 0.55f));
}

void Done(Painter& p) {
  Sticker(p, Shape::Circle({48, 48}, 38), Pal().leaf);
  // The same tick grown by 3 in a dark green lies underneath and forms the rim of the white one.
  p.Fill(Shape::Polyline({{28, 50}, {42, 64}, {68, 34}}, 6.5f).Grown(3), MixColor(Pal().leaf, Pal().ink, 0.75f));
  p.Fill(Shape::Polyline({{28, 50}, {42, 64}, {68, 34}}, 6.5f), Pal().white);
}

void Lock(Painter& p) {
  // A hollow rounded frame cut off at y 44, which removes its lower bar. The body starts at y 40
  // and is drawn later, so it hides the cut ends.
  Shape shackle = Shape::RoundRect({28, 10}, {68, 58}, 20).Hollow(9).Intersect(Shape::RoundRect({0, 0}, {96, 44}, 0));
  Sticker(p, shackle, Pal().steel);
  Shape body = Shape::RoundRect({18, 40}, {78, 88}, 12);
  Sticker(p, body, Pal().gold);
  Shape hole = Shape::Circle({48, 58}, 7).Union(Shape::Polygon({{44, 60}, {52, 60}, {54, 76}, {42, 76}}));
  p.Fill(hole, MixColor(Pal().goldDeep, Pal().ink, 0.6f));
}

void Note(Painter& p, bool slashed) {
  const ArtStyle& st = Style();
  Rgba c = slashed ? Hex(0xA9B2C8) : Pal().violet;
  // Each note head is tilted about its own centre, so the tilt does not shift it away from its
  // stem.
  Shape note = Shape::Ellipse({30, 72}, 14, 11).Rotated(-0.35f, {30, 72}).Union(Shape::Ellipse({68, 64}, 14, 11).Rotated(-0.35f, {68, 64}));
  note = note.Union(Shape::RoundRect({37, 20}, {45, 72}, 3)).Union(Shape::RoundRect({75, 12}, {83, 64}, 3));
  // The beam joins the two stems, and the union is finished before the sticker is drawn so the
  // note is outlined as one piece.
  note = note.Union(Shape::Polygon({{37, 20}, {83, 10}, {83, 26}, {37, 36}}));
  Sticker(p, note, c);
  if (slashed) {
    Shape slash = Shape::Capsule({14, 14}, {84, 84}, 6);
    // The rim width follows the style's outline and kLine, so it changes along with them.
    p.Fill(slash.Grown(st.outline * kLine), MixColor(Pal().danger, Pal().ink, 0.8f));
    p.Fill(slash, Pal().danger);
  }
}

void Back(Painter& p) {
  Shape arrow = Shape::Polygon({{10, 48}, {46, 14}, {46, 34}, {84, 34}, {84, 62}, {46, 62}, {46, 82}}).Grown(3);
  Sticker(p, arrow, Pal().sky);
}

void Settings(Painter& p) {
  Shape gear = Shape::Circle({48, 48}, 28);
  for (int k = 0; k < 8; ++k) {
    // Eight teeth, 45 degrees apart. Each is a 16 pixel square centred 32 from the middle and
    // turned by the same angle, so a flat side faces outwards. It spans radius 24 … 40 and
    // overlaps the disc of radius 28 by 4, which leaves no gap at the root.
    float a = k * kPi / 4;
    V2 c = Polar({48, 48}, 32, a);
    gear = gear.Union(Shape::RoundRect({c.x - 8, c.y - 8}, {c.x + 8, c.y + 8}, 3).Rotated(a, c));
  }
  // The hole is cut after the teeth are joined, and the finished gear is outlined once.
  gear = gear.Minus(Shape::Circle({48, 48}, 12));
  Sticker(p, gear, Pal().steel);
}

void Trophy(Painter& p) {
  const ArtStyle& st = Style();
  Material gold = st.Mat(Pal().gold);
  gold.shade = Pal().goldDeep;
  // Rings centred on the cup's side edges. They are drawn first, so the cup covers their inner
  // halves.
  Shape handles = Shape::Circle({22, 34}, 12).Hollow(6).Union(Shape::Circle({74, 34}, 12).Hollow(6));
  st.Sticker(p, handles, gold, kLine);
  // The ellipse is clipped to y 30 and below, leaving a bowl that hangs from the rim. It ends at y
  // 60, while the stem starts at 58, so the two overlap.
  Shape cup = Shape::RoundRect({22, 12}, {74, 30}, 4).Union(Shape::Ellipse({48, 30}, 26, 30).Intersect(Shape::RoundRect({0, 30}, {96, 96}, 0)));
  st.Sticker(p, cup, gold, kLine);
  st.Sticker(p, Shape::RoundRect({42, 58}, {54, 72}, 2), gold, kLine);
  st.Sticker(p, Shape::RoundRect({28, 72}, {68, 86}, 5), st.Mat(Hex(0xB5733F)), kLine);
  p.Fill(Shape::Star({48, 36}, 5, 11, 5, 0), MixColor(Pal().gold, Pal().white, 0.6f));
}

void MapIcon(Painter& p) {
  const ArtStyle& st = Style();
  std::vector<std::vector<V2>> panels = {{{10, 20}, {36, 12}, {36, 78}, {10, 86}}, {{36, 12}, {60, 20}, {60, 86}, {36, 78}}, {{60, 20}, {86, 12}, {86, 78}, {60, 86}}};
  Rgba tones[] = {Hex(0xFFE7A8), Hex(0xF7D58A), Hex(0xFFE7A8)};
  Shape all = Shape::Polygon({{10, 20}, {36, 12}, {60, 20}, {86, 12}, {86, 78}, {60, 86}, {36, 78}, {10, 86}}).Grown(1);
  // One outline round the joined silhouette, drawn before the panels, keeps the folds free of
  // outline strokes.
  st.Outline(p, all, st.Mat(Hex(0xE0B45A)), kLine);
  // Neighbouring panels share an edge, and growing each by 0.6 makes them overlap there instead of
  // leaving a seam.
  for (int i = 0; i < 3; ++i) p.Fill(Shape::Polygon(panels[i]).Grown(0.6f), tones[i]);
  p.Fill(Shape::Polyline({{20, 70}, {34, 58}, {48, 64}, {62, 44}}, 2.2f), Pal().coral, 0.9f);
  // The X marks where you are going.
  p.Fill(Shape::Capsule({62, 28}, {76, 42}, 3.4f).Union(Shape::Capsule({76, 28}, {62, 42}, 3.4f)), Pal().danger);
  p.Fill(Shape::Circle({20, 70}, 4), Pal().leaf);
}

void Shop(Painter& p) {
  const ArtStyle& st = Style();
  // Cut off at y 34, just below the bag's top edge, so the bag drawn next hides the ends of the
  // handle.
  Shape handle = Shape::RoundRect({32, 8}, {64, 44}, 14).Hollow(6).Intersect(Shape::RoundRect({0, 0}, {96, 34}, 0));
  Sticker(p, handle, Pal().bark);
  Shape bag = Shape::Polygon({{16, 32}, {80, 32}, {86, 88}, {10, 88}}).Grown(3);
  st.Sticker(p, bag, st.Mat(Pal().pink), kLine);
  p.Fill(Shape::Heart({48, 62}, 30), Pal().white);
}

void Play(Painter& p) {
  Shape tri = Shape::Polygon({{28, 14}, {82, 48}, {28, 82}}).Grown(5);
  Sticker(p, tri, Pal().grass);
}

void StarIcon(Painter& p) {
  Shape star = Shape::Star({48, 52}, 5, 38, 17, 0).Grown(2);
  const ArtStyle& st = Style();
  Material gold = st.Mat(Pal().gold);
  gold.shade = Pal().goldDeep;
  st.Sticker(p, star, gold, kLine);
}

void Info(Painter& p) {
  Sticker(p, Shape::Circle({48, 48}, 38), Pal().skyDeep);
  p.Fill(Shape::Circle({48, 28}, 6.5f), Pal().white);
  p.Fill(Shape::RoundRect({41, 40}, {55, 74}, 4), Pal().white);
}

}  // namespace

// Any name not matched here gets the info picture, "info" itself included, so a misspelt name
// produces a valid but wrong icon without an error.
Canvas IconArt::Draw(const std::string& name) {
  Canvas c(kSize, kSize);
  Painter p(c);
  if (name == "goal") Goal(p);
  else if (name == "jump") Jump(p);
  else if (name == "coin") CoinIcon(p);
  else if (name == "done") Done(p);
  else if (name == "lock") Lock(p);
  else if (name == "music_on") Note(p, false);
  else if (name == "music_off") Note(p, true);
  else if (name == "back") Back(p);
  else if (name == "settings") Settings(p);
  else if (name == "trophy") Trophy(p);
  else if (name == "map") MapIcon(p);
  else if (name == "shop") Shop(p);
  else if (name == "play") Play(p);
  else if (name == "star") StarIcon(p);
  else Info(p);
  return c;
}

void IconArt::WriteAll(AssetWriter& out) {
  // A new icon needs its name here and a branch in Draw. Listed without a branch, it would be
  // written with the info picture.
  for (const char* name : {"goal", "jump", "coin", "done", "lock", "music_on", "music_off", "back", "settings", "trophy", "map", "shop",
                           "play", "star", "info"}) {
    out.Picture("icons", std::string("icon_") + name, Draw(name));
  }
}

}  // namespace artgen
