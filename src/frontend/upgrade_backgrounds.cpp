/*
 * Loads the background shop's balance, choice and owned flags from the saved preferences, then
 * lets ShopCore work on them through the protected accessors. One table, reached through ItemOf,
 * ties each of the items 2 … 9 to a preference key, a flag field and a save method, so loading,
 * reading and saving all go by item number. OnCreate has to fill the fields before OnBegin shows
 * the balance and the items from them. Presses arrive at the numbered methods, which pass their
 * number on to Choose or Buy.
 */
#include "frontend/upgrade_backgrounds.h"

#include <array>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

// One row per item with an owned flag. The pointers are to members, not to one object's data, so a
// single table serves any instance, which applies them with this->*.
struct UpgradeBackgrounds::Item {
  const char* key;
  int32_t UpgradeBackgrounds::*owned;
  void (UpgradeBackgrounds::*save)();
};

namespace {
const Registration<UpgradeBackgrounds> kUpgradeBackgroundsRegistration("UpgradeBackgrounds");
}

// The row of item 2 … 9. Item 1 has no owned flag and so no row; the caller keeps the number in
// range.
const UpgradeBackgrounds::Item& UpgradeBackgrounds::ItemOf(int item) {
  using U = UpgradeBackgrounds;
  // Built once, on the first call. The rows stand in item order because the lookup is by position
  // alone: a row out of place would load and save another item's flag.
  static const std::array<Item, 8> kItems{{
      {"Background_02_Unlocked", &U::background_02_Unlocked, &U::SaveBackground_02_Unlocked},
      {"Background_03_Unlocked", &U::background_03_Unlocked, &U::SaveBackground_03_Unlocked},
      {"Background_04_Unlocked", &U::background_04_Unlocked, &U::SaveBackground_04_Unlocked},
      {"Background_05_Unlocked", &U::background_05_Unlocked, &U::SaveBackground_05_Unlocked},
      {"Background_06_Unlocked", &U::background_06_Unlocked, &U::SaveBackground_06_Unlocked},
      {"Background_07_Unlocked", &U::background_07_Unlocked, &U::SaveBackground_07_Unlocked},
      {"Background_08_Unlocked", &U::background_08_Unlocked, &U::SaveBackground_08_Unlocked},
      {"Background_09_Unlocked", &U::background_09_Unlocked, &U::SaveBackground_09_Unlocked},
  }};
  // Item 2 is at index 0 and item 9 at index 7. Item 1 would give -1, which the cast turns into a
  // huge index.
  return kItems[static_cast<size_t>(item - 2)];
}

void UpgradeBackgrounds::Describe(Binder<UpgradeBackgrounds>& b) {
  // Binds the references and sounds that ShopCore declares as if they were members of this class.
  DescribeShelf(b);
  // selectedBackground is static, so it is bound by its address through ClassField; the others are
  // bound by member pointer.
  b.Field("priceAllBackgrounds", &UpgradeBackgrounds::priceAllBackgrounds)
      .Field("coins", &UpgradeBackgrounds::coins)
      .ClassField("selectedBackground", &selectedBackground)
      .Field("background_02_Unlocked", &UpgradeBackgrounds::background_02_Unlocked)
      .Field("background_03_Unlocked", &UpgradeBackgrounds::background_03_Unlocked)
      .Field("background_04_Unlocked", &UpgradeBackgrounds::background_04_Unlocked)
      .Field("background_05_Unlocked", &UpgradeBackgrounds::background_05_Unlocked)
      .Field("background_06_Unlocked", &UpgradeBackgrounds::background_06_Unlocked)
      .Field("background_07_Unlocked", &UpgradeBackgrounds::background_07_Unlocked)
      .Field("background_08_Unlocked", &UpgradeBackgrounds::background_08_Unlocked)
      .Field("background_09_Unlocked", &UpgradeBackgrounds::background_09_Unlocked);
  b.Operation("SelectBackground01", &UpgradeBackgrounds::SelectBackground01)
      .Operation("SelectBackground02", &UpgradeBackgrounds::SelectBackground02)
      .Operation("SelectBackground03", &UpgradeBackgrounds::SelectBackground03)
      .Operation("SelectBackground04", &UpgradeBackgrounds::SelectBackground04)
      .Operation("SelectBackground05", &UpgradeBackgrounds::SelectBackground05)
      .Operation("SelectBackground06", &UpgradeBackgrounds::SelectBackground06)
      .Operation("SelectBackground07", &UpgradeBackgrounds::SelectBackground07)
      .Operation("SelectBackground08", &UpgradeBackgrounds::SelectBackground08)
      .Operation("SelectBackground09", &UpgradeBackgrounds::SelectBackground09)
      .Operation("BuyItem02", &UpgradeBackgrounds::BuyItem02)
      .Operation("BuyItem03", &UpgradeBackgrounds::BuyItem03)
      .Operation("BuyItem04", &UpgradeBackgrounds::BuyItem04)
      .Operation("BuyItem05", &UpgradeBackgrounds::BuyItem05)
      .Operation("BuyItem06", &UpgradeBackgrounds::BuyItem06)
      .Operation("BuyItem07", &UpgradeBackgrounds::BuyItem07)
      .Operation("BuyItem08", &UpgradeBackgrounds::BuyItem08)
      .Operation("BuyItem09", &UpgradeBackgrounds::BuyItem09)
      .Operation("GoToMenu", &UpgradeBackgrounds::GoToMenu)
      .Operation("GetCoins", &UpgradeBackgrounds::GetCoins)
      .Operation("UpdateCoins", &UpgradeBackgrounds::UpdateCoins);
}

// A key that was never saved gives the starting state: no coins, background 1 chosen, 2 … 9 not
// owned. The fields are overwritten either way, so values they held before this call do not
// survive it.
void UpgradeBackgrounds::OnCreate() {
  PrefStore& prefs = engine().prefs();
  coins = prefs.Has("Coins") ? prefs.ReadInt("Coins") : 0;
  selectedBackground = prefs.Has("SelectedBackground") ? prefs.ReadInt("SelectedBackground") : 1;
  for (int item = 2; item <= 9; ++item) {
    const Item& i = ItemOf(item);
    this->*i.owned = prefs.Has(i.key) ? prefs.ReadInt(i.key) : 0;
  }
  // Replaces whatever the bound source field held with the audio source found here.
  source = GetComponent<AudioSource>();
}

void UpgradeBackgrounds::OnBegin() {
  WriteBalance();
  RefreshItems();
}

// Refreshing every frame lets a purchase, a new choice or a changed balance reach the items
// without the code that made the change asking for it. The balance line is not rewritten here.
void UpgradeBackgrounds::OnFrame() { RefreshItems(); }

const int32_t& UpgradeBackgrounds::Owned(int item) const { return this->*ItemOf(item).owned; }
// Changes the field alone; SaveOwned has to follow for the change to be stored.
void UpgradeBackgrounds::SetOwned(int item, int32_t value) { this->*ItemOf(item).owned = value; }
// Takes the row's save method, which comes back to SaveFlag with the same number: item 4 runs
// SaveBackground_04_Unlocked, then SaveFlag(4), which writes under "Background_04_Unlocked".
void UpgradeBackgrounds::SaveOwned(int item) { (this->*ItemOf(item).save)(); }

// Stores the flag as the field holds it now, so SetOwned must come first. The flush follows each
// write, so no later step is needed to store it.
void UpgradeBackgrounds::SaveFlag(int item) {
  const Item& i = ItemOf(item);
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt(i.key, this->*i.owned);
  prefs.Flush();
}

// Stores the current choice, so SetSelected must have run before it.
void UpgradeBackgrounds::SaveSelectedBackground() {
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt("SelectedBackground", selectedBackground);
  prefs.Flush();
}

void UpgradeBackgrounds::SaveBackground_02_Unlocked() { SaveFlag(2); }
void UpgradeBackgrounds::SaveBackground_03_Unlocked() { SaveFlag(3); }
void UpgradeBackgrounds::SaveBackground_04_Unlocked() { SaveFlag(4); }
void UpgradeBackgrounds::SaveBackground_05_Unlocked() { SaveFlag(5); }
void UpgradeBackgrounds::SaveBackground_06_Unlocked() { SaveFlag(6); }
void UpgradeBackgrounds::SaveBackground_07_Unlocked() { SaveFlag(7); }
void UpgradeBackgrounds::SaveBackground_08_Unlocked() { SaveFlag(8); }
void UpgradeBackgrounds::SaveBackground_09_Unlocked() { SaveFlag(9); }

void UpgradeBackgrounds::SelectBackground01() { Choose(1); }
void UpgradeBackgrounds::SelectBackground02() { Choose(2); }
void UpgradeBackgrounds::SelectBackground03() { Choose(3); }
void UpgradeBackgrounds::SelectBackground04() { Choose(4); }
void UpgradeBackgrounds::SelectBackground05() { Choose(5); }
void UpgradeBackgrounds::SelectBackground06() { Choose(6); }
void UpgradeBackgrounds::SelectBackground07() { Choose(7); }
void UpgradeBackgrounds::SelectBackground08() { Choose(8); }
void UpgradeBackgrounds::SelectBackground09() { Choose(9); }

// The buy methods start at 2, since item 1 has no flag that a purchase could set.
void UpgradeBackgrounds::BuyItem02() { Buy(2); }
void UpgradeBackgrounds::BuyItem03() { Buy(3); }
void UpgradeBackgrounds::BuyItem04() { Buy(4); }
void UpgradeBackgrounds::BuyItem05() { Buy(5); }
void UpgradeBackgrounds::BuyItem06() { Buy(6); }
void UpgradeBackgrounds::BuyItem07() { Buy(7); }
void UpgradeBackgrounds::BuyItem08() { Buy(8); }
void UpgradeBackgrounds::BuyItem09() { Buy(9); }

}  // namespace sky
