#include "platform/ui/key_binding.h"

namespace sky {
namespace {
const Registration<KeyBinding> kRegistration("KeyBinding");
}
}  // namespace sky
