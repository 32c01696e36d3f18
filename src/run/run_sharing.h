// RunSharing: the buttons that share, watch and race recorded runs.
//
// In a daily run: once it is over, the game over card's button shares its code (the desktop copies
// the code; the web copies a link that opens the watch, and offers the system's share sheet
// where the browser has one). While a recorded run is watched, "Race this run" starts the same
// course as the player's own run, with that run beside it. On a menu, WatchFromClipboard plays
// the code (or link) the player copied: a paste field on the web, the clipboard on the desktop.
// Every outcome is said in `note`, a refused code in the game's words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

class Object;
class Text;

class RunSharing : public Component {
 public:
  Ref<Object> shareButton;  // on the game over card: "Share", or "Race this run" when watching
  // The card's button whose row the share button joins: while sharing, it takes the mirror of
  // the share button's place and size, so the two sit side by side inside the card.
  Ref<Object> besideButton;
  Ref<Text> shareLabel;
  Ref<Object> raceButton;   // on the screen while a run is watched
  Ref<Text> note;
  // Kept off while a run is watched: what would pay or praise the watcher for someone else's run.
  std::vector<Ref<Object>> hiddenWhileWatching;

  void OnCreate() override;
  void OnFrame() override;

  // The game over card's button.
  void ShareOrRace();
  void Share();
  void RaceThisRun();
  void WatchFromClipboard();

  static void Describe(Binder<RunSharing>& b) {
    b.Field("shareButton", &RunSharing::shareButton)
        .Field("besideButton", &RunSharing::besideButton)
        .Field("shareLabel", &RunSharing::shareLabel)
        .Field("raceButton", &RunSharing::raceButton)
        .Field("note", &RunSharing::note)
        .Field("hiddenWhileWatching", &RunSharing::hiddenWhileWatching)
        .Operation("ShareOrRace", &RunSharing::ShareOrRace)
        .Operation("Share", &RunSharing::Share)
        .Operation("RaceThisRun", &RunSharing::RaceThisRun)
        .Operation("WatchFromClipboard", &RunSharing::WatchFromClipboard);
  }

  // The text Share puts on the clipboard for a code: a link where the game has an address.
  static std::string ShareText(const std::string& pageAddress, const std::string& code);

 private:
  void Say(const std::string& text);
  void PlaceBeside(bool sharing);
  bool shareShown_ = false;
  bool raceShown_ = false;
  Vec2 besideHome_, besideHomeSize_;
};

}  // namespace sky
