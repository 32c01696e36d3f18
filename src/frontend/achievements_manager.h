// AchievementsManager: the achievements screen. Reads the flags and counters once as the
// screen opens, shows each achievement's face and progress, and opens its detail panel over
// the list. It never writes to the store.
#pragma once

#include <cstdint>

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class PanelGroup;
class Text;

// Describe binds these members under names spelled the same way, built from strings. Renaming a
// member here does not change its bound name.
class AchievementsManager : public Component {
 public:
  Ref<PanelGroup> ButtonsPanel;
  // In each pair OnBegin shows exactly one face: the active one when the achievement's flag is 1,
  // otherwise the inactive one.
  Ref<PanelGroup> Btn_01_Active_Panel, Btn_01_InActive_Panel;
  Ref<PanelGroup> Btn_02_Active_Panel, Btn_02_InActive_Panel;
  Ref<PanelGroup> Btn_03_Active_Panel, Btn_03_InActive_Panel;
  Ref<PanelGroup> Btn_04_Active_Panel, Btn_04_InActive_Panel;
  Ref<PanelGroup> Btn_05_Active_Panel, Btn_05_InActive_Panel;
  Ref<PanelGroup> Btn_06_Active_Panel, Btn_06_InActive_Panel;
  Ref<PanelGroup> Btn_07_Active_Panel, Btn_07_InActive_Panel;
  Ref<PanelGroup> Btn_08_Active_Panel, Btn_08_InActive_Panel;
  Ref<PanelGroup> Btn_09_Active_Panel, Btn_09_InActive_Panel;
  Ref<PanelGroup> Btn_10_Active_Panel, Btn_10_InActive_Panel;
  Ref<PanelGroup> Achievement_01_Panel, Achievement_02_Panel, Achievement_03_Panel, Achievement_04_Panel,
      Achievement_05_Panel, Achievement_06_Panel, Achievement_07_Panel, Achievement_08_Panel, Achievement_09_Panel,
      Achievement_10_Panel;
  // Zero until OnCreate fills them from the store, where 1 means earned.
  int32_t achievement_01_Unlocked = 0, achievement_02_Unlocked = 0, achievement_03_Unlocked = 0,
          achievement_04_Unlocked = 0, achievement_05_Unlocked = 0, achievement_06_Unlocked = 0,
          achievement_07_Unlocked = 0, achievement_08_Unlocked = 0, achievement_09_Unlocked = 0,
          achievement_10_Unlocked = 0;
  // Read from its own key and not summed from the ten flags, so nothing here makes the two agree.
  int32_t total_Achievements_Unlocked = 0;
  int32_t totalGamesPlayed = 0;
  int32_t totalJumpsMade = 0;
  // Filled once by OnBegin with "Completed", "Pending" or a counter followed by its target.
  Ref<Text> Achievement_01_Progress, Achievement_02_Progress, Achievement_03_Progress, Achievement_04_Progress,
      Achievement_05_Progress, Achievement_06_Progress, Achievement_07_Progress, Achievement_08_Progress,
      Achievement_09_Progress, Achievement_10_Progress;

  void OnCreate() override;
  void OnBegin() override;

  // Bound by Describe as operations under these same names; each forwards to OpenPanel or
  // ClosePanel with its number.
  void OpenPanel_01();
  void OpenPanel_02();
  void OpenPanel_03();
  void OpenPanel_04();
  void OpenPanel_05();
  void OpenPanel_06();
  void OpenPanel_07();
  void OpenPanel_08();
  void OpenPanel_09();
  void OpenPanel_10();
  void ClosePanel_01();
  void ClosePanel_02();
  void ClosePanel_03();
  void ClosePanel_04();
  void ClosePanel_05();
  void ClosePanel_06();
  void ClosePanel_07();
  void ClosePanel_08();
  void ClosePanel_09();
  void ClosePanel_10();

  static void Describe(Binder<AchievementsManager>& b);

 private:
  // Only declared here: EntryOf returns a reference, so the table's layout can change without
  // touching this header.
  struct Entry;
  static const Entry& EntryOf(int number);

  // Shared bodies of the numbered operations. `number` is 1 to 10, as EntryOf requires.
  void OpenPanel(int number);
  void ClosePanel(int number);
};

}  // namespace sky
