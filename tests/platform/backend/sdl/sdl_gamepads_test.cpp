// Gamepads through SDL's own virtual joystick: what each button and the stick turn into, pads
// that arrive while the game runs, and a pad pulled out while it holds a press.
#include "platform/backend/sdl/sdl_gamepads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

// Drives a pad through its whole life without hardware: Plug() attaches and opens a virtual
// joystick, a test sets its buttons or stick, and Pump() hands what SDL reports to the pads and
// returns the changes they made of it. Describe() flattens those changes into one string, so a
// comparison checks their order, and that nothing else came, along with the keys. The keyboard
// test stands apart and calls the key mapping directly, without the fixture.
class SdlGamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    pads.Start();
  }
  // Runs even after a skip in SetUp(), hence the guards. The last Pump() shows pads the removal
  // while SDL is still up, since pads itself is destroyed only after SDL_Quit().
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    Pump();
    SDL_Quit();
  }
  void Plug() {
    index = SdlGamepads::AttachVirtual("Test pad");
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    Pump();
    ASSERT_EQ(pads.open(), 1u) << "a pad plugged in while the game runs is there at once";
  }
  // Does not pump, so the removal waits for the test's next Pump(). Clearing both fields keeps
  // TearDown() from closing and detaching a second time.
  void Unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
  }
  // Everything SDL reports now, through the pads.
  PadInput Pump() {
    PadInput out;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.Handle(e, out);
    return out;
  }
  // A button pressed and let go reads "+confirm -confirm ", a space after each key; a cancel comes
  // last, without one.
  static std::string Describe(const PadInput& in) {
    std::string s;
    for (const PadInput::Change& c : in.keys) s.append(c.down ? "+" : "-").append(KeyName(c.key)).append(" ");
    if (in.cancel) s += "cancel";
    return s;
  }

  SdlGamepads pads;
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepadsTest, ButtonsBecomeTheKeysTheGameKnows) {
  // A failed ASSERT in Plug() returns from Plug() alone; the wrapper ends the test too, before it
  // uses a null joystick.
  ASSERT_NO_FATAL_FAILURE(Plug());
  struct Case {
    SDL_GameControllerButton button;
    const char* keys;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "+confirm -confirm "},
                        {SDL_CONTROLLER_BUTTON_B, "+escape -escape "},
                        {SDL_CONTROLLER_BUTTON_BACK, "+escape -escape "},
                        {SDL_CONTROLLER_BUTTON_START, "+pause -pause "},
                        {SDL_CONTROLLER_BUTTON_DPAD_UP, "+up -up "},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "+down -down "},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "+left -left "},
                        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "+right -right "},
                        {SDL_CONTROLLER_BUTTON_X, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    // Each setting needs its own Pump(): a virtual joystick's values are applied at SDL's next
    // update, so 1 and then 0 in one go would leave no change to report.
    SDL_JoystickSetVirtualButton(joystick, c.button, 1);
    std::string got = Describe(Pump());
    SDL_JoystickSetVirtualButton(joystick, c.button, 0);
    got += Describe(Pump());
    EXPECT_EQ(got, c.keys);
  }
}

TEST(SdlKeys, KeyboardKeysBecomeTheKeysTheGameKnows) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    Key expected;
  };
  const Case cases[] = {{SDLK_SPACE, KMOD_NONE, Key::kSpace},     {SDLK_RETURN, KMOD_NONE, Key::kEnter},
                        {SDLK_KP_ENTER, KMOD_NONE, Key::kEnter},  {SDLK_ESCAPE, KMOD_NONE, Key::kEscape},
                        {SDLK_AC_BACK, KMOD_NONE, Key::kEscape},  {SDLK_UP, KMOD_NONE, Key::kUp},
                        {SDLK_DOWN, KMOD_NONE, Key::kDown},       {SDLK_LEFT, KMOD_NONE, Key::kLeft},
                        {SDLK_RIGHT, KMOD_NONE, Key::kRight},     {SDLK_TAB, KMOD_NONE, Key::kTab},
                        {SDLK_TAB, KMOD_LSHIFT, Key::kBackTab},   {SDLK_TAB, KMOD_RSHIFT, Key::kBackTab},
                        {SDLK_TAB, KMOD_NUM, Key::kTab},          {SDLK_SPACE, KMOD_LSHIFT, Key::kSpace},
                        {SDLK_a, KMOD_NONE, Key::kOther}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " with modifiers " + std::to_string(c.mod));
    EXPECT_EQ(KeyName(KeyFromSdl(c.key, c.mod)), KeyName(c.expected));
  }
}

TEST_F(SdlGamepadsTest, TheStickStepsTheFocusOncePerPushAndIgnoresDrift) {
  ASSERT_NO_FATAL_FAILURE(Plug());
  struct Step {
    int value;
    const char* keys;
  };
  // Order matters, as each step starts from the state the last one left. The first 30000 gives a
  // press and a release at once; only after 2000 has counted as rest does the next 30000 step
  // again. The jump to -30000 needs no rest between, because the other side is a new push.
  const Step steps[] = {{6000, ""},            // drift
                        {30000, "+right -right "},
                        {32000, ""},           // still pushed: no repeat
                        {12000, ""},           // between the two marks: still pushed
                        {2000, ""},            // back to rest
                        {30000, "+right -right "},
                        {-30000, "+left -left "}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(s.value));
    EXPECT_EQ(Describe(Pump()), s.keys);
  }
}

TEST_F(SdlGamepadsTest, APadPulledOutWhileHoldingCallsOffThePress) {
  ASSERT_NO_FATAL_FAILURE(Plug());
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_EQ(Describe(Pump()), "+confirm ");
  Unplug();
  // The button is never set back to 0, and the exact match also rules out a "-confirm " beside the
  // cancel.
  EXPECT_EQ(Describe(Pump()), "cancel") << "no release: a charge in progress ends with no jump";
  EXPECT_EQ(pads.open(), 0u);
}

TEST_F(SdlGamepadsTest, APadPulledOutAtRestCancelsNothing) {
  ASSERT_NO_FATAL_FAILURE(Plug());
  Unplug();
  // With the test above, this shows that the cancel comes from the held press, not from the
  // removal.
  EXPECT_EQ(Describe(Pump()), "");
}

}  // namespace
}  // namespace sky
