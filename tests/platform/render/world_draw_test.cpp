/*
 * Places sprites in a small test world and checks the draw list WorldDraw::Collect builds for a
 * given screen size. The fixture boots an engine and adds one camera. Each test then creates
 * sprites through a shared helper, adjusts the returned renderer, and collects a fresh list, so
 * changes made between two collections show in the second. The expected pixel values follow from
 * the camera seeing 10 units high: 128 pixels a unit at a height of 1280, with the world's origin
 * at mid-screen.
 */
#include "platform/render/world_draw.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class WorldDrawTest : public EngineFixture {
 protected:
  void SetUp() override {
    Boot(TestDataDir("ui"));
    Object& o = engine->CreateObject("Main Camera");
    camera = &engine->AddComponent<Camera>(o);  // 720 × 1280: 128 pixels per unit
  }
  // Returns the renderer by reference so a test can change it, or its object and transform, before
  // collecting. The order of calls matters: sprites of equal order are expected in the order they
  // were created.
  SpriteRenderer& Sprite(const std::string& name, Vec3 at, int order = 0) {
    Object& o = engine->CreateObject(name);
    o.transform().SetPosition(at);
    auto& r = engine->AddComponent<SpriteRenderer>(o);
    r.order = order;
    return r;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& item : WorldDraw::Collect(*engine, *camera, 720, 1280)) out.push_back(item.object->name());
    return out;
  }
  // Set in SetUp and not owned here, so it is valid only while the engine keeps the component.
  Camera* camera = nullptr;
};

TEST_F(WorldDrawTest, SortsByOrderThenCreationAndLeavesOutWhatIsNotSeen) {
  Sprite("Platform A", {0, 0}, 1);
  Sprite("Background", {0, 0}, -5);
  Sprite("Platform B", {1, 0}, 1);
  Sprite("Player", {0, 1}, 3);
  Sprite("Far Right", {20, 0});
  Sprite("Hidden", {0, 0}).visible = false;
  Sprite("Clear", {0, 0}).color.a = 0;
  Sprite("Off", {0, 0}).object().SetActive(false);
  // The view is 5.625 units wide, so a sprite centred at 3.2 shows once it is wider than 2 × (3.2
  // − 2.8125) = 0.775. It is created last yet expected second, because its order 0 lies between −5
  // and 1.
  Sprite("Edge", {3.2f, 0});  // overlaps the right edge at x = 2.8125 by a little
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "Edge", "Platform A", "Platform B", "Player"}));
}

TEST_F(WorldDrawTest, PixelRectsUseTheSizeTimesTheScaleAndMirrorOnNegativeScale) {
  SpriteRenderer& r = Sprite("Platform", {1, 2});
  r.size = {2, 0.5f};
  r.color = {1, 0.5f, 0.25f, 0.5f};
  r.sprite.name = "platform_03";
  Object& parent = engine->CreateObject("Holder");
  parent.transform().SetLocalScale({-2, 1, 1});
  // The sprite stays centred on (1, 2) but takes on the holder's scale: its width becomes 2 × 2 =
  // 4 and the negative x scale turns into flipX, while the rectangle's width stays positive.
  r.transform().SetParent(&parent.transform(), true);

  auto items = WorldDraw::Collect(*engine, *camera, 720, 1280);
  ASSERT_EQ(items.size(), 1u);
  const SpriteDrawItem& item = items[0];
  // 4 × 0.5 world units centred on (1, 2): x 360 + (1 − 2)·128, y 640 − (2 + 0.25)·128.
  EXPECT_FLOAT_EQ(item.rect.x, 232);
  EXPECT_FLOAT_EQ(item.rect.y, 352);
  EXPECT_FLOAT_EQ(item.rect.w, 512);
  EXPECT_FLOAT_EQ(item.rect.h, 64);
  EXPECT_TRUE(item.flipX);
  EXPECT_FALSE(item.flipY);
  EXPECT_EQ(item.sprite, "platform_03");
  EXPECT_FLOAT_EQ(item.opacity, 0.5f);
  EXPECT_FLOAT_EQ(item.color.g, 0.5f);
}

struct MirrorCase {
  const char* name;
  int width, height;  // the screen
  float x;            // the picture's centre
  // Left pixel edge and mirroring of each copy drawn, left to right.
  std::vector<std::pair<float, bool>> copies;
};

TEST_F(WorldDrawTest, AMirrorFilledPictureCoversTheViewWithAlternatelyMirroredCopies) {
  // A 4 × 10 unit picture; the camera sees 10 units high, so 128 pixels a unit on a 1280-high
  // screen and each copy is 512 pixels wide.
  const MirrorCase cases[] = {
      {"PortraitNeedsOnlyTheOriginalWhenItCovers", 400, 1280, 0, {{-56, false}}},
      {"LandscapeAddsMirroredCopiesBothSides", 2276, 1280, 0, {{-142, false}, {370, true}, {882, false}, {1394, true}, {1906, false}}},
      {"CopiesOnBothSidesWhenTheOriginalFallsShort", 1024, 1280, 0, {{-256, true}, {256, false}, {768, true}}},
      {"OffCentrePictureKeepsItsOwnPlaceAndParity", 1024, 1280, 3, {{-384, false}, {128, true}, {640, false}}},
  };
  // One sprite serves all cases, moved each time. The original is always unmirrored and mirroring
  // alternates outward from it: centred on 1024 pixels it starts at 512 − 256 = 256, with mirrored
  // copies at −256 and 768. Moved 3 units right it starts at 640, so the copy at 128 is mirrored
  // and the one at −384 is not.
  SpriteRenderer& r = Sprite("Backdrop", {0, 0});
  r.size = {4, 10};
  r.mirrorFill = true;
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    r.transform().SetPosition({c.x, 0, 0});
    std::vector<std::pair<float, bool>> got;
    for (const SpriteDrawItem& item : WorldDraw::Collect(*engine, *camera, c.width, c.height)) {
      EXPECT_FLOAT_EQ(item.rect.w, 512);
      got.emplace_back(item.rect.x, item.flipX);
    }
    EXPECT_EQ(got, c.copies);
  }
}

TEST_F(WorldDrawTest, CopiesBesideAMirrorFilledPictureDrawItsSidePictureWhenItHasOne) {
  // The backdrop itself keeps its sun; only the copies a wide view adds take the side picture.
  struct Case {
    const char* name;
    const char* side;
    std::vector<std::string> sprites;  // left to right
  };
  const Case cases[] = {
      {"WithASidePicture", "sky_side", {"sky_side", "sky", "sky_side"}},
      {"WithoutOneTheCopiesRepeatThePicture", "", {"sky", "sky", "sky"}},
  };
  // Centred on a 1024-pixel screen this gives three copies, and the middle one is the original. An
  // empty side name makes the copies fall back to the main picture.
  SpriteRenderer& r = Sprite("Backdrop", {0, 0});
  r.size = {4, 10};
  r.mirrorFill = true;
  r.sprite.name = "sky";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.sideSprite.name = c.side;
    std::vector<std::string> got;
    for (const SpriteDrawItem& item : WorldDraw::Collect(*engine, *camera, 1024, 1280)) got.emplace_back(item.sprite);
    EXPECT_EQ(got, c.sprites);
  }
}

}  // namespace
}  // namespace sky::test
