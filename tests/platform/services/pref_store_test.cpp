// The store contract the game relies on, checked against every PrefStore implementation.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/temp_folder.h"

namespace sky {
namespace {

struct MemoryMaker {
  std::unique_ptr<PrefStore> Make() { return std::make_unique<MemoryPrefStore>(); }
};

// The folder and the log are members so that they live as long as the maker, and so as long as the
// store built on them.
struct FileMaker {
  test::TempFolder folder;
  Log log;
  std::unique_ptr<PrefStore> Make() {
    // The log is set up before the store exists, so messages from the store's constructor are
    // captured too.
    log.SetSink({});
    log.SetCapture(true);
    return std::make_unique<FilePrefStore>(folder.File("prefs.txt"), log);
  }
};

// Runs each contract test once per maker type, with a fresh maker and store for every test.
template <class Maker>
class PrefStoreContract : public ::testing::Test {
 protected:
  Maker maker;
  // Must stay below maker: its initialiser calls maker.Make(), and reverse destruction then
  // removes the store before the folder and log it was given.
  std::unique_ptr<PrefStore> store = maker.Make();
};

using Makers = ::testing::Types<MemoryMaker, FileMaker>;
TYPED_TEST_SUITE(PrefStoreContract, Makers);

TYPED_TEST(PrefStoreContract, AbsentKeysGiveDefaults) {
  // The this-> is required because the fixture is a template, whose members are not found by plain
  // name in a typed test.
  PrefStore& s = *this->store;
  EXPECT_FALSE(s.Has("Coins"));
  EXPECT_EQ(s.ReadInt("Coins"), 0);
  EXPECT_EQ(s.ReadInt("isMusicTurnedOn", 1), 1);
  EXPECT_EQ(s.ReadText("LastChestOpen"), "");
}

TYPED_TEST(PrefStoreContract, WritesAreVisibleBeforeAnyFlush) {
  PrefStore& s = *this->store;
  s.WriteInt("Coins", 120);
  s.WriteText("LastChestOpen", "638000000000000000");
  EXPECT_TRUE(s.Has("Coins"));
  // The default of 7 differs from the stored 120, so a read that missed the key would show.
  EXPECT_EQ(s.ReadInt("Coins", 7), 120);
  EXPECT_EQ(s.ReadText("LastChestOpen"), "638000000000000000");
  s.WriteInt("Coins", 20);
  EXPECT_EQ(s.ReadInt("Coins"), 20);
}

TYPED_TEST(PrefStoreContract, KeysAreExactAndCaseSensitive) {
  PrefStore& s = *this->store;
  s.WriteInt("BestScoreLvL01", 5);
  // Differs from the written key only in the case of the second L of "LvL"; the next check adds
  // just a trailing space.
  EXPECT_FALSE(s.Has("BestScoreLvl01"));
  EXPECT_FALSE(s.Has("BestScoreLvL01 "));
  EXPECT_EQ(s.ReadInt("bestscorelvl01", -1), -1);
}

TYPED_TEST(PrefStoreContract, AKeyHoldsOneTypeAtATime) {
  PrefStore& s = *this->store;
  s.WriteInt("Mixed", 42);
  EXPECT_EQ(s.ReadText("Mixed"), "");
  s.WriteText("Mixed", "42");
  EXPECT_TRUE(s.Has("Mixed"));
  EXPECT_EQ(s.ReadInt("Mixed", -3), -3);  // a text never reads as a number
  EXPECT_EQ(s.ReadText("Mixed"), "42");
  s.WriteInt("Mixed", 0);
  EXPECT_EQ(s.ReadText("Mixed"), "");
  // A stored 0 must win over the default 9, which tells a zero value from an absent key.
  EXPECT_EQ(s.ReadInt("Mixed", 9), 0);
}

TYPED_TEST(PrefStoreContract, EmptyTextStillCountsAsPresent) {
  PrefStore& s = *this->store;
  s.WriteText("LastChestOpen", "");
  EXPECT_TRUE(s.Has("LastChestOpen"));
  EXPECT_EQ(s.ReadText("LastChestOpen"), "");
}

TYPED_TEST(PrefStoreContract, FullIntRangeAndFlushKeepsValues) {
  PrefStore& s = *this->store;
  s.WriteInt("Low", std::numeric_limits<int32_t>::min());
  s.WriteInt("High", std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(s.Flush());
  EXPECT_TRUE(s.Flush());  // nothing new to save is still a success
  EXPECT_EQ(s.ReadInt("Low"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s.ReadInt("High"), std::numeric_limits<int32_t>::max());
}

TYPED_TEST(PrefStoreContract, EntriesAboveTheSizeLimitAreRefusedAndTheOldValueStays) {
  PrefStore& s = *this->store;
  const std::string limit(PrefStore::kMaxEntryBytes, 'l'), over(PrefStore::kMaxEntryBytes + 1, 'o');
  s.WriteText("Note", "old");
  struct Case {
    const char* name;
    std::string key, text;
  };
  // The first case breaks the limit with the text under an existing key, the second with the key
  // itself.
  for (const Case& c : {Case{"text over", "Note", over}, Case{"key over", over, "v"}}) {
    SCOPED_TRACE(c.name);
    s.WriteText(c.key, c.text);
    // Integers have no text to measure, so this shows that the key limit holds for WriteInt as
    // well.
    s.WriteInt(over, 1);
    EXPECT_EQ(s.ReadText("Note"), "old");
    EXPECT_FALSE(s.Has(over));
  }
  // Key and text each have kMaxEntryBytes bytes, twice the limit together, so the limit applies to
  // each separately and not to their sum.
  s.WriteText(limit, limit);  // at the limit is still accepted
  EXPECT_EQ(s.ReadText(limit), limit);
  EXPECT_TRUE(s.Flush());
}

}  // namespace
}  // namespace sky
