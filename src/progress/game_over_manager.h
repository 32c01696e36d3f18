// GameOverManager: the panel that ends a run — hides the HUD, shows the final score and offers
// play again, back to the menu and the rewarded video. It also turns on the best-score save
// switch as it is created, which is why it must be created after GameManager.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class Animator;
class Button;
class Image;
class Object;
class Text;

class GameOverManager : public Component {
 public:
  static inline ClassValue<Ref<GameOverManager>> instance;

  Ref<Object> gameOverPanel;
  Ref<Animator> gameOverAnim;
  Ref<Button> playAgainBtn;
  Ref<Button> backBtn;
  Ref<Object> scoreText;
  Ref<Object> bestScoreText;
  Ref<Object> coinText;
  Ref<Object> goalText;
  Ref<Object> goalExplain;
  Ref<Object> jumpExplain;
  Ref<Object> coinExplain;
  Ref<Object> RewardBtn;
  Ref<Image> Goal_Icon;
  Ref<Image> Jump_Icon;
  Ref<Image> Coins_Icon;
  Ref<Image> Done_Icon;
  Ref<Image> RewardVideoInfo;
  Ref<Text> finalScore;
  // Beside the final score: the level's best and the run's coins, and a ribbon when the run
  // raised the best. Optional: a panel without them shows the score alone.
  Ref<Text> runBest;
  Ref<Text> runCoins;
  Ref<Object> newBestRibbon;
  // The HUD's backing band goes with the labels: under the dim its edges would show on a wide
  // screen.
  Ref<Object> hudBand;

  void OnCreate() override;

  // The run has ended (GameManager::gameOver is already set).
  void GameOverShowPanel();
  // The rewarded video is showing: one video per run.
  void DisableRewardBtn();
  void PlayAgain();
  void BackToMenu();
  void MakeInstance();
  void InitializeVariables();

  static void Describe(Binder<GameOverManager>& b);
};

}  // namespace sky
