#include "feel_art.h"

#include "art_style.h"

namespace artgen {

namespace {

const Palette& Pal() { return Style().palette; }

Canvas PauseIcon() {
  Canvas c(96, 96);
  Painter p(c);
  for (float x : {26.0f, 56.0f}) Style().Sticker(p, Shape::RoundRect({x, 18}, {x + 16, 78}, 5), Style().Mat(Pal().white), 1.15f);
  return c;
}

// A soft round puff, white with a faint warm rim, drawn light so tinting keeps it readable.
Canvas Dust() {
  Canvas c(64, 64);
  Painter p(c);
  p.Fill(Shape::Circle({32, 33}, 27), MixColor(Pal().cream, Pal().stone, 0.35f), 0.55f);
  p.Fill(Shape::Circle({30, 30}, 21), Pal().cream, 0.8f);
  p.Fill(Shape::Circle({26, 25}, 10), Pal().white, 0.9f);
  return c;
}

Canvas Sparkle() {
  Canvas c(64, 64);
  Painter p(c);
  Shape star = Shape::Star({32, 32}, 4, 30, 7, 0);
  p.Fill(star.Grown(2), Pal().goldDeep, 0.6f);
  p.Fill(star, MixColor(Pal().gold, Pal().white, 0.6f));
  p.Fill(Shape::Circle({32, 32}, 6), Pal().white);
  return c;
}

// A pointing finger pressing down, seen from the side of the button.
Canvas Hand() {
  Canvas c(128, 160);
  Painter p(c);
  const ArtStyle& st = Style();
  Material skin = st.Mat(Hex(0xFFD9B8));
  Shape finger = Shape::Capsule({56, 18}, {56, 84}, 14);
  Shape palm = Shape::RoundRect({40, 70}, {104, 140}, 26);
  Shape thumb = Shape::Capsule({44, 96}, {28, 78}, 11);
  Shape knuckles = Shape::Capsule({76, 74}, {76, 88}, 12).Union(Shape::Capsule({96, 80}, {96, 92}, 11));
  Shape hand = finger.SmoothUnion(palm, 6).SmoothUnion(thumb, 5).SmoothUnion(knuckles, 4);
  st.Sticker(p, hand, skin, 1.2f);
  p.Fill(Shape::RoundRect({48, 20}, {64, 36}, 6), MixColor(skin.base, Pal().white, 0.6f), 0.9f);
  return c;
}

// The ribbon laid over the game over card when the run beat the level's best.
Canvas Ribbon() {
  Canvas c(320, 96);
  Painter p(c);
  const ArtStyle& st = Style();
  Material red = st.Mat(Pal().coral);
  Shape tailL = Shape::Polygon({{6, 30}, {60, 30}, {60, 86}, {6, 86}, {24, 58}});
  Shape tailR = Shape::Polygon({{314, 30}, {260, 30}, {260, 86}, {314, 86}, {296, 58}});
  Material deep = st.Mat(MixColor(Pal().coral, Pal().berry, 0.6f));
  st.Sticker(p, tailL, deep, 1.2f);
  st.Sticker(p, tailR, deep, 1.2f);
  st.Sticker(p, Shape::RoundRect({36, 10}, {284, 74}, 10), red, 1.2f);
  st.Sparkle(p, {58, 30}, 9, Pal().white);
  st.Sparkle(p, {262, 30}, 9, Pal().white);
  return c;
}

// The gold pill behind the rewarded video's offer: a raised, outlined button face.
Canvas RewardPill() {
  Canvas c(360, 100);
  Painter p(c);
  const ArtStyle& st = Style();
  Material gold = st.Mat(Pal().gold);
  gold.shade = Pal().goldDeep;
  st.Sticker(p, Shape::RoundRect({4, 4}, {356, 92}, 44), gold, 1.3f);
  p.Fill(Shape::RoundRect({30, 14}, {330, 38}, 12), MixColor(Pal().gold, Pal().white, 0.55f), 0.7f);
  return c;
}

// The chaser warning at the left edge: red fading out to the right, strongest at mid height.
Canvas WarningEdge() {
  constexpr int kW = 64, kH = 256;
  Canvas c(kW, kH);
  Painter p(c);
  for (int x = 0; x < kW; ++x) {
    const float fade = 1 - static_cast<float>(x) / kW;
    p.Fill(Shape::RoundRect({static_cast<float>(x), 0}, {x + 1.0f, static_cast<float>(kH)}, 0), Pal().danger, 0.85f * fade * fade);
  }
  return c;
}

// An arrow pointing back at what is coming, with a warning mark.
Canvas WarningIcon() {
  Canvas c(96, 96);
  Painter p(c);
  const ArtStyle& st = Style();
  Shape arrow = Shape::Polygon({{8, 48}, {44, 14}, {44, 34}, {86, 34}, {86, 62}, {44, 62}, {44, 82}}).Grown(2);
  st.Sticker(p, arrow, st.Mat(Pal().white), 1.15f);
  p.Fill(Shape::RoundRect({58, 40}, {66, 56}, 3), Pal().danger);
  return c;
}

}  // namespace

void FeelArt::WriteAll(AssetWriter& out) {
  out.Picture("icons", "icon_pause", PauseIcon());
  out.Picture("world", "fx_dust", Dust());
  out.Picture("world", "fx_sparkle", Sparkle());
  out.Picture("ui", "hint_hand", Hand());
  out.Picture("ui", "ribbon_best", Ribbon());
  out.Picture("ui", "reward_pill", RewardPill());
  out.Picture("ui", "warning_edge", WarningEdge());
  out.Picture("icons", "icon_warning", WarningIcon());
}

}  // namespace artgen
