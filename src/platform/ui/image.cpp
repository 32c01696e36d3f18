#include "platform/ui/image.h"

namespace sky {
namespace {
const Registration<Image> kRegistration("Image");
}
}  // namespace sky
