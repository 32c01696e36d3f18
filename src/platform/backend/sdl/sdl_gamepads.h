// SdlGamepads: game controllers through SDL's game controller API, turned into the keys the UI
// already knows, so a pad plays through the same path as the keyboard: the south button (A,
// Cross) is kConfirm (the jump in a run, the focused control in menus), east (B, Circle) and
// Back are Escape, Start is the pause key, the D-pad and the left stick move the focus.
// Controllers plugged in while the game runs work at once; one pulled out while it holds a
// press cancels that press (a charge in progress ends with no jump).
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/ui/key.h"

namespace sky {

// What one controller event asks of the game: keys going down or up, in order, and whether the
// presses in progress must be called off.
struct PadInput {
  struct Change {
    Key key;
    bool down;
  };
  std::vector<Change> keys;
  bool cancel = false;
};

class SdlGamepads {
 public:
  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads();

  // Starts SDL's controller subsystem; the pads already plugged in arrive as added events.
  // Without it (a build with no joystick support) there are simply no pads.
  void Start();
  // True when `e` was a controller's event; what it asks for is added to `out`.
  bool Handle(const SDL_Event& e, PadInput& out);
  size_t open() const { return pads_.size(); }
  // Plugs in a pad that exists only in SDL (for the bot and the tests): it arrives, and its
  // buttons change, exactly as a real one's. Its device index, or -1 with SDL's error.
  static int AttachVirtual(const char* name);

 private:
  struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    std::vector<Key> held;        // keys this pad holds down
    int stickX = 0, stickY = 0;   // -1, 0, 1: where the left stick last pointed
  };
  Pad* Find(SDL_JoystickID id);
  static void Stick(int& last, int value, Key negative, Key positive, PadInput& out);

  bool started_ = false;
  std::vector<Pad> pads_;
};

// The UI key for a keyboard key and the modifiers held with it; kOther for keys the game does
// not use.
Key KeyFromSdl(SDL_Keycode key, Uint16 mod = KMOD_NONE);

}  // namespace sky
