// MapManager: the level map. Loads the level flags and the balance when the map opens, works
// out which unlocked levels the balance pays for, writes the price labels and sells levels.
// The flags are class-wide so the level cells (Level02Manager … Level10Manager) can follow them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class AudioSource;
class PanelGroup;
class Text;

class MapManager : public Component {
 public:
  Ref<PanelGroup> MapPanel;
  Ref<PanelGroup> InfoPanel;  // over the map when level 9 or 10 is refused
  AudioClipRef buySound;
  Ref<AudioSource> source;
  int32_t coins = 0;  // the map's copy of the balance, lowered by each buy

  int32_t level02Price = 50;
  int32_t level03Price = 100;
  int32_t level04Price = 150;
  int32_t level05Price = 175;
  int32_t level06Price = 200;
  int32_t level07Price = 300;
  int32_t level08Price = 400;
  int32_t level09Price = 500;
  int32_t level10Price = 1000;

  // Found by name at creation: "Purchase NN Text" and "PurchaseReady NN Text".
  Ref<Text> purchase02Text, purchase03Text, purchase04Text, purchase05Text, purchase06Text, purchase07Text,
      purchase08Text, purchase09Text, purchase10Text;
  Ref<Text> purchaseReady02Text, purchaseReady03Text, purchaseReady04Text, purchaseReady05Text, purchaseReady06Text,
      purchaseReady07Text, purchaseReady08Text, purchaseReady09Text, purchaseReady10Text;

  // The first number of each level's label: its price when affordable, else the balance.
  int32_t purchase02 = 0, purchase03 = 0, purchase04 = 0, purchase05 = 0, purchase06 = 0, purchase07 = 0,
          purchase08 = 0, purchase09 = 0, purchase10 = 0;

  static inline ClassValue<int32_t> level02Unlocked{0}, level03Unlocked{0}, level04Unlocked{0}, level05Unlocked{0},
      level06Unlocked{0}, level07Unlocked{0}, level08Unlocked{0}, level09Unlocked{0}, level10Unlocked{0};
  static inline ClassValue<int32_t> level02Purchased{0}, level03Purchased{0}, level04Purchased{0}, level05Purchased{0},
      level06Purchased{0}, level07Purchased{0}, level08Purchased{0}, level09Purchased{0}, level10Purchased{0};
  static inline ClassValue<int32_t> level02Ready{0}, level03Ready{0}, level04Ready{0}, level05Ready{0}, level06Ready{0},
      level07Ready{0}, level08Ready{0}, level09Ready{0}, level10Ready{0};
  static inline ClassValue<Ref<MapManager>> instance;

  // One level's class-wide flags, for the level cells (level 2 … 10).
  struct LevelFlags {
    ClassValue<int32_t>* unlocked;
    ClassValue<int32_t>* purchased;
    ClassValue<int32_t>* ready;
  };
  static LevelFlags FlagsOf(int level);

  void OnCreate() override;
  void OnBegin() override;
  void MakeInstance();
  void OpenInfoPanel();
  void CloseInfoPanel();

  void PurchaseLevel02();
  void PurchaseLevel03();
  void PurchaseLevel04();
  void PurchaseLevel05();
  void PurchaseLevel06();
  void PurchaseLevel07();
  void PurchaseLevel08();
  void PurchaseLevel09();
  void PurchaseLevel10();

  void SavePurchase02();
  void SavePurchase03();
  void SavePurchase04();
  void SavePurchase05();
  void SavePurchase06();
  void SavePurchase07();
  void SavePurchase08();
  void SavePurchase09();
  void SavePurchase10();
  void UpdateCoins();

  static void Describe(Binder<MapManager>& b);

 private:
  struct Level;
  static const std::array<Level, 9>& Levels();

  // Fills the ready flags and the labels from the current balance.
  void PriceLevels();
  void PurchaseLevel(int level);
  void SavePurchase(int level);
};

}  // namespace sky
