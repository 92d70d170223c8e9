/*
 * Checks that the in-memory store counts each Commit, with or without writes before it, and still
 * hands back its values afterwards.
 */
#include <gtest/gtest.h>

#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {
namespace {

TEST(MemoryPrefsStore, CountsEveryCommitAndKeepsValuesAcrossIt) {
    MemoryPrefsStore store;
    EXPECT_EQ(store.CommitCount(), 0u);
    store.SetInt("Game_Wood", 11);
    EXPECT_TRUE(store.Commit());
    EXPECT_TRUE(store.Commit());  // a clean commit counts as well
    EXPECT_EQ(store.CommitCount(), 2u);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetInt("Game_Wood", 0), 11);
}

}  // namespace
}  // namespace engine
