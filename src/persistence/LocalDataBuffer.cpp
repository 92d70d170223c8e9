/*
 * Keeps game values in typed maps in memory and moves them to and from the preferences store. A
 * getter looks in its map, then in the store, and turns away stored values of the wrong kind or of
 * no use; a setter changes the map alone, so a new value reaches the store at the next SaveAll.
 * The first access of any sort makes the maps and starts the driver that calls SaveAll. Bools are
 * stored as whole numbers and doubles as text, so the getters and SaveAll must agree on those
 * forms.
 */
#include "persistence/LocalDataBuffer.h"

#include <algorithm>
#include <cmath>

#include "core/StaticState.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/Engine.h"
#include "persistence/LocalDataBufferDriver.h"
#include "persistence/ValueEncoding.h"

namespace island {

// Nothing ties a key to one type: the same key may sit in several maps, and SaveAll then writes it
// once per map.
struct LocalDataBuffer::State {
    Map<int> intDic;
    Map<float> floatDic;
    Map<std::string> stringDic;
    Map<bool> boolDic;
    Map<double> doubleDic;
};

namespace {

// Null before the first Buffer() call and again after a static reset.
LocalDataBuffer::State* state = nullptr;
engine::PrefsStore& Store() {
    return engine::Engine::Current().Prefs();
}

template <class T, class V>
void Put(LocalDataBuffer::Map<T>& map, std::string_view key, V&& value) {
    // The map's transparent comparison lets find take the string_view as it is; a std::string key
    // is built only for a new entry.
    if (auto it = map.find(key); it != map.end()) {
        it->second = std::forward<V>(value);  // no allocation for a known key
    } else {
        map.emplace(std::string(key), std::forward<V>(value));
    }
}

const char* KindName(engine::PrefsKind kind) {
    switch (kind) {
        case engine::PrefsKind::Int:
            return "a whole number";
        case engine::PrefsKind::Float:
            return "a decimal number";
        case engine::PrefsKind::String:
            return "a text";
        default:
            return "bytes of no known kind";
    }
}

// Read-through: the cached value, else the store's (then cached), else the
// default (not cached). A stored value in another slot than `kind` is logged
// and gives the default; it stays in the store until the game writes the key.
template <class T, class Load>
T ReadThrough(LocalDataBuffer::Map<T>& map, std::string_view key, T defaultValue,
              engine::PrefsKind kind, const char* wanted, Load load) {
    // The cache comes first because it may hold a newer value that has not been saved yet.
    if (auto it = map.find(key); it != map.end())
        return it->second;
    // The kind is checked before load runs, so the loaders can count on finding their own slot
    // type.
    const engine::PrefsKind stored = Store().KindOf(key);
    if (stored == engine::PrefsKind::None)
        return defaultValue;
    if (stored != kind) {
        engine::Log::WarningF("stored value of \"{}\" is {}, not {}; using the default",
                              engine::Log::Excerpt(key), KindName(stored), wanted);
        return defaultValue;
    }
    // An empty result means the loader found the value unusable. It is not cached, so the next
    // read goes to the store and reports it again.
    std::optional<T> value = load();
    if (!value)
        return defaultValue;
    // From here on the value counts as a buffer entry, so SaveAll writes it back even if the game
    // never sets it.
    map.emplace(std::string(key), *value);
    return *value;
}

}  // namespace

LocalDataBuffer::State& LocalDataBuffer::Buffer() {
    if (!state) {
        state = new State();
        // The reset drops the maps without saving them. It also clears the pointer, so the next
        // use builds new maps and registers a new reset.
        StaticState::Register([] {
            delete state;
            state = nullptr;
        });
        // Runs after state is set: a SaveAll coming from the driver calls Buffer() again, which
        // must find the maps instead of making them a second time.
        LocalDataBufferDriver::Instance()->Init();
    }
    return *state;
}

int LocalDataBuffer::GetInt(std::string_view key, int defaultValue) {
    return ReadThrough<int>(Buffer().intDic, key, defaultValue, engine::PrefsKind::Int,
                            "a whole number",
                            [&] { return std::optional<int>(Store().GetInt(key, defaultValue)); });
}

float LocalDataBuffer::GetFloat(std::string_view key, float defaultValue) {
    return ReadThrough<float>(Buffer().floatDic, key, defaultValue, engine::PrefsKind::Float,
                              "a decimal number", [&]() -> std::optional<float> {
                                  const float v = Store().GetFloat(key, defaultValue);
                                  // NaN and infinity are refused here, before ReadThrough could
                                  // cache them.
                                  if (!std::isfinite(v)) {
                                      engine::Log::WarningF(
                                          "stored value of \"{}\" is {}; using {}",
                                          engine::Log::Excerpt(key), v, defaultValue);
                                      return std::nullopt;
                                  }
                                  return v;
                              });
}

std::string LocalDataBuffer::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadThrough<std::string>(
        Buffer().stringDic, key, std::string(defaultValue), engine::PrefsKind::String, "a text",
        [&] { return std::optional<std::string>(Store().GetString(key, defaultValue)); });
}

bool LocalDataBuffer::GetBool(std::string_view key, bool defaultValue) {
    // Bools share the store's whole-number slot, and only 1 means true. A stored 2 therefore reads
    // as false, is cached as false, and becomes 0 at the next SaveAll.
    return ReadThrough<bool>(
        Buffer().boolDic, key, defaultValue, engine::PrefsKind::Int, "a whole number",
        [&] { return std::optional<bool>(Store().GetInt(key, defaultValue ? 1 : 0) == 1); });
}

double LocalDataBuffer::GetDouble(std::string_view key, double defaultValue) {
    return ReadThrough<double>(
        Buffer().doubleDic, key, defaultValue, engine::PrefsKind::String, "a number as text",
        [&]() -> std::optional<double> {
            // Doubles are kept as text in the store, so reading one takes a decoding step that can
            // fail in two ways: text that is no number, or a number that is not finite.
            const std::string text = Store().GetString(key, "");
            auto value = DecodeDouble(text);
            if (!value) {
                engine::Log::ErrorF("stored value of \"{}\" is not a number: \"{}\"; using {}",
                                    engine::Log::Excerpt(key), engine::Log::Excerpt(text),
                                    EncodeDouble(defaultValue));
            } else if (!std::isfinite(*value)) {
                engine::Log::WarningF(
                    "stored value of \"{}\" is \"{}\", not a finite number; using {}",
                    engine::Log::Excerpt(key), engine::Log::Excerpt(text),
                    EncodeDouble(defaultValue));
                // DecodeDouble accepts text such as "inf"; emptying the result makes ReadThrough
                // return the default.
                value.reset();
            }
            return value;
        });
}

std::optional<engine::DateTime> LocalDataBuffer::GetDateTime(std::string_view key) {
    // Checked first so that an absent key gives nullopt quietly, without trying to decode the
    // empty default.
    if (!HasKey(key))
        return std::nullopt;
    const std::string text = GetString(key, "");
    auto value = DecodeDateTime(text);
    // If the store holds another kind, GetString has already logged that, so a second warning is
    // held back. Unreadable text that is so far only in the cache is not logged either.
    if (!value && Store().KindOf(key) == engine::PrefsKind::String) {
        engine::Log::WarningF("stored value of \"{}\" is not a date-time: \"{}\"; ignored",
                              engine::Log::Excerpt(key), engine::Log::Excerpt(text));
    }
    return value;
}

void LocalDataBuffer::SetInt(std::string_view key, int value) {
    Put(Buffer().intDic, key, value);
}
void LocalDataBuffer::SetFloat(std::string_view key, float value) {
    Put(Buffer().floatDic, key, value);
}
void LocalDataBuffer::SetString(std::string_view key, std::string_view value) {
    auto& map = Buffer().stringDic;
    if (auto it = map.find(key); it != map.end()) {
        // Assigning into the existing string can reuse its storage, where Put would need a
        // temporary std::string.
        it->second.assign(value);
    } else {
        map.emplace(std::string(key), std::string(value));
    }
}
void LocalDataBuffer::SetBool(std::string_view key, bool value) {
    Put(Buffer().boolDic, key, value);
}
void LocalDataBuffer::SetDouble(std::string_view key, double value) {
    Put(Buffer().doubleDic, key, value);
}
void LocalDataBuffer::SetDateTime(std::string_view key, engine::DateTime value) {
    // The text form has four digits of year: a clock past the last
    // representable second must not write a date the next start cannot read.
    SetString(key, EncodeDateTime(std::clamp(value, engine::MinDateTime(), engine::MaxDateTime())));
}

// Looks at every map and the store whatever the type, so true does not promise that a given getter
// will find a value of its own kind.
bool LocalDataBuffer::HasKey(std::string_view key) {
    State& s = Buffer();
    return s.intDic.contains(key) || s.floatDic.contains(key) || s.stringDic.contains(key) ||
           s.boolDic.contains(key) || s.doubleDic.contains(key) || Store().HasKey(key);
}

// Copies whole maps and leaves them filled, so unchanged entries are written again each time. The
// order matters for a key held in two maps: with an int and a string under one key, the string is
// written later.
void LocalDataBuffer::SaveAll() {
    State& s = Buffer();
    engine::PrefsStore& store = Store();
    for (const auto& [k, v] : s.intDic)
        store.SetInt(k, v);
    for (const auto& [k, v] : s.boolDic)
        store.SetInt(k, v ? 1 : 0);
    for (const auto& [k, v] : s.floatDic)
        store.SetFloat(k, v);
    for (const auto& [k, v] : s.stringDic)
        store.SetString(k, v);
    // Must stay text, because GetDouble looks for the string kind and would treat a float entry as
    // a mismatch.
    for (const auto& [k, v] : s.doubleDic)
        store.SetString(k, EncodeDouble(v));
}

// The maps and the store have to be emptied together: an entry left in a map would return to the
// store at the next SaveAll.
void LocalDataBuffer::DeleteAll() {
    State& s = Buffer();
    s.intDic.clear();
    s.floatDic.clear();
    s.stringDic.clear();
    s.boolDic.clear();
    s.doubleDic.clear();
    Store().DeleteAll();
}

// Tests the pointer directly, since going through Buffer() would create what is being asked about.
bool LocalDataBuffer::Exists() {
    return state != nullptr;
}

// Like the other map accessors, this makes the buffer if needed. The reference is good until a
// static reset deletes the maps.
const LocalDataBuffer::Map<int>& LocalDataBuffer::Ints() {
    return Buffer().intDic;
}
const LocalDataBuffer::Map<float>& LocalDataBuffer::Floats() {
    return Buffer().floatDic;
}
const LocalDataBuffer::Map<std::string>& LocalDataBuffer::Strings() {
    return Buffer().stringDic;
}
const LocalDataBuffer::Map<bool>& LocalDataBuffer::Bools() {
    return Buffer().boolDic;
}
const LocalDataBuffer::Map<double>& LocalDataBuffer::Doubles() {
    return Buffer().doubleDic;
}

}  // namespace island
