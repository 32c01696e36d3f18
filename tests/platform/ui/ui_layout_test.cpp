/*
 * Checks the pixel rectangles that UiLayout::RectOf works out and the draw list that
 * UiLayout::Collect builds. The tests set a screen size where it matters, build a tree with the
 * fixture and compare with values worked out by hand. Lengths are in units of a 720 × 1280
 * reference canvas, scaled by one factor to the screen. Anchors and positions count upwards from
 * the parent's bottom-left, while the resulting pixels count down from the top-left of the screen.
 */
#include "platform/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

struct ScreenCase {
  const char* name;
  int w, h;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class CornerLayout : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

void ExpectRect(const ScreenRect& got, const ScreenRect& want, const std::string& what) {
  constexpr float kTol = 0.01f;
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.w, want.w, kTol) << what;
  EXPECT_NEAR(got.h, want.h, kTol) << what;
}

TEST_P(CornerLayout, CornerAnchoredRectsStayInTheCornersAtOneReadableScale) {
  const ScreenCase& c = GetParam();
  engine->screen().SetSize(c.w, c.h);
  Object& canvas = MakeCanvas();
  const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
  // The smaller ratio wins, so the whole reference canvas fits. On 1080 × 2520 it is min(1.5,
  // 1.97) = 1.5 and a side is 150 pixels; on 1920 × 1080 the height decides with 0.84375, giving
  // 84.375.
  const float s = std::min(W / 720, H / 1280);
  const float side = 100 * s;
  struct Corner {
    const char* name;
    Vec2 anchor;
    ScreenRect want;
  } corners[] = {
      {"bottom-left", {0, 0}, {0, H - side, side, side}},
      {"bottom-right", {1, 0}, {W - side, H - side, side, side}},
      {"top-left", {0, 1}, {0, 0, side, side}},
      {"top-right", {1, 1}, {W - side, 0, side, side}},
  };
  for (auto& k : corners) {
    // The corner serves as both anchors and as the pivot, so the square's own corner sits on the
    // canvas corner and it extends inwards.
    Object& o = MakeRect(k.name, canvas, {k.anchor, k.anchor, k.anchor, {0, 0}, {100, 100}});
    ExpectRect(UiLayout::RectOf(o), k.want, std::string(c.name) + " " + k.name);
  }
  // The whole reference canvas fits: a centred 720 × 1280 block is on screen and touches
  // two opposite edges.
  ScreenRect block = UiLayout::RectOf(MakeRect("block", canvas, Centred({0, 0}, {720, 1280})));
  EXPECT_GE(block.x, -0.01f);
  EXPECT_GE(block.y, -0.01f);
  EXPECT_LE(block.x + block.w, W + 0.01f);
  EXPECT_LE(block.y + block.h, H + 0.01f);
  // On 1536 × 2048 the scale is 1.6 and the block 1152 × 2048, so it touches top and bottom and
  // leaves 192 pixels at each side.
  EXPECT_TRUE(std::fabs(block.w - W) < 0.01f || std::fabs(block.h - H) < 0.01f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PhonesTabletsAndDesktops, CornerLayout,
                         ::testing::Values(ScreenCase{"9x16", 720, 1280}, ScreenCase{"9x21", 1080, 2520},
                                           ScreenCase{"3x4", 1536, 2048}, ScreenCase{"16x9", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, EdgesKeepToTheSafeAreaWhileFullScreenBackgroundsCoverTheNotch) {
  engine->screen().SetSize(1080, 2400);
  // Given as x, y, width, height from the top: 120 pixels are off above and 2400 - 120 - 2220 = 60
  // below.
  engine->screen().SetSafeArea({0, 120, 1080, 2220});  // a notch above, a bar below
  Object& canvas = MakeCanvas();
  const float s = 1080.0f / 720;  // the width limits the scale here

  Object& background = MakePanel("Background", canvas);
  Object& inner = MakePanel("Inner", background);  // full stretch under full stretch
  Object& topLeft = MakeRect("Score", background, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 50}});
  Object& inset = MakeRect("Inset", background, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});

  ExpectRect(UiLayout::RectOf(background), {0, 0, 1080, 2400}, "background");
  ExpectRect(UiLayout::RectOf(inner), {0, 0, 1080, 2400}, "inner background");
  // Although the background reaches under the notch, a child that does not fill it is placed
  // against the safe area, so this label starts at y 120.
  ExpectRect(UiLayout::RectOf(topLeft), {0, 120, 100 * s, 50 * s}, "top-left label");
  // Size -40 takes 20 units off at each side, 30 pixels at scale 1.5: {30, 150, 1020, 2160}.
  ExpectRect(UiLayout::RectOf(inset), {20 * s, 120 + 20 * s, 1080 - 40 * s, 2220 - 40 * s}, "inset panel");
}

TEST_F(UiFixture, ChildrenArePlacedInsideTheirParentsRectangle) {
  Object& canvas = MakeCanvas();  // 720 × 1280 screen: one pixel per unit
  Object& panel = MakeRect("Panel", canvas, Centred({100, 0}, {400, 300}));
  // Pivot at the bottom-right, nudged left and up from the parent's bottom-right corner.
  Object& badge = MakeRect("Badge", panel, {{1, 0}, {1, 0}, {1, 0}, {-10, 20}, {50, 40}});
  // Stretched across the top quarter with 8 units of padding at each side.
  Object& header = MakeRect("Header", panel, {{0, 0.75f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}});
  // Objects without a UiRect take their parent's rectangle.
  Object& group = engine->CreateObject("Group");
  group.transform().SetParent(&panel.transform(), false);

  ExpectRect(UiLayout::RectOf(panel), {260, 490, 400, 300}, "panel");
  // The panel's bottom-right corner is {660, 790}; the nudge moves the badge's own corner to {650,
  // 770}, and its size leads back to {600, 730}.
  ExpectRect(UiLayout::RectOf(badge), {600, 730, 50, 40}, "badge");
  ExpectRect(UiLayout::RectOf(header), {268, 490, 384, 75}, "header");
  ExpectRect(UiLayout::RectOf(group), {260, 490, 400, 300}, "group");
}

TEST_F(UiFixture, DrawListIsCanvasesBySortOrderThenParentsBeforeChildren) {
  // Made first but sorted higher, so creation order alone would give the wrong list.
  Object& top = MakeCanvas("Top", 5);
  Object& bottom = MakeCanvas("Bottom", 0);
  Object& a = MakePanel("A", top);
  MakePanel("B", bottom);
  Object& a1 = MakePanel("A1", a, Centred({0, 0}, {50, 50}));
  MakePanel("A1a", a1, Centred({0, 0}, {20, 20}));
  MakePanel("A2", a, Centred({0, 0}, {50, 50}));
  Object& overlay = MakeCanvas("Overlay", 9);  // nested: drawn in its own order, above all
  overlay.transform().SetParent(&bottom.transform(), false);
  MakePanel("O", overlay);

  std::vector<std::string> names;
  for (auto& item : UiLayout::Collect(*engine)) names.push_back(item.object->name());
  // A1a comes before A2: a child is drawn right after its parent, before the parent's next
  // sibling. The canvases have no picture and do not appear.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "A1", "A1a", "A2", "O"}));
}

TEST_F(UiFixture, OpacityMultipliesDownTheTreeAndHiddenThingsAreLeftOut) {
  Object& canvas = MakeCanvas();
  Object& outer = MakePanel("Outer", canvas);
  engine->AddComponent<PanelGroup>(outer).alpha = 0.5f;
  Object& inner = MakePanel("Inner", outer, Centred({0, 0}, {300, 300}));
  engine->AddComponent<PanelGroup>(inner).alpha = 0.5f;
  Object& tinted = MakePanel("Tinted", inner, Centred({0, 0}, {100, 100}));
  tinted.GetComponent<Image>()->color = {1, 0, 0, 0.8f};

  Object& off = MakePanel("Off", canvas);
  off.SetActive(false);
  MakePanel("UnderOff", off);
  MakePanel("Disabled", canvas).GetComponent<Image>()->enabled = false;
  Object& faded = MakePanel("Faded", canvas);
  engine->AddComponent<PanelGroup>(faded).Hide();
  MakePanel("UnderFaded", faded);
  MakePanel("Clear", canvas).GetComponent<Image>()->color.a = 0;
  Object& blank = MakeRect("Blank", canvas, FullStretch());
  engine->AddComponent<Text>(blank);  // no words: nothing to draw

  std::vector<UiDrawItem> items = UiLayout::Collect(*engine);
  // Outer, Inner and Tinted remain; the inactive, disabled, hidden-group, zero-alpha and wordless
  // objects are left out, with the children of the inactive and hidden ones.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object->name(), "Outer");
  EXPECT_FLOAT_EQ(items[0].opacity, 0.5f);
  EXPECT_FLOAT_EQ(items[1].opacity, 0.25f);
  EXPECT_EQ(items[2].object->name(), "Tinted");
  // 0.5 × 0.5 from the two groups times the picture's own alpha 0.8 makes 0.2; only alpha is
  // scaled, red stays 1.
  EXPECT_FLOAT_EQ(items[2].opacity, 0.2f);
  EXPECT_FLOAT_EQ(items[2].color.a, 0.2f);
  EXPECT_FLOAT_EQ(items[2].color.r, 1.0f);
}

TEST_F(UiFixture, TextIsSizedInPixelsOfTheScaledCanvas) {
  // Twice the reference size in both directions, so the scale is 2: 36 units of font become 72
  // pixels and the 400 × 80 box 800 × 160.
  engine->screen().SetSize(1440, 2560);
  Object& label = MakeRect("Label", MakeCanvas(), Centred({0, 0}, {400, 80}));
  Text& text = engine->AddComponent<Text>(label);
  text.text = "Total jumps made\n12";
  text.fontSize = 36;
  text.align = "left";
  text.wrap = false;

  std::vector<UiDrawItem> items = UiLayout::Collect(*engine);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, UiDrawItem::Kind::kText);
  EXPECT_EQ(items[0].text, "Total jumps made\n12");
  EXPECT_FLOAT_EQ(items[0].fontPixels, 72);
  EXPECT_EQ(items[0].align, Text::Align::kLeft);
  EXPECT_FALSE(items[0].wrap);
  ExpectRect(items[0].rect, {320, 1200, 800, 160}, "label");
}

TEST_F(UiFixture, SliderFillIsDrawnAtTheShownShareEvenAfterDirectFieldChanges) {
  Object& bar = MakePanel("Bar", MakeCanvas(), Centred({0, 0}, {400, 40}));
  Object& fill = MakePanel("Fill", bar);
  Slider& slider = engine->AddComponent<Slider>(bar);
  slider.fill = fill.GetComponent<Image>();
  slider.maxValue = 10;
  slider.SetValue(4);
  EXPECT_FLOAT_EQ(fill.GetComponent<Image>()->fill, 0.4f);

  slider.maxValue = 5;  // written straight to the field, as content and game code may
  std::vector<UiDrawItem> items = UiLayout::Collect(*engine);
  ASSERT_EQ(items.size(), 2u);
  // The value is still 4, so the share is now 4 / 5. Collect shows it without another SetValue
  // call, which had left 0.4 on the image.
  EXPECT_FLOAT_EQ(items[1].fill, 0.8f);
  EXPECT_EQ(items[1].object, &fill);
}

}  // namespace
}  // namespace sky::test
