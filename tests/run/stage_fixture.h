// An empty stage with gravity, for behaviours shown with a few objects built in code.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "run_fixture.h"

namespace sky::test {

class StageFixture : public RunFixture {
 protected:
  void SetUp() override {
    Boot(TestDataDir("run/stage"));
    engine->LoadSceneNow("Stage");
  }

  // Fields are filled while the object is inactive, so they are in place when its body is made.
  template <class Fill>
  Object& Make(const std::string& name, const std::string& tag, Vec3 position, Fill&& fill) {
    Object& o = engine->CreateObject(name);
    o.SetActive(false);
    o.SetTag(tag);
    o.transform().SetPosition(position);
    fill(o);
    o.SetActive(true);
    return o;
  }
  // A box with a body of its own: dynamic, falling or floating.
  Object& Mover(const std::string& name, const std::string& tag, Vec3 position, float gravityScale = 0,
                bool trigger = false) {
    return Make(name, tag, position, [&](Object& o) {
      engine->AddComponent<RigidBody2D>(o).gravityScale = gravityScale;
      auto& box = engine->AddComponent<BoxCollider2D>(o);
      box.size = {0.6f, 0.8f};
      box.isTrigger = trigger;
    });
  }
};

}  // namespace sky::test
