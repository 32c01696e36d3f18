/*
 * Registers Image under its own name during static initialisation.
 */
#include "platform/ui/image.h"

namespace sky {
namespace {
const Registration<Image> kImageRegistration("Image");
}
}  // namespace sky
