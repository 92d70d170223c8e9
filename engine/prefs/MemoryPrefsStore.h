#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <variant>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// Preferences kept in memory only: for tests, and the fallback when no file
// can be written. Commit cannot fail; it clears the dirty flag and counts.
class MemoryPrefsStore final : public PrefsStore {
  public:
    MemoryPrefsStore() = default;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool IsDirty() const override { return dirty; }
    bool Commit() override;

    std::vector<std::string> Keys() const override;

    // Every call of Commit since construction, dirty or not.
    std::size_t CommitCount() const { return commitCount; }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    std::size_t commitCount = 0;
};

}  // namespace engine
