// Playing without a pointer through the whole SDL path: SDL's own virtual joystick (a pad
// plugged in while the game runs) and made-up keyboard events reach the menus' focus, the jump
// and the pause panel exactly as a player's would, and a pad pulled out mid-charge calls the
// charge off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/sdl/sdl_gamepads.h"
#include "platform/services/house_ad_service.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "run/pause_manager.h"
#include "run/player_jump_script.h"
#include "support/engine_fixture.h"
#include "support/focus_route.h"

namespace sky {
namespace {

enum class Device { kPad, kKeyboard };
void PrintTo(Device d, std::ostream* os) { *os << (d == Device::kPad ? "pad" : "keyboard"); }

class SdlAppWithoutPointer : public test::EngineFixture, public ::testing::WithParamInterface<Device> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy window never has the focus, and SDL drops pad input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
    Boot(test::RealContentDir());
    SdlAppConfig config;
    config.fixedStep = true;  // one game frame per pass, so a charge lasts a known time
    app = std::make_unique<SdlApp>(config, *content, log);
    std::string error;
    if (!app->Open(error)) {
      app.reset();
      SDL_Quit();
      GTEST_SKIP() << error;
    }
  }
  void TearDown() override {
    Unplug();
    EngineFixture::TearDown();
    if (app) {
      app.reset();
      SDL_Quit();
    }
  }
  void Step(int passes = 1) {
    for (int i = 0; i < passes; ++i) ASSERT_TRUE(app->Step(*engine, &houseAds));
  }
  void Plug() {
    index = SdlGamepads::AttachVirtual("Test pad");
    ASSERT_GE(index, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Step(2);
  }
  void Unplug() {
    if (pad) SDL_JoystickClose(pad);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    pad = nullptr;
    index = -1;
  }
  // One of the game's keys, held or let go on the device under test. kSpace is the jump:
  // the space bar, or the pad's south button, which is the jump in a run.
  void Hold(Key key, bool down) {
    if (GetParam() == Device::kPad) {
      SDL_GameControllerButton b = SDL_CONTROLLER_BUTTON_INVALID;
      switch (key) {
        case Key::kUp: b = SDL_CONTROLLER_BUTTON_DPAD_UP; break;
        case Key::kDown: b = SDL_CONTROLLER_BUTTON_DPAD_DOWN; break;
        case Key::kLeft: b = SDL_CONTROLLER_BUTTON_DPAD_LEFT; break;
        case Key::kRight: b = SDL_CONTROLLER_BUTTON_DPAD_RIGHT; break;
        case Key::kSpace:
        case Key::kEnter: b = SDL_CONTROLLER_BUTTON_A; break;
        case Key::kEscape: b = SDL_CONTROLLER_BUTTON_B; break;
        case Key::kPause: b = SDL_CONTROLLER_BUTTON_START; break;
        default: FAIL() << "no pad button for " << KeyName(key);
      }
      ASSERT_NE(pad, nullptr);
      SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    } else {
      SDL_Keycode k = SDLK_UNKNOWN;
      switch (key) {
        case Key::kUp: k = SDLK_UP; break;
        case Key::kDown: k = SDLK_DOWN; break;
        case Key::kLeft: k = SDLK_LEFT; break;
        case Key::kRight: k = SDLK_RIGHT; break;
        case Key::kSpace: k = SDLK_SPACE; break;
        case Key::kEnter: k = SDLK_RETURN; break;
        // The keyboard has no Start: Escape is the way into the pause panel there.
        case Key::kEscape:
        case Key::kPause: k = SDLK_ESCAPE; break;
        default: FAIL() << "no keyboard key for " << KeyName(key);
      }
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = SDL_GetWindowID(app->window());
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = k;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
      SDL_PushEvent(&e);
    }
    Step();
  }
  void Tap(Key key) {
    ASSERT_NO_FATAL_FAILURE(Hold(key, true));
    ASSERT_NO_FATAL_FAILURE(Hold(key, false));
    Step(2);
  }
  std::string Focused() {
    Object* o = engine->Use<UiInput>().focus().Shown(*engine);
    return o ? o->name() : std::string();
  }
  // Walks the focus to `control` and presses it.
  void Press(const std::string& control) {
    SCOPED_TRACE("pressing " + control + " in " + engine->activeSceneName());
    if (Focused().empty()) {
      ASSERT_NO_FATAL_FAILURE(Tap(Key::kDown));
    }
    Object* from = engine->Use<UiInput>().focus().Shown(*engine);
    ASSERT_NE(from, nullptr) << "a D-pad press shows no focus";
    bool found = false;
    for (Key k : test::FocusRoute(*engine, *from, control, found)) ASSERT_NO_FATAL_FAILURE(Tap(k));
    ASSERT_TRUE(found) << "out of the focus's reach";
    ASSERT_EQ(Focused(), control);
    ASSERT_NO_FATAL_FAILURE(Tap(Key::kEnter));
    Step(2);
  }

  HouseAdService houseAds;
  std::unique_ptr<SdlApp> app;
  int index = -1;
  SDL_Joystick* pad = nullptr;
};

TEST_P(SdlAppWithoutPointer, MenusARunAndItsPausePanelArePlayed) {
  ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
  Step(5);
  if (GetParam() == Device::kPad) {
    ASSERT_NO_FATAL_FAILURE(Plug());  // plugged in while the game runs
  }

  ASSERT_NO_FATAL_FAILURE(Press("Map Button"));
  EXPECT_EQ(engine->activeSceneName(), "MapMenu");
  ASSERT_NO_FATAL_FAILURE(Tap(Key::kEscape));
  Step(2);
  ASSERT_EQ(engine->activeSceneName(), "MainMenu") << "back";

  ASSERT_NO_FATAL_FAILURE(Press("Play Button"));
  ASSERT_EQ(engine->activeSceneName(), "Level01");
  Step(150);  // dropped onto the first platform, at rest
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  ASSERT_NE(player, nullptr);
  ASSERT_NO_FATAL_FAILURE(Hold(Key::kSpace, true));
  Step(20);
  EXPECT_TRUE(player->setPower) << "the jump button charges";
  ASSERT_NO_FATAL_FAILURE(Hold(Key::kSpace, false));
  Step(2);
  EXPECT_TRUE(player->didJump) << "letting go leaps";

  ASSERT_NO_FATAL_FAILURE(Tap(Key::kPause));
  PauseManager* pause = engine->FindComponent<PauseManager>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->panelOpen());
  ASSERT_NO_FATAL_FAILURE(Press("Pause Menu Button"));
  EXPECT_EQ(engine->activeSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Sdl, SdlAppWithoutPointer, ::testing::Values(Device::kPad, Device::kKeyboard),
                         [](const ::testing::TestParamInfo<Device>& info) {
                           return std::string(info.param == Device::kPad ? "Pad" : "Keyboard");
                         });

class SdlAppPadPulledOut : public SdlAppWithoutPointer {};

TEST_P(SdlAppPadPulledOut, MidChargeCallsTheChargeOffAndTheNextPadPlaysAtOnce) {
  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  Step(150);
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  ASSERT_NE(player, nullptr);
  ASSERT_NO_FATAL_FAILURE(Plug());
  ASSERT_NO_FATAL_FAILURE(Hold(Key::kSpace, true));
  Step(20);
  ASSERT_TRUE(player->setPower);
  ASSERT_GT(player->forceX, 0);

  Unplug();
  Step(30);
  EXPECT_FALSE(player->setPower);
  EXPECT_FALSE(player->didJump) << "a pad pulled out leapt with its charge";
  EXPECT_EQ(player->forceX, 0);
  EXPECT_EQ(player->powerBarValue, 0);

  ASSERT_NO_FATAL_FAILURE(Plug());
  ASSERT_NO_FATAL_FAILURE(Hold(Key::kSpace, true));
  Step(20);
  ASSERT_NO_FATAL_FAILURE(Hold(Key::kSpace, false));
  Step(2);
  EXPECT_TRUE(player->didJump) << "the pad plugged in again plays at once";
}

INSTANTIATE_TEST_SUITE_P(Sdl, SdlAppPadPulledOut, ::testing::Values(Device::kPad),
                         [](const ::testing::TestParamInfo<Device>&) { return std::string("Pad"); });

}  // namespace
}  // namespace sky
