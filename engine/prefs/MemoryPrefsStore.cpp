/*
 * Serves preferences from an ordered map of variants, one value per key. The typed getters go
 * through Find, which yields null both for an absent key and for a value of another type, so
 * either way the caller gets its default. Writes and deletions change the map at once and set the
 * dirty flag, which Commit clears; the values stay readable even when Commit returns false.
 */
#include "engine/prefs/MemoryPrefsStore.h"

#include <fmt/format.h>

namespace engine {

template <class T>
const T* MemoryPrefsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Looks the key up by view first, so a key string is built only for a new entry. Assigning the
// variant replaces the type too: a key holding an int takes a float and then reads as a float
// only.
void MemoryPrefsStore::Put(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty = true;
}

std::int32_t MemoryPrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* v = Find<std::int32_t>(key);
    return v ? *v : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void MemoryPrefsStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    // A key that holds a text already takes the new one in place, so saving
    // the same keys again and again does not touch the heap.
    auto it = values.find(key);
    if (it != values.end()) {
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);
            dirty = true;
            return;
        }
    }
    Put(key, std::string(value));
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values.contains(key);
}

PrefsKind MemoryPrefsStore::KindOf(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end())
        return PrefsKind::None;
    // The index follows the order of the alternatives in Value: 0 is the integer, 1 the float, 2
    // the string. Reordering them there means changing these cases.
    switch (it->second.index()) {
        case 0:
            return PrefsKind::Int;
        case 1:
            return PrefsKind::Float;
        default:
            return PrefsKind::String;
    }
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
    }
    // Set even when the key was absent, so the next Commit still counts as having writes.
    dirty = true;
}

void MemoryPrefsStore::DeleteAll() {
    values.clear();
    dirty = true;
}

bool MemoryPrefsStore::Commit() {
    // Read before the flag is cleared; a Commit without writes succeeds even after NotSaved.
    const bool hadWrites = dirty;
    dirty = false;
    ++commitCount;
    if (notSaved && hadWrites) {
        notSaved->Report(
            fmt::format("preferences: nothing is being saved this session: {}", notSavedBecause));
        return false;
    }
    return true;
}

void MemoryPrefsStore::NotSaved(std::string why, FlushWarning warning) {
    notSavedBecause = std::move(why);
    notSaved = std::make_unique<FlushWarning>(std::move(warning));
}

std::vector<std::string> MemoryPrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    // The map iterates in byte-wise key order, which gives the sorting PrefsStore promises.
    for (const auto& [key, value] : values) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace engine
