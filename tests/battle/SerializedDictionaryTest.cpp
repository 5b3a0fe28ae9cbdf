/*
 * Checks the dictionary that is stored as two parallel arrays, keys and values, and used as a map.
 * OnAfterDeserialize builds the map from the arrays, and OnBeforeSerialize writes the map back
 * into them. The map is absent until either Create or a load makes it.
 */
#include <gtest/gtest.h>

#include "battle/SerializedDictionary.h"

namespace pinfolk {
namespace {

TEST(SerializedDictionaryTest, LoadPairsTheArrays) {
    struct Case {
        const char* what;
        std::vector<UnitType> keys;
        std::vector<float> values;
        std::vector<std::pair<UnitType, float>> expected;
    };
    // Pairs are matched by index and entered in order, so a later duplicate replaces the earlier
    // one. A key without a value is dropped: with two keys and one value, only Giant is loaded.
    const Case cases[] = {
        {"two pairs",
         {UnitType::Giant, UnitType::Knight},
         {2.0f, 0.5f},
         {{UnitType::Giant, 2.0f}, {UnitType::Knight, 0.5f}}},
        {"a key twice keeps the last",
         {UnitType::Giant, UnitType::Giant},
         {2.0f, 3.0f},
         {{UnitType::Giant, 3.0f}}},
        {"more keys than values", {UnitType::Giant, UnitType::Knight}, {2.0f}, {{UnitType::Giant, 2.0f}}},
        {"nothing stored", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitDamageFactorDictionary d;
        d.keys = c.keys;
        d.values = c.values;
        d.OnAfterDeserialize();
        ASSERT_TRUE(d.dictionary);
        // The loop below finds missing or wrong pairs; the size check is what catches extra ones.
        EXPECT_EQ(d.dictionary->size(), c.expected.size());
        for (const auto& [k, v] : c.expected) {
            ASSERT_NE(d.Find(k), nullptr);
            EXPECT_FLOAT_EQ(*d.Find(k), v);
        }
        // Loading empties the arrays, leaving the map as the one holder of the pairs.
        EXPECT_TRUE(d.keys.empty());
        EXPECT_TRUE(d.values.empty());
    }
}

TEST(SerializedDictionaryTest, StoreAndLoadGiveTheSamePairs) {
    auto d = UnitDamageFactorDictionary::Create<UnitDamageFactorDictionary>();
    (*d.dictionary)[UnitType::Giant] = 2.0f;
    (*d.dictionary)[UnitType::Archer] = 0.25f;
    (*d.dictionary)[UnitType::Skeleton] = 4.0f;
    // This is a copy, so the comparison at the end does not depend on what storing does to the
    // map.
    const auto before = *d.dictionary;
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keys.size(), 3u);
    EXPECT_EQ(d.values.size(), 3u);
    UnitDamageFactorDictionary loaded;
    loaded.keys = d.keys;
    loaded.values = d.values;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(*loaded.dictionary, before);
}

TEST(SerializedDictionaryTest, WithoutCreateThereIsNoMapUntilLoaded) {
    StringIntDictionary d;
    EXPECT_FALSE(d.dictionary);
    // Lookup and storing must both cope with the absent map: the key counts as not found and the
    // arrays stay empty.
    EXPECT_FALSE(d.ContainsKey("a"));
    d.OnBeforeSerialize();
    EXPECT_TRUE(d.keys.empty());
    auto created = StringIntDictionary::Create<StringIntDictionary>();
    ASSERT_TRUE(created.dictionary);
    EXPECT_TRUE(created.dictionary->empty());
}

} // namespace
} // namespace pinfolk
