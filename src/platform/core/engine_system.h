// EngineSystem: a platform subsystem (input, physics, animation, audio) that the frame loop
// calls at its fixed steps. Systems are created on first use by the components that need them.
#pragma once

namespace sky {

class Engine;
class Object;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Frame step 1: deliver queued pointer and key events.
  virtual void DeliverInput(Engine& engine) {}
  // Frame step 2: fixed physics steps covering dt, with contact dispatch.
  virtual void Simulate(Engine& engine, double dt) {}
  // Frame step 6: advance animations and audio.
  virtual void Advance(Engine& engine, double dt) {}
  // Frame step 7, at a scene load: the old scene's objects are gone, the new ones not yet made.
  virtual void SceneLoading(Engine& engine) {}
};

}  // namespace sky
