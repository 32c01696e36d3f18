/*
 * Supplies the character data behind the shop: it loads the balance, selection and ownership on
 * creation, may grant character 9 on begin, and refreshes the items every frame. ShopCore holds
 * the rules for states, buying and display, and reaches the fields here through virtual accessors
 * that look up a row with ItemOf. The numbered select and buy operations only pass their item
 * number on to Choose and Buy.
 */
#include "frontend/select_character.h"

#include <array>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

// Ties an item number to its store key, its two fields and its named save method, so the accessors
// need no switch over items.
struct SelectCharacter::Item {
  const char* key;
  int32_t SelectCharacter::*owned;
  int32_t SelectCharacter::*price;
  void (SelectCharacter::*save)();
};

namespace {
const Registration<SelectCharacter> kSelectCharacterRegistration("SelectCharacter");
}

const SelectCharacter::Item& SelectCharacter::ItemOf(int item) {
  using C = SelectCharacter;
  // Character 1 has no row: StateOf counts it as owned without asking, so it needs no flag, price
  // or key.
  static const std::array<Item, 8> kItems{{
      {"Character_02_Unlocked", &C::character_02_Unlocked, &C::priceItem02, &C::SaveCharacter_02_Unlocked},
      {"Character_03_Unlocked", &C::character_03_Unlocked, &C::priceItem03, &C::SaveCharacter_03_Unlocked},
      {"Character_04_Unlocked", &C::character_04_Unlocked, &C::priceItem04, &C::SaveCharacter_04_Unlocked},
      {"Character_05_Unlocked", &C::character_05_Unlocked, &C::priceItem05, &C::SaveCharacter_05_Unlocked},
      {"Character_06_Unlocked", &C::character_06_Unlocked, &C::priceItem06, &C::SaveCharacter_06_Unlocked},
      {"Character_07_Unlocked", &C::character_07_Unlocked, &C::priceItem07, &C::SaveCharacter_07_Unlocked},
      {"Character_08_Unlocked", &C::character_08_Unlocked, &C::priceItem08, &C::SaveCharacter_08_Unlocked},
      {"Character_09_Unlocked", &C::character_09_Unlocked, &C::priceItem09, &C::SaveCharacter_09_Unlocked},
  }};
  // Valid for items 2 to 9 only, which map to rows 0 to 7; the index is not checked. Code that
  // loops over items must start at 2 or handle item 1 first, as StateOf does.
  return kItems[static_cast<size_t>(item - 2)];
}

void SelectCharacter::Describe(Binder<SelectCharacter>& b) {
  DescribeShelf(b);
  b.Field("priceItem02", &SelectCharacter::priceItem02)
      .Field("priceItem03", &SelectCharacter::priceItem03)
      .Field("priceItem04", &SelectCharacter::priceItem04)
      .Field("priceItem05", &SelectCharacter::priceItem05)
      .Field("priceItem06", &SelectCharacter::priceItem06)
      .Field("priceItem07", &SelectCharacter::priceItem07)
      .Field("priceItem08", &SelectCharacter::priceItem08)
      .Field("priceItem09", &SelectCharacter::priceItem09)
      .Field("coins", &SelectCharacter::coins)
      .ClassField("selectedCharacter", &selectedCharacter)
      .Field("character_02_Unlocked", &SelectCharacter::character_02_Unlocked)
      .Field("character_03_Unlocked", &SelectCharacter::character_03_Unlocked)
      .Field("character_04_Unlocked", &SelectCharacter::character_04_Unlocked)
      .Field("character_05_Unlocked", &SelectCharacter::character_05_Unlocked)
      .Field("character_06_Unlocked", &SelectCharacter::character_06_Unlocked)
      .Field("character_07_Unlocked", &SelectCharacter::character_07_Unlocked)
      .Field("character_08_Unlocked", &SelectCharacter::character_08_Unlocked)
      .Field("character_09_Unlocked", &SelectCharacter::character_09_Unlocked)
      .Field("achievement_10_Unlocked", &SelectCharacter::achievement_10_Unlocked);
  // Each operation takes no argument, so every item needs an entry of its own for selecting and
  // for buying.
  b.Operation("SelectCharacter01", &SelectCharacter::SelectCharacter01)
      .Operation("SelectCharacter02", &SelectCharacter::SelectCharacter02)
      .Operation("SelectCharacter03", &SelectCharacter::SelectCharacter03)
      .Operation("SelectCharacter04", &SelectCharacter::SelectCharacter04)
      .Operation("SelectCharacter05", &SelectCharacter::SelectCharacter05)
      .Operation("SelectCharacter06", &SelectCharacter::SelectCharacter06)
      .Operation("SelectCharacter07", &SelectCharacter::SelectCharacter07)
      .Operation("SelectCharacter08", &SelectCharacter::SelectCharacter08)
      .Operation("SelectCharacter09", &SelectCharacter::SelectCharacter09)
      .Operation("BuyItem02", &SelectCharacter::BuyItem02)
      .Operation("BuyItem03", &SelectCharacter::BuyItem03)
      .Operation("BuyItem04", &SelectCharacter::BuyItem04)
      .Operation("BuyItem05", &SelectCharacter::BuyItem05)
      .Operation("BuyItem06", &SelectCharacter::BuyItem06)
      .Operation("BuyItem07", &SelectCharacter::BuyItem07)
      .Operation("BuyItem08", &SelectCharacter::BuyItem08)
      .Operation("BuyItem09", &SelectCharacter::BuyItem09)
      .Operation("GoToMenu", &SelectCharacter::GoToMenu)
      .Operation("GetCoins", &SelectCharacter::GetCoins)
      .Operation("UpdateCoins", &SelectCharacter::UpdateCoins)
      .Operation("ResetChar09", &SelectCharacter::ResetChar09);
}

void SelectCharacter::OnCreate() {
  PrefStore& prefs = engine().prefs();
  // An empty store starts with no coins and character 1 chosen, the one character that needs no
  // purchase.
  coins = prefs.Has("Coins") ? prefs.ReadInt("Coins") : 0;
  selectedCharacter = prefs.Has("SelectedCharacter") ? prefs.ReadInt("SelectedCharacter") : 1;
  engine().log().Write("Selected Character is " + std::to_string(selectedCharacter.get()));
  for (int item = 2; item <= 9; ++item) {
    const Item& i = ItemOf(item);
    this->*i.owned = prefs.Has(i.key) ? prefs.ReadInt(i.key) : 0;
  }
  // This is the key ResetAchievements writes. Ownership of character 9 has its own key, so
  // resetting the achievements does not take the character back.
  achievement_10_Unlocked = prefs.Has("Achievement10Unlocked") ? prefs.ReadInt("Achievement10Unlocked") : 0;
  // Buy and Choose test the source before playing, so both still work without one.
  source = GetComponent<AudioSource>();
}

void SelectCharacter::OnBegin() {
  // Needs the balance read in OnCreate. Later frames refresh the items but not this label, so Buy
  // and GetCoins rewrite it themselves.
  WriteBalance();
  // Achievement 10 gives character 9: free, silent, the selection left as it is.
  if (achievement_10_Unlocked == 1 && character_09_Unlocked == 0) {
    // The field is set first because the save writes the field's value. Once it is stored as 1 the
    // grant does not run again, but after ResetChar09 the next opening grants the character anew
    // if the achievement still stands.
    character_09_Unlocked = 1;
    SaveCharacter_09_Unlocked();
  }
  RefreshItems();
}

// This is how a purchase or a new choice reaches the screen: Buy and Choose change the data
// without refreshing the items.
void SelectCharacter::OnFrame() { RefreshItems(); }

const int32_t& SelectCharacter::Owned(int item) const { return this->*ItemOf(item).owned; }
void SelectCharacter::SetOwned(int item, int32_t value) { this->*ItemOf(item).owned = value; }
int32_t SelectCharacter::PriceOf(int item) const { return this->*ItemOf(item).price; }
// Goes through the named method in the row: SaveOwned(4) calls SaveCharacter_04_Unlocked, which
// calls SaveFlag(4).
void SelectCharacter::SaveOwned(int item) { (this->*ItemOf(item).save)(); }

// Writes the flag as the field holds it, so the field must be updated before the call, as Buy does
// with SetOwned.
void SelectCharacter::SaveFlag(int item) {
  const Item& i = ItemOf(item);
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt(i.key, this->*i.owned);
  prefs.Flush();
}

void SelectCharacter::SaveSelectedCharacter() {
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt("SelectedCharacter", selectedCharacter);
  prefs.Flush();
}

// Clears the flag only; the selection keeps its value. With the flag at 0, StateOf reports
// character 9 as reward-only.
void SelectCharacter::ResetChar09() {
  character_09_Unlocked = 0;
  SaveCharacter_09_Unlocked();
  engine().log().Write("Char 9 " + std::to_string(character_09_Unlocked));
}

void SelectCharacter::SaveCharacter_02_Unlocked() { SaveFlag(2); }
void SelectCharacter::SaveCharacter_03_Unlocked() { SaveFlag(3); }
void SelectCharacter::SaveCharacter_04_Unlocked() { SaveFlag(4); }
void SelectCharacter::SaveCharacter_05_Unlocked() { SaveFlag(5); }
void SelectCharacter::SaveCharacter_06_Unlocked() { SaveFlag(6); }
void SelectCharacter::SaveCharacter_07_Unlocked() { SaveFlag(7); }
void SelectCharacter::SaveCharacter_08_Unlocked() { SaveFlag(8); }
void SelectCharacter::SaveCharacter_09_Unlocked() { SaveFlag(9); }

void SelectCharacter::SelectCharacter01() { Choose(1); }
void SelectCharacter::SelectCharacter02() { Choose(2); }
void SelectCharacter::SelectCharacter03() { Choose(3); }
void SelectCharacter::SelectCharacter04() { Choose(4); }
void SelectCharacter::SelectCharacter05() { Choose(5); }
void SelectCharacter::SelectCharacter06() { Choose(6); }
void SelectCharacter::SelectCharacter07() { Choose(7); }
void SelectCharacter::SelectCharacter08() { Choose(8); }
void SelectCharacter::SelectCharacter09() { Choose(9); }

void SelectCharacter::BuyItem02() { Buy(2); }
void SelectCharacter::BuyItem03() { Buy(3); }
void SelectCharacter::BuyItem04() { Buy(4); }
void SelectCharacter::BuyItem05() { Buy(5); }
void SelectCharacter::BuyItem06() { Buy(6); }
void SelectCharacter::BuyItem07() { Buy(7); }
void SelectCharacter::BuyItem08() { Buy(8); }
// Has no effect, because StateOf never reports character 9 as for sale and Buy stops there.
void SelectCharacter::BuyItem09() { Buy(9); }

}  // namespace sky
