/*
 * Looks up the end-of-run panel, its buttons and the HUD labels when created, then hides the panel
 * until GameOverShowPanel is called. That call switches the HUD off, fills in the results from
 * ScoreManager::instance and fades the panel in. The two buttons lead to a scene load, either of
 * the running scene again or of the menu. References are tested before use, so a scene may lack
 * some of these objects.
 */
#include "progress/game_over_manager.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/score_manager.h"
#include "run/game_manager.h"

namespace sky {

namespace {
const Registration<GameOverManager> kGameOverManagerRegistration("GameOverManager");

void SetActive(const Ref<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetShown(const Ref<Image>& image, bool shown) {
  if (image) image->enabled = shown;
}
}  // namespace

void GameOverManager::OnCreate() {
  MakeInstance();
  InitializeVariables();
}

void GameOverManager::MakeInstance() {
  // The first live instance keeps the place; a later one does not push it out.
  if (!instance.Live()) instance = Ref<GameOverManager>(this);
}

void GameOverManager::InitializeVariables() {
  Engine& e = engine();
  // Everything is looked up while the panel is still active, as the scene has it.
  gameOverPanel = e.Find("Game Over Panel Holder");
  gameOverAnim = gameOverPanel ? gameOverPanel->GetComponent<Animator>() : nullptr;

  // An object that is not found gives an empty reference, which the listener code below skips.
  auto button = [&e](const char* name) -> Ref<Button> {
    Object* o = e.Find(name);
    return o ? o->GetComponent<Button>() : nullptr;
  };
  playAgainBtn = button("Play Again Button");
  backBtn = button("Back Button");
  if (playAgainBtn) playAgainBtn->AddListener([this] { PlayAgain(); });
  if (backBtn) backBtn->AddListener([this] { BackToMenu(); });

  // ScoreManager looks up these same names as Text to write into; here they are held as objects so
  // that they can be switched off whole.
  scoreText = e.Find("Score Text");
  bestScoreText = e.Find("Best Score Text");
  coinText = e.Find("Coins Text");
  goalText = e.Find("Level Goal Text");
  goalExplain = e.Find("Goal Explain");
  jumpExplain = e.Find("Jumps Explain");
  coinExplain = e.Find("Coins Explain");
  Object* finalScoreObject = e.Find("Final Score");
  finalScore = finalScoreObject ? finalScoreObject->GetComponent<Text>() : nullptr;

  // ScoreManager::OnFrame calls SaveScore only in frames where this is set.
  GameManager::isPaused = true;
  SetActive(gameOverPanel, false);
}

void GameOverManager::GameOverShowPanel() {
  for (const Ref<Object>* label :
       {&scoreText, &bestScoreText, &coinText, &goalText, &goalExplain, &jumpExplain, &coinExplain})
    SetActive(*label, false);
  for (const Ref<Image>* icon : {&Goal_Icon, &Jump_Icon, &Coins_Icon, &Done_Icon}) SetShown(*icon, false);
  SetShown(RewardVideoInfo, true);
  SetActive(hudBand, false);
  SetActive(gameOverPanel, true);
  SetActive(RewardBtn, true);
  // Every gameplay scene has a ScoreManager; without one the run simply counts as 0.
  int32_t score = ScoreManager::instance.Live() ? ScoreManager::instance->score : 0;
  if (finalScore) finalScore->text = "Total jumps made\n" + std::to_string(score);
  if (const ScoreManager* scoring = ScoreManager::instance.Get()) {
    // bestAtStart is the best from before the run, so the line is right whether or not SaveScore
    // has already stored the new one: 40 before and 52 now shows 52, while 30 now shows 40.
    if (runBest) runBest->text = std::to_string(std::max(scoring->bestAtStart, score));
    if (runCoins) {
      // Built by appending: GCC 12's -Wrestrict misreads "+" + string at -O3.
      std::string coins(1, '+');
      runCoins->text = coins.append(std::to_string(scoring->runCoins));
    }
    if (newBestRibbon) newBestRibbon->SetActive(scoring->beatBest());
  } else if (newBestRibbon) {
    // With no ScoreManager there is no best to compare with, so the ribbon is hidden, not left as
    // the scene has it.
    newBestRibbon->SetActive(false);
  }
  // Played last, when the panel is active and its texts are filled in.
  if (gameOverAnim) gameOverAnim->Play("FadeIn");
}

void GameOverManager::DisableRewardBtn() {
  SetActive(RewardBtn, false);
  SetShown(RewardVideoInfo, false);
}

// Loads the running scene's own index, which restarts the same level.
void GameOverManager::PlayAgain() { engine().LoadScene(engine().activeSceneIndex()); }

void GameOverManager::BackToMenu() { engine().LoadScene("MainMenu"); }

void GameOverManager::Describe(Binder<GameOverManager>& b) {
  b.Field("RewardBtn", &GameOverManager::RewardBtn)
      .Field("Goal_Icon", &GameOverManager::Goal_Icon)
      .Field("Jump_Icon", &GameOverManager::Jump_Icon)
      .Field("Coins_Icon", &GameOverManager::Coins_Icon)
      .Field("Done_Icon", &GameOverManager::Done_Icon)
      .Field("RewardVideoInfo", &GameOverManager::RewardVideoInfo)
      .Field("runBest", &GameOverManager::runBest)
      .Field("runCoins", &GameOverManager::runCoins)
      .Field("newBestRibbon", &GameOverManager::newBestRibbon)
      .Field("hudBand", &GameOverManager::hudBand)
      .Operation("GameOverShowPanel", &GameOverManager::GameOverShowPanel)
      .Operation("DisableRewardBtn", &GameOverManager::DisableRewardBtn)
      .Operation("PlayAgain", &GameOverManager::PlayAgain)
      .Operation("BackToMenu", &GameOverManager::BackToMenu);
}

}  // namespace sky
