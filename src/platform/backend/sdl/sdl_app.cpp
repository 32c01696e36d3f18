#include "platform/backend/sdl/sdl_app.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/sdl/sdl_advert_overlay.h"
#include "platform/backend/sdl/sdl_font.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/backend/sdl/sdl_scene_painter.h"
#include "platform/backend/sdl/sdl_texture_cache.h"
#include "platform/audio/sound_preloader.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/render/picture_file.h"
#include "platform/render/picture_preloader.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/ui_input.h"

namespace sky {

SdlApp::SdlApp(SdlAppConfig config, const ContentLibrary& content, Log& log)
    : config_(std::move(config)), content_(content), log_(log) {}

SdlApp::~SdlApp() {
  overlay_.reset();
  painter_.reset();
  font_.reset();
  textures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlApp::OpenWindow(const SdlAppConfig& config, Window& out, std::string& error) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  out.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (!out.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(out.window, 180, 320);
  bool unpaced = !config.screenshot.empty() || !config.paced;
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (unpaced ? 0 : SDL_RENDERER_PRESENTVSYNC);
  out.renderer = SDL_CreateRenderer(out.window, -1, rflags);
  if (!out.renderer) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
  if (!out.renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    SDL_DestroyWindow(out.window);
    out.window = nullptr;
    return false;
  }
  return true;
}

std::string SdlApp::UiFontPath(const ContentLibrary& content) {
  std::string path = content.AssetPath("ttf", "ui_font");
  if (path.empty()) {
    auto fonts = content.AssetNames("ttf");
    if (!fonts.empty()) path = content.AssetPath("ttf", fonts.front());
  }
  return path;
}

bool SdlApp::Open(std::string& error) { return Open(error, Window{}); }

bool SdlApp::Open(std::string& error, Window made) {
  if (!made.renderer && !OpenWindow(config_, made, error)) return false;
  window_ = made.window;
  renderer_ = made.renderer;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  mixer_ = std::make_unique<SdlMixer>(log_, config_.soundLater);
  textures_ = std::make_unique<SdlTextureCache>(renderer_, content_, log_);
  textures_->UsePreloaded(config_.preloaded);
  if (info.flags & SDL_RENDERER_SOFTWARE) textures_->KeepOpaqueIn(SDL_GetWindowPixelFormat(window_));
  font_ = std::make_unique<SdlFont>(renderer_);
  const std::string fontPath = UiFontPath(content_);
  const bool readAhead = config_.font && !fontPath.empty() && config_.font->path() == fontPath;
  if (fontPath.empty()) log_.Problem("No UI font in the content; text will not be drawn");
  // A damaged font: say so and stop, not crash later.
  else if (!(readAhead ? font_->Use(std::move(*config_.font), error) : font_->Load(fontPath, error))) return false;
  painter_ = std::make_unique<SdlScenePainter>(renderer_, *textures_, *font_);
  return true;
}

void SdlApp::FinishStart() {
  gamepads_.Start();
#ifndef __EMSCRIPTEN__
  // (A page opens its sound at the first touch.) What the first frame started plays from here.
  mixer_->OpenDevice();
  SetIcon();  // (a browser shows the page's icon; a window icon would be decoded for nothing)
#endif
}

void SdlApp::SetIcon() {
  std::string path = content_.AssetPath("png", "char01");
  if (path.empty()) return;
  PictureFile::Pixels px;
  std::string error;
  if (!PictureFile::Read(path, px, error)) {
    log_.Problem("No window icon: " + error);
    return;
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.get(), px.width, px.height, 32, px.width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

std::string SdlApp::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

void SdlApp::SetFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlApp::PointerToPixels(float& x, float& y) const {
  // Mouse positions are in window points; drawing is in pixels (they differ on high-DPI).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  x *= static_cast<float>(pixelW_) / std::max(ww, 1);
  y *= static_cast<float>(pixelH_) / std::max(wh, 1);
}

void SdlApp::SetPaused(bool paused, Engine& engine) {
  if (paused == paused_) return;
  paused_ = paused;
  mixer_->SetDevicePaused(paused);
  if (paused) {
    engine.prefs().Drain();  // a player who leaves may not come back: the saves land now
    CallOffPresses(engine);
  }
  lastCounter_ = SDL_GetPerformanceCounter();
  lastFrameRan_ = false;
  pace_ = 0;
  // The pass that comes back runs a step at once, so the game answers at the first glance.
  if (!paused) stepDebt_ = kStepSeconds;
}

void SdlApp::CallOffPresses(Engine& engine) {
  // Releases may never arrive now: what is held is cancelled, not let go (a charge must not
  // fire), and the game hears the pause key so a run can stop here.
  UiInput& input = engine.Use<UiInput>();
  input.CancelAll();
  // Before the first frame the window only hides and shows as SDL sets up its renderer:
  // nobody has left.
  if (framesRun_ > 0) {
    input.KeyDown(Key::kPause);
    input.KeyUp(Key::kPause);
  }
  fingers_.clear();
  cancelledUnseen_.clear();
}

void SdlApp::CancelFinger(SDL_FingerID finger, Engine& engine) {
  if (int pointer = TakeFinger(finger); pointer != 0) engine.Use<UiInput>().PointerCancel(pointer);
  else cancelledUnseen_.push_back(finger);  // its down is still in SDL's queue
}

int SdlApp::PointerOf(SDL_FingerID finger) const {
  for (const auto& [f, pointer] : fingers_)
    if (f == finger) return pointer;
  return 0;
}

int SdlApp::AddFinger(SDL_FingerID finger) {
  // The lowest id no finger holds: the mouse is pointer 0, fingers count from 1.
  int pointer = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == pointer; })) ++pointer;
  fingers_.emplace_back(finger, pointer);
  return pointer;
}

int SdlApp::TakeFinger(SDL_FingerID finger) {
  for (size_t i = 0; i < fingers_.size(); ++i) {
    if (fingers_[i].first != finger) continue;
    const int pointer = fingers_[i].second;
    fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    return pointer;
  }
  return 0;
}

void SdlApp::HandleEvent(const SDL_Event& e, Engine& engine) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(true, engine);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false, engine);
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(e.window, engine);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key, engine);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(e.button, engine);
      break;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(e.motion, engine);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      HandleFinger(e.tfinger, engine);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      HandlePad(e, engine);
      break;
    default:
      break;
  }
}

void SdlApp::HandleWindow(const SDL_WindowEvent& e, Engine& engine) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      SetPaused(true, engine);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetPaused(false, engine);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!paused_) CallOffPresses(engine);  // a pause has already done so
      break;
    default:
      break;
  }
}

void SdlApp::HandleKey(const SDL_KeyboardEvent& e, Engine& engine) {
  if (e.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  const SDL_Keycode k = e.keysym.sym;
  if (k == SDLK_F11) {
    if (down) SetFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
    return;
  }
  SendKey(KeyFromSdl(k, e.keysym.mod), down, engine);
}

void SdlApp::SendKey(Key key, bool down, Engine& engine) {
  if (key == Key::kOther) return;
  UiInput& input = engine.Use<UiInput>();
  if (CardShown()) {
    // The card has no focus to move: the south button is its Enter.
    if (down) overlay_->Key(key == Key::kConfirm ? Key::kEnter : key);
  } else if (down) {
    input.KeyDown(key);
  } else {
    input.KeyUp(key);
  }
}

void SdlApp::HandlePad(const SDL_Event& e, Engine& engine) {
  PadInput pad;
  if (!gamepads_.Handle(e, pad)) return;
  if (pad.cancel) engine.Use<UiInput>().CancelAll();
  for (const PadInput::Change& c : pad.keys) SendKey(c.key, c.down, engine);
}

void SdlApp::HandleMouseButton(const SDL_MouseButtonEvent& e, Engine& engine) {
  // Touches also arrive as made-up mouse clicks; the finger events already carry them.
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
  float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
  PointerToPixels(x, y);
  UiInput& input = engine.Use<UiInput>();
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (CardShown()) {
    // The card takes the click; a press begun before it showed is called off under it.
    if (down) overlay_->Tap(x, y, pixelW_, pixelH_);
    else input.PointerCancel(kMousePointer);
  } else if (down) {
    input.PointerDown(x, y, kMousePointer);
  } else {
    input.PointerUp(x, y, kMousePointer);
  }
}

void SdlApp::HandleMouseMotion(const SDL_MouseMotionEvent& e, Engine& engine) {
  if (e.which == SDL_TOUCH_MOUSEID || !(e.state & SDL_BUTTON_LMASK) || CardShown()) return;
  float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
  PointerToPixels(x, y);
  engine.Use<UiInput>().PointerMove(x, y, kMousePointer);
}

void SdlApp::HandleFinger(const SDL_TouchFingerEvent& e, Engine& engine) {
  // Each finger is its own pointer; which press it owns is the UI input's business.
  const float x = e.x * pixelW_, y = e.y * pixelH_;
  UiInput& input = engine.Use<UiInput>();
  if (e.type == SDL_FINGERDOWN) {
    if (CardShown()) {
      overlay_->Tap(x, y, pixelW_, pixelH_);
      return;
    }
    int pointer = PointerOf(e.fingerId);
    if (pointer == 0) pointer = AddFinger(e.fingerId);
    input.PointerDown(x, y, pointer);
    return;
  }
  const int pointer = PointerOf(e.fingerId);
  if (pointer == 0) return;  // down while the card showed, or already called off
  if (e.type == SDL_FINGERMOTION) {
    if (!CardShown()) input.PointerMove(x, y, pointer);
    return;
  }
  TakeFinger(e.fingerId);
  const auto unseen = std::find(cancelledUnseen_.begin(), cancelledUnseen_.end(), e.fingerId);
  const bool cancelled = unseen != cancelledUnseen_.end();
  if (cancelled) cancelledUnseen_.erase(unseen);
  if (cancelled || CardShown()) input.PointerCancel(pointer);
  else input.PointerUp(x, y, pointer);
}

bool SdlApp::CardShown() const { return overlay_ && overlay_->active(); }

void SdlApp::Draw(Engine& engine) {
  painter_->Paint(engine, pixelW_, pixelH_);
  if (overlay_) overlay_->Paint(renderer_, pixelW_, pixelH_);
}

bool SdlApp::SaveScreenshot(const std::string& path) {
  std::vector<unsigned char> px(static_cast<size_t>(pixelW_) * pixelH_ * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), pixelW_ * 4) != 0) {
    log_.Problem(std::string("Cannot read the window back: ") + SDL_GetError());
    return false;
  }
  // The picture is opaque whatever the back buffer kept in its alpha.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  if (!stbi_write_png(path.c_str(), pixelW_, pixelH_, 4, px.data(), pixelW_ * 4)) {
    log_.Problem("Cannot write the screenshot " + path);
    return false;
  }
  return true;
}

bool SdlApp::Step(Engine& engine, HouseAdService* ads) {
  if (clipboardFor_ != &engine) {
    engine.Use<Clipboard>().SetBackend(&clipboard_);
    clipboardFor_ = &engine;
  }
  if (ads != ads_) {
    ads_ = ads;
    overlay_ = ads ? std::make_unique<SdlAdvertOverlay>(*ads, *painter_, *font_) : nullptr;
  }
  const bool screenshot = !config_.screenshot.empty();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  SDL_Event e;
#ifndef __EMSCRIPTEN__
  // (A browser calls back per animation frame; waiting there would only freeze the page.)
  if (paused_ && !screenshot) {
    // Sleep in the event queue rather than spin while nothing is shown.
    if (SDL_WaitEventTimeout(&e, 200)) HandleEvent(e, engine);
  }
#endif
  const Uint64 start = SDL_GetPerformanceCounter();
  while (SDL_PollEvent(&e)) HandleEvent(e, engine);
  if (quit_) return false;
  if (paused_ && !screenshot) {
    lastFrameRan_ = false;
    return true;
  }

  SDL_GetRendererOutputSize(renderer_, &pixelW_, &pixelH_);
  pixelW_ = std::max(pixelW_, 1);
  pixelH_ = std::max(pixelH_, 1);
  engine.screen().SetSize(pixelW_, pixelH_);

  // Read after the events: coming back from a pause restarts the clock there.
  const Uint64 now = SDL_GetPerformanceCounter();
  double dt = lastCounter_ ? static_cast<double>(now - lastCounter_) / frequency : 1.0 / 60;
  if (config_.measure && lastFrameRan_) frameIntervals_.Add(dt);
  lastCounter_ = now;
  lastFrameRan_ = true;
  if (screenshot || config_.fixedStep) dt = kStepSeconds;  // the same game on any machine
  dt = std::clamp(dt, 0.0, kMaxFrameSeconds);

  if (screenshot || config_.fixedStep) {
    engine.Frame(dt);
  } else {
    // The game moves in whole steps of 1/60 s, however fast the screen: a run then plays the
    // same everywhere and is recorded by its steps. A pass within a millisecond of one step
    // is that step, so vsync's jitter neither doubles a frame nor drops one.
    if (std::fabs(dt - kStepSeconds) < 0.001) dt = kStepSeconds;
    stepDebt_ += dt;
    const int steps = static_cast<int>(stepDebt_ / kStepSeconds + 1e-6);
    stepDebt_ = std::max(0.0, stepDebt_ - steps * kStepSeconds);
    for (int i = 0; i < steps; ++i) engine.Frame(kStepSeconds);
  }
  if (ads) ads->Update(dt);
  if (engine.screen().keepAwake() != keepAwake_) {
    keepAwake_ = engine.screen().keepAwake();
    if (keepAwake_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
  Draw(engine);
  ++framesRun_;
  // The present may wait for vsync, so the work is counted up to it.
  if (config_.measure) frameWork_.Add(static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency);
  if (screenshot && framesRun_ >= std::max(1, config_.frames)) {
    exitStatus_ = SaveScreenshot(config_.screenshot) ? 0 : 1;
    return false;
  }
  SDL_RenderPresent(renderer_);
  if (config_.measure) {
    if (firstFrameSeconds_ < 0)
      firstFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - config_.started).count();
  }
  // The first screen is up: what is still decoded ahead waits for later screens, at the cost
  // of its memory all along.
  if (framesRun_ == 1 && config_.preloaded) config_.preloaded->Finish();
  if (framesRun_ == 1 && config_.sounds) config_.sounds->Finish();
  if (framesRun_ == 1) FinishStart();
#ifndef __EMSCRIPTEN__
  // (In a browser the animation frames set the pace.)
  if (!vsync_ && !screenshot && config_.paced) {
    // Without vsync, wait for the next 1/60 s mark counted from the previous one, so sleeps
    // that round to whole milliseconds do not add up; a late frame starts the marks afresh
    // rather than rushing the next ones.
    const Uint64 period = SDL_GetPerformanceFrequency() / 60;
    const Uint64 next = (pace_ ? pace_ : start) + period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= next) {
      pace_ = now;
    } else {
      SDL_Delay(static_cast<Uint32>(static_cast<double>(next - now) * 1000 / frequency));
      pace_ = next;
    }
  }
#endif
  return true;
}

int SdlApp::Run(Engine& engine, HouseAdService* ads) {
  lastCounter_ = 0;
  while (Step(engine, ads)) {
  }
  return exitStatus_;
}

}  // namespace sky
