// ArtStyle: the one place that decides how Skyhop looks — palette, outline widths, corner
// radii, shading strengths and the recurring details (eyes, mouths, gloss). Every picture is
// drawn through it, so changing a value here restyles the whole game.
#pragma once

#include "painter.h"

namespace artgen {

// A colour with the tones derived from it: a lighter top, a shaded bottom, a coloured outline.
struct Material {
  Rgba base, light, shade, line;
};

struct Palette {
  Rgba ink = Hex(0x2A2A5A);  // outlines and dark details: deep indigo rather than black
  Rgba white = Hex(0xFFFFFF);
  Rgba cream = Hex(0xFFF6E6);
  Rgba sky = Hex(0x5BC8F5);
  Rgba skyDeep = Hex(0x2F84E0);
  Rgba sun = Hex(0xFFD43B);
  Rgba orange = Hex(0xFF9A2E);
  Rgba coral = Hex(0xFF6464);
  Rgba pink = Hex(0xFF8CC6);
  Rgba berry = Hex(0xE2457E);
  Rgba grass = Hex(0x7BD856);
  Rgba leaf = Hex(0x35B26E);
  Rgba mint = Hex(0x52E0BC);
  Rgba teal = Hex(0x22B3B8);
  Rgba violet = Hex(0xA07CFF);
  Rgba grape = Hex(0x6A48D6);
  Rgba wood = Hex(0xD08F55);
  Rgba bark = Hex(0x8C5A36);
  Rgba stone = Hex(0xAEB8CC);
  Rgba steel = Hex(0x90A7C2);
  Rgba ice = Hex(0xBFEFFF);
  Rgba gold = Hex(0xFFC93A);
  Rgba goldDeep = Hex(0xE8960F);
  Rgba night = Hex(0x1D2157);
  Rgba blush = Hex(0xFF7FA8);
  Rgba danger = Hex(0xE8384F);
};

class ArtStyle {
 public:
  Palette palette;
  float outline = 5;          // sprite outline at 128 px characters
  float outlineUi = 6;        // buttons, panels
  float panelRadius = 44;     // cards
  float buttonRadius = 0.42f; // share of the button height
  float buttonLip = 12;       // depth of the darker base under raised buttons
  float glossAlpha = 0.42f;
  float shadeAlpha = 0.22f;
  float shadowAlpha = 0.25f;

  Material Mat(Rgba base) const;

  // Outline, gradient body, bottom shade and top gloss: the look of every solid thing.
  void Sticker(Painter& p, const Shape& s, const Material& m, float scale = 1) const;
  // The same without the outline, for parts drawn inside another outline.
  void Body(Painter& p, const Shape& s, const Material& m, float scale = 1) const;
  void Outline(Painter& p, const Shape& s, const Material& m, float scale = 1) const;
  void Gloss(Painter& p, const Shape& s, float scale = 1, float strength = 1) const;
  void DropShadow(Painter& p, const Shape& s, V2 offset, float softness) const;

  // Faces. `look` shifts the pupils (-1 … 1 each axis).
  void Eye(Painter& p, V2 c, float r, V2 look = {0.15f, 0.1f}) const;
  void HappyEye(Painter& p, V2 c, float r) const;  // closed ^ shape
  void Smile(Painter& p, V2 c, float width, float depth, float scale = 1) const;
  void OpenMouth(Painter& p, V2 c, float width, float height, float scale = 1) const;
  void Cheek(Painter& p, V2 c, float r) const;
  void Sparkle(Painter& p, V2 c, float r, Rgba color) const;
};

const ArtStyle& Style();

}  // namespace artgen
