// DailyRun: a run of the daily course. Set before the Game Manager in the gameplay scenes, so
// its creation comes first: on the daily course it seeds the course from the date, counts the
// try, and puts "Daily" with the date and the day's best on the HUD. As the run scores past the
// day's best it keeps the new best and the run's code, the ghost of the day's later tries.
// At the run's start it re-plays the day's best try headless and hands the track to the ghost.
// Outside the daily course it hides its label and does nothing else.
//
// "isGhostTurnedOn" (1 unless set to 0 in Settings) says whether ghosts are drawn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"
#include "run/ghost_drawer.h"

namespace sky {

class PrefStore;

class DailyRun : public Component {
 public:
  static constexpr const char* kGhostKey = "isGhostTurnedOn";

  Ref<Object> badge;  // the label's backing, hidden with it
  Ref<Text> label;
  Ref<GhostDrawer> ghost;

  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;

  static bool GhostsShown(const PrefStore& prefs);

  static void Describe(Binder<DailyRun>& b) { b.Field("badge", &DailyRun::badge).Field("label", &DailyRun::label).Field("ghost", &DailyRun::ghost); }

 private:
  void ShowLabel();
  void KeepBest(int32_t score);

  bool daily_ = false;
  int32_t day_ = 0;
  int32_t best_ = 0;
  bool setBest_ = false;   // this run holds the day's best
  bool savedEnd_ = false;  // its whole record has been kept
  std::string ghostCode_;
};

}  // namespace sky
