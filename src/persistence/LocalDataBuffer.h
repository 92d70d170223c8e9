#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/EnumHelper.h"
#include "engine/runtime/DateTime.h"

namespace island {

// The write-back cache in front of the device's preferences: one map per
// value type. Reads go through the cache and fall back to the store (a value
// read from the store is cached; a default is not); writes touch only the
// cache; SaveAll copies every entry into the store, type by type.
class LocalDataBuffer {
  public:
    template <class T>
    using Map = std::map<std::string, T, std::less<>>;

    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    // A stored text that is not a number logs an error naming the key and the
    // text and gives the default; the stored text is left as it is.
    static double GetDouble(std::string_view key, double defaultValue);
    template <NamedEnum E>
    static int GetInt(E obj, int defaultValue) {
        return GetInt(EnumHelper<E>::ToString(obj), defaultValue);
    }

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static void SetDouble(std::string_view key, double value);

    // Date-times live in the string map as local text; absent or unreadable
    // text gives nullopt.
    static std::optional<engine::DateTime> GetDateTime(std::string_view key);
    static void SetDateTime(std::string_view key, engine::DateTime value);

    static bool HasKey(std::string_view key);
    static void SaveAll();
    static void DeleteAll();

    // Whether the buffer has been made (by its first use).
    static bool Exists();
    // For the state report and diagnostics.
    static const Map<int>& Ints();
    static const Map<float>& Floats();
    static const Map<std::string>& Strings();
    static const Map<bool>& Bools();
    static const Map<double>& Doubles();

    struct State;  // the five maps, made on first use

  private:
    static State& Buffer();
};

}  // namespace island
