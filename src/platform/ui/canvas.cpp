/*
 * Turns a screen and a reference size into canvas metrics. Both public methods go through Compute,
 * which clips the safe area to the screen, picks one scale and divides the area by it.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

const Registration<Canvas> kCanvasRegistration("Canvas");

bool Positive(float v) { return std::isfinite(v) && v > 0; }

CanvasMetrics Compute(const Screen& screen, float refW, float refH, bool fit, float match) {
  if (!Positive(refW)) refW = 720;
  if (!Positive(refH)) refH = 1280;
  CanvasMetrics m;
  m.screen = {0, 0, static_cast<float>(std::max(screen.width(), 1)), static_cast<float>(std::max(screen.height(), 1))};
  // A safe area that is empty, odd or off the screen falls back to the whole screen.
  ScreenRect s = screen.safeArea();
  float x0 = std::max(s.x, 0.0f), y0 = std::max(s.y, 0.0f);
  float x1 = std::min(s.x + s.w, m.screen.w), y1 = std::min(s.y + s.h, m.screen.h);
  // The negated tests also catch NaN, which fails every comparison.
  if (!(x1 - x0 >= 1) || !(y1 - y0 >= 1)) x0 = 0, y0 = 0, x1 = m.screen.w, y1 = m.screen.h;
  m.safe = {x0, y0, x1 - x0, y1 - y0};

  const float sw = m.safe.w / refW, sh = m.safe.h / refH;
  if (fit || !std::isfinite(match)) {
    m.scale = std::min(sw, sh);
  } else {
    float t = Clamp01(match);
    // Averaging logarithms treats halving and doubling as equal and opposite: ratios 0.5 and 2 at
    // match 0.5 give scale 1, where a plain average gives 1.25.
    m.scale = std::exp((1 - t) * std::log(sw) + t * std::log(sh));
  }
  m.width = m.safe.w / m.scale;
  m.height = m.safe.h / m.scale;
  return m;
}

}  // namespace

CanvasMetrics Canvas::Metrics(const Screen& screen) const {
  return Compute(screen, referenceWidth, referenceHeight, fitInside, matchHeight);
}

CanvasMetrics Canvas::DefaultMetrics(const Screen& screen) { return Compute(screen, 720, 1280, true, 0.5f); }

}  // namespace sky
