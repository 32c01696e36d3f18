// WebPage: what the game tells the page around its canvas (web/shell.html): that the first
// frame is on screen (the loading indicator goes), that something stops the game (a message
// instead of a blank page), or a notice the player should see while playing. Each call is a
// no-op when the page does not define the matching hook.
#pragma once

#include <string>

namespace sky {

class WebPage {
 public:
  static void FirstFrameShown();
  // The game cannot run: the page replaces the canvas with this message.
  static void ShowFatal(const std::string& message);
  // The game runs on, with this line shown over it until the player taps it away.
  static void ShowNotice(const std::string& message);
  // Asks the page to keep the screen on (a wake lock, where the browser has one) or not.
  static void SetKeepAwake(bool on);
  // A screen the player asked for waits for the rest of the content: the page says so.
  static void SetWaitingForContent(bool on);
  // A named step of the start on the browser's performance timeline, for the start-up figures.
  static void MarkStartStep(const std::string& step);
};

}  // namespace sky
