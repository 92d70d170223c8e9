/*
 * Passes reads and writes straight to the preferences store, with no cache between, so a value set
 * here does not wait for SaveAll. LocalDataBuffer sits on the same store, and a key it has cached
 * will not show a change made here.
 */
#include "persistence/LocalSave.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/Engine.h"

namespace island {
namespace {
engine::PrefsStore& Store() {
    return engine::Engine::Current().Prefs();
}
}  // namespace

int LocalSave::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
// The default travels as 1 or 0, so an absent key comes back as the default itself.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}
void LocalSave::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void LocalSave::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void LocalSave::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void LocalSave::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}
bool LocalSave::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
// Clears the store but not LocalDataBuffer's maps, whose entries are written again at its next
// SaveAll.
void LocalSave::DeleteAll() {
    Store().DeleteAll();
}

}  // namespace island
