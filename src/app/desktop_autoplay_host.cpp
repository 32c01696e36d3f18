#include "app/desktop_autoplay_host.h"

#include <SDL.h>

#include <algorithm>

#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/sdl/sdl_gamepads.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"
#include "platform/ui/ui_layout.h"

namespace sky {

DesktopAutoplayHost::DesktopAutoplayHost(SdlApp& app, Engine& engine, Log& log, HouseAdService& ads,
                                         AutoplayInput input)
    : app_(app), engine_(engine), log_(log), ads_(ads), input_(input) {
  if (input_ != AutoplayInput::kPad) return;
  // A pad SDL reads like any plugged-in one: the game sees it arrive and its buttons change.
  // SDL drops pad input while the window lacks focus, which a bot's window may never get.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  app_.StartGamepads();
  padIndex_ = SdlGamepads::AttachVirtual("Skyhop autoplay pad");
  if (padIndex_ >= 0) pad_ = SDL_JoystickOpen(padIndex_);
  if (!pad_) log_.Write(std::string("No virtual gamepad: ") + SDL_GetError());
}

DesktopAutoplayHost::~DesktopAutoplayHost() {
  if (pad_) SDL_JoystickClose(pad_);
  if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
}

bool DesktopAutoplayHost::Frame() {
  // The bot has no eye for advert cards: it closes one as soon as a player could.
  if (const HouseAdService::Card* card = ads_.card(); card && card->canClose) ads_.Close();
  const int before = app_.framesRun();
  // While the window is minimised no frame runs; the bot waits for one.
  while (app_.Step(engine_, &ads_))
    if (app_.framesRun() > before) return true;
  return false;
}

void DesktopAutoplayHost::Send(Object& button, bool down) {
  if (input_ == AutoplayInput::kPad) {
    // The south button is the jump wherever the bot aims; SDL reports it on its next pump.
    if (pad_) SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_A, down ? 1 : 0);
    return;
  }
  const ScreenRect r = UiLayout::RectOf(button);
  const float px = r.x + r.w / 2, py = r.y + r.h / 2;  // pixels of the drawing
  const float pw = static_cast<float>(std::max(app_.pixelWidth(), 1));
  const float ph = static_cast<float>(std::max(app_.pixelHeight(), 1));
  SDL_Event e{};
  switch (input_) {
    case AutoplayInput::kTouch:
      e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 1;
      e.tfinger.x = px / pw;
      e.tfinger.y = py / ph;
      e.tfinger.pressure = down ? 1.0f : 0.0f;
      e.tfinger.windowID = SDL_GetWindowID(app_.window());
      break;
    case AutoplayInput::kMouse: {
      // Mouse positions are in window points, which differ from pixels on high-DPI screens.
      int ww = 1, wh = 1;
      SDL_GetWindowSize(app_.window(), &ww, &wh);
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = SDL_GetWindowID(app_.window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(px * static_cast<float>(ww) / pw);
      e.button.y = static_cast<int>(py * static_cast<float>(wh) / ph);
      break;
    }
    case AutoplayInput::kKeys:
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.windowID = SDL_GetWindowID(app_.window());
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = SDL_SCANCODE_SPACE;
      e.key.keysym.sym = SDLK_SPACE;
      break;
    case AutoplayInput::kPad:
      return;
  }
  SDL_PushEvent(&e);
}

}  // namespace sky
