// SdlAdvertOverlay: the game's own advert cards drawn over everything while the house advert
// service shows one, and the taps and keys that close or skip them. While a card is up the
// game's UI gets no input at all.
#pragma once

#include <SDL.h>

#include "platform/services/screen.h"
#include "platform/ui/key.h"

namespace sky {

class HouseAdService;
class SdlFont;
class SdlScenePainter;

class SdlAdvertOverlay {
 public:
  SdlAdvertOverlay(HouseAdService& ads, SdlScenePainter& painter, SdlFont& font) : ads_(ads), painter_(painter), font_(font) {}

  bool active() const;
  void Paint(SDL_Renderer* renderer, int width, int height);
  // A tap at a pixel while the card is up; returns whether the card took it (always, when up).
  bool Tap(float x, float y, int width, int height);
  // Escape skips or closes when the card allows it; other keys are swallowed.
  bool Key(sky::Key key);

 private:
  struct Layout {
    float scale = 1;
    ScreenRect card, logo, title, body, status, button;
  };
  Layout Place(int width, int height) const;

  HouseAdService& ads_;
  SdlScenePainter& painter_;
  SdlFont& font_;
};

}  // namespace sky
