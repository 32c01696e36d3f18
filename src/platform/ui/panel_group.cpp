#include "platform/ui/panel_group.h"

namespace sky {
namespace {
const Registration<PanelGroup> kRegistration("PanelGroup");
}
}  // namespace sky
