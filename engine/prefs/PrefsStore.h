#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The slot a key's value is kept in; None when the key is absent, Other for a
// value no slot reads (bytes another program wrote into the file).
enum class PrefsKind { None, Int, Float, String, Other };

// The player's persistent preferences: a flat store of string keys, each
// holding one value in one of three slots, a signed 32-bit integer, a 32-bit
// float or a string.
//
// - A key holds one value of one type. Setting a key with another type
//   replaces the old value and its type.
// - Reading a key that is absent, or that holds a value of another type,
//   returns the caller's default. HasKey answers for any type.
// - Keys and string values are byte strings: any UTF-8, and embedded NUL
//   bytes, survive a round trip unchanged.
// - Writes are visible to every later read at once. They become durable only
//   at Commit, all together: a crash before Commit loses every write since the
//   previous Commit and nothing else.
//
// Used from the main thread only.
class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    // Which slot holds the key's value, so a reader can tell a value of
    // another type from an absent one.
    virtual PrefsKind KindOf(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Whether a write happened since the last Commit.
    virtual bool IsDirty() const = 0;
    // Makes every write since the last Commit durable, all or nothing. Returns
    // false and logs an error when those writes could not be kept; they are
    // then lost, and the store holds what the previous Commit left.
    virtual bool Commit() = 0;

    // Every key, sorted byte-wise; for diagnostics and reports.
    virtual std::vector<std::string> Keys() const = 0;

  protected:
    PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
};

}  // namespace engine
