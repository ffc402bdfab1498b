#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

/// A small map from a character's transform to a value, kept in insertion order (the player first, like the
/// managers' character lists). Keys compare by engine object identity, so a destroyed character still finds
/// its own entry. A level has a handful of characters: lookups walk the list.
template <class V>
class CharacterDictionary {
public:
    using Entry = std::pair<engine::Ref<engine::Transform>, V>;

    /// The value of `character`, or null when it has no entry.
    V* Find(const engine::Ref<engine::Transform>& character) {
        for (Entry& e : entries) {
            if (e.first.Handle() == character.Handle())
                return &e.second;
        }
        return nullptr;
    }
    /// The value of `character`, or null when it has no entry.
    const V* Find(const engine::Ref<engine::Transform>& character) const {
        return const_cast<CharacterDictionary*>(this)->Find(character);
    }
    /// True when `character` has an entry.
    bool ContainsKey(const engine::Ref<engine::Transform>& character) const { return Find(character) != nullptr; }
    /// Sets the value of `character`, adding an entry at the end when it has none.
    void Set(const engine::Ref<engine::Transform>& character, V value) {
        if (V* existing = Find(character))
            *existing = std::move(value);
        else
            entries.emplace_back(character, std::move(value));
    }
    /// Number of entries.
    std::size_t Count() const { return entries.size(); }
    /// The entries in insertion order.
    const std::vector<Entry>& Entries() const { return entries; }

    /// Iteration over the entries in insertion order.
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};
