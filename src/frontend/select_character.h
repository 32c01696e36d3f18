// SelectCharacter: the character shop. Characters 2 … 8 are bought with coins, character 9 is
// given once achievement 10 is earned, and the chosen one is saved for the run to place.
#pragma once

#include <cstdint>

#include "frontend/shop_core.h"
#include "platform/core/process_state.h"

namespace sky {

// Gives ShopCore its character data: the base works out states, purchases and display, and asks
// for balance, prices, ownership and selection through the protected overrides. The fields are
// separate members so each can be bound by name, and a private table maps item numbers to them.
// The selection is class-wide, while the balance and flags belong to the instance and are loaded
// on creation.
class SelectCharacter : public ShopCore {
 public:
  // With 100 coins, characters 2 to 4 are for sale at these defaults and 5 to 8 are too dear.
  int32_t priceItem02 = 30;
  int32_t priceItem03 = 60;
  int32_t priceItem04 = 90;
  int32_t priceItem05 = 120;
  int32_t priceItem06 = 250;
  int32_t priceItem07 = 300;
  int32_t priceItem08 = 400;
  int32_t priceItem09 = 500;  // never charged: character 9 is a reward
  int32_t coins = 0;
  static inline ClassValue<int32_t> selectedCharacter{1};
  // 1 means owned and 0 not owned; for any other value StateOf answers kUnknown and the item's
  // display is left alone.
  int32_t character_02_Unlocked = 0;
  int32_t character_03_Unlocked = 0;
  int32_t character_04_Unlocked = 0;
  int32_t character_05_Unlocked = 0;
  int32_t character_06_Unlocked = 0;
  int32_t character_07_Unlocked = 0;
  int32_t character_08_Unlocked = 0;
  int32_t character_09_Unlocked = 0;
  int32_t achievement_10_Unlocked = 0;

  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;

  void SelectCharacter01();
  void SelectCharacter02();
  void SelectCharacter03();
  void SelectCharacter04();
  void SelectCharacter05();
  void SelectCharacter06();
  void SelectCharacter07();
  void SelectCharacter08();
  void SelectCharacter09();
  void BuyItem02();
  void BuyItem03();
  void BuyItem04();
  void BuyItem05();
  void BuyItem06();
  void BuyItem07();
  void BuyItem08();
  void BuyItem09();
  // Takes character 9 back (no control calls it in the shipped scenes).
  void ResetChar09();

  static void Describe(Binder<SelectCharacter>& b);

 protected:
  // The mutable reference lets Buy and GetCoins change the balance in place; UpdateCoins then
  // stores it.
  int32_t& Coins() override { return coins; }
  const int32_t& Coins() const override { return coins; }
  const int32_t& Owned(int item) const override;
  void SetOwned(int item, int32_t value) override;
  void SaveOwned(int item) override;
  int32_t PriceOf(int item) const override;
  // Keeps character 9 off sale whatever the balance.
  bool RewardOnly(int item) const override { return item == 9; }
  int32_t Selected() const override { return selectedCharacter; }
  void SetSelected(int32_t item) override { selectedCharacter = item; }
  void SaveSelected() override { SaveSelectedCharacter(); }

 private:
  struct Item;
  static const Item& ItemOf(int item);

  void SaveSelectedCharacter();
  void SaveCharacter_02_Unlocked();
  void SaveCharacter_03_Unlocked();
  void SaveCharacter_04_Unlocked();
  void SaveCharacter_05_Unlocked();
  void SaveCharacter_06_Unlocked();
  void SaveCharacter_07_Unlocked();
  void SaveCharacter_08_Unlocked();
  void SaveCharacter_09_Unlocked();
  void SaveFlag(int item);
};

}  // namespace sky
