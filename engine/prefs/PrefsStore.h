#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Persistent preferences: typed int, float and string slots under string keys.
class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    virtual int GetInt(std::string_view key, int def) const = 0;
    virtual float GetFloat(std::string_view key, float def) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual bool IsDirty() const = 0;
    virtual bool Commit() = 0;
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace engine
