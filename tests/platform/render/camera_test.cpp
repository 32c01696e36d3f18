/*
 * Checks how a camera maps world to screen, and which camera the engine takes as the main one.
 * Each test boots a fresh engine on the "ui" test data, builds cameras as objects in it and
 * compares the results with worked-out numbers. The view tests go from world to screen and back
 * for several screen shapes. The main-camera tests change tags, parents and active states, and ask
 * again after each change.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class CameraTest : public EngineFixture {
 protected:
  void SetUp() override { Boot(TestDataDir("ui")); }
  // The returned reference is to the component; its object is reached through object(). Without a
  // tag the object gets the empty one, so it can be the main camera only by the fallback to the
  // first active one.
  Camera& MakeCamera(const std::string& name, Vec3 at, const std::string& tag = "") {
    Object& o = engine->CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    return engine->AddComponent<Camera>(o);
  }
};

// halfW and halfH are the expected half extents in world units, while minWidth is a full width,
// with 0 setting no minimum.
struct ViewCase {
  const char* name;
  int w, h;
  float size, minWidth;
  float halfW, halfH;
  // GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
  friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
};

class CameraView : public CameraTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraView, MapsTheVisibleRectangleOntoTheScreenAndBack) {
  const ViewCase& c = GetParam();
  Camera& cam = MakeCamera("Main Camera", {12.5f, -3, -10});
  cam.size = c.size;
  cam.minWidth = c.minWidth;

  const Vec2 half = cam.HalfExtents(c.w, c.h);
  EXPECT_NEAR(half.x, c.halfW, 1e-4f);
  EXPECT_NEAR(half.y, c.halfH, 1e-4f);
  const WorldRect view = cam.VisibleRect(c.w, c.h);
  // World y grows upwards and screen y downwards, so yMax pairs with screen row 0 and yMin with
  // row h.
  const Vec2 topLeft = cam.WorldToScreen({view.xMin, view.yMax, 0}, c.w, c.h);
  const Vec2 bottomRight = cam.WorldToScreen({view.xMax, view.yMin, 0}, c.w, c.h);
  EXPECT_NEAR(topLeft.x, 0, 1e-2f);
  EXPECT_NEAR(topLeft.y, 0, 1e-2f);
  EXPECT_NEAR(bottomRight.x, c.w, 1e-2f);
  EXPECT_NEAR(bottomRight.y, c.h, 1e-2f);
  const Vec2 centre = cam.WorldToScreen({12.5f, -3, 0}, c.w, c.h);
  EXPECT_NEAR(centre.x, c.w / 2.0f, 1e-3f);
  EXPECT_NEAR(centre.y, c.h / 2.0f, 1e-3f);

  // The last point lies outside the view in every case, so the round trip must hold beyond the
  // screen's edges too, without clamping.
  for (Vec3 p : {Vec3{12.5f, -3, 0}, Vec3{10, 1, 0}, Vec3{16.25f, -7.5f, 0}, Vec3{-40, 60, 0}}) {
    const Vec3 back = cam.ScreenToWorld(cam.WorldToScreen(p, c.w, c.h), c.w, c.h);
    EXPECT_NEAR(back.x, p.x, 1e-3f) << c.name;
    EXPECT_NEAR(back.y, p.y, 1e-3f) << c.name;
  }
}

// For the tall case, 5 * 1080 / 2520 gives a half width of about 2.14, under the 3 that minWidth 6
// asks for; half the width becomes 3 and half the height 3 * 2520 / 1080 = 7. The names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraView,
    ::testing::Values(ViewCase{"portrait_9x16", 720, 1280, 5, 0, 2.8125f, 5},
                      ViewCase{"landscape_16x9", 1920, 1080, 5, 0, 8.8889f, 5},
                      // Narrower than the design: the width is kept and the height grows.
                      ViewCase{"tall_9x21_keeps_min_width", 1080, 2520, 5, 6, 3, 7},
                      // Wide enough already: minWidth changes nothing.
                      ViewCase{"landscape_ignores_min_width", 1920, 1080, 5, 6, 8.8889f, 5},
                      ViewCase{"nonsense_size_falls_back", 720, 1280, -1, 0, 2.8125f, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, MainIsTheTaggedActiveCameraElseTheFirstActiveOne) {
  Camera& first = MakeCamera("Side", {});
  // Made second on purpose: it can win only by its tag, not by its place in the order.
  Camera& tagged = MakeCamera("Main", {}, "MainCamera");
  EXPECT_EQ(Camera::Main(*engine), &tagged);
  tagged.object().SetActive(false);
  EXPECT_EQ(Camera::Main(*engine), &first);
  first.object().SetActive(false);
  EXPECT_EQ(Camera::Main(*engine), nullptr);
}

// Main is asked several times a frame and keeps its answer between changes: every kind of
// change to the objects must be seen at the next ask.
TEST_F(CameraTest, MainSeesEveryChangeOfTheObjectsAtTheNextAsk) {
  Camera& side = MakeCamera("Side", {});
  ASSERT_EQ(Camera::Main(*engine), &side);
  Object& holder = engine->CreateObject("Holder");
  holder.SetTag("MainCamera");
  Object& hidden = engine->CreateObject("Hidden parent");
  Camera* tagged = nullptr;
  Camera* late = nullptr;
  struct Step {
    const char* change;
    std::function<void()> apply;
    // A function rather than a pointer, because tagged and late are still null when the list is
    // built; it is called after apply has set them.
    std::function<Camera*()> expected;
  };
  // The steps build on each other, so their order matters.
  const std::vector<Step> steps = {
      {"a tagged object without a camera", [] {}, [&] { return &side; }},
      {"that object gets a camera", [&] { tagged = &engine->AddComponent<Camera>(holder); }, [&] { return tagged; }},
      {"its tag is taken off", [&] { holder.SetTag(""); }, [&] { return &side; }},
      {"another camera is made with the tag", [&] { late = &MakeCamera("Late", {}, "MainCamera"); },
       [&] { return late; }},
      {"it moves under a switched-off parent",
       [&] {
         // Switched off before late is attached, so the change under test is the move to a new
         // parent, not the switch.
         hidden.SetActive(false);
         late->transform().SetParent(&hidden.transform());
       },
       [&] { return &side; }},
      {"the parent is switched on", [&] { hidden.SetActive(true); }, [&] { return late; }},
      {"it is destroyed", [&] { engine->Destroy(late->object()); }, [&] { return &side; }},
      {"the frame removes it", [&] { engine->Frame(1.0 / 60); }, [&] { return &side; }},
      {"the first holder is tagged again", [&] { holder.SetTag("MainCamera"); }, [&] { return tagged; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(Camera::Main(*engine), step.expected());
    EXPECT_EQ(Camera::Main(*engine), step.expected());  // and again, from what was kept
  }
}

TEST_F(CameraTest, FollowsItsObject) {
  Camera& cam = MakeCamera("Main Camera", {0, 0, -10});
  const Vec2 before = cam.WorldToScreen({3, 0, 0}, 720, 1280);
  cam.transform().SetPosition({3, 0, -10});
  const Vec2 after = cam.WorldToScreen({3, 0, 0}, 720, 1280);
  EXPECT_FLOAT_EQ(after.x, 360);
  // The view is 10 units high on 1280 pixels, or 128 pixels a unit, so moving the camera 3 units
  // shifts the point 384 pixels, from 744 to the centre at 360.
  EXPECT_FLOAT_EQ(before.x - after.x, 3 * 1280 / 10.0f);
}

}  // namespace
}  // namespace sky::test
