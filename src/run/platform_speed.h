// PlatformSpeed1 … PlatformSpeed10: a platform that bobs one unit up and down in step with
// the game's running time. The ten members share one behaviour and differ only in the
// default speed (member k: k / 10), so every platform of one member moves in step.
#pragma once

#include <array>

#include "platform/content/binder.h"
#include "platform/core/component.h"

namespace sky {

class PlatformSpeed : public Component {
 public:
  // Default speed of member 1 … 10, entry member − 1.
  static constexpr std::array<float, 10> kDefaultSpeed{0.1f, 0.2f, 0.3f, 0.4f, 0.5f,
                                                       0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

  float min = -4.7f;
  float max = -3.7f;
  float speed;

  void OnBegin() override;
  void OnFrame() override;
  // A function of the running time, so a resting platform catches up by one frame's work.
  void OnWake() override { OnFrame(); }

  template <class T>
  static void Describe(Binder<T>& b) {
    b.template Field<float>("min", &PlatformSpeed::min)
        .template Field<float>("max", &PlatformSpeed::max)
        .template Field<float>("speed", &PlatformSpeed::speed);
  }

 protected:
  explicit PlatformSpeed(int member) : speed(kDefaultSpeed[static_cast<size_t>(member - 1)]) {}
};

class PlatformSpeed1 : public PlatformSpeed {
 public:
  PlatformSpeed1() : PlatformSpeed(1) {}
};
class PlatformSpeed2 : public PlatformSpeed {
 public:
  PlatformSpeed2() : PlatformSpeed(2) {}
};
class PlatformSpeed3 : public PlatformSpeed {
 public:
  PlatformSpeed3() : PlatformSpeed(3) {}
};
class PlatformSpeed4 : public PlatformSpeed {
 public:
  PlatformSpeed4() : PlatformSpeed(4) {}
};
class PlatformSpeed5 : public PlatformSpeed {
 public:
  PlatformSpeed5() : PlatformSpeed(5) {}
};
class PlatformSpeed6 : public PlatformSpeed {
 public:
  PlatformSpeed6() : PlatformSpeed(6) {}
};
class PlatformSpeed7 : public PlatformSpeed {
 public:
  PlatformSpeed7() : PlatformSpeed(7) {}
};
class PlatformSpeed8 : public PlatformSpeed {
 public:
  PlatformSpeed8() : PlatformSpeed(8) {}
};
class PlatformSpeed9 : public PlatformSpeed {
 public:
  PlatformSpeed9() : PlatformSpeed(9) {}
};
class PlatformSpeed10 : public PlatformSpeed {
 public:
  PlatformSpeed10() : PlatformSpeed(10) {}
};

}  // namespace sky
