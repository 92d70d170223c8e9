#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {
namespace {
template <class T, class M>
T Get(const M& values, std::string_view key, T def) {
    auto it = values.find(key);
    if (it == values.end())
        return def;
    if (const T* v = std::get_if<T>(&it->second))
        return *v;
    return def;
}
}  // namespace

int MemoryPrefsStore::GetInt(std::string_view key, int def) const {
    return Get<int>(values, key, def);
}
float MemoryPrefsStore::GetFloat(std::string_view key, float def) const {
    return Get<float>(values, key, def);
}
std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view def) const {
    return Get<std::string>(values, key, std::string(def));
}
void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), value);
    dirty = true;
}
void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    values.insert_or_assign(std::string(key), value);
    dirty = true;
}
void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    dirty = true;
}
bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}
void MemoryPrefsStore::DeleteKey(std::string_view key) {
    if (auto it = values.find(key); it != values.end()) {
        values.erase(it);
        dirty = true;
    }
}
void MemoryPrefsStore::DeleteAll() {
    values.clear();
    dirty = true;
}
bool MemoryPrefsStore::Commit() {
    dirty = false;
    ++commits;
    return true;
}
std::vector<std::string> MemoryPrefsStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : values)
        keys.push_back(k);
    return keys;
}

}  // namespace engine
