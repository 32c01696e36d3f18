// UpgradeBackgrounds: the background shop, twin of the character shop. Every background 2 … 9
// costs the same; the choice is kept for this shop only.
#pragma once

#include <cstdint>

#include "frontend/shop_core.h"
#include "platform/core/process_state.h"

namespace sky {

// Holds the shop's working copies of the saved values. ShopCore reaches them only through the
// overrides below, so a new field takes part in buying or selecting only once an override returns
// it.
class UpgradeBackgrounds : public ShopCore {
 public:
  // One price for every item; Describe binds it by name, so content can replace the 50.
  int32_t priceAllBackgrounds = 50;
  int32_t coins = 0;
  // Static, so all instances share one choice and it can be read without a shop object. It is 1
  // until OnCreate reads the saved number.
  static inline ClassValue<int32_t> selectedBackground{1};
  // Owned flags: 0 is not owned, 1 is owned. Each needs its row in ItemOf's table to be loaded and
  // saved.
  int32_t background_02_Unlocked = 0;
  int32_t background_03_Unlocked = 0;
  int32_t background_04_Unlocked = 0;
  int32_t background_05_Unlocked = 0;
  int32_t background_06_Unlocked = 0;
  int32_t background_07_Unlocked = 0;
  int32_t background_08_Unlocked = 0;
  int32_t background_09_Unlocked = 0;

  void OnCreate() override;
  void OnBegin() override;
  void OnFrame() override;

  void SelectBackground01();
  void SelectBackground02();
  void SelectBackground03();
  void SelectBackground04();
  void SelectBackground05();
  void SelectBackground06();
  void SelectBackground07();
  void SelectBackground08();
  void SelectBackground09();
  void BuyItem02();
  void BuyItem03();
  void BuyItem04();
  void BuyItem05();
  void BuyItem06();
  void BuyItem07();
  void BuyItem08();
  void BuyItem09();

  static void Describe(Binder<UpgradeBackgrounds>& b);

 protected:
  // A reference, so ShopCore can change the balance in place; that changes the copy, not the save.
  int32_t& Coins() override { return coins; }
  const int32_t& Coins() const override { return coins; }
  const int32_t& Owned(int item) const override;
  void SetOwned(int item, int32_t value) override;
  void SaveOwned(int item) override;
  // The item number is ignored, as the price is the same for all.
  int32_t PriceOf(int) const override { return priceAllBackgrounds; }
  int32_t Selected() const override { return selectedBackground; }
  void SetSelected(int32_t item) override { selectedBackground = item; }
  void SaveSelected() override { SaveSelectedBackground(); }

 private:
  struct Item;
  // Item is only declared here, which is enough to return a reference; its members are known in
  // the .cpp file alone.
  static const Item& ItemOf(int item);

  void SaveSelectedBackground();
  void SaveBackground_02_Unlocked();
  void SaveBackground_03_Unlocked();
  void SaveBackground_04_Unlocked();
  void SaveBackground_05_Unlocked();
  void SaveBackground_06_Unlocked();
  void SaveBackground_07_Unlocked();
  void SaveBackground_08_Unlocked();
  void SaveBackground_09_Unlocked();
  void SaveFlag(int item);
};

}  // namespace sky
