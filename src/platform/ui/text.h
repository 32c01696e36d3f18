// Text: a label drawn inside its object's UI rectangle.
#pragma once

#include <string>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

class Text : public Component {
 public:
  enum class Align { kLeft, kCenter, kRight };

  std::string text;
  // Multiplied by the canvas scale and the transform scales when collected for drawing; a label
  // whose size is not above 0 is skipped.
  float fontSize = 36;  // reference-canvas pixels
  Color color{0.1f, 0.1f, 0.15f, 1};
  std::string align = "center";  // "left", "center", "right"
  bool wrap = true;
  // While false, the label alone does not catch a press, so whatever lies beneath it can.
  bool raycastTarget = false;

  // The comparison is exact, so "Left", an empty string or a misspelling gives kCenter without an
  // error.
  Align alignment() const { return align == "left" ? Align::kLeft : align == "right" ? Align::kRight : Align::kCenter; }

  static void Describe(Binder<Text>& b) {
    b.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("align", &Text::align)
        .Field("wrap", &Text::wrap)
        .Field("raycastTarget", &Text::raycastTarget);
  }
};

}  // namespace sky
