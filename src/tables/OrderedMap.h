#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <utility>

namespace island {

// A map that remembers the order its keys were first added in, as the
// tables and record caches need: rows come out in the order of the file's
// lines, and replacing the value of a key keeps the key's place.
// Entries are never removed one by one (only Clear), so a pointer to a value
// stays valid until Clear: the entries live in a deque that only grows at
// its end.
template <class K, class V>
class OrderedMap {
  public:
    using value_type = std::pair<const K, V>;
    using iterator = typename std::deque<value_type>::iterator;
    using const_iterator = typename std::deque<value_type>::const_iterator;

    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    template <class Q>
    bool ContainsKey(const Q& key) const {
        return index.find(key) != index.end();
    }

    // Null when the key is absent.
    template <class Q>
    V* Find(const Q& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }

    // Adds a new key at the end; false (and nothing changes) when the key is
    // already present.
    bool TryAdd(K key, V value) {
        if (index.contains(key))
            return false;
        Append(std::move(key), std::move(value));
        return true;
    }

    // Adds a new key at the end, or replaces the value of a present key in
    // its place.
    V& Set(K key, V value) {
        if (auto it = index.find(key); it != index.end()) {
            V& slot = entries[it->second].second;
            slot = std::move(value);
            return slot;
        }
        return Append(std::move(key), std::move(value));
    }

    void Clear() {
        index.clear();
        entries.clear();
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

  private:
    V& Append(K key, V value) {
        entries.emplace_back(key, std::move(value));
        index.emplace(std::move(key), entries.size() - 1);
        return entries.back().second;
    }

    std::deque<value_type> entries;               // in order of first addition
    std::map<K, std::size_t, std::less<>> index;  // key -> position in entries
};

}  // namespace island
