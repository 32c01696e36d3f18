// DailyRun: a run of the daily course. Set before the Game Manager in the gameplay scenes, so
// its creation comes first: on the daily course it seeds the course from the date, counts the
// try, and puts "Daily" with the date and the day's best on the HUD. As the run scores past the
// day's best it keeps the new best and the run's code, the ghost of the day's later tries.
// As the scene is made it re-plays the day's best try headless (tens of milliseconds for a long
// try: part of the scene change, not a hitch in the run) and hands the track to the ghost; the
// track is kept for the tries after, until the best changes.
// Outside the daily course it hides its label; in a race ("Race this run") the raced run is the
// ghost, daily or not.
//
// "isGhostTurnedOn" (1 unless set to 0 in Settings) says whether ghosts are drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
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

  // The last ghost re-played: its code and track, so Play again does not re-play it.
  static inline ClassValue<std::string> trackedCode;
  static inline ClassValue<std::vector<GhostPose>> trackedPoses;

  static void Describe(Binder<DailyRun>& b) { b.Field("badge", &DailyRun::badge).Field("label", &DailyRun::label).Field("ghost", &DailyRun::ghost); }

 private:
  void PrepareGhost();
  void ShowLabel();
  void KeepBest(int32_t score);

  bool daily_ = false;
  int32_t day_ = 0;
  int32_t best_ = 0;
  bool setBest_ = false;   // this run holds the day's best
  bool savedEnd_ = false;  // its whole record has been kept
  std::string ghostCode_;
  int ghostCharacter_ = 0;  // 0: no ghost this run
};

}  // namespace sky
