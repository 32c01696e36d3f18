/*
 * Works out a state for each of nine items, shows it, and handles buying, choosing and the
 * balance, while a derived class holds the data behind virtual accessors. StateOf is the one rule
 * for both display and sale, so Buy accepts an item only in the state that shows its buy button.
 */
#include "frontend/shop_core.h"

#include <array>
#include <climits>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

struct Shelf {
  Ref<Image> ShopCore::*highlight;
  Ref<PanelGroup> ShopCore::*select;
  Ref<PanelGroup> ShopCore::*locked;  // the last three are empty for item 1
  Ref<PanelGroup> ShopCore::*buy;
  Ref<PanelGroup> ShopCore::*noMoney;
};

using S = ShopCore;
const std::array<Shelf, 9> kShelves{{
    {&S::selected01, &S::Item_01_Btn_Select, nullptr, nullptr, nullptr},
    {&S::selected02, &S::Item_02_Btn_Select, &S::Item_02_Img_Locked, &S::Item_02_Btn_Buy, &S::Item_02_Img_NoMoney},
    {&S::selected03, &S::Item_03_Btn_Select, &S::Item_03_Img_Locked, &S::Item_03_Btn_Buy, &S::Item_03_Img_NoMoney},
    {&S::selected04, &S::Item_04_Btn_Select, &S::Item_04_Img_Locked, &S::Item_04_Btn_Buy, &S::Item_04_Img_NoMoney},
    {&S::selected05, &S::Item_05_Btn_Select, &S::Item_05_Img_Locked, &S::Item_05_Btn_Buy, &S::Item_05_Img_NoMoney},
    {&S::selected06, &S::Item_06_Btn_Select, &S::Item_06_Img_Locked, &S::Item_06_Btn_Buy, &S::Item_06_Img_NoMoney},
    {&S::selected07, &S::Item_07_Btn_Select, &S::Item_07_Img_Locked, &S::Item_07_Btn_Buy, &S::Item_07_Img_NoMoney},
    {&S::selected08, &S::Item_08_Btn_Select, &S::Item_08_Img_Locked, &S::Item_08_Btn_Buy, &S::Item_08_Img_NoMoney},
    {&S::selected09, &S::Item_09_Btn_Select, &S::Item_09_Img_Locked, &S::Item_09_Btn_Buy, &S::Item_09_Img_NoMoney},
}};

// A null member pointer means the item has no such panel, as with item 1, which is never locked or
// sold.
void Set(ShopCore& shop, Ref<PanelGroup> ShopCore::*member, bool shown) {
  if (!member) return;
  PanelGroup::SetShown(shop.*member, shown);
}

}  // namespace

// Ownership is tested before price, so an owned item is never offered again. A balance equal to
// the price is enough: 90 coins buy an item at 90, while 89 make it too dear.
ShopCore::ItemState ShopCore::StateOf(int item) const {
  if (item < 1 || item > 9) return ItemState::kUnknown;
  const int32_t owned = item == 1 ? 1 : Owned(item);
  if (owned == 1) return Selected() == item ? ItemState::kSelected : ItemState::kOwned;
  if (owned != 0) return ItemState::kUnknown;
  if (RewardOnly(item)) return ItemState::kRewardOnly;
  return Coins() >= PriceOf(item) ? ItemState::kForSale : ItemState::kTooDear;
}

void ShopCore::Apply(int item, ItemState state) {
  // An unknown state leaves the panels as they were, and also keeps an item number outside 1 to 9
  // from indexing the table.
  if (state == ItemState::kUnknown) return;
  const Shelf& shelf = kShelves[static_cast<size_t>(item - 1)];
  if (const Ref<Image>& highlight = this->*shelf.highlight) highlight->enabled = state == ItemState::kSelected;
  Set(*this, shelf.select, state == ItemState::kOwned);
  // The lock accompanies the buy button or the no-money panel, and stands alone for a reward-only
  // item.
  Set(*this, shelf.locked,
      state == ItemState::kForSale || state == ItemState::kTooDear || state == ItemState::kRewardOnly);
  Set(*this, shelf.buy, state == ItemState::kForSale);
  Set(*this, shelf.noMoney, state == ItemState::kTooDear);
}

void ShopCore::RefreshItems() {
  for (int item = 1; item <= 9; ++item) Apply(item, StateOf(item));
}

void ShopCore::WriteBalance() {
  if (coinsCounter) coinsCounter->text = "You have " + std::to_string(Coins()) + " coins to spend";
}

void ShopCore::Buy(int item) {
  // A second press finds the item owned and charges nothing.
  if (StateOf(item) != ItemState::kForSale) return;
  Coins() = Coins() - PriceOf(item);
  if (source && buySound) source->PlayOneShot(buySound);
  SetOwned(item, 1);
  UpdateCoins();
  SaveOwned(item);
  WriteBalance();
}

// Expects an owned item; ownership is not tested here, and Apply shows the select button only for
// kOwned.
void ShopCore::Choose(int item) {
  if (source && buttonSound) source->PlayOneShot(buttonSound);
  SetSelected(item);
  SaveSelected();
}

void ShopCore::UpdateCoins() {
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt("Coins", Coins());
  prefs.Flush();
}

void ShopCore::GetCoins() {
  // Saturates rather than wrapping on a balance a damaged store could hold.
  Coins() = Coins() > INT32_MAX - 100 ? INT32_MAX : Coins() + 100;
  UpdateCoins();
  WriteBalance();
}

void ShopCore::GoToMenu() { engine().LoadScene("Menu"); }

}  // namespace sky
