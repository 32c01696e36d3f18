// SdlApp: the game in an SDL window — the window and renderer, the frame loop, input, sound
// device pausing and screenshots. The program builds the engine and its services and hands
// them over; the app only runs them.
//
// Loop: each pass reads events, then (unless paused) runs the real time since the last one (at
// most 0.1 s, so a stall never turns into a leap) as whole engine frames of 1/60 s, advances the advert
// service, draws world, UI and any advert card, and presents (vsync; without it the loop
// sleeps to about 60 passes a second). Asked to, it records each frame's work (events, game
// and drawing, up to the present) and the interval between frames. While the window is minimised or hidden, or the app is
// in the background, nothing runs: no frames, no sound; on return the clock restarts from
// there, so the game does not jump ahead.
//
// Input: keys, the mouse (pointer 0) and each finger (its own pointer id from 1) go to UiInput,
// which owns what a press is. The app keeps only SDL's own filters: mouse events SDL makes from
// touches are dropped, and while the advert card shows it takes the taps and keys. Losing
// focus or going out of sight cancels every press (no release, so no jump) and raises the
// pause key.
#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/sdl_clipboard.h"
#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_gamepads.h"
#include "platform/services/frame_stats.h"

namespace sky {

class ContentLibrary;
class Engine;
class HouseAdService;
class Log;
class PicturePreloader;
class SoundPreloader;
class SdlAdvertOverlay;
class SdlMixer;
class SdlScenePainter;
class SdlTextureCache;

struct SdlAppConfig {
  int width = 450;  // window points; portrait 9:16
  int height = 800;
  bool fullscreen = false;
  std::string title = "Skyhop";
  // Screenshot mode: run `frames` frames of 1/60 s, save the window as a PNG, quit.
  std::string screenshot;
  int frames = 1;
  bool fixedStep = false;  // every frame counts 1/60 s, whatever the clock says
  bool paced = true;       // false: no vsync or waiting, frames as fast as they draw
  bool measure = false;    // record frame times
  PicturePreloader* preloaded = nullptr;  // pictures decoded ahead, when there are
  SoundPreloader* sounds = nullptr;       // sounds decoded ahead, when there are
  SdlFont::File* font = nullptr;          // the UI font read ahead (see UiFontPath), when it was
  bool soundLater = false;  // the sound device waits for mixer().OpenDevice()
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

class SdlApp {
 public:
  static constexpr double kMaxFrameSeconds = 0.1;
  static constexpr double kStepSeconds = 1.0 / 60;

  SdlApp(SdlAppConfig config, const ContentLibrary& content, Log& log);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // A window and renderer made before the app exists. Making a renderer starts the graphics
  // driver, the slowest step of a start, and needs no content: the game makes them while a
  // worker reads the content, then hands them to Open.
  struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
  };
  // Accelerated with vsync (unless the config is unpaced), else software. False, with the
  // reason in `error`, when no window can be had.
  static bool OpenWindow(const SdlAppConfig& config, Window& out, std::string& error);

  // The UI font's file: the content's "ui_font", else its first font; empty when it has none.
  static std::string UiFontPath(const ContentLibrary& content);

  // Opens the window and renderer (or takes over `made`), the sound device, pictures and font.
  // False, with the reason in `error`, when no window can be had or the font is damaged.
  bool Open(std::string& error, Window made);
  bool Open(std::string& error);
  // Pads are listened for from the end of the first frame shown (starting SDL's controller
  // support reads the system's devices, which the first frame need not wait for); a caller
  // that needs them sooner starts them here.
  void StartGamepads() { gamepads_.Start(); }
  SdlMixer& mixer() { return *mixer_; }

  // Runs until the window closes (or the screenshot is taken). Returns the exit status.
  int Run(Engine& engine, HouseAdService* ads);
  // One pass of the loop; false once the app should quit. For hosts that own the loop.
  bool Step(Engine& engine, HouseAdService* ads);

  void SetFullscreen(bool on);
  // The browser called this touch off (a notification, an app switch): its press is
  // cancelled, and the lift SDL reports for it later is not a release.
  void CancelFinger(SDL_FingerID finger, Engine& engine);
  // Focus lost, out of sight, or the page put away: every press is cancelled (releases may
  // never come) and the pause key raised.
  void CallOffPresses(Engine& engine);
  bool paused() const { return paused_; }
  int framesRun() const { return framesRun_; }
  SDL_Window* window() const { return window_; }
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  bool vsync() const { return vsync_; }
  std::string rendererName() const;

  // With `measure`: each frame's work and the time between frame starts; and the seconds from
  // `started` to the first frame shown (negative before it).
  const FrameStats& frameWork() const { return frameWork_; }
  const FrameStats& frameIntervals() const { return frameIntervals_; }
  double firstFrameSeconds() const { return firstFrameSeconds_; }

 private:
  static constexpr int kMousePointer = 0;

  void HandleEvent(const SDL_Event& e, Engine& engine);
  void HandleWindow(const SDL_WindowEvent& e, Engine& engine);
  void HandleKey(const SDL_KeyboardEvent& e, Engine& engine);
  void HandleMouseButton(const SDL_MouseButtonEvent& e, Engine& engine);
  void HandleMouseMotion(const SDL_MouseMotionEvent& e, Engine& engine);
  void HandleFinger(const SDL_TouchFingerEvent& e, Engine& engine);
  void HandlePad(const SDL_Event& e, Engine& engine);
  // A key to the advert card when it is up, else to the UI.
  void SendKey(Key key, bool down, Engine& engine);
  // The pointer id a finger plays as; 0 when it is not down.
  int PointerOf(SDL_FingerID finger) const;
  int AddFinger(SDL_FingerID finger);
  int TakeFinger(SDL_FingerID finger);
  bool CardShown() const;
  void SetPaused(bool paused, Engine& engine);
  void Draw(Engine& engine);
  bool SaveScreenshot(const std::string& path);
  void PointerToPixels(float& x, float& y) const;
  void SetIcon();
  // What a start leaves until the first frame is shown.
  void FinishStart();

  SdlAppConfig config_;
  const ContentLibrary& content_;
  Log& log_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<SdlMixer> mixer_;
  SdlGamepads gamepads_;
  std::unique_ptr<SdlTextureCache> textures_;
  std::unique_ptr<SdlFont> font_;
  std::unique_ptr<SdlScenePainter> painter_;
  std::unique_ptr<SdlAdvertOverlay> overlay_;
  HouseAdService* ads_ = nullptr;
  int pixelW_ = 1, pixelH_ = 1;
  bool paused_ = false;
  bool quit_ = false;
  bool keepAwake_ = false;
  std::vector<std::pair<SDL_FingerID, int>> fingers_;  // fingers down and their pointer ids
  std::vector<SDL_FingerID> cancelledUnseen_;          // called off before their down was read
  Uint64 lastCounter_ = 0;
  Uint64 pace_ = 0;  // the 1/60 s mark the current frame was due at (no vsync)
  bool lastFrameRan_ = false;  // the previous pass ran a frame: its interval is a real one
  int framesRun_ = 0;
  double stepDebt_ = 0;  // real time not yet run as game steps
  SdlClipboard clipboard_;
  Engine* clipboardFor_ = nullptr;  // the engine whose clipboard is this window's
  FrameStats frameWork_;
  FrameStats frameIntervals_;
  double firstFrameSeconds_ = -1;
  int exitStatus_ = 0;
};

}  // namespace sky
