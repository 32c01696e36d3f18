/*
 * Draws the house advert card over the game and turns taps and keys into Close or Skip on the
 * advert service. The service's current card is the whole state: while it is null nothing is drawn
 * and input passes through, and while there is one the overlay claims all input given to it. Paint
 * and Tap both get their rectangles from Place, so the drawn button and the one that reacts agree
 * as long as both are given the same size.
 */
#include "platform/backend/sdl/sdl_advert_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_scene_painter.h"
#include "platform/services/house_ad_service.h"

namespace sky {

namespace {

const Color kInk{0.16f, 0.16f, 0.35f, 1};
const Color kWhite{1, 1, 1, 1};

// Left and top edges count as inside, right and bottom ones do not, so a rectangle of zero size
// contains nothing.
bool Inside(const ScreenRect& r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

}  // namespace

bool SdlAdvertOverlay::active() const { return ads_.card() != nullptr; }

SdlAdvertOverlay::Layout SdlAdvertOverlay::Place(int width, int height) const {
  // Laid out on the same 720 × 1280 portrait reference as the game's menus.
  Layout l;
  // The smaller ratio lets the card fit both ways. A 1920 × 1080 window gives min(2.67, 0.84) =
  // 0.84, so the 600 × 760 card becomes about 506 × 641, centred.
  l.scale = std::min(width / 720.0f, height / 1280.0f);
  float s = l.scale;
  float cx = width * 0.5f, cy = height * 0.5f;
  l.card = {cx - 300 * s, cy - 380 * s, 600 * s, 760 * s};
  l.logo = {cx - 160 * s, l.card.y + 34 * s, 320 * s, 130 * s};
  l.title = {l.card.x + 50 * s, l.card.y + 175 * s, 500 * s, 100 * s};
  l.body = {l.card.x + 50 * s, l.card.y + 285 * s, 500 * s, 195 * s};
  l.status = {l.card.x + 50 * s, l.card.y + 490 * s, 500 * s, 60 * s};
  l.button = {cx - 210 * s, l.card.y + 580 * s, 420 * s, 128 * s};
  return l;
}

void SdlAdvertOverlay::Paint(SDL_Renderer* renderer, int width, int height) {
  const HouseAdService::Card* card = ads_.card();
  if (!card) return;
  Layout l = Place(width, height);
  // Without blending the dark fill would hide the game completely; at alpha 215 of 255 about 16%
  // of it shows through.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 16, 18, 48, 215);
  SDL_RenderFillRect(renderer, nullptr);
  painter_.DrawPicture("panel", l.card, kWhite);
  painter_.DrawPicture("logo", l.logo, kWhite);
  bool rewarded = card->kind == HouseAdService::CardKind::kRewarded;
  font_.Draw(card->title, l.title, 64 * l.scale, Text::Align::kCenter, true, kInk);
  font_.Draw(card->body, l.body, 40 * l.scale, Text::Align::kCenter, true, kInk);
  // Rounded up, so 2.1 s left reads as 3 and the count does not show 0 while time remains.
  // Negative values are held at 0.
  int seconds = static_cast<int>(std::ceil(std::max(0.0, card->secondsLeft)));
  std::string status;
  // A card without a reward that can already be closed leaves the status empty.
  if (rewarded) status = card->canClose ? "Reward earned!" : "Reward in " + std::to_string(seconds) + " s";
  else if (!card->canClose) status = "You can close this in " + std::to_string(seconds) + " s";
  font_.Draw(status, l.status, 34 * l.scale, Text::Align::kCenter, false, Color{0.42f, 0.36f, 0.6f, 1});
  // One button: close (or collect) once allowed, skip while a reward video runs, else a
  // greyed close.
  const char* label = rewarded ? "Collect" : "Close";
  const char* sprite = "button_primary";
  Color tint = kWhite, ink = kWhite;
  // Closing comes before skipping here as in Tap and Key, so the label names what a tap will do.
  if (!card->canClose && card->canSkip) {
    label = "Skip";
    sprite = "button_secondary";
  } else if (!card->canClose) {
    sprite = "button_secondary";
    tint = Color{0.72f, 0.74f, 0.82f, 0.75f};
    ink = Color{1, 1, 1, 0.6f};
  }
  painter_.DrawPicture(sprite, l.button, tint);
  // The label's box leaves out the bottom 12 reference units of the button picture.
  ScreenRect face{l.button.x, l.button.y, l.button.w, l.button.h - 12 * l.scale};
  font_.Draw(label, face, 50 * l.scale, Text::Align::kCenter, false, ink);
}

bool SdlAdvertOverlay::Tap(float x, float y, int width, int height) {
  const HouseAdService::Card* card = ads_.card();
  if (!card) return false;
  if (Inside(Place(width, height).button, x, y)) {
    if (card->canClose) ads_.Close();
    else if (card->canSkip) ads_.Skip();
  }
  // Taps beside the button, or on it while it is greyed, are claimed too, so the caller can keep
  // them from the game beneath.
  return true;
}

bool SdlAdvertOverlay::Key(sky::Key key) {
  const HouseAdService::Card* card = ads_.card();
  if (!card) return false;
  if (key == sky::Key::kEscape || key == sky::Key::kEnter || key == sky::Key::kSpace) {
    // Enter and Space can close but not skip; giving up a running card takes Escape, or a tap on
    // the button.
    if (card->canClose) ads_.Close();
    else if (card->canSkip && key == sky::Key::kEscape) ads_.Skip();
  }
  return true;
}

}  // namespace sky
