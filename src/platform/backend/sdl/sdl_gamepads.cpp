#include "platform/backend/sdl/sdl_gamepads.h"

#include <algorithm>

namespace sky {

namespace {

// The stick points somewhere past half way, and lets go again under a quarter: a resting
// stick that drifts a little never moves the focus twice.
constexpr int kStickOn = 16000;
constexpr int kStickOff = 8000;

Key KeyOfButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::kConfirm;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return Key::kEscape;
    case SDL_CONTROLLER_BUTTON_START: return Key::kPause;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::kUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::kDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::kLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::kRight;
    default: return Key::kOther;
  }
}

}  // namespace

Key KeyFromSdl(SDL_Keycode k, Uint16 mod) {
  switch (k) {
    case SDLK_SPACE: return Key::kSpace;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::kEnter;
    case SDLK_UP: return Key::kUp;
    case SDLK_DOWN: return Key::kDown;
    case SDLK_LEFT: return Key::kLeft;
    case SDLK_RIGHT: return Key::kRight;
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? Key::kBackTab : Key::kTab;
    default: return Key::kOther;
  }
}

SdlGamepads::~SdlGamepads() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Start() {
  if (started_) return;
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

int SdlGamepads::AttachVirtual(const char* name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name;
  return SDL_JoystickAttachVirtualEx(&desc);
}

SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  return it == pads_.end() ? nullptr : &*it;
}

void SdlGamepads::Stick(int& last, int value, Key negative, Key positive, PadInput& out) {
  const int now = value <= -kStickOn ? -1 : value >= kStickOn ? 1 : (value > -kStickOff && value < kStickOff) ? 0 : last;
  if (now == last) return;
  last = now;
  if (now == 0) return;
  // A stick push is one step of the focus, like a tap on the D-pad.
  const Key key = now < 0 ? negative : positive;
  out.keys.push_back({key, true});
  out.keys.push_back({key, false});
}

bool SdlGamepads::Handle(const SDL_Event& e, PadInput& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (!started_) return true;
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (Find(id)) {
        SDL_GameControllerClose(c);  // opened twice: SDL counts the opens
        return true;
      }
      Pad pad;
      pad.id = id;
      pad.controller = c;
      pads_.push_back(pad);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      Pad* pad = Find(e.cdevice.which);
      if (!pad) return true;
      // Its releases will never come: call off what it holds instead of letting it go.
      if (!pad->held.empty()) out.cancel = true;
      SDL_GameControllerClose(pad->controller);
      pads_.erase(pads_.begin() + (pad - pads_.data()));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(e.cbutton.which);
      const Key key = KeyOfButton(e.cbutton.button);
      if (!pad || key == Key::kOther) return true;
      auto held = std::find(pad->held.begin(), pad->held.end(), key);
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        if (held != pad->held.end()) return true;
        pad->held.push_back(key);
        out.keys.push_back({key, true});
      } else {
        if (held == pad->held.end()) return true;
        pad->held.erase(held);
        // SDL lets go of every button of a pad that is being pulled out; that is no release
        // the player made, so the press is called off instead.
        if (!SDL_GameControllerGetAttached(pad->controller)) out.cancel = true;
        else out.keys.push_back({key, false});
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(e.caxis.which);
      if (!pad) return true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(pad->stickX, e.caxis.value, Key::kLeft, Key::kRight, out);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(pad->stickY, e.caxis.value, Key::kUp, Key::kDown, out);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sky
