#include "run/platform_speed.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sky {

namespace {
const Registration<PlatformSpeed1> kRegistration1("PlatformSpeed1");
const Registration<PlatformSpeed2> kRegistration2("PlatformSpeed2");
const Registration<PlatformSpeed3> kRegistration3("PlatformSpeed3");
const Registration<PlatformSpeed4> kRegistration4("PlatformSpeed4");
const Registration<PlatformSpeed5> kRegistration5("PlatformSpeed5");
const Registration<PlatformSpeed6> kRegistration6("PlatformSpeed6");
const Registration<PlatformSpeed7> kRegistration7("PlatformSpeed7");
const Registration<PlatformSpeed8> kRegistration8("PlatformSpeed8");
const Registration<PlatformSpeed9> kRegistration9("PlatformSpeed9");
const Registration<PlatformSpeed10> kRegistration10("PlatformSpeed10");
}  // namespace

void PlatformSpeed::OnBegin() {
  min = transform().position().y;
  max = min + 1;
}

void PlatformSpeed::OnFrame() {
  // The shared running clock, not the platform's age: platforms of one speed move together.
  // The phase is reduced in double so hours of play do not blur it.
  const float length = max - min;
  const double phase = engine().time().courseTime() * speed;
  const double period = 2.0 * length;
  const float h = length > 0 ? PingPong(static_cast<float>(std::fmod(phase, period)), length) : 0.0f;
  Vec3 p = transform().position();
  transform().SetPosition({p.x, min + h, p.z});
}

}  // namespace sky
