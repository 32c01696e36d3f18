/*
 * Estimates on each frame how soon the chaser can reach the player, and turns a warning panel on
 * or off when that estimate crosses leadSeconds. OnFrame finds the chaser, asks SecondsToReach,
 * and calls Switch only on a change, so the sound starts once per warning. While on, it also
 * pulses the panel and rewrites the distance.
 */
#include "run/chaser_warning.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "run/death_controller.h"
#include "run/player_jump_script.h"

namespace sky {

namespace {
const Registration<ChaserWarning> kChaserWarningRegistration("ChaserWarning");
constexpr float kNever = 1e9f;
}  // namespace

void ChaserWarning::OnCreate() {
  if (PanelGroup* w = warning.Get()) w->Set(0, false, false);
}

float ChaserWarning::SecondsToReach() const {
  const DeathController* chaser = chaser_.Get();
  const PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  if (!chaser || !player || !(chaser->speed > 0)) return kNever;
  // With timeToStress 10, timer 4, a gap of 12 and speed 6, the result is 6 + 2 = 8 seconds; once
  // stressOn is set, only the 2 remain.
  const float wait = DeathController::stressOn ? 0.0f : std::max(0.0f, chaser->timeToStress - chaser->timer);
  const float gap = std::max(0.0f, player->transform().position().x - chaser->transform().position().x);
  return wait + gap / chaser->speed;
}

void ChaserWarning::OnFrame() {
  if (!chaser_) chaser_ = engine().FindComponent<DeathController>();
  const float left = SecondsToReach();
  const bool on = left <= leadSeconds;
  if (on != on_) Switch(on);
  if (!on_) return;
  clock_ += engine().time().dt();
  // Alpha swings between 0.1 and 1.0, starting at 0.55 because Switch resets the clock.
  if (PanelGroup* w = warning.Get()) w->alpha = 0.55f + 0.45f * std::sin(clock_ * pulsesPerSecond * 6.2831853f);
  if (Text* t = distanceText.Get()) {
    const DeathController* chaser = chaser_.Get();
    const PlayerJumpScript* player = PlayerJumpScript::instance.Get();
    const float gap = chaser && player ? player->transform().position().x - chaser->transform().position().x : 0;
    t->text = std::to_string(static_cast<int>(std::lround(std::max(0.0f, gap)))) + " m";
  }
}

void ChaserWarning::Switch(bool on) {
  on_ = on;
  clock_ = 0;
  if (PanelGroup* w = warning.Get()) w->Set(on ? 1.0f : 0.0f, false, false);
  if (on)
    if (AudioSource* hurry = GetComponent<AudioSource>()) hurry->Play();
}

}  // namespace sky
