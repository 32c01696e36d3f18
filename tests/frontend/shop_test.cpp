// The character shop and the background shop share their rules; the cases that hold for both
// run over both, the differences have their own tests below.
#include <gtest/gtest.h>

#include <string>

#include "frontend/select_character.h"
#include "frontend/upgrade_backgrounds.h"
#include "frontend_fixture.h"
#include "platform/content/type_registry.h"

namespace sky::test {
namespace {

// Pads to two digits as object names, keys and operations expect: 3 becomes "03".
std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// Everything that differs between the two shops, so that one test body can run over both.
struct ShopKind {
  const char* name;
  const char* scene;
  const char* selectOperation;  // followed by the item's two digits
  const char* flagKey;          // "Character_%s_Unlocked"
  const char* selectedKey;
  // Items 2 … 9 that are ever for sale.
  int lastForSale;
  // Gives the name of the component field that holds an item's price: characters have one per
  // item, such as "priceItem04", while backgrounds share a single field and ignore the item.
  std::string (*priceField)(int item);
};

const ShopKind kCharacters{
    "characters", "CharacterShop", "SelectCharacter", "Character_%s_Unlocked", "SelectedCharacter", 8, [](int item) {
      return "priceItem" + Two(item);
    }};
const ShopKind kBackgrounds{
    "backgrounds", "BackgroundShop", "SelectBackground", "Background_%s_Unlocked", "SelectedBackground", 9, [](int) {
      return std::string("priceAllBackgrounds");
    }};

class ShopFixture : public FrontendFixture {
 protected:
  // Returned as the base Component because the tests reach operations and fields by name through
  // its type information, the same way for both shops.
  Component& Shop() { return *Obj("Shop").GetComponent<ShopCore>(); }
  void Call(const std::string& operation) {
    const OperationInfo* op = Shop().type().FindOperation(operation);
    // A fatal failure here leaves only this helper; the calling test carries on and has to make
    // its own checks.
    ASSERT_NE(op, nullptr) << operation;
    op->call(Shop());
  }
  // The field found is used at once, so priceField must name one that the shop really has.
  int32_t Price(const ShopKind& kind, int item) {
    return Shop().type().FindField(kind.priceField(item))->get(Shop()).get<int32_t>();
  }
  static std::string FlagKey(const ShopKind& kind, int item) {
    char buf[64];
    // The shop's flagKey is the format string and must contain exactly one %s: item 4 of the
    // characters gives "Character_04_Unlocked".
    std::snprintf(buf, sizeof buf, kind.flagKey, Two(item).c_str());
    return buf;
  }
  // What the player sees of an item, read off its highlight and groups.
  std::string Display(int item) {
    const std::string n = "Item " + Two(item);
    const bool lit = Obj(n + " Highlight").GetComponent<Image>()->enabled;
    const std::string select = StateOf(Group(n + " Select"));
    // The first item is judged by its highlight and select group alone, as it is never for sale.
    if (item == 1) {
      if (lit && select == "hidden") return "selected";
      if (!lit && select == "shown") return "owned";
      return "odd: lit=" + std::to_string(lit) + " select=" + select;
    }
    const std::string locked = StateOf(Group(n + " Locked")), buy = StateOf(Group(n + " Buy")),
                      poor = StateOf(Group(n + " NoMoney"));
    // Full description, returned when no known state fits, so a failure prints every part that was
    // read.
    const std::string all =
        "lit=" + std::to_string(lit) + " select=" + select + " locked=" + locked + " buy=" + buy + " nomoney=" + poor;
    if (lit && select == "hidden" && locked == "hidden" && buy == "hidden" && poor == "hidden") return "selected";
    if (!lit && select == "shown" && locked == "hidden" && buy == "hidden" && poor == "hidden") return "owned";
    // The lock stays visible on anything not owned. The second group tells the cases apart: buy
    // when the coins suffice, no money when they do not, and neither for an item that can only be
    // earned.
    if (!lit && select == "hidden" && locked == "shown" && buy == "shown" && poor == "hidden") return "for sale";
    if (!lit && select == "hidden" && locked == "shown" && buy == "hidden" && poor == "shown") return "too dear";
    if (!lit && select == "hidden" && locked == "shown" && buy == "hidden" && poor == "hidden") return "reward only";
    return all;
  }
};

class ShopTest : public ShopFixture, public ::testing::WithParamInterface<ShopKind> {
 protected:
  const ShopKind& kind() const { return GetParam(); }
  void OpenShop() { Open(kind().scene); }
};

TEST_P(ShopTest, FreshInstallOwnsOnlyTheFirstItemAndSelectsIt) {
  OpenShop();
  EXPECT_EQ(Display(1), "selected");
  EXPECT_EQ(TextOf("Balance"), "You have 0 coins to spend");
  // Stops at lastForSale because the ninth character is not "too dear" but "reward only".
  for (int item = 2; item <= kind().lastForSale; ++item) EXPECT_EQ(Display(item), "too dear") << item;
}

TEST_P(ShopTest, ForSaleAtThePriceTooDearOneCoinBelow) {
  // This first visit exists only to read the prices from the component; each balance below needs a
  // fresh visit to take effect.
  OpenShop();
  for (int item = 2; item <= kind().lastForSale; ++item) {
    const int32_t price = Price(kind(), item);
    for (auto [balance, expected] : {std::pair{price, "for sale"}, std::pair{price - 1, "too dear"}}) {
      Stored("Coins", balance);
      OpenShop();
      EXPECT_EQ(Display(item), expected) << "item " << item << " price " << price << " balance " << balance;
    }
  }
}

TEST_P(ShopTest, BuyingSavesCoinsThenTheFlagAndShowsOwnedWithoutSelecting) {
  Stored("Coins", 1000);
  OpenShop();
  const int32_t price = Price(kind(), 4);
  TakeSounds();
  prefs.SetJournal(true);
  Tap("Item 04 Buy Button");
  // Coins are written and flushed before the ownership flag, the reverse of the map, where the
  // flag goes first.
  EXPECT_EQ(Journal(), (std::vector<MemoryPrefStore::Event>{Write("Coins", 1000 - price), Flushed(),
                                                            Write(FlagKey(kind(), 4), 1), Flushed()}));
  EXPECT_EQ(TextOf("Balance"), "You have " + std::to_string(1000 - price) + " coins to spend");
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"buy"});
  Frames(1);
  EXPECT_EQ(Display(4), "owned");
  EXPECT_EQ(Display(1), "selected");
  // Buying must not select: no selection key is written, and the first item keeps its highlight.
  EXPECT_FALSE(prefs.Has(kind().selectedKey));
}

// The buy control stays pressable until the next refresh; the second press must find the
// item owned and charge nothing.
TEST_P(ShopTest, TwoPressesInOneFrameChargeOnceAndNeverGoBelowZero) {
  OpenShop();
  const int32_t price = Price(kind(), 3);
  // The balance equals the price, so a second charge would take it below zero instead of to
  // exactly 0.
  Stored("Coins", price);
  OpenShop();
  TakeSounds();
  Press("Item 03 Buy Button");
  Press("Item 03 Buy Button");
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("Coins"), 0);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"buy"});
  EXPECT_EQ(Display(3), "owned");
}

TEST_P(ShopTest, BuysOutsideTheForSaleStateAreRefused) {
  OpenShop();
  const int32_t price = Price(kind(), 5);
  struct Case {
    const char* name;
    int32_t coins, owned;
  };
  // Three times the price rules out a lack of coins in the last two cases. A flag of 2 means
  // neither owned nor not owned, and the buy is refused for it as well.
  for (const Case& c : {Case{"too dear", price - 1, 0}, Case{"owned", price * 3, 1}, Case{"odd flag", price * 3, 2}}) {
    Stored("Coins", c.coins);
    Stored(FlagKey(kind(), 5), c.owned);
    OpenShop();
    TakeSounds();
    prefs.SetJournal(true);
    // Called by name because the buy group is hidden when an item is too dear or already owned,
    // and the refusal has to come from the shop.
    Call("BuyItem05");
    EXPECT_TRUE(Journal().empty()) << c.name;
    EXPECT_TRUE(TakeSounds().empty()) << c.name;
  }
}

TEST_P(ShopTest, SelectingHighlightsTheItemAndFreesThePreviousOne) {
  // Item 3 is owned but not involved, which shows that selecting item 4 changes only the old and
  // the new selection.
  Stored(FlagKey(kind(), 3), 1);
  Stored(FlagKey(kind(), 4), 1);
  OpenShop();
  TakeSounds();
  prefs.SetJournal(true);
  Tap("Item 04 Select Button");
  EXPECT_EQ(Journal(), (std::vector<MemoryPrefStore::Event>{Write(kind().selectedKey, 4), Flushed()}));
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"button"});
  Frames(1);
  EXPECT_EQ(Display(4), "selected");
  EXPECT_EQ(Display(1), "owned");
  EXPECT_EQ(Display(3), "owned");

  OpenShop();  // everything comes back from the store
  EXPECT_EQ(Display(4), "selected");
  EXPECT_EQ(Display(3), "owned");
  EXPECT_EQ(Display(1), "owned");
}

TEST_P(ShopTest, AStoredSelectionThatIsNotOwnedHighlightsNothing) {
  // Item 5 is selected in the store but has no ownership flag. The shop does not fall back to the
  // first item, which shows as owned, not selected.
  Stored(kind().selectedKey, 5);
  OpenShop();
  EXPECT_EQ(Display(1), "owned");
  for (int item = 2; item <= 9; ++item)
    EXPECT_FALSE(Obj("Item " + Two(item) + " Highlight").GetComponent<Image>()->enabled) << item;
}

TEST_P(ShopTest, AFlagNeitherZeroNorOneLeavesTheItemAsLaidOut) {
  Stored(FlagKey(kind(), 6), 7);
  OpenShop();
  // With a flag of 7 none of the groups is switched, so all four stay visible as the test scene
  // lays them out. Display has no word for that, so the groups are read directly.
  for (const char* g : {"Item 06 Select", "Item 06 Locked", "Item 06 Buy", "Item 06 NoMoney"})
    EXPECT_EQ(StateOf(Group(g)), "shown") << g;
}

TEST_P(ShopTest, GetCoinsAddsAHundredAndSavesIt) {
  Stored("Coins", 7);
  OpenShop();
  TakeSounds();
  Call("GetCoins");
  // 7 + 100 = 107, and the write must already be flushed, with no sound played.
  EXPECT_EQ(prefs.ReadInt("Coins"), 107);
  EXPECT_FALSE(prefs.HasUnflushedWrites());
  EXPECT_EQ(TextOf("Balance"), "You have 107 coins to spend");
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_P(ShopTest, LeavingGoesToTheMenu) {
  OpenShop();
  Call("GoToMenu");
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Menu");
}

// The lambda turns each shop's name into the test suffix. GoogleTest needs these to be unique and
// made of letters, digits and underscores, so keep spaces out of the names.
INSTANTIATE_TEST_SUITE_P(BothShops, ShopTest, ::testing::Values(kCharacters, kBackgrounds),
                         [](const auto& info) { return std::string(info.param.name); });

class CharacterShopTest : public ShopFixture {};

TEST_F(CharacterShopTest, AchievementTenGivesCharacterNineFreeAndSilently) {
  Stored("Coins", 77);
  Stored("Achievement10Unlocked", 1);
  Stored("Character_02_Unlocked", 1);
  Stored("SelectedCharacter", 2);
  // Recording starts before the scene loads, so the journal shows everything that opening the shop
  // writes: the gift's flag alone, with no coin or selection write.
  prefs.SetJournal(true);
  ASSERT_TRUE(engine->LoadSceneNow("CharacterShop"));
  TakeSounds();
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<MemoryPrefStore::Event>{Write("Character_09_Unlocked", 1), Flushed()}));
  EXPECT_TRUE(TakeSounds().empty());
  EXPECT_EQ(SelectCharacter::selectedCharacter, 2);
  EXPECT_EQ(Display(9), "owned");
  EXPECT_EQ(TextOf("Balance"), "You have 77 coins to spend");
}

TEST_F(CharacterShopTest, CharacterNineIsNeverForSale) {
  for (int32_t balance : {0, 499, 500, 100000}) {
    Stored("Coins", balance);
    Open("CharacterShop");
    EXPECT_EQ(Display(9), "reward only") << balance;
    prefs.SetJournal(true);
    // The operation exists but must write nothing, even at a balance of 100000.
    Call("BuyItem09");
    EXPECT_TRUE(Journal().empty()) << balance;
  }
}

TEST_F(CharacterShopTest, ResetCharNineTakesItBackUntilTheNextVisitWithAchievementTen) {
  Stored("Character_09_Unlocked", 1);
  Open("CharacterShop");
  ASSERT_EQ(Display(9), "owned");
  log.TakeCaptured();
  Call("ResetChar09");
  EXPECT_EQ(prefs.ReadInt("Character_09_Unlocked"), 0);
  EXPECT_FALSE(prefs.HasUnflushedWrites());
  EXPECT_TRUE(Logged("Char 9 0"));
  Frames(1);
  EXPECT_EQ(Display(9), "reward only");

  // The reset clears only the flag. Once achievement ten is stored, the next visit grants the
  // character again.
  Stored("Achievement10Unlocked", 1);
  Open("CharacterShop");
  EXPECT_EQ(Display(9), "owned");
}

TEST_F(CharacterShopTest, LogsTheStoredSelection) {
  Stored("SelectedCharacter", 6);
  Open("CharacterShop");
  EXPECT_TRUE(Logged("Selected Character is 6"));
}

class BackgroundShopTest : public ShopFixture {};

// All eight items share the price of 50, so a single coin moves the whole shop from for sale to
// too dear.
TEST_F(BackgroundShopTest, OnePriceForAllIncludingTheNinth) {
  Stored("Coins", 50);
  Open("BackgroundShop");
  for (int item = 2; item <= 9; ++item) EXPECT_EQ(Display(item), "for sale") << item;
  Stored("Coins", 49);
  Open("BackgroundShop");
  for (int item = 2; item <= 9; ++item) EXPECT_EQ(Display(item), "too dear") << item;
}

// Unlike the ninth character, the ninth background has a price: 60 - 50 leaves 10.
TEST_F(BackgroundShopTest, BackgroundNineCanBeBought) {
  Stored("Coins", 60);
  Open("BackgroundShop");
  Tap("Item 09 Buy Button");
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("Background_09_Unlocked"), 1);
  EXPECT_EQ(prefs.ReadInt("Coins"), 10);
  EXPECT_EQ(Display(9), "owned");
}

TEST_F(BackgroundShopTest, TwoBuysInARowLeaveTheRestTooDear) {
  Stored("Coins", 120);
  Open("BackgroundShop");
  // Two buys with no frame between them take 120 to 70 and then to 20. That is below 50, so every
  // item still unowned must turn too dear.
  Tap("Item 02 Buy Button");
  Tap("Item 05 Buy Button");
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("Coins"), 20);
  for (int item : {3, 4, 6, 7, 8, 9}) EXPECT_EQ(Display(item), "too dear") << item;
}

TEST_F(BackgroundShopTest, SelectionIsSavedAndLogsNothing) {
  Stored("Background_07_Unlocked", 1);
  Open("BackgroundShop");
  // The character shop logs its stored selection on opening; this one must stay quiet.
  EXPECT_TRUE(log.captured().empty());
  Tap("Item 07 Select Button");
  Frames(1);
  EXPECT_EQ(prefs.ReadInt("SelectedBackground"), 7);
  EXPECT_EQ(UpgradeBackgrounds::selectedBackground, 7);
  EXPECT_EQ(Display(7), "selected");
}

}  // namespace
}  // namespace sky::test
