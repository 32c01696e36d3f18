/*
 * Runs the level map's shop for levels 2 to 10. One table ties each level to its stored keys,
 * labels, price and class-wide flags, and the numbered operations, the bindings and the loops all
 * work from it. OnCreate claims the shared instance and finds the labels; OnBegin then loads flags
 * and coins and has PriceLevels derive the ready flags and label texts. A purchase updates flag
 * and balance, stores both and prices every level again. LevelCell reads the resulting flags
 * through FlagsOf.
 */
#include "frontend/map_manager.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

// One row of the level table. Prices, labels and label numbers belong to a manager instance, so
// the row holds pointers to members, to be applied with this->*. The three flags are class-wide,
// so plain pointers reach them without an instance.
struct MapManager::Level {
  int number;
  const char* unlockKey;
  const char* buyKey;
  const char* priceLabelName;
  const char* readyLabelName;
  int32_t MapManager::*price;
  Ref<Text> MapManager::*priceLabel;
  Ref<Text> MapManager::*readyLabel;
  // The number printed before the slash in the label; PriceLevels rewrites it on each pass.
  int32_t MapManager::*labelFirst;
  ClassValue<int32_t>* unlocked;
  ClassValue<int32_t>* purchased;
  ClassValue<int32_t>* ready;
  // Operations are bound as functions without arguments, hence a separate wrapper for each level.
  void (MapManager::*buy)();
  void (MapManager::*save)();
};

namespace {
const Registration<MapManager> kMapManagerRegistration("MapManager");
}

// The single list of sellable levels. Level 1 has no row, so it has no price and no flags here.
const std::array<MapManager::Level, 9>& MapManager::Levels() {
  using M = MapManager;
  // Built on the first call and shared from then on, so references and pointers to its rows stay
  // valid.
  static const std::array<Level, 9> kLevels{{
      {2, "Level02Unlocked", "Level02Purchased", "Purchase 02 Text", "PurchaseReady 02 Text", &M::level02Price,
       &M::purchase02Text, &M::purchaseReady02Text, &M::purchase02, &level02Unlocked, &level02Purchased, &level02Ready,
       &M::PurchaseLevel02, &M::SavePurchase02},
      {3, "Level03Unlocked", "Level03Purchased", "Purchase 03 Text", "PurchaseReady 03 Text", &M::level03Price,
       &M::purchase03Text, &M::purchaseReady03Text, &M::purchase03, &level03Unlocked, &level03Purchased, &level03Ready,
       &M::PurchaseLevel03, &M::SavePurchase03},
      {4, "Level04Unlocked", "Level04Purchased", "Purchase 04 Text", "PurchaseReady 04 Text", &M::level04Price,
       &M::purchase04Text, &M::purchaseReady04Text, &M::purchase04, &level04Unlocked, &level04Purchased, &level04Ready,
       &M::PurchaseLevel04, &M::SavePurchase04},
      {5, "Level05Unlocked", "Level05Purchased", "Purchase 05 Text", "PurchaseReady 05 Text", &M::level05Price,
       &M::purchase05Text, &M::purchaseReady05Text, &M::purchase05, &level05Unlocked, &level05Purchased, &level05Ready,
       &M::PurchaseLevel05, &M::SavePurchase05},
      {6, "Level06Unlocked", "Level06Purchased", "Purchase 06 Text", "PurchaseReady 06 Text", &M::level06Price,
       &M::purchase06Text, &M::purchaseReady06Text, &M::purchase06, &level06Unlocked, &level06Purchased, &level06Ready,
       &M::PurchaseLevel06, &M::SavePurchase06},
      {7, "Level07Unlocked", "Level07Purchased", "Purchase 07 Text", "PurchaseReady 07 Text", &M::level07Price,
       &M::purchase07Text, &M::purchaseReady07Text, &M::purchase07, &level07Unlocked, &level07Purchased, &level07Ready,
       &M::PurchaseLevel07, &M::SavePurchase07},
      {8, "Level08Unlocked", "Level08Purchased", "Purchase 08 Text", "PurchaseReady 08 Text", &M::level08Price,
       &M::purchase08Text, &M::purchaseReady08Text, &M::purchase08, &level08Unlocked, &level08Purchased, &level08Ready,
       &M::PurchaseLevel08, &M::SavePurchase08},
      {9, "Level09Unlocked", "Level09Purchased", "Purchase 09 Text", "PurchaseReady 09 Text", &M::level09Price,
       &M::purchase09Text, &M::purchaseReady09Text, &M::purchase09, &level09Unlocked, &level09Purchased, &level09Ready,
       &M::PurchaseLevel09, &M::SavePurchase09},
      {10, "Level10Unlocked", "Level10Purchased", "Purchase 10 Text", "PurchaseReady 10 Text", &M::level10Price,
       &M::purchase10Text, &M::purchaseReady10Text, &M::purchase10, &level10Unlocked, &level10Purchased, &level10Ready,
       &M::PurchaseLevel10, &M::SavePurchase10},
  }};
  return kLevels;
}

// Hands out pointers to the live flags, not copies, so a caller sees later changes. A level
// without a row, such as 1 or 11, gives three nulls, which the caller must test for.
MapManager::LevelFlags MapManager::FlagsOf(int level) {
  for (const Level& l : Levels())
    if (l.number == level) return {l.unlocked, l.purchased, l.ready};
  return {nullptr, nullptr, nullptr};
}

void MapManager::Describe(Binder<MapManager>& b) {
  b.Field("MapPanel", &MapManager::MapPanel)
      .Field("InfoPanel", &MapManager::InfoPanel)
      .Field("buySound", &MapManager::buySound)
      .Field("source", &MapManager::source)
      .Field("coins", &MapManager::coins);
  // Every level's fields and operations carry its two-digit number; one kind after another.
  auto each = [](auto&& add) {
    // Level 2 yields "02" and level 10 yields "10", so the price fields become "level02Price" and
    // "level10Price". These names are what content binds to; changing the padding would break the
    // match.
    for (const Level& l : Levels()) add(l, (l.number < 10 ? "0" : "") + std::to_string(l.number));
  };
  each([&](const Level& l, const std::string& n) { b.Field("level" + n + "Price", l.price); });
  each([&](const Level& l, const std::string& n) { b.Field("purchase" + n + "Text", l.priceLabel); });
  each([&](const Level& l, const std::string& n) { b.Field("purchaseReady" + n + "Text", l.readyLabel); });
  each([&](const Level& l, const std::string& n) { b.Field("purchase" + n, l.labelFirst); });
  // The flags are bound as class fields because they belong to no single manager.
  each([&](const Level& l, const std::string& n) { b.ClassField("level" + n + "Unlocked", l.unlocked); });
  each([&](const Level& l, const std::string& n) { b.ClassField("level" + n + "Purchased", l.purchased); });
  each([&](const Level& l, const std::string& n) { b.ClassField("level" + n + "Ready", l.ready); });
  b.Operation("MakeInstance", &MapManager::MakeInstance)
      .Operation("OpenInfoPanel", &MapManager::OpenInfoPanel)
      .Operation("CloseInfoPanel", &MapManager::CloseInfoPanel);
  each([&](const Level& l, const std::string& n) { b.Operation("PurchaseLevel" + n, l.buy); });
  each([&](const Level& l, const std::string& n) { b.Operation("SavePurchase" + n, l.save); });
  b.Operation("UpdateCoins", &MapManager::UpdateCoins);
}

void MapManager::OnCreate() {
  // The first live manager keeps the instance; a later one has its own object destroyed instead of
  // taking over.
  if (!instance.Live())
    instance = Ref<MapManager>(this);
  else
    engine().Destroy(object());
  if (MapPanel) MapPanel->Show();
  if (InfoPanel) InfoPanel->Hide();
  // Labels are looked up by object name, so renaming one in the scene disconnects it. A name that
  // is not found leaves the reference null, and PriceLevels then skips that text.
  for (const Level& l : Levels()) {
    Object* price = engine().Find(l.priceLabelName);
    this->*l.priceLabel = price ? price->GetComponent<Text>() : nullptr;
    Object* ready = engine().Find(l.readyLabelName);
    this->*l.readyLabel = ready ? ready->GetComponent<Text>() : nullptr;
  }
  MakeInstance();
  source = GetComponent<AudioSource>();
}

// Claims the instance only when no live one holds it, so repeated calls change nothing.
void MapManager::MakeInstance() {
  if (!instance.Live()) instance = Ref<MapManager>(this);
}

// Flags and coins must be loaded before PriceLevels, which compares the balance with each price.
// Missing keys count as 0: locked, unbought, no coins.
void MapManager::OnBegin() {
  PrefStore& prefs = engine().prefs();
  for (const Level& l : Levels()) {
    const bool has = prefs.Has(l.unlockKey);
    *l.unlocked = has ? prefs.ReadInt(l.unlockKey) : 0;
    if (l.number == 2 && has) engine().log().Write(std::to_string(l.unlocked->get()));
  }
  for (const Level& l : Levels()) *l.purchased = prefs.Has(l.buyKey) ? prefs.ReadInt(l.buyKey) : 0;
  coins = prefs.Has("Coins") ? prefs.ReadInt("Coins") : 0;
  PriceLevels();
}

// Derives the ready flags and label texts from the current balance. At a price of 500, a balance
// of 700 sets ready to 1 and writes "(500/500 coins)" to the ready label; a balance of 300 sets
// ready to 0 and writes "(300/500)" to the price label. Must run again whenever coins changes.
void MapManager::PriceLevels() {
  for (const Level& l : Levels()) {
    const int32_t price = this->*l.price;
    // An exact match is enough: 500 coins afford a price of 500. Whether the level is unlocked or
    // already bought plays no part here.
    const bool affordable = coins >= price;
    *l.ready = affordable ? 1 : 0;
    int32_t& first = this->*l.labelFirst;
    if (affordable) {
      // Capped at the price, so a larger balance never reads as more than is needed.
      first = price;
      if (const Ref<Text>& label = this->*l.readyLabel)
        label->text = "(" + std::to_string(first) + "/" + std::to_string(price) + " coins)";
    } else {
      first = coins;
      if (const Ref<Text>& label = this->*l.priceLabel)
        label->text = "(" + std::to_string(first) + "/" + std::to_string(price) + ")";
    }
  }
}

// The map stays on screen but stops reacting while the info panel lies over it.
void MapManager::OpenInfoPanel() {
  if (MapPanel) MapPanel->SetInert();
  if (InfoPanel) InfoPanel->Show();
}

void MapManager::CloseInfoPanel() {
  if (MapPanel) MapPanel->Show();
  if (InfoPanel) InfoPanel->Hide();
}

// Sells one level if its conditions hold; otherwise, or for a number without a row, nothing
// changes and no sound plays.
void MapManager::PurchaseLevel(int level) {
  for (const Level& l : Levels()) {
    if (l.number != level) continue;
    const int32_t price = this->*l.price;
    // Only an unlocked, unbought level the balance covers: a second press before the cells
    // catch up, or a stale ready flag, must not sell twice or push the balance below zero.
    if (l.unlocked->get() != 1 || l.purchased->get() != 0 || coins < price) return;
    *l.purchased = 1;
    // Comes after the flag is set, because SavePurchase stores whatever the flag holds at that
    // moment.
    SavePurchase(level);
    // The field is lowered first, since UpdateCoins writes it as it stands.
    coins = coins - price;
    UpdateCoins();
    if (source && buySound) source->PlayOneShot(buySound);
    // The smaller balance can put other levels out of reach. With 700 coins, buying at 500 leaves
    // 200, so a level priced at 300 loses its ready flag.
    PriceLevels();
    return;
  }
}

// Stores the purchased flag alone; the balance is left to UpdateCoins. An unknown level writes
// nothing.
void MapManager::SavePurchase(int level) {
  for (const Level& l : Levels()) {
    if (l.number != level) continue;
    PrefStore& prefs = engine().prefs();
    prefs.WriteInt(l.buyKey, l.purchased->get());
    prefs.Flush();
    return;
  }
}

// Replaces the stored balance with the coins field rather than adding to it, so the field must
// already hold the final amount.
void MapManager::UpdateCoins() {
  PrefStore& prefs = engine().prefs();
  prefs.WriteInt("Coins", coins);
  prefs.Flush();
}

void MapManager::PurchaseLevel02() { PurchaseLevel(2); }
void MapManager::PurchaseLevel03() { PurchaseLevel(3); }
void MapManager::PurchaseLevel04() { PurchaseLevel(4); }
void MapManager::PurchaseLevel05() { PurchaseLevel(5); }
void MapManager::PurchaseLevel06() { PurchaseLevel(6); }
void MapManager::PurchaseLevel07() { PurchaseLevel(7); }
void MapManager::PurchaseLevel08() { PurchaseLevel(8); }
void MapManager::PurchaseLevel09() { PurchaseLevel(9); }
void MapManager::PurchaseLevel10() { PurchaseLevel(10); }

// Calling one of these directly neither sells nor charges; it only stores the current flag.
void MapManager::SavePurchase02() { SavePurchase(2); }
void MapManager::SavePurchase03() { SavePurchase(3); }
void MapManager::SavePurchase04() { SavePurchase(4); }
void MapManager::SavePurchase05() { SavePurchase(5); }
void MapManager::SavePurchase06() { SavePurchase(6); }
void MapManager::SavePurchase07() { SavePurchase(7); }
void MapManager::SavePurchase08() { SavePurchase(8); }
void MapManager::SavePurchase09() { SavePurchase(9); }
void MapManager::SavePurchase10() { SavePurchase(10); }

}  // namespace sky
