#include "platform/ui/text.h"

namespace sky {
namespace {
const Registration<Text> kRegistration("Text");
}
}  // namespace sky
