/*
 * Paints the menu pictures, each on its own canvas, by laying shapes over one another from back to
 * front, so the order of the drawing calls decides what stays visible. Colours, outline widths and
 * corner sizes come from the shared Style(), which keeps the pictures alike. Buttons, the slider
 * knob and level cells are built on two raised bodies, a box and a disc, and add their own details
 * on top. WriteAll draws the whole set and hands each canvas to the writer under the "ui" group;
 * the logo also needs the font outlines passed in. Y grows downwards throughout.
 */
#include "ui_art.h"

#include "art_style.h"
#include "icon_art.h"
#include "rng.h"

namespace artgen {

namespace {

const Palette& Pal() { return Style().palette; }
float F(int v) { return static_cast<float>(v); }

// A raised, pressable slab: a darker lip below, the face on top, a gloss band.
void RaisedBox(Painter& p, V2 min, V2 max, float radius, Rgba color) {
  const ArtStyle& st = Style();
  Material m = st.Mat(color);
  // Boxes lower than 120 get a proportionally thinner lip, so a 60-high one has half of it and
  // keeps enough face.
  float lip = st.buttonLip * std::min(1.0f, (max.y - min.y) / 120.0f);
  Shape whole = Shape::RoundRect(min, max, radius);
  Shape face = Shape::RoundRect(min, {max.x, max.y - lip}, radius);
  st.DropShadow(p, whole, {0, 4}, 5);
  p.Fill(whole.Grown(st.outlineUi), m.line);
  // The whole slab is filled in the shade colour first; the face then covers all but the bottom
  // strip, and that strip is the lip.
  p.Fill(whole, m.shade);
  p.Fill(face, Paint::Vertical(min.y, m.light, max.y - lip, m.base));
  // The gloss is inset by half the radius at each side to stay clear of the rounded corners, and
  // ends 42 % of the way down the face.
  Shape band = Shape::RoundRect({min.x + radius * 0.5f, min.y + 6}, {max.x - radius * 0.5f, min.y + (max.y - min.y - lip) * 0.42f}, radius * 0.6f);
  p.Fill(band, Pal().white, 0.28f);
}

// Two circles of equal radius, one half a lip below `c` and one half a lip above, so the pair
// stays centred on `c`. The lip shrinks for radii under 60: the slider knob, at 22, gets about a
// third of it.
void RaisedDisc(Painter& p, V2 c, float r, Rgba color) {
  const ArtStyle& st = Style();
  Material m = st.Mat(color);
  float lip = st.buttonLip * std::min(1.0f, r / 60.0f);
  Shape whole = Shape::Circle({c.x, c.y + lip * 0.5f}, r);
  Shape face = Shape::Circle({c.x, c.y - lip * 0.5f}, r);
  st.DropShadow(p, whole, {0, 4}, 5);
  // The face rises above the lower circle, so the rim is grown from both together. In RaisedBox
  // the face lies inside the slab, and the slab alone is enough.
  p.Fill(whole.Union(face).Grown(st.outlineUi), m.line);
  p.Fill(whole, m.shade);
  p.Fill(face, Paint::Vertical(c.y - r, m.light, c.y + r, m.base));
  Shape gloss = Shape::Ellipse({c.x, c.y - lip * 0.5f - r * 0.48f}, r * 0.62f, r * 0.3f);
  p.Fill(gloss, Pal().white, 0.3f);
}

}  // namespace

Canvas UiArt::Panel(bool dark) {
  const ArtStyle& st = Style();
  Canvas c(600, 760);
  Painter p(c);
  // The card leaves 10 pixels above and 16 below, because the shadow is shifted down by 8.
  Shape card = Shape::RoundRect({14, 10}, {586, 744}, st.panelRadius);
  st.DropShadow(p, card, {0, 8}, 8);
  if (dark) {
    // The dark card's fills stay below full opacity, so what lies behind the panel shows through
    // faintly.
    p.Fill(card.Grown(st.outlineUi), Hex(0x14163C), 0.95f);
    p.Fill(card, Paint::Vertical(10, Hex(0x3A3F8F, 0.94f), 744, Hex(0x262A6A, 0.94f)));
    p.Stroke(card.Grown(-12), 3, Pal().white, 0.15f);
  } else {
    p.Fill(card.Grown(st.outlineUi), Pal().ink);
    p.Fill(card, Paint::Vertical(10, Pal().white, 744, Pal().cream));
    // Taking away a copy moved up by 14 leaves a band along the bottom edge, from 730 to 744, that
    // follows the rounded corners: a thickness for the card.
    p.Fill(card.Minus(card.Moved({0, -14})), Hex(0xF1DFC2));
    p.Stroke(card.Grown(-14), 3, Hex(0xF1DFC2), 0.9f);
  }
  return c;
}

Canvas UiArt::Button(Rgba color, int width, int height) {
  const ArtStyle& st = Style();
  Canvas c(width, height);
  Painter p(c);
  // The margin keeps the outline on the canvas. The box sits slightly high within it, which leaves
  // the spare room below for the shadow.
  float m = st.outlineUi + 4;
  // The style's buttonRadius is a fraction of the height, not a length in pixels, so buttons of
  // different heights keep the same roundness. The height has to exceed twice the margin.
  RaisedBox(p, {m, m - 2}, {F(width) - m, F(height) - m + 1}, (F(height) - 2 * m) * st.buttonRadius, color);
  return c;
}

Canvas UiArt::RoundButton(Rgba color, int size) {
  const ArtStyle& st = Style();
  Canvas c(size, size);
  Painter p(c);
  // RaisedDisc reaches half a lip beyond the radius both ways, plus the outline, so all of these
  // come off. With the centre raised by 2, at least 2 pixels stay free at the top and 6 at the
  // bottom.
  float r = F(size) / 2 - st.outlineUi - st.buttonLip * 0.5f - 4;
  RaisedDisc(p, {F(size) / 2, F(size) / 2 - 2}, r, color);
  return c;
}

Canvas UiArt::JumpButton() {
  const ArtStyle& st = Style();
  Canvas c(256, 256);
  Painter p(c);
  V2 centre{128, 122};
  RaisedDisc(p, centre, 104, Pal().orange);
  V2 f{128, 116};
  p.Stroke(Shape::Circle(f, 84), 4, Pal().white, 0.35f);
  // A chunky up-and-over arrow: the leap.
  std::vector<V2> arc = QuadCurve({76, 154}, {104, 64}, {164, 92}, 18);
  // The curve's last listed point, {164, 92}, lies inside the head's triangle. Both are joined
  // before the sticker is drawn, so no seam shows between shaft and head.
  Shape body = Shape::Polyline(arc, 12);
  Shape head = Shape::Polygon({{150, 62}, {192, 100}, {142, 118}}).Grown(3);
  Shape arrow = body.Union(head);
  Material m = st.Mat(Pal().white);
  // The outline is mixed from the button's orange rather than derived from white, which ties the
  // arrow to the disc beneath. `m` is a local copy, so the shared style is untouched.
  m.line = MixColor(Pal().orange, Pal().ink, 0.8f);
  m.shade = Hex(0xFFD9B0);
  st.Sticker(p, arrow, m, 0.9f);
  return c;
}

Canvas UiArt::PowerBack() {
  const ArtStyle& st = Style();
  Canvas c(480, 56);
  Painter p(c);
  Shape track = Shape::RoundRect({8, 8}, {472, 48}, 20);
  p.Fill(track.Grown(st.outlineUi - 1), Pal().ink);
  p.Fill(track, Paint::Vertical(8, Hex(0x1A1C48), 48, Hex(0x3A3E7E)));
  // Ticks at 124, 240 and 356 mark the quarters of the track: it is 464 wide, and 464 / 4 = 116.
  // The limit stops the loop before 472, the track's right end.
  for (float x = 124; x < 470; x += 116) p.Fill(Shape::Capsule({x, 14}, {x, 42}, 1.2f), Pal().white, 0.18f);
  return c;
}

Canvas UiArt::PowerFill() {
  Canvas c(480, 56);
  Painter p(c);
  // Exactly the inside of the track, so both can share one rectangle; green to yellow to red.
  Shape bar = Shape::RoundRect({12, 12}, {468, 44}, 16);
  // The bar is the track of PowerBack inset by 4 on each side, with the corner radius down from 20
  // to 16 to match. Yellow falls at 12 + 0.55 * 456, about x = 263.
  p.Fill(bar, Paint::Linear({12, 0}, {468, 0}, {{0, Hex(0x5EE06A)}, {0.55f, Hex(0xFFD43B)}, {1, Hex(0xFF5252)}}));
  p.Fill(Shape::RoundRect({22, 16}, {458, 24}, 4), Pal().white, 0.45f);
  // A darker band 6 high along the bottom rounds the bar off.
  p.Fill(bar.Minus(bar.Moved({0, -6})), Pal().ink, 0.18f);
  return c;
}

Canvas UiArt::SliderKnob() {
  Canvas c(72, 72);
  Painter p(c);
  RaisedDisc(p, {36, 34}, 22, Pal().white);
  return c;
}

// `state` indexes the colour table directly and must be 0 to 3. The order there has to agree with
// the branches below and with the file names in WriteAll.
Canvas UiArt::LevelCell(int state) {
  const ArtStyle& st = Style();
  Canvas c(180, 180);
  Painter p(c);
  Rgba colors[] = {Hex(0x9AA3BD), Hex(0xB9A4FF), Pal().gold, Pal().grass};
  V2 min{12, 10}, max{168, 166};
  // The glow of a ready cell goes down before the box, so it shows only around the edge.
  if (state == 2) p.Soft(Shape::RoundRect(min, max, 36).Grown(4), 10, Hex(0xFFF3A0), 0.9f);
  RaisedBox(p, min, max, 36, colors[state]);
  Material m = st.Mat(colors[state]);
  if (state == 0) {
    // The padlock sits where the level number goes.
    Canvas lock = IconArt::Draw("lock");
    // The lock is centred across the cell: 44 + 92 / 2 = 90, half of 180.
    c.Stamp(lock, 44, 32, 92, 92);
  } else if (state == 1 || state == 2) {
    // A coin tag at the bottom carries the price label.
    Shape tag = Shape::RoundRect({28, 108}, {152, 142}, 17);
    p.Fill(tag, m.line, 0.55f);
    Canvas coin = IconArt::Draw("coin");
    c.Stamp(coin, 24, 104, 42, 42);
    if (state == 2) {
      st.Sparkle(p, {146, 30}, 11, Pal().white);
      st.Sparkle(p, {32, 40}, 7, Pal().white);
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      // The sockets stand at x = 62, 90 and 118, with the middle one larger and 6 higher. Stars
      // laid over them have to use the same places.
      V2 sc{62.0f + k * 28, k == 1 ? 128.0f : 134.0f};
      Shape s = Shape::Star(sc, 5, k == 1 ? 15.0f : 12.0f, k == 1 ? 6.5f : 5.2f, 0).Grown(1);
      // Empty sockets: the stars a level has earned are laid over them by the map.
      p.Fill(s, m.line, 0.35f);
    }
  }
  return c;
}

// The box and its gold straps are common to both states. Light that belongs behind the box is
// painted before it, and the lid, coins and lock after it, because they overlap its top edge.
Canvas UiArt::Chest(bool open) {
  const ArtStyle& st = Style();
  Canvas c(256, 256);
  Painter p(c);
  Material wood = st.Mat(Hex(0xC0743E)), gold = st.Mat(Pal().gold), dark = st.Mat(Hex(0x5A2E1A));
  gold.shade = Pal().goldDeep;
  if (open) {
    p.Soft(Shape::Circle({128, 110}, 90), 40, Hex(0xFFF1A0), 0.7f);
    for (int k = 0; k < 12; ++k) {
      // Twelve rays start every 30 degrees and are about 13 degrees wide, so dark gaps remain
      // between them.
      float a0 = k * kPi / 6, a1 = a0 + kPi / 14;
      p.Fill(Shape::Polygon({{128, 120}, Polar({128, 120}, 124, a0), Polar({128, 120}, 124, a1)}), Pal().white, 0.25f);
    }
  }
  Shape box = Shape::RoundRect({34, 120}, {222, 230}, 16);
  st.Sticker(p, box, wood);
  // Grooves fall at 81, 128, 175 and 222. The last lies on the box's right edge, and the
  // intersection with the inset box removes it.
  for (float x = 34; x < 222; x += 47) p.Fill(Shape::Capsule({x + 47, 124}, {x + 47, 226}, 1.4f).Intersect(box.Grown(-3)), wood.line, 0.35f);
  st.Sticker(p, Shape::RoundRect({34, 150}, {222, 166}, 3), gold, 0.8f);
  st.Sticker(p, Shape::RoundRect({48, 120}, {64, 230}, 3), gold, 0.8f);
  st.Sticker(p, Shape::RoundRect({192, 120}, {208, 230}, 3), gold, 0.8f);
  if (open) {
    // Lid thrown back; coins heaped inside.
    Shape lid = Shape::RoundRect({40, 40}, {216, 100}, 22);
    st.Sticker(p, lid, wood);
    p.Fill(Shape::RoundRect({50, 84}, {206, 100}, 6), dark.base, 0.8f);
    st.Sticker(p, Shape::RoundRect({40, 64}, {216, 76}, 3), gold, 0.8f);
    Shape inside = Shape::RoundRect({44, 106}, {212, 130}, 10);
    p.Fill(inside, dark.base);
    // The fixed seed is there to keep the heap the same from run to run; changing it, or the order
    // of the draws, moves every coin.
    Rng rng(8);
    for (int k = 0; k < 14; ++k) {
      // Centres between 96 and 122 straddle the box's top edge at 120, so the coins look heaped
      // above the rim.
      V2 cc{rng.Range(58, 198), rng.Range(96, 122)};
      Shape coin = Shape::Ellipse(cc, 15, 12);
      st.Sticker(p, coin, gold, 0.6f);
      p.Fill(Shape::Ellipse(cc, 8, 6), gold.light, 0.7f);
    }
    st.Sparkle(p, {86, 70}, 12, Pal().white);
    st.Sparkle(p, {180, 56}, 9, Pal().white);
  } else {
    // The added strip from 110 to 140 has a radius of only 6, so the lid keeps its large curve at
    // the top but meets the box with nearly square corners.
    Shape lid = Shape::RoundRect({30, 70}, {226, 140}, 30).Intersect(Shape::RoundRect({0, 0}, {256, 140}, 0)).Union(Shape::RoundRect({30, 110}, {226, 140}, 6));
    st.Sticker(p, lid, wood);
    st.Sticker(p, Shape::RoundRect({30, 126}, {226, 140}, 4), gold, 0.8f);
    st.Sticker(p, Shape::RoundRect({48, 72}, {64, 140}, 3), gold, 0.8f);
    st.Sticker(p, Shape::RoundRect({192, 72}, {208, 140}, 3), gold, 0.8f);
    // The lock plate runs from 124 to 168 across the lid's lower edge at 140, so it is drawn after
    // both parts.
    Shape plate = Shape::RoundRect({110, 124}, {146, 168}, 8);
    st.Sticker(p, plate, gold, 0.8f);
    p.Fill(Shape::Circle({128, 140}, 5).Union(Shape::Polygon({{125, 142}, {131, 142}, {133, 156}, {123, 156}})), dark.base);
  }
  return c;
}

Canvas UiArt::Face() {
  const ArtStyle& st = Style();
  Canvas c(128, 128);
  Painter p(c);
  Material m = st.Mat(Pal().sun);
  st.Sticker(p, Shape::Circle({64, 64}, 54), m);
  {
    // Eyes and cheeks mirror each other about x = 64, at distances of 20 and 34.
    st.HappyEye(p, {44, 54}, 12);
    st.HappyEye(p, {84, 54}, 12);
    st.OpenMouth(p, {64, 78}, 40, 22);
    st.Cheek(p, {30, 76}, 9);
    st.Cheek(p, {98, 76}, 9);
  }
  return c;
}

// Not earned yet: a quiet grey medal with a keyhole, no feelings attached.
Canvas UiArt::LockedBadge() {
  const ArtStyle& st = Style();
  Canvas c(128, 128);
  Painter p(c);
  // Same centre and radius as the disc in Face, so the two badges line up when one replaces the
  // other.
  st.Sticker(p, Shape::Circle({64, 64}, 54), st.Mat(Hex(0xB4BCCF)));
  p.Fill(Shape::Circle({64, 64}, 38), Hex(0x9AA3BD), 0.6f);
  Shape keyhole = Shape::Circle({64, 56}, 11).SmoothUnion(Shape::Polygon({{57, 60}, {71, 60}, {68, 86}, {60, 86}}), 2);
  p.Fill(keyhole, Hex(0x6C7591));
  return c;
}

Canvas UiArt::ListRow() {
  const ArtStyle& st = Style();
  Canvas c(624, 96);
  Painter p(c);
  st.Sticker(p, Shape::RoundRect({4, 4}, {620, 90}, 26), st.Mat(Hex(0xFFF9EC)));
  return c;
}

Canvas UiArt::Logo(const FontOutlines& lettering) {
  const ArtStyle& st = Style();
  Canvas c(640, 260);
  Painter p(c);
  auto glyphs = lettering.Layout("Skyhop", 190, {0, 0}, 4);
  // Without glyphs, the back() and letters[0] below would read from empty vectors, so the logo
  // stays a blank canvas.
  if (glyphs.empty()) return c;
  float width = glyphs.back().origin.x + glyphs.back().advance;
  Box all = Box::Empty();
  for (auto& g : glyphs) all = all.Union(g.shape.bounds());
  // The word was laid out from the origin and is now centred on {320, 130}. A width of 500 gives a
  // shift of 70; bounds from -140 to 40 give 180 downwards.
  V2 shift{320 - width / 2, 130 - (all.min.y + all.max.y) / 2};
  Rgba colors[] = {Pal().sun, Pal().orange, Pal().coral, Pal().pink, Pal().violet, Pal().sky};
  std::vector<Shape> letters;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    Box b = glyphs[i].shape.bounds();
    V2 mid{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2};
    float tilt = (i % 2 == 0 ? -0.07f : 0.06f);
    float hop = (i % 2 == 0 ? 6.0f : -6.0f);
    // Each letter turns about its own middle before it moves, because `mid` is measured in the
    // unshifted layout. Even letters lean one way and sit 6 lower, odd ones lean the other way and
    // sit 6 higher.
    letters.push_back(glyphs[i].shape.Rotated(tilt, mid).Moved(shift + V2{0, hop}));
  }
  Shape word = letters[0];
  for (size_t i = 1; i < letters.size(); ++i) word = word.Union(letters[i]);
  // Ink rim, white border, then each letter's own colour.
  p.Soft(word.Grown(16).Moved({0, 8}), 6, Pal().ink, 0.35f);
  // The rims are nested: ink out to 16, white out to 11, and each letter's own line out to 4. That
  // leaves 5 pixels of ink and 7 of white in view.
  p.Fill(word.Grown(16), Pal().ink);
  p.Fill(word.Grown(11), Pal().white);
  for (size_t i = 0; i < letters.size(); ++i) {
    Material m = st.Mat(colors[i % 6]);
    p.Fill(letters[i].Grown(4), m.line);
    const Box& b = letters[i].bounds();
    p.Fill(letters[i], Paint::Vertical(b.min.y, m.light, b.max.y, m.base));
    p.Fill(letters[i].Minus(letters[i].Moved({0, -9})), m.shade, 0.5f);
    st.Gloss(p, letters[i], 1.4f, 1.2f);
  }
  // The limits keep the sparkles on the canvas for a wide word: at a width of 630 the right one
  // would land at 631 and is held at 618.
  st.Sparkle(p, {std::min(shift.x + width - 4, 618.0f), 40}, 15, Pal().white);
  st.Sparkle(p, {std::max(shift.x + 6, 20.0f), 214}, 10, Pal().white);
  return c;
}

void UiArt::WriteAll(AssetWriter& out, const FontOutlines& lettering) {
  out.Picture("ui", "panel", Panel(false));
  out.Picture("ui", "panel_dark", Panel(true));
  out.Picture("ui", "button_primary", Button(Pal().grass, 420, 128));
  out.Picture("ui", "button_secondary", Button(Pal().sky, 420, 128));
  out.Picture("ui", "button_round", RoundButton(Pal().sun, 128));
  out.Picture("ui", "button_jump", JumpButton());
  out.Picture("ui", "power_back", PowerBack());
  out.Picture("ui", "power_fill", PowerFill());
  out.Picture("ui", "slider_knob", SliderKnob());
  const char* cells[] = {"level_cell_locked", "level_cell_unlocked", "level_cell_ready", "level_cell_bought"};
  // The names follow LevelCell's state numbers, so both lists have to change together.
  for (int s = 0; s < 4; ++s) out.Picture("ui", cells[s], LevelCell(s));
  out.Picture("ui", "chest_closed", Chest(false));
  out.Picture("ui", "chest_open", Chest(true));
  out.Picture("ui", "face_happy", Face());
  out.Picture("ui", "badge_locked", LockedBadge());
  out.Picture("ui", "list_row", ListRow());
  out.Picture("ui", "logo", Logo(lettering));
}

}  // namespace artgen
