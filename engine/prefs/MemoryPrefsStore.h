#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
  public:
    int GetInt(std::string_view key, int def) const override;
    float GetFloat(std::string_view key, float def) const override;
    std::string GetString(std::string_view key, std::string_view def) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool IsDirty() const override { return dirty; }
    bool Commit() override;
    std::vector<std::string> Keys() const override;
    int CommitCount() const { return commits; }

  private:
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
    bool dirty = false;
    int commits = 0;
};

}  // namespace engine
