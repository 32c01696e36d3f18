// Screen: the drawable area in pixels, its safe area, and display wishes (keep awake).
// Backends write the size; layout, cameras and hit testing read it.
#pragma once

namespace sky {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class Screen {
 public:
  void SetKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }

  // Pixels; y grows downwards. Headless runs keep a phone-like 720 × 1280 portrait size.
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    safe_ = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // The part of the screen not covered by notches and system bars.
  void SetSafeArea(ScreenRect safe) { safe_ = safe; }
  ScreenRect safeArea() const { return safe_; }

 private:
  bool keepAwake_ = false;
  int width_ = 720;
  int height_ = 1280;
  ScreenRect safe_{0, 0, 720, 1280};
};

}  // namespace sky
