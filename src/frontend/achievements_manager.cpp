/*
 * Drives the achievements screen from one table of ten rows, each tying an achievement's number to
 * its store key, its member fields and its open and close operations. Describe walks the table to
 * bind names, OnCreate fills the flags and counters from the preference store, and OnBegin turns
 * them into faces, labels and a log summary, so it needs OnCreate to have run first. The numbered
 * open and close methods pass their number to one shared pair that switches the panels.
 */
#include "frontend/achievements_manager.h"

#include <array>
#include <string>

#include "frontend/achievement_summary.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

// One row per achievement. It holds pointers to members, not to objects, so a single static table
// serves every instance and is applied with `this->*`.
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
  // Text put straight after the counter, with its own slash and unit. It is display only: whether
  // the achievement is earned comes from the flag, not from comparing the counter with this.
  const char* target;
  void (AchievementsManager::*open)();
  void (AchievementsManager::*close)();
};

namespace {

const Registration<AchievementsManager> kAchievementsManagerRegistration("AchievementsManager");

}  // namespace

// `number` must be 1 to 10. Row n sits at index n - 1, so the rows have to stay in number order.
const AchievementsManager::Entry& AchievementsManager::EntryOf(int number) {
  using A = AchievementsManager;
  using Progress = Entry::Progress;
  static const std::array<Entry, 10> kEntries{{
      {"Achievement01Unlocked", &A::achievement_01_Unlocked, &A::Btn_01_Active_Panel, &A::Btn_01_InActive_Panel,
       &A::Achievement_01_Panel, &A::Achievement_01_Progress, Progress::kGames, "/10 games", &A::OpenPanel_01,
       &A::ClosePanel_01},
      {"Achievement02Unlocked", &A::achievement_02_Unlocked, &A::Btn_02_Active_Panel, &A::Btn_02_InActive_Panel,
       &A::Achievement_02_Panel, &A::Achievement_02_Progress, Progress::kGames, "/100 games", &A::OpenPanel_02,
       &A::ClosePanel_02},
      {"Achievement03Unlocked", &A::achievement_03_Unlocked, &A::Btn_03_Active_Panel, &A::Btn_03_InActive_Panel,
       &A::Achievement_03_Panel, &A::Achievement_03_Progress, Progress::kGames, "/500 games", &A::OpenPanel_03,
       &A::ClosePanel_03},
      {"Achievement04Unlocked", &A::achievement_04_Unlocked, &A::Btn_04_Active_Panel, &A::Btn_04_InActive_Panel,
       &A::Achievement_04_Panel, &A::Achievement_04_Progress, Progress::kGames, "/1.000 games", &A::OpenPanel_04,
       &A::ClosePanel_04},
      {"Achievement05Unlocked", &A::achievement_05_Unlocked, &A::Btn_05_Active_Panel, &A::Btn_05_InActive_Panel,
       &A::Achievement_05_Panel, &A::Achievement_05_Progress, Progress::kPending, "", &A::OpenPanel_05,
       &A::ClosePanel_05},
      {"Achievement06Unlocked", &A::achievement_06_Unlocked, &A::Btn_06_Active_Panel, &A::Btn_06_InActive_Panel,
       &A::Achievement_06_Panel, &A::Achievement_06_Progress, Progress::kPending, "", &A::OpenPanel_06,
       &A::ClosePanel_06},
      {"Achievement07Unlocked", &A::achievement_07_Unlocked, &A::Btn_07_Active_Panel, &A::Btn_07_InActive_Panel,
       &A::Achievement_07_Panel, &A::Achievement_07_Progress, Progress::kJumps, "/500 jumps", &A::OpenPanel_07,
       &A::ClosePanel_07},
      {"Achievement08Unlocked", &A::achievement_08_Unlocked, &A::Btn_08_Active_Panel, &A::Btn_08_InActive_Panel,
       &A::Achievement_08_Panel, &A::Achievement_08_Progress, Progress::kJumps, "/1.000 jumps", &A::OpenPanel_08,
       &A::ClosePanel_08},
      {"Achievement09Unlocked", &A::achievement_09_Unlocked, &A::Btn_09_Active_Panel, &A::Btn_09_InActive_Panel,
       &A::Achievement_09_Panel, &A::Achievement_09_Progress, Progress::kJumps, "/10.000 jumps", &A::OpenPanel_09,
       &A::ClosePanel_09},
      {"Achievement10Unlocked", &A::achievement_10_Unlocked, &A::Btn_10_Active_Panel, &A::Btn_10_InActive_Panel,
       &A::Achievement_10_Panel, &A::Achievement_10_Progress, Progress::kTotal, "/9 completed", &A::OpenPanel_10,
       &A::ClosePanel_10},
  }};
  return kEntries[static_cast<size_t>(number - 1)];
}

void AchievementsManager::Describe(Binder<AchievementsManager>& b) {
  using A = AchievementsManager;
  // Every achievement's fields and operations carry its two-digit number; one kind after another.
  auto each = [](auto&& add) {
    // Pads to two digits, so 1 gives "01" while 10 stays "10", matching the spelling of the
    // members.
    for (int number = 1; number <= 10; ++number)
      add(EntryOf(number), (number < 10 ? "0" : "") + std::to_string(number));
  };
  // The binding order follows the member declarations in the class, which is why each kind gets
  // its own pass over the table.
  b.Field("ButtonsPanel", &A::ButtonsPanel);
  each([&](const Entry& e, const std::string& n) {
    b.Field("Btn_" + n + "_Active_Panel", e.activeFace).Field("Btn_" + n + "_InActive_Panel", e.inactiveFace);
  });
  each([&](const Entry& e, const std::string& n) { b.Field("Achievement_" + n + "_Panel", e.detail); });
  each([&](const Entry& e, const std::string& n) { b.Field("achievement_" + n + "_Unlocked", e.flag); });
  b.Field("total_Achievements_Unlocked", &A::total_Achievements_Unlocked)
      .Field("totalGamesPlayed", &A::totalGamesPlayed)
      .Field("totalJumpsMade", &A::totalJumpsMade);
  each([&](const Entry& e, const std::string& n) { b.Field("Achievement_" + n + "_Progress", e.progress); });
  each([&](const Entry& e, const std::string& n) { b.Operation("OpenPanel_" + n, e.open); });
  each([&](const Entry& e, const std::string& n) { b.Operation("ClosePanel_" + n, e.close); });
}

void AchievementsManager::OnCreate() {
  PrefStore& prefs = engine().prefs();
  // A key that was never stored reads as 0, so an empty store gives ten unearned achievements and
  // zero counters.
  auto read = [&prefs](const char* key) { return prefs.Has(key) ? prefs.ReadInt(key) : 0; };
  for (int n = 1; n <= 10; ++n) this->*EntryOf(n).flag = read(EntryOf(n).key);
  total_Achievements_Unlocked = read("TotalAchievementsUnlocked");
  totalGamesPlayed = read("TotalGamesPlayed");
  totalJumpsMade = read("TotalJumpsMade");
}

void AchievementsManager::OnBegin() {
  // Sets the list and all ten details explicitly, so the screen starts on the list whatever state
  // the panels were in.
  PanelGroup::SetShown(ButtonsPanel, true);
  for (int n = 1; n <= 10; ++n) PanelGroup::SetShown(this->*EntryOf(n).detail, false);

  // The flags start at zero here and are filled in by the loop, so the summary can only be written
  // after it.
  AchievementCounts counts{total_Achievements_Unlocked, totalGamesPlayed, totalJumpsMade, {}};
  for (int n = 1; n <= 10; ++n) {
    const Entry& e = EntryOf(n);
    // Only the value 1 counts as earned. Any other stored number shows the inactive face, while
    // the summary still logs the number as it was read.
    const bool earned = this->*e.flag == 1;
    counts.flags[static_cast<size_t>(n - 1)] = this->*e.flag;
    PanelGroup::SetShown(this->*e.activeFace, earned);
    PanelGroup::SetShown(this->*e.inactiveFace, !earned);
    const Ref<Text>& label = this->*e.progress;
    // A label may be unset. The faces and the summary's flag are already done by this point, so
    // skipping loses only the text.
    if (!label) continue;
    if (earned) {
      label->text = "Completed";
      continue;
    }
    // With 37 games played, an unearned achievement 2 reads "37/100 games" and an unearned
    // achievement 5 reads "Pending". The count is not capped, so it can pass the target while the
    // flag is not 1.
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

// The list is made inert instead of being hidden, because the detail opens over it.
void AchievementsManager::OpenPanel(int number) {
  if (ButtonsPanel) ButtonsPanel->SetInert();
  PanelGroup::SetShown(this->*EntryOf(number).detail, true);
}

// Undoes OpenPanel by giving the list the same shown state OnBegin gave it, then hiding the detail
// with the same number.
void AchievementsManager::ClosePanel(int number) {
  PanelGroup::SetShown(ButtonsPanel, true);
  PanelGroup::SetShown(this->*EntryOf(number).detail, false);
}

// The table needs a separate method without arguments for each operation, so the number is fixed
// here. It must agree with the row that names the method, or a button would open another
// achievement's detail.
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
