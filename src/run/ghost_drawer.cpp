#include "run/ghost_drawer.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"

namespace sky {

namespace {

const Registration<GhostDrawer> kGhostDrawerRegistration("GhostDrawer");

}  // namespace

void GhostDrawer::OnCreate() {
  if (!picture) return;
  restSize_ = picture->size;
  picture->visible = false;
}

void GhostDrawer::Play(std::vector<GhostPose> poses, const SpriteRef& sprite) {
  poses_ = std::move(poses);
  step_ = 0;
  if (!picture) return;
  picture->sprite = sprite;
  picture->order = kPlayerOrder - 1;
  picture->color = {1, 1, 1, kAlpha};
  picture->visible = false;
}

void GhostDrawer::Stop() {
  poses_.clear();
  if (picture) picture->visible = false;
}

// Counted as the game's steps are: only frames whose game time moves, so a pause holds it.
void GhostDrawer::OnFrame() {
  if (poses_.empty() || engine().time().deltaTime() <= 0) return;
  Show(++step_);
}

void GhostDrawer::Show(uint64_t step) {
  if (!picture) return;
  picture->visible = step <= poses_.size();
  if (!picture->visible) return;
  const GhostPose& pose = poses_[step - 1];
  transform().SetPosition(pose.position);
  // The player's charge squash and flight stretch, so the ghost reads as the same jumper.
  float w = 1, h = 1;
  if (pose.charging) {
    w = 1.1f;
    h = 0.88f;
  } else if (pose.inAir) {
    w = 0.95f;
    h = 1.06f;
  }
  picture->size = {restSize_.x * w, restSize_.y * h};
  picture->offset = {0, -restSize_.y * (1 - h) / 2};
}

}  // namespace sky
