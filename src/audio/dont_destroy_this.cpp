/*
 * The first component created claims the shared Instance; while that reference is live, a later
 * one destroys its own object.
 */
#include "audio/dont_destroy_this.h"

#include "platform/core/engine.h"

namespace sky {

namespace {
const Registration<DontDestroyThis> kDontDestroyThisRegistration("DontDestroyThis");
}

void DontDestroyThis::OnCreate() {
  engine().MarkPersistent(object());
  if (Instance.Live())
    engine().Destroy(object());
  else
    Instance = Ref<DontDestroyThis>(this);
}

}  // namespace sky
