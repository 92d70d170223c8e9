#include "persistence/LocalDataBuffer.h"

#include "core/StaticState.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/Engine.h"
#include "persistence/LocalDataBufferDriver.h"
#include "persistence/ValueEncoding.h"

namespace island {

struct LocalDataBuffer::State {
    Map<int> intDic;
    Map<float> floatDic;
    Map<std::string> stringDic;
    Map<bool> boolDic;
    Map<double> doubleDic;
};

namespace {

LocalDataBuffer::State* state = nullptr;
engine::PrefsStore& Store() {
    return engine::Engine::Current().Prefs();
}

template <class T, class V>
void Put(LocalDataBuffer::Map<T>& map, std::string_view key, V&& value) {
    if (auto it = map.find(key); it != map.end()) {
        it->second = std::forward<V>(value);  // no allocation for a known key
    } else {
        map.emplace(std::string(key), std::forward<V>(value));
    }
}

// Read-through: the cached value, else the store's (then cached), else the
// default (not cached).
template <class T, class Load>
T ReadThrough(LocalDataBuffer::Map<T>& map, std::string_view key, T defaultValue, Load load) {
    if (auto it = map.find(key); it != map.end())
        return it->second;
    if (!Store().HasKey(key))
        return defaultValue;
    std::optional<T> stored = load();
    if (!stored)
        return defaultValue;
    map.emplace(std::string(key), *stored);
    return *stored;
}

}  // namespace

LocalDataBuffer::State& LocalDataBuffer::Buffer() {
    if (!state) {
        state = new State();
        StaticState::Register([] {
            delete state;
            state = nullptr;
        });
        LocalDataBufferDriver::Instance()->Init();
    }
    return *state;
}

int LocalDataBuffer::GetInt(std::string_view key, int defaultValue) {
    return ReadThrough<int>(Buffer().intDic, key, defaultValue,
                            [&] { return std::optional<int>(Store().GetInt(key, defaultValue)); });
}

float LocalDataBuffer::GetFloat(std::string_view key, float defaultValue) {
    return ReadThrough<float>(Buffer().floatDic, key, defaultValue, [&] {
        return std::optional<float>(Store().GetFloat(key, defaultValue));
    });
}

std::string LocalDataBuffer::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadThrough<std::string>(Buffer().stringDic, key, std::string(defaultValue), [&] {
        return std::optional<std::string>(Store().GetString(key, defaultValue));
    });
}

bool LocalDataBuffer::GetBool(std::string_view key, bool defaultValue) {
    return ReadThrough<bool>(Buffer().boolDic, key, defaultValue, [&] {
        return std::optional<bool>(Store().GetInt(key, defaultValue ? 1 : 0) == 1);
    });
}

double LocalDataBuffer::GetDouble(std::string_view key, double defaultValue) {
    return ReadThrough<double>(
        Buffer().doubleDic, key, defaultValue, [&]() -> std::optional<double> {
            const std::string text = Store().GetString(key, "");
            auto value = DecodeDouble(text);
            if (!value) {
                engine::Log::ErrorF("stored value of \"{}\" is not a number: \"{}\"; using {}", key,
                                    text, EncodeDouble(defaultValue));
            }
            return value;
        });
}

std::optional<engine::DateTime> LocalDataBuffer::GetDateTime(std::string_view key) {
    if (!HasKey(key))
        return std::nullopt;
    return DecodeDateTime(GetString(key, ""));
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
    SetString(key, EncodeDateTime(value));
}

bool LocalDataBuffer::HasKey(std::string_view key) {
    State& s = Buffer();
    return s.intDic.contains(key) || s.floatDic.contains(key) || s.stringDic.contains(key) ||
           s.boolDic.contains(key) || s.doubleDic.contains(key) || Store().HasKey(key);
}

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
    for (const auto& [k, v] : s.doubleDic)
        store.SetString(k, EncodeDouble(v));
}

void LocalDataBuffer::DeleteAll() {
    State& s = Buffer();
    s.intDic.clear();
    s.floatDic.clear();
    s.stringDic.clear();
    s.boolDic.clear();
    s.doubleDic.clear();
    Store().DeleteAll();
}

bool LocalDataBuffer::Exists() {
    return state != nullptr;
}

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
