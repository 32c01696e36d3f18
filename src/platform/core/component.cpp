/*
 * Forwards to the owning object, so nothing here works until AddToObject has set object_, which is
 * after the component's constructor.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sky {

Transform& Component::transform() const { return object_->transform(); }

Engine& Component::engine() const { return object_->engine(); }

std::shared_ptr<const LifeToken> Component::life() const { return object_->life(); }

void Component::StartSequence(Routine routine, std::string_view name) {
  Engine& e = engine();
  // An inactive object cannot own a running sequence.
  if (!object_->activeInHierarchy()) return;
  // The name is copied so the sequence need not rely on the caller's text.
  e.sequences().Start(std::move(routine), object_, std::string(name), e.time().time(), e.time().frameCount());
}

}  // namespace sky
