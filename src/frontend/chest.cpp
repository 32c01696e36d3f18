#include "frontend/chest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/whole_number.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

const Registration<Chest> kChestRegistration("Chest");

constexpr uint64_t kTicksPerMillisecond = 10'000;
constexpr const char* kKey = "LastChestOpen";

// Keeps a float count inside what the label's integers can hold.
int64_t Whole(float v) {
  if (!(v > 0)) return 0;
  if (v > 1e15f) return 1'000'000'000'000'000;
  return static_cast<int64_t>(v);
}

}  // namespace

void Chest::Describe(Binder<Chest>& b) {
  b.Field("msToWait", &Chest::msToWait)
      .Field("reward", &Chest::reward)
      .Field("chestTimer", &Chest::chestTimer)
      .Field("chestButton", &Chest::chestButton)
      .Field("rewardSound", &Chest::rewardSound)
      .Field("source", &Chest::source)
      .Operation("ChestOpen", &Chest::ChestOpen);
}

uint64_t Chest::ParseTicks(const std::string& text) {
  uint64_t value = 0;
  return ParseWhole(text, value) ? value : 0;
}

std::string Chest::FormatTimeLeft(float s) {
  const int64_t h = Whole(s) / 3600;
  const float r = s - static_cast<float>(h) * 3600.0f;
  const int64_t m = Whole(r) / 60;
  const float sec = std::fmod(r, 60.0f);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lldh %02lldm %02llds", static_cast<long long>(h), static_cast<long long>(m),
                static_cast<long long>(std::llround(sec)));
  return buffer;
}

float Chest::SecondsLeft() {
  const uint64_t now = engine().clock().NowTicks();
  if (now < lastChestOpen) {
    // The clock went back past the last opening: count it as opened now rather than letting
    // the wrap-around open the chest at once.
    lastChestOpen = now;
    engine().prefs().WriteText(kKey, std::to_string(lastChestOpen));
    engine().prefs().Flush();
    engine().log().Write("Chest: the clock is earlier than the last opening, waiting a full interval");
  }
  const uint64_t elapsedMs = (now - lastChestOpen) / kTicksPerMillisecond;
  return (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

bool Chest::IsChestReady() {
  if (SecondsLeft() < 0) {
    if (chestTimer) chestTimer->text = "Collect coins";
    return true;
  }
  return false;
}

void Chest::SetInteractable(bool on) {
  if (chestButton) chestButton->interactable = on;
}

void Chest::OnBegin() {
  source = GetComponent<AudioSource>();
  lastChestOpen = ParseTicks(engine().prefs().ReadText(kKey));
  if (!IsChestReady()) SetInteractable(false);
}

void Chest::OnFrame() {
  if (chestButton && chestButton->interactable) return;
  if (IsChestReady()) {
    SetInteractable(true);
    return;
  }
  if (chestTimer) chestTimer->text = FormatTimeLeft(SecondsLeft());
}

void Chest::ChestOpen() {
  // Pays once per interval whatever calls it, not only through the button's state.
  if (SecondsLeft() >= 0) return;
  PrefStore& prefs = engine().prefs();
  lastChestOpen = engine().clock().NowTicks();
  prefs.WriteText(kKey, std::to_string(lastChestOpen));
  SetInteractable(false);
  if (source && rewardSound) source->PlayOneShot(rewardSound);
  const int64_t paid = static_cast<int64_t>(prefs.ReadInt("Coins", 0)) + reward;
  prefs.WriteInt("Coins", static_cast<int32_t>(std::clamp<int64_t>(paid, INT32_MIN, INT32_MAX)));
  // Flushed together so a reward is never lost, nor paid twice, when the game is killed.
  prefs.Flush();
}

}  // namespace sky
