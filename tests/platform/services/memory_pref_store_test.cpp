/*
 * Checks an in-memory preference store that can note writes and flushes in a journal and can drop
 * whatever was written since the last flush. The journal and the flush counter work separately:
 * the counter runs even with the journal off, while taking the journal empties it.
 */
#include "platform/services/memory_pref_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace sky {
namespace {

using Event = MemoryPrefStore::Event;

TEST(MemoryPrefStore, JournalRecordsWritesAndFlushesInOrder) {
  MemoryPrefStore store;
  store.WriteInt("Before", 1);  // not journalled: the journal starts when switched on
  store.SetJournal(true);
  store.WriteInt("Achievement03Unlocked", 1);
  store.Flush();
  store.WriteInt("TotalAchievementsUnlocked", 3);
  store.Flush();
  store.WriteText("LastChestOpen", "12");
  // A flush event names no key or value, and a text write must hold a string, so "12" is not
  // mistaken for a number.
  const std::vector<Event> expected = {{"write", "Achievement03Unlocked", 1},
                                       {"flush"},
                                       {"write", "TotalAchievementsUnlocked", 3},
                                       {"flush"},
                                       {"write", "LastChestOpen", std::string("12")}};
  EXPECT_EQ(store.TakeJournal(), expected);
  EXPECT_TRUE(store.journal().empty());
  EXPECT_EQ(store.flushCount(), 2);
}

TEST(MemoryPrefStore, JournalTellsIntFromTextWrites) {
  MemoryPrefStore store;
  store.SetJournal(true);
  store.WriteText("Coins", "5");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_NE(store.journal().front(), (Event{"write", "Coins", 5}));
}

TEST(MemoryPrefStore, JournalOffRecordsNothingButStillCountsFlushes) {
  MemoryPrefStore store;
  store.WriteInt("Coins", 3);
  store.Flush();
  store.Flush();
  EXPECT_TRUE(store.journal().empty());
  EXPECT_EQ(store.flushCount(), 2);
}

TEST(MemoryPrefStore, DiscardUnflushedDropsOnlyWritesAfterTheLastFlush) {
  MemoryPrefStore store;
  store.WriteInt("Coins", 120);
  store.WriteInt("Character_03_Unlocked", 0);
  store.Flush();
  EXPECT_FALSE(store.HasUnflushedWrites());
  store.WriteInt("Coins", 170);  // a chest payout, never flushed
  store.WriteText("LastChestOpen", "99");
  EXPECT_TRUE(store.HasUnflushedWrites());

  store.DiscardUnflushed();
  EXPECT_EQ(store.ReadInt("Coins"), 120);
  EXPECT_FALSE(store.Has("LastChestOpen"));
  // Stored as 0, yet present: Has() asks whether the key exists, not whether its value is nonzero.
  EXPECT_TRUE(store.Has("Character_03_Unlocked"));
  EXPECT_EQ(store.size(), 2u);
}

}  // namespace
}  // namespace sky
