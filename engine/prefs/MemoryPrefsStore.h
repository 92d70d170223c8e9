#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/prefs/FlushWarning.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

// Preferences kept in memory only: for tests, and the fallback when no file
// can be written. Commit clears the dirty flag and counts; it fails only when
// the store stands in for a save that could not be had (NotSaved), and then
// says so in the log at most once a minute.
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
    PrefsKind KindOf(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool IsDirty() const override { return dirty; }
    bool Commit() override;

    std::vector<std::string> Keys() const override;

    // Every call of Commit since construction, dirty or not.
    std::size_t CommitCount() const { return commitCount; }

    // Marks this store as the stand-in for a save that could not be opened:
    // every flush with writes then fails and logs "nothing is being saved"
    // with `why`, rate-limited by `warning`.
    void NotSaved(std::string why, FlushWarning warning = FlushWarning());

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    std::size_t commitCount = 0;
    std::string notSavedBecause;             // empty for an ordinary memory store
    std::unique_ptr<FlushWarning> notSaved;  // set by NotSaved
};

}  // namespace engine
