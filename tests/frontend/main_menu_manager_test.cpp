/*
 * Checks that an open overlay takes input away from the main menu. The fixture opens the Nav scene
 * for every test, panels are then opened by a manager call or a tap, and the panel groups or the
 * active scene name are read back. A group reads as shown, inert (visible but not reacting) or
 * hidden.
 */
#include "frontend/main_menu_manager.h"

#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace sky::test {
namespace {

class MainMenuManagerTest : public FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    Open("Nav");
  }
  MainMenuManager& Manager() { return *engine->FindComponent<MainMenuManager>(); }
  // The order is main, music, disclaimer, and the expected vectors below rely on it.
  std::vector<std::string> Panels() {
    return {StateOf(Group("Main Panel")), StateOf(Group("Music Panel")), StateOf(Group("Disclaimer Panel"))};
  }
};

TEST_F(MainMenuManagerTest, OpensWithTheMainPanelAlone) {
  EXPECT_EQ(Panels(), (std::vector<std::string>{"shown", "hidden", "hidden"}));
}

struct PanelCase {
  const char* name;
  void (MainMenuManager::*open)();
  void (MainMenuManager::*close)();
  std::vector<std::string> opened;
};

TEST_F(MainMenuManagerTest, EachOverlayLeavesTheMainPanelVisibleButInertUntilClosed) {
  const std::vector<PanelCase> cases{
      {"music", &MainMenuManager::OpenMusicPanel, &MainMenuManager::CloseMusicPanel, {"inert", "shown", "hidden"}},
      // No panel of its own: the rewarded-video pair drives the music panel.
      {"rewarded video",
       &MainMenuManager::OpenRewardedVideoPanel,
       &MainMenuManager::CloseRewardedVideoPanel,
       {"inert", "shown", "hidden"}},
      {"disclaimer",
       &MainMenuManager::OpenDisclaimerPanel,
       &MainMenuManager::CloseDisclaimerPanel,
       {"inert", "hidden", "shown"}},
  };
  // All cases run in one loaded scene, so each close has to restore the starting state before the
  // next panel opens.
  for (const PanelCase& c : cases) {
    (Manager().*c.open)();
    EXPECT_EQ(Panels(), c.opened) << c.name;
    (Manager().*c.close)();
    EXPECT_EQ(Panels(), (std::vector<std::string>{"shown", "hidden", "hidden"})) << c.name;
  }
}

TEST_F(MainMenuManagerTest, MainButtonsDoNotReactWhileAPanelIsOpen) {
  Tap("Music Button");
  ASSERT_EQ(StateOf(Group("Music Panel")), "shown");
  Tap("Quick Play Button");
  // The same tap and single frame do reach Gameplay further down, so staying on Nav here means the
  // tap was ignored, not that a load is still pending.
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Nav");

  Tap("Music Close Button");
  EXPECT_EQ(StateOf(Group("Main Panel")), "shown");
  Tap("Quick Play Button");
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Gameplay");
}

TEST_F(MainMenuManagerTest, DisclaimerBlocksTheMainButtonsToo) {
  Manager().OpenDisclaimerPanel();
  Tap("Quick Play Button");
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Nav");
}

}  // namespace
}  // namespace sky::test
