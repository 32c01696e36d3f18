/*
 * Registers KeyBinding under its own name during static initialisation.
 */
#include "platform/ui/key_binding.h"

namespace sky {
namespace {
const Registration<KeyBinding> kKeyBindingRegistration("KeyBinding");
}
}  // namespace sky
