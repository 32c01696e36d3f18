// ShopCore: what the character shop and the background shop have in common — nine items, each
// shown as selected, owned, for sale, too dear or (in the character shop) reward only; buying
// and selecting with their sounds and saves; the balance line. Each shop keeps its own keys,
// prices and selection and tells the core about them.
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip_ref.h"
#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class AudioSource;
class Image;
class PanelGroup;
class Text;

class ShopCore : public Component {
 public:
  enum class ItemState { kSelected, kOwned, kForSale, kTooDear, kRewardOnly, kUnknown };

  Ref<PanelGroup> Item_01_Btn_Select;
  Ref<PanelGroup> Item_02_Img_Locked, Item_02_Img_NoMoney, Item_02_Btn_Buy, Item_02_Btn_Select;
  Ref<PanelGroup> Item_03_Img_Locked, Item_03_Img_NoMoney, Item_03_Btn_Buy, Item_03_Btn_Select;
  Ref<PanelGroup> Item_04_Img_Locked, Item_04_Img_NoMoney, Item_04_Btn_Buy, Item_04_Btn_Select;
  Ref<PanelGroup> Item_05_Img_Locked, Item_05_Img_NoMoney, Item_05_Btn_Buy, Item_05_Btn_Select;
  Ref<PanelGroup> Item_06_Img_Locked, Item_06_Img_NoMoney, Item_06_Btn_Buy, Item_06_Btn_Select;
  Ref<PanelGroup> Item_07_Img_Locked, Item_07_Img_NoMoney, Item_07_Btn_Buy, Item_07_Btn_Select;
  Ref<PanelGroup> Item_08_Img_Locked, Item_08_Img_NoMoney, Item_08_Btn_Buy, Item_08_Btn_Select;
  Ref<PanelGroup> Item_09_Img_Locked, Item_09_Img_NoMoney, Item_09_Btn_Buy, Item_09_Btn_Select;
  AudioClipRef buySound;     // once per buy
  AudioClipRef buttonSound;  // once per select
  Ref<AudioSource> source;
  Ref<Image> selected01, selected02, selected03, selected04, selected05, selected06, selected07, selected08, selected09;
  Ref<Text> coinsCounter;

  // The state the item (1 … 9) shows from the shop's copies; kUnknown for an owned flag that
  // is neither 0 nor 1, whose display is then left alone.
  ItemState StateOf(int item) const;

  // Save the shop's balance; add 100 coins (no control calls it in the shipped scenes); leave.
  void UpdateCoins();
  void GetCoins();
  void GoToMenu();

 protected:
  // The shop's own copies and saves.
  virtual int32_t& Coins() = 0;
  virtual const int32_t& Coins() const = 0;
  // Owned flag of item 2 … 9.
  virtual const int32_t& Owned(int item) const = 0;
  virtual void SetOwned(int item, int32_t value) = 0;
  virtual void SaveOwned(int item) = 0;
  virtual int32_t PriceOf(int item) const = 0;
  // An item given, never sold.
  virtual bool RewardOnly(int item) const { return false; }
  virtual int32_t Selected() const = 0;
  virtual void SetSelected(int32_t item) = 0;
  virtual void SaveSelected() = 0;

  void RefreshItems();
  void WriteBalance();
  // Sells the item only in its for-sale state, so repeated presses before the next refresh
  // cannot charge twice.
  void Buy(int item);
  void Choose(int item);

  template <class T>
  static void DescribeShelf(Binder<T>& b);

 private:
  void Apply(int item, ItemState state);
};

template <class T>
void ShopCore::DescribeShelf(Binder<T>& b) {
  auto group = [](Ref<PanelGroup> ShopCore::*m) { return static_cast<Ref<PanelGroup> T::*>(m); };
  auto image = [](Ref<Image> ShopCore::*m) { return static_cast<Ref<Image> T::*>(m); };
  using S = ShopCore;
  b.Field("Item_01_Btn_Select", group(&S::Item_01_Btn_Select))
      .Field("Item_02_Img_Locked", group(&S::Item_02_Img_Locked))
      .Field("Item_02_Img_NoMoney", group(&S::Item_02_Img_NoMoney))
      .Field("Item_02_Btn_Buy", group(&S::Item_02_Btn_Buy))
      .Field("Item_02_Btn_Select", group(&S::Item_02_Btn_Select))
      .Field("Item_03_Img_Locked", group(&S::Item_03_Img_Locked))
      .Field("Item_03_Img_NoMoney", group(&S::Item_03_Img_NoMoney))
      .Field("Item_03_Btn_Buy", group(&S::Item_03_Btn_Buy))
      .Field("Item_03_Btn_Select", group(&S::Item_03_Btn_Select))
      .Field("Item_04_Img_Locked", group(&S::Item_04_Img_Locked))
      .Field("Item_04_Img_NoMoney", group(&S::Item_04_Img_NoMoney))
      .Field("Item_04_Btn_Buy", group(&S::Item_04_Btn_Buy))
      .Field("Item_04_Btn_Select", group(&S::Item_04_Btn_Select))
      .Field("Item_05_Img_Locked", group(&S::Item_05_Img_Locked))
      .Field("Item_05_Img_NoMoney", group(&S::Item_05_Img_NoMoney))
      .Field("Item_05_Btn_Buy", group(&S::Item_05_Btn_Buy))
      .Field("Item_05_Btn_Select", group(&S::Item_05_Btn_Select))
      .Field("Item_06_Img_Locked", group(&S::Item_06_Img_Locked))
      .Field("Item_06_Img_NoMoney", group(&S::Item_06_Img_NoMoney))
      .Field("Item_06_Btn_Buy", group(&S::Item_06_Btn_Buy))
      .Field("Item_06_Btn_Select", group(&S::Item_06_Btn_Select))
      .Field("Item_07_Img_Locked", group(&S::Item_07_Img_Locked))
      .Field("Item_07_Img_NoMoney", group(&S::Item_07_Img_NoMoney))
      .Field("Item_07_Btn_Buy", group(&S::Item_07_Btn_Buy))
      .Field("Item_07_Btn_Select", group(&S::Item_07_Btn_Select))
      .Field("Item_08_Img_Locked", group(&S::Item_08_Img_Locked))
      .Field("Item_08_Img_NoMoney", group(&S::Item_08_Img_NoMoney))
      .Field("Item_08_Btn_Buy", group(&S::Item_08_Btn_Buy))
      .Field("Item_08_Btn_Select", group(&S::Item_08_Btn_Select))
      .Field("Item_09_Img_Locked", group(&S::Item_09_Img_Locked))
      .Field("Item_09_Img_NoMoney", group(&S::Item_09_Img_NoMoney))
      .Field("Item_09_Btn_Buy", group(&S::Item_09_Btn_Buy))
      .Field("Item_09_Btn_Select", group(&S::Item_09_Btn_Select));
  b.Field("buySound", static_cast<AudioClipRef T::*>(&S::buySound))
      .Field("buttonSound", static_cast<AudioClipRef T::*>(&S::buttonSound))
      .Field("source", static_cast<Ref<AudioSource> T::*>(&S::source));
  b.Field("selected01", image(&S::selected01))
      .Field("selected02", image(&S::selected02))
      .Field("selected03", image(&S::selected03))
      .Field("selected04", image(&S::selected04))
      .Field("selected05", image(&S::selected05))
      .Field("selected06", image(&S::selected06))
      .Field("selected07", image(&S::selected07))
      .Field("selected08", image(&S::selected08))
      .Field("selected09", image(&S::selected09))
      .Field("coinsCounter", static_cast<Ref<Text> T::*>(&S::coinsCounter));
}

}  // namespace sky
