#pragma once

#include <string>
#include <string_view>

#include "core/EnumHelper.h"

namespace island {

// Reads and writes the device's preferences directly. Only two keys of the
// game go this way; everything else goes through LocalDataBuffer.
class LocalSave {
  public:
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // True only when the stored integer is exactly 1.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);
    static void DeleteAll();

    // The key is the text form of an enumeration value (its member name).
    template <NamedEnum E>
    static int GetInt(E obj, int defaultValue) {
        return GetInt(EnumHelper<E>::ToString(obj), defaultValue);
    }
    template <NamedEnum E>
    static void SetInt(E obj, int value) {
        SetInt(EnumHelper<E>::ToString(obj), value);
    }
};

}  // namespace island
