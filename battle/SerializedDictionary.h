#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/UnitType.h"
#include "engine/core/GameObject.h"

namespace pinfolk {

// Hash of a dictionary key; object handles hash by their id.
template <class Key> struct SerializedKeyHash : std::hash<Key> {};

template <class T> struct SerializedKeyHash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const {
        const engine::HandleId id = ref.Id();
        return std::hash<uint64_t>{}((uint64_t{id.generation} << 32) | id.index);
    }
};

// A map kept as two parallel arrays in stored data. Content fills `keys` and `values` and calls
// OnAfterDeserialize; OnBeforeSerialize turns the map back into the arrays.
template <class Key, class Value> class SerializedDictionary {
  public:
    using Map = std::unordered_map<Key, Value, SerializedKeyHash<Key>>;

    std::vector<Key> keys;
    std::vector<Value> values;
    // The run-time form every reader uses; none until Create or the first load.
    std::optional<Map> dictionary;

    template <class T> static T Create() {
        T made;
        made.dictionary.emplace();
        return made;
    }

    // The value of a key; none when the key is absent (or there is no map yet).
    const Value* Find(const Key& key) const {
        if (!dictionary) return nullptr;
        const auto it = dictionary->find(key);
        return it == dictionary->end() ? nullptr : &it->second;
    }
    bool ContainsKey(const Key& key) const { return Find(key) != nullptr; }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        if (!dictionary) return;
        keys.reserve(dictionary->size());
        values.reserve(dictionary->size());
        for (const auto& [key, value] : *dictionary) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // Pairs up to the shorter array; a key given twice keeps its last value. The arrays are dropped.
    void OnAfterDeserialize() {
        Map map;
        map.reserve(keys.size());
        const size_t count = std::min(keys.size(), values.size());
        for (size_t i = 0; i < count; ++i)
            map[keys[i]] = values[i];
        dictionary = std::move(map);
        keys = {};
        values = {};
    }
};

// Damage factor by the type of the unit that is hit.
class UnitDamageFactorDictionary : public SerializedDictionary<UnitType, float> {};
class SceneObjectFloatDictionary : public SerializedDictionary<engine::Ref<engine::GameObject>, float> {};
class StringIntDictionary : public SerializedDictionary<std::string, int32_t> {};

} // namespace pinfolk
