/*
 * Runs one set of typed tests on the in-memory store and on the SQLite store, so that both keep
 * the same rules for defaults, types, keys, deletion and the dirty flag. Each test gets a new
 * fixture, whose maker builds an empty store in SetUp. The test bodies then work through the
 * PrefsStore interface alone. To hold another store to these rules, write a maker for it and add
 * it to Stores.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrefsTestFolder.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

// The behaviour every preferences store shares, checked on each of them.

namespace engine {
namespace {

struct MemoryMaker {
    std::unique_ptr<PrefsStore> Make() { return std::make_unique<MemoryPrefsStore>(); }
};

// The folder is a member, not a local of Make(), so the file's folder lasts as long as the
// fixture.
struct SqliteMaker {
    test::PrefsTestFolder folder;
    std::unique_ptr<PrefsStore> Make() {
        auto opened = SqlitePrefsStore::Open(folder / "prefs.sqlite");
        // Records why the open failed; the null pointer returned below then ends the test in
        // SetUp.
        if (!opened.store) {
            ADD_FAILURE() << opened.error;
        }
        // The move is spelled out because a member of a local is not moved implicitly on return,
        // and a unique_ptr cannot be copied.
        return std::move(opened.store);
    }
};

template <class Maker>
class PrefsStoreContract : public ::testing::Test {
  protected:
    // After a fatal failure here googletest skips the test body, so the tests may dereference
    // store unchecked.
    void SetUp() override {
        store = maker.Make();
        ASSERT_NE(store, nullptr);
    }
    // Must stay declared before store: members are destroyed in reverse order, so the store closes
    // its file before the maker removes the folder.
    Maker maker;
    std::unique_ptr<PrefsStore> store;
};

using Stores = ::testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(PrefsStoreContract, Stores);

// Keys and texts that break stores which splice text into SQL or stop at NUL.
const std::vector<std::string>& AwkwardTexts() {
    // The texts with a NUL pass their length, since a literal alone would end at the NUL: 3 + 1 +
    // 6 = 10 bytes for the longer one. Entries must differ from each other, because they also
    // serve as keys.
    static const std::vector<std::string> texts = {
        "",
        "plain",
        "Game_Wood",
        "木材 и камень 🌴",
        "it's",
        "\"double\"",
        "'); DROP TABLE prefs; --",
        "' OR '1'='1",
        "%_*?[]\\",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
        std::string("\0", 1),
        "\xff\xfe not utf-8",
        std::string(100000, 'x'),
    };
    return texts;
}

TYPED_TEST(PrefsStoreContract, AbsentKeysGiveTheDefaults) {
    // The explicit this-> is needed because the fixture depends on the type parameter.
    auto& s = *this->store;
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_FALSE(s.IsDirty());
}

TYPED_TEST(PrefsStoreContract, IntsRoundTripOverTheWholeRange) {
    auto& s = *this->store;
    for (std::int32_t v : {std::numeric_limits<std::int32_t>::min(), -123456, -1, 0, 1,
                           std::numeric_limits<std::int32_t>::max()}) {
        s.SetInt("i", v);
        // The default 99 is not among the tested values, so a lost entry cannot pass for a stored
        // one.
        EXPECT_EQ(s.GetInt("i", 99), v);
    }
}

TYPED_TEST(PrefsStoreContract, FloatsRoundTripBitForBit) {
    auto& s = *this->store;
    using L = std::numeric_limits<float>;
    for (float v : {0.1f, 1.0f / 3.0f, -0.0f, 0.0f, 16777216.0f, -2.5e-3f, L::min(),
                    L::denorm_min(), L::max(), L::lowest(), L::infinity(), -L::infinity()}) {
        s.SetFloat("f", v);
        float back = s.GetFloat("f", 42.0f);
        // Compares bits because == cannot tell the zeros apart: -0.0f is 0x80000000 and 0.0f is 0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << v;
    }
    // A NaN equals nothing, itself included, so it is only required to come back as some NaN, and
    // its key to count as present.
    s.SetFloat("f", L::quiet_NaN());
    EXPECT_TRUE(std::isnan(s.GetFloat("f", 42.0f)));
    EXPECT_TRUE(s.HasKey("f"));
}

TYPED_TEST(PrefsStoreContract, StringsRoundTripByteForByte) {
    auto& s = *this->store;
    for (const auto& text : AwkwardTexts()) {
        s.SetString("s", text);
        EXPECT_EQ(s.GetString("s", "dflt"), text) << text.substr(0, 40);
    }
}

TYPED_TEST(PrefsStoreContract, AwkwardKeysAreDistinctKeys) {
    auto& s = *this->store;
    const auto& keys = AwkwardTexts();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Values start at 1, so none equals the default 0 read below. If two keys fell together,
        // the later value would replace the earlier one and its check would fail.
        s.SetInt(keys[i], static_cast<int>(i) + 1);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(s.HasKey(keys[i]));
        EXPECT_EQ(s.GetInt(keys[i], 0), static_cast<int>(i) + 1) << keys[i].substr(0, 40);
    }
    std::vector<std::string> sorted = keys;
    // std::string orders bytes as unsigned, so Keys() has to begin with the empty key and end with
    // the one starting with 0xff.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(s.Keys(), sorted);
    EXPECT_FALSE(s.HasKey("plai"));
    EXPECT_FALSE(s.HasKey("nul"));  // the key with a NUL inside is not cut short
}

TYPED_TEST(PrefsStoreContract, SettingAnotherTypeReplacesTheValue) {
    auto& s = *this->store;
    s.SetInt("k", 5);
    s.SetString("k", "five");
    // A read under another type gives the default; nothing is converted.
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("k", ""), "five");

    s.SetFloat("k", 5.0f);
    EXPECT_EQ(s.GetString("k", "none"), "none");
    EXPECT_EQ(s.GetInt("k", -1), -1);  // an integral float is still a float
    EXPECT_EQ(s.GetFloat("k", -1.0f), 5.0f);

    s.SetInt("k", 6);
    EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(s.GetInt("k", -1), 6);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"k"});
}

TYPED_TEST(PrefsStoreContract, DeleteKeyRemovesOnlyThatKey) {
    auto& s = *this->store;
    s.SetInt("a", 1);
    s.SetString("b", "2");
    s.DeleteKey("a");
    // Deleting an absent key must do no harm.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 0), 0);
    EXPECT_EQ(s.GetString("b", ""), "2");
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"b"});
}

TYPED_TEST(PrefsStoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    auto& s = *this->store;
    s.SetInt("a", 1);
    s.SetFloat("b", 2.0f);
    s.SetString("c", "3");
    // Committed first, so that DeleteAll has to remove saved entries and not just pending ones.
    ASSERT_TRUE(s.Commit());
    s.DeleteAll();
    EXPECT_TRUE(s.IsDirty());
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("Game_Wood", 10), 10);
    s.SetInt("a", 4);
    ASSERT_TRUE(s.Commit());
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(s.GetInt("a", 0), 4);
}

TYPED_TEST(PrefsStoreContract, EveryWriteMakesTheStoreDirtyUntilCommit) {
    auto& s = *this->store;
    EXPECT_TRUE(s.Commit());  // nothing to do is not a failure
    // The order matters: "k" still exists when DeleteKey runs, while DeleteAll finds an empty
    // store and must make it dirty all the same.
    const std::vector<void (*)(PrefsStore&)> writes = {
        [](PrefsStore& p) { p.SetInt("k", 1); },      [](PrefsStore& p) { p.SetFloat("k", 1.0f); },
        [](PrefsStore& p) { p.SetString("k", "1"); }, [](PrefsStore& p) { p.DeleteKey("k"); },
        [](PrefsStore& p) { p.DeleteAll(); },
    };
    for (auto write : writes) {
        write(s);
        EXPECT_TRUE(s.IsDirty());
        EXPECT_TRUE(s.Commit());
        EXPECT_FALSE(s.IsDirty());
    }
    // Reads do not count as writes.
    s.GetInt("k", 0);
    s.HasKey("k");
    s.Keys();
    EXPECT_FALSE(s.IsDirty());
}

TYPED_TEST(PrefsStoreContract, WritesAreVisibleBeforeCommit) {
    auto& s = *this->store;
    s.SetInt("Game_Stone", 12);
    s.SetString("FreeSpinTimeKey", "2024-03-01 10:00:00");
    EXPECT_TRUE(s.IsDirty());
    EXPECT_TRUE(s.HasKey("Game_Stone"));
    EXPECT_EQ(s.GetInt("Game_Stone", 0), 12);
    EXPECT_EQ(s.GetString("FreeSpinTimeKey", ""), "2024-03-01 10:00:00");
    // Sorted by key, although Game_Stone was written first.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"FreeSpinTimeKey", "Game_Stone"}));
}

}  // namespace
}  // namespace engine
