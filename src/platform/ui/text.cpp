/*
 * Registers the Text component by name; its members are defined in the header.
 */
#include "platform/ui/text.h"

namespace sky {
namespace {
const Registration<Text> kTextRegistration("Text");
}
}  // namespace sky
