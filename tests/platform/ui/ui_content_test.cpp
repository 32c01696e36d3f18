/*
 * Drives a loaded menu scene with taps and key presses and checks panel states, click counts and
 * slider fill, then checks that loading content with a bad key name fails. The scene tests share
 * the engine from UiFixture and act only through input and components, running frames so that the
 * input takes effect. The loading test needs no engine and writes its own small content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/ui/key_binding.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace sky::test {
namespace {

class UiMenuScene : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ASSERT_TRUE(engine->LoadSceneNow("UiMenu"));
    Frames(1);
  }
  Object& Get(const char* name) {
    Object* o = engine->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  PanelGroup& Group(const char* name) { return *Get(name).GetComponent<PanelGroup>(); }
  // Both events are queued before the single frame, so a binding has to react to a press and
  // release that arrive together.
  void Press(Key key) {
    input().KeyDown(key);
    input().KeyUp(key);
    Frames(1);
  }
  int played() { return Get("Menu").GetComponent<ClickCounter>()->count; }
};

TEST_F(UiMenuScene, AnOpenOverlayLeavesTheMenuVisibleButDeadUntilItCloses) {
  Object& play = Get("Play Button");
  Object& music = Get("Music Button");
  ASSERT_TRUE(Group("Main Panel").shown());
  ASSERT_TRUE(Group("Music Panel").hidden());

  Tap(music);
  EXPECT_TRUE(Group("Main Panel").inert());
  EXPECT_TRUE(Group("Music Panel").shown());

  Tap(play);   // outside the overlay: passes through the inert menu and finds nothing
  Tap(music);  // under the overlay: the overlay catches it
  EXPECT_EQ(played(), 0);
  EXPECT_TRUE(Group("Music Panel").shown());
  std::vector<UiDrawItem> items = UiLayout::Collect(*engine);
  bool menuDrawn = false;
  // The button must be drawn at full opacity, so an inert panel is not dimmed either.
  for (auto& item : items) menuDrawn |= item.object == &play && item.opacity == 1;
  EXPECT_TRUE(menuDrawn) << "the menu stays on screen under the overlay";

  Press(Key::kEscape);  // clicks the overlay's close button
  EXPECT_TRUE(Group("Main Panel").shown());
  EXPECT_TRUE(Group("Music Panel").hidden());
  Press(Key::kEscape);  // the close button is hidden now and cannot react
  EXPECT_TRUE(Group("Main Panel").shown());

  Tap(play);
  EXPECT_EQ(played(), 1);
  Press(Key::kEnter);  // a binding pressing the play button
  EXPECT_EQ(played(), 2);
}

TEST_F(UiMenuScene, ASliderSetPastItsMaximumShowsAFullBar) {
  Slider& bar = *Get("Power Bar").GetComponent<Slider>();
  EXPECT_EQ(bar.value(), 30);
  EXPECT_EQ(bar.shownValue(), 10);
  // The fill follows the shown value and not the raw one: 10 of 10 gives 1, where 30 of 10 would
  // give 3.
  EXPECT_EQ(Get("Power Fill").GetComponent<Image>()->fill, 1);
  // No frame runs between this call and the next check, so SetValue itself has to update the
  // image.
  bar.SetValue(0);
  EXPECT_EQ(Get("Power Fill").GetComponent<Image>()->fill, 0);
}

TEST(UiContent, AnUnknownKeyNameIsRejectedWhenContentLoads) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder; the
  // remove_all clears leftovers from an earlier process with the same id.
  fs::path dir = fs::temp_directory_path() / ("skyhop_ui_keys_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(dir / "scenes/index.json") << R"({"scenes": [{"name": "S", "file": "s.json"}]})";
  std::ofstream(dir / "scenes/s.json")
      << R"({"objects": [{"name": "Keys", "components": [{"type": "KeyBinding", "key": "spacebar"}]}]})";
  std::string message;
  try {
    ContentLibrary::Load(dir.string());
  } catch (const ContentError& e) {
    message = e.what();
  }
  fs::remove_all(dir);
  // If Load does not throw, message stays empty and this fails. The expected text names the
  // object, the component and the field, so an author can find the entry.
  EXPECT_NE(message.find("object 'Keys': KeyBinding.key: expected a key"), std::string::npos) << message;
}

}  // namespace
}  // namespace sky::test
