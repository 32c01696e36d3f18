#include "frontend/achievements_manager.h"

#include <array>
#include <string>

#include "frontend/achievement_summary.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

struct AchievementsManager::Entry {
  // What the progress label counts while the achievement is not earned.
  enum class Progress { kGames, kJumps, kPending, kTotal };
  const char* key;
  int32_t AchievementsManager::*flag;
  Ref<PanelGroup> AchievementsManager::*activeFace;
  Ref<PanelGroup> AchievementsManager::*inactiveFace;
  Ref<PanelGroup> AchievementsManager::*detail;
  Ref<Text> AchievementsManager::*progress;
  Progress counts;
  const char* target;
};

namespace {

const Registration<AchievementsManager> kRegistration("AchievementsManager");

}  // namespace

const AchievementsManager::Entry& AchievementsManager::EntryOf(int number) {
  using A = AchievementsManager;
  using Progress = Entry::Progress;
  static const std::array<Entry, 10> kEntries{{
      {"Achievement01Unlocked", &A::achievement_01_Unlocked, &A::Btn_01_Active_Panel, &A::Btn_01_InActive_Panel,
       &A::Achievement_01_Panel, &A::Achievement_01_Progress, Progress::kGames, "/10 games"},
      {"Achievement02Unlocked", &A::achievement_02_Unlocked, &A::Btn_02_Active_Panel, &A::Btn_02_InActive_Panel,
       &A::Achievement_02_Panel, &A::Achievement_02_Progress, Progress::kGames, "/100 games"},
      {"Achievement03Unlocked", &A::achievement_03_Unlocked, &A::Btn_03_Active_Panel, &A::Btn_03_InActive_Panel,
       &A::Achievement_03_Panel, &A::Achievement_03_Progress, Progress::kGames, "/500 games"},
      {"Achievement04Unlocked", &A::achievement_04_Unlocked, &A::Btn_04_Active_Panel, &A::Btn_04_InActive_Panel,
       &A::Achievement_04_Panel, &A::Achievement_04_Progress, Progress::kGames, "/1.000 games"},
      {"Achievement05Unlocked", &A::achievement_05_Unlocked, &A::Btn_05_Active_Panel, &A::Btn_05_InActive_Panel,
       &A::Achievement_05_Panel, &A::Achievement_05_Progress, Progress::kPending, ""},
      {"Achievement06Unlocked", &A::achievement_06_Unlocked, &A::Btn_06_Active_Panel, &A::Btn_06_InActive_Panel,
       &A::Achievement_06_Panel, &A::Achievement_06_Progress, Progress::kPending, ""},
      {"Achievement07Unlocked", &A::achievement_07_Unlocked, &A::Btn_07_Active_Panel, &A::Btn_07_InActive_Panel,
       &A::Achievement_07_Panel, &A::Achievement_07_Progress, Progress::kJumps, "/500 jumps"},
      {"Achievement08Unlocked", &A::achievement_08_Unlocked, &A::Btn_08_Active_Panel, &A::Btn_08_InActive_Panel,
       &A::Achievement_08_Panel, &A::Achievement_08_Progress, Progress::kJumps, "/1.000 jumps"},
      {"Achievement09Unlocked", &A::achievement_09_Unlocked, &A::Btn_09_Active_Panel, &A::Btn_09_InActive_Panel,
       &A::Achievement_09_Panel, &A::Achievement_09_Progress, Progress::kJumps, "/10.000 jumps"},
      {"Achievement10Unlocked", &A::achievement_10_Unlocked, &A::Btn_10_Active_Panel, &A::Btn_10_InActive_Panel,
       &A::Achievement_10_Panel, &A::Achievement_10_Progress, Progress::kTotal, "/9 completed"},
  }};
  return kEntries[static_cast<size_t>(number - 1)];
}

void AchievementsManager::Describe(Binder<AchievementsManager>& b) {
  using A = AchievementsManager;
  b.Field("ButtonsPanel", &A::ButtonsPanel)
      .Field("Btn_01_Active_Panel", &A::Btn_01_Active_Panel)
      .Field("Btn_01_InActive_Panel", &A::Btn_01_InActive_Panel)
      .Field("Btn_02_Active_Panel", &A::Btn_02_Active_Panel)
      .Field("Btn_02_InActive_Panel", &A::Btn_02_InActive_Panel)
      .Field("Btn_03_Active_Panel", &A::Btn_03_Active_Panel)
      .Field("Btn_03_InActive_Panel", &A::Btn_03_InActive_Panel)
      .Field("Btn_04_Active_Panel", &A::Btn_04_Active_Panel)
      .Field("Btn_04_InActive_Panel", &A::Btn_04_InActive_Panel)
      .Field("Btn_05_Active_Panel", &A::Btn_05_Active_Panel)
      .Field("Btn_05_InActive_Panel", &A::Btn_05_InActive_Panel)
      .Field("Btn_06_Active_Panel", &A::Btn_06_Active_Panel)
      .Field("Btn_06_InActive_Panel", &A::Btn_06_InActive_Panel)
      .Field("Btn_07_Active_Panel", &A::Btn_07_Active_Panel)
      .Field("Btn_07_InActive_Panel", &A::Btn_07_InActive_Panel)
      .Field("Btn_08_Active_Panel", &A::Btn_08_Active_Panel)
      .Field("Btn_08_InActive_Panel", &A::Btn_08_InActive_Panel)
      .Field("Btn_09_Active_Panel", &A::Btn_09_Active_Panel)
      .Field("Btn_09_InActive_Panel", &A::Btn_09_InActive_Panel)
      .Field("Btn_10_Active_Panel", &A::Btn_10_Active_Panel)
      .Field("Btn_10_InActive_Panel", &A::Btn_10_InActive_Panel)
      .Field("Achievement_01_Panel", &A::Achievement_01_Panel)
      .Field("Achievement_02_Panel", &A::Achievement_02_Panel)
      .Field("Achievement_03_Panel", &A::Achievement_03_Panel)
      .Field("Achievement_04_Panel", &A::Achievement_04_Panel)
      .Field("Achievement_05_Panel", &A::Achievement_05_Panel)
      .Field("Achievement_06_Panel", &A::Achievement_06_Panel)
      .Field("Achievement_07_Panel", &A::Achievement_07_Panel)
      .Field("Achievement_08_Panel", &A::Achievement_08_Panel)
      .Field("Achievement_09_Panel", &A::Achievement_09_Panel)
      .Field("Achievement_10_Panel", &A::Achievement_10_Panel)
      .Field("achievement_01_Unlocked", &A::achievement_01_Unlocked)
      .Field("achievement_02_Unlocked", &A::achievement_02_Unlocked)
      .Field("achievement_03_Unlocked", &A::achievement_03_Unlocked)
      .Field("achievement_04_Unlocked", &A::achievement_04_Unlocked)
      .Field("achievement_05_Unlocked", &A::achievement_05_Unlocked)
      .Field("achievement_06_Unlocked", &A::achievement_06_Unlocked)
      .Field("achievement_07_Unlocked", &A::achievement_07_Unlocked)
      .Field("achievement_08_Unlocked", &A::achievement_08_Unlocked)
      .Field("achievement_09_Unlocked", &A::achievement_09_Unlocked)
      .Field("achievement_10_Unlocked", &A::achievement_10_Unlocked)
      .Field("total_Achievements_Unlocked", &A::total_Achievements_Unlocked)
      .Field("totalGamesPlayed", &A::totalGamesPlayed)
      .Field("totalJumpsMade", &A::totalJumpsMade)
      .Field("Achievement_01_Progress", &A::Achievement_01_Progress)
      .Field("Achievement_02_Progress", &A::Achievement_02_Progress)
      .Field("Achievement_03_Progress", &A::Achievement_03_Progress)
      .Field("Achievement_04_Progress", &A::Achievement_04_Progress)
      .Field("Achievement_05_Progress", &A::Achievement_05_Progress)
      .Field("Achievement_06_Progress", &A::Achievement_06_Progress)
      .Field("Achievement_07_Progress", &A::Achievement_07_Progress)
      .Field("Achievement_08_Progress", &A::Achievement_08_Progress)
      .Field("Achievement_09_Progress", &A::Achievement_09_Progress)
      .Field("Achievement_10_Progress", &A::Achievement_10_Progress);
  b.Operation("OpenPanel_01", &A::OpenPanel_01)
      .Operation("OpenPanel_02", &A::OpenPanel_02)
      .Operation("OpenPanel_03", &A::OpenPanel_03)
      .Operation("OpenPanel_04", &A::OpenPanel_04)
      .Operation("OpenPanel_05", &A::OpenPanel_05)
      .Operation("OpenPanel_06", &A::OpenPanel_06)
      .Operation("OpenPanel_07", &A::OpenPanel_07)
      .Operation("OpenPanel_08", &A::OpenPanel_08)
      .Operation("OpenPanel_09", &A::OpenPanel_09)
      .Operation("OpenPanel_10", &A::OpenPanel_10)
      .Operation("ClosePanel_01", &A::ClosePanel_01)
      .Operation("ClosePanel_02", &A::ClosePanel_02)
      .Operation("ClosePanel_03", &A::ClosePanel_03)
      .Operation("ClosePanel_04", &A::ClosePanel_04)
      .Operation("ClosePanel_05", &A::ClosePanel_05)
      .Operation("ClosePanel_06", &A::ClosePanel_06)
      .Operation("ClosePanel_07", &A::ClosePanel_07)
      .Operation("ClosePanel_08", &A::ClosePanel_08)
      .Operation("ClosePanel_09", &A::ClosePanel_09)
      .Operation("ClosePanel_10", &A::ClosePanel_10);
}

void AchievementsManager::OnCreate() {
  PrefStore& prefs = engine().prefs();
  auto read = [&prefs](const char* key) { return prefs.Has(key) ? prefs.ReadInt(key) : 0; };
  for (int n = 1; n <= 10; ++n) this->*EntryOf(n).flag = read(EntryOf(n).key);
  total_Achievements_Unlocked = read("TotalAchievementsUnlocked");
  totalGamesPlayed = read("TotalGamesPlayed");
  totalJumpsMade = read("TotalJumpsMade");
}

void AchievementsManager::OnBegin() {
  PanelGroup::SetShown(ButtonsPanel, true);
  for (int n = 1; n <= 10; ++n) PanelGroup::SetShown(this->*EntryOf(n).detail, false);

  AchievementCounts counts{total_Achievements_Unlocked, totalGamesPlayed, totalJumpsMade, {}};
  for (int n = 1; n <= 10; ++n) {
    const Entry& e = EntryOf(n);
    const bool earned = this->*e.flag == 1;
    counts.flags[static_cast<size_t>(n - 1)] = this->*e.flag;
    PanelGroup::SetShown(this->*e.activeFace, earned);
    PanelGroup::SetShown(this->*e.inactiveFace, !earned);
    const Ref<Text>& label = this->*e.progress;
    if (!label) continue;
    if (earned) {
      label->text = "Completed";
      continue;
    }
    switch (e.counts) {
      case Entry::Progress::kGames:
        label->text = std::to_string(totalGamesPlayed) + e.target;
        break;
      case Entry::Progress::kJumps:
        label->text = std::to_string(totalJumpsMade) + e.target;
        break;
      case Entry::Progress::kTotal:
        label->text = std::to_string(total_Achievements_Unlocked) + e.target;
        break;
      case Entry::Progress::kPending:
        label->text = "Pending";
        break;
    }
  }
  WriteAchievementSummary(engine().log(), counts);
}

void AchievementsManager::OpenPanel(int number) {
  if (ButtonsPanel) ButtonsPanel->SetInert();
  PanelGroup::SetShown(this->*EntryOf(number).detail, true);
}

void AchievementsManager::ClosePanel(int number) {
  PanelGroup::SetShown(ButtonsPanel, true);
  PanelGroup::SetShown(this->*EntryOf(number).detail, false);
}

void AchievementsManager::OpenPanel_01() { OpenPanel(1); }
void AchievementsManager::OpenPanel_02() { OpenPanel(2); }
void AchievementsManager::OpenPanel_03() { OpenPanel(3); }
void AchievementsManager::OpenPanel_04() { OpenPanel(4); }
void AchievementsManager::OpenPanel_05() { OpenPanel(5); }
void AchievementsManager::OpenPanel_06() { OpenPanel(6); }
void AchievementsManager::OpenPanel_07() { OpenPanel(7); }
void AchievementsManager::OpenPanel_08() { OpenPanel(8); }
void AchievementsManager::OpenPanel_09() { OpenPanel(9); }
void AchievementsManager::OpenPanel_10() { OpenPanel(10); }

void AchievementsManager::ClosePanel_01() { ClosePanel(1); }
void AchievementsManager::ClosePanel_02() { ClosePanel(2); }
void AchievementsManager::ClosePanel_03() { ClosePanel(3); }
void AchievementsManager::ClosePanel_04() { ClosePanel(4); }
void AchievementsManager::ClosePanel_05() { ClosePanel(5); }
void AchievementsManager::ClosePanel_06() { ClosePanel(6); }
void AchievementsManager::ClosePanel_07() { ClosePanel(7); }
void AchievementsManager::ClosePanel_08() { ClosePanel(8); }
void AchievementsManager::ClosePanel_09() { ClosePanel(9); }
void AchievementsManager::ClosePanel_10() { ClosePanel(10); }

}  // namespace sky
