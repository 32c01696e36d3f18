// GhostDrawer: the ghost of a recorded run, drawn beside the player from its track, one pose a
// game step: the character's picture, see-through, one draw order behind the player, squashed
// while it charges and stretched in the air as the player is. Its object has no body and no
// collider, so it touches nothing, and nothing here is saved.
//
//   drawer->Play(track.poses(), {"char03"});   // leaves the course when its track ends
#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite_ref.h"
#include "platform/render/sprite_renderer.h"
#include "run/ghost_track.h"

namespace sky {

class GhostDrawer : public Component {
 public:
  static constexpr float kAlpha = 0.45f;
  static constexpr int kPlayerOrder = 10;  // the characters' draw order

  Ref<SpriteRenderer> picture;  // on the ghost's own object

  void OnCreate() override;
  void OnFrame() override;

  // Shows the track from the next game step on, one pose a step, and nothing after its end.
  void Play(std::vector<GhostPose> poses, const SpriteRef& sprite);
  void Stop();
  bool playing() const { return !poses_.empty(); }

  static void Describe(Binder<GhostDrawer>& b) { b.Field("picture", &GhostDrawer::picture); }

 private:
  void Show(uint64_t step);

  std::vector<GhostPose> poses_;
  uint64_t step_ = 0;
  Vec2 restSize_{1, 1};
};

}  // namespace sky
