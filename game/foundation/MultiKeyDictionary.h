#pragma once

#include <unordered_map>

/// A map from T1 to an inner map from T2 to T3.
///
/// Reading with a key that is not there first adds an empty inner map under it, so `dictionary[key1]` never
/// fails and `dictionary[key1][key2] = value` stores the value. ContainsKey(key1, key2) adds nothing.
template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
public:
    /// The inner map type.
    using Inner = std::unordered_map<T2, T3>;

    /// The inner map for `key1`, added empty when missing.
    Inner& operator[](const T1& key1) { return std::unordered_map<T1, Inner>::operator[](key1); }
    /// True when `key1` is present and its inner map holds `key2`.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto outer = this->find(key1);
        return outer != this->end() && outer->second.contains(key2);
    }
};
