// Shared helpers of the run tests: the small course fixture (no gravity, so nothing moves
// unless a test moves it), lookups of the run's pieces, and what the headless mixer heard.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_input.h"
#include "run/game_manager.h"
#include "run/player_jump_script.h"
#include "support/engine_fixture.h"

namespace sky::test {

class RunFixture : public EngineFixture {
 protected:
  void BootCourse() {
    Boot(TestDataDir("run/course"));
    engine->LoadSceneNow("Course");
  }

  Object& Named(const std::string& name) {
    Object* o = engine->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  GameManager& Manager() { return *GameManager::instance.Get(); }
  PlayerJumpScript& Player() { return *PlayerJumpScript::instance.Get(); }
  Object& Character() { return Player().object(); }
  RigidBody2D& Body() { return *Character().GetComponent<RigidBody2D>(); }
  Transform& CameraTransform() { return Camera::Main(*engine)->transform(); }
  std::vector<Object*> Platforms() const { return engine->FindAllWithTag("Platform"); }

  void Press() { engine->Use<UiInput>().PressObject(Named("Jump Button")); }
  void Release() { engine->Use<UiInput>().ReleaseObject(Named("Jump Button")); }

  // An area of its own (a trigger with a static body) that the character can be put into.
  Object& Area(const std::string& name, const std::string& tag, Vec3 position, Vec2 size = {1, 1}) {
    Object& o = engine->CreateObject(name);
    o.SetActive(false);
    o.SetTag(tag);
    o.transform().SetPosition(position);
    auto& box = engine->AddComponent<BoxCollider2D>(o);
    box.size = size;
    box.isTrigger = true;
    o.SetActive(true);
    return o;
  }

  // Puts the character so its box just reaches into the landing area on top of `platform`,
  // clear of the solid slab, and runs the frame in which physics notices.
  void TouchDown(Object& platform) {
    Character().transform().SetPosition(platform.transform().position() + Vec3{0, 0.75f, 0});
    engine->Frame(1.0 / 60);
  }
  // Moves the character into an area's middle and runs one frame.
  void Enter(Object& area) {
    Character().transform().SetPosition(area.transform().position());
    engine->Frame(1.0 / 60);
  }

  // A jump that goes nowhere (press and release in one frame): the character is "in the air"
  // for the contact rules without moving.
  void StandingJump() {
    Press();
    Release();
    engine->Frame(1.0 / 60);
  }

  std::vector<std::string> Played(const std::string& source = "*") {
    std::vector<std::string> clips;
    for (auto& p : engine->Use<AudioSystem>().recorder().plays())
      if (source == "*" || p.source == source) clips.push_back(p.clip);
    return clips;
  }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (auto& l : log.captured()) n += l == line;
    return n;
  }
};

}  // namespace sky::test
