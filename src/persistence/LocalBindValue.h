#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "core/ListenerSnapshot.h"
#include "engine/object/Delegate.h"
#include "persistence/LocalDataBuffer.h"
#include "persistence/LocalValueHelper.h"

namespace island {

// Where each value type of a bound value lives in the write-back buffer.
template <class T>
struct BufferSlot;
template <>
struct BufferSlot<int> {
    static int Get(const std::string& k, int d) { return LocalDataBuffer::GetInt(k, d); }
    static void Set(const std::string& k, int v) { LocalDataBuffer::SetInt(k, v); }
};
template <>
struct BufferSlot<bool> {
    static bool Get(const std::string& k, bool d) { return LocalDataBuffer::GetBool(k, d); }
    static void Set(const std::string& k, bool v) { LocalDataBuffer::SetBool(k, v); }
};
template <>
struct BufferSlot<float> {
    static float Get(const std::string& k, float d) { return LocalDataBuffer::GetFloat(k, d); }
    static void Set(const std::string& k, float v) { LocalDataBuffer::SetFloat(k, v); }
};
template <>
struct BufferSlot<double> {
    static double Get(const std::string& k, double d) { return LocalDataBuffer::GetDouble(k, d); }
    static void Set(const std::string& k, double v) { LocalDataBuffer::SetDouble(k, v); }
};
template <>
struct BufferSlot<std::string> {
    static std::string Get(const std::string& k, const std::string& d) {
        return LocalDataBuffer::GetString(k, d);
    }
    static void Set(const std::string& k, const std::string& v) {
        LocalDataBuffer::SetString(k, v);
    }
};

// An observable value, persisted through the write-back buffer when made with
// a save key. Every assignment notifies, equal or not:
//   1. the value is stored;
//   2. OnValueChange handlers run with the new value, in the order added;
//   3. OnValueChangeWithDifference handlers run with (old, new);
//   (each list as it stood when the assignment began: a listener removed
//   meanwhile is still called, one added meanwhile waits for the next one)
//   4. with a key, the value held now goes into the buffer.
// A throwing listener stops the assignment there (the value is already new,
// the buffer write does not happen). A listener may assign again: that
// assignment runs completely before the outer one goes on.
template <class T>
class LocalBindValue {
  public:
    using Arg = std::conditional_t<std::is_arithmetic_v<T>, T, const T&>;
    using Handler = engine::Delegate<void(Arg)>;
    using DiffHandler = engine::Delegate<void(Arg, Arg)>;

    // Claims the key (a key claimed twice throws) and loads the buffer's value.
    LocalBindValue(std::string key, T def) : needLocalSave(true), saveKey(std::move(key)) {
        LocalValueHelper::CheckKey(saveKey);
        value = BufferSlot<T>::Get(saveKey, def);
    }
    explicit LocalBindValue(T def) : needLocalSave(false), value(std::move(def)) {}
    virtual ~LocalBindValue() = default;
    LocalBindValue(const LocalBindValue&) = delete;
    LocalBindValue& operator=(const LocalBindValue&) = delete;

    virtual const T& Value() const { return value; }
    virtual void SetValue(T v) {
        const T old = value;
        value = v;
        InvokeSnapshot(OnValueChange, v);
        InvokeSnapshot(OnValueChangeWithDifference, old, v);
        // The value held now, not `v`: a listener may have assigned again, and
        // the save must match what the game shows.
        if (needLocalSave)
            BufferSlot<T>::Set(saveKey, value);
    }

    void AddListener(const Handler& h, bool executeNow) {
        OnValueChange.push_back(h);
        if (executeNow)
            h(value);
    }
    void AddListener(const DiffHandler& h, bool executeNow) {
        OnValueChangeWithDifference.push_back(h);
        if (executeNow)
            h(value, value);
    }
    void RemoveListener(const Handler& h) { RemoveLast(OnValueChange, h); }
    void RemoveListener(const DiffHandler& h) { RemoveLast(OnValueChangeWithDifference, h); }

    bool NeedLocalSave() const { return needLocalSave; }
    const std::string& SaveKey() const { return saveKey; }

    std::vector<Handler> OnValueChange;
    std::vector<DiffHandler> OnValueChangeWithDifference;

  protected:
    bool needLocalSave;
    std::string saveKey;
    T value{};

  private:
    template <class H>
    static void RemoveLast(std::vector<H>& list, const H& h) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it == h) {
                list.erase(std::next(it).base());
                return;
            }
        }
    }
};

class LocalBindIntValue : public LocalBindValue<int> {
  public:
    using LocalBindValue::LocalBindValue;
};
class LocalBindBoolValue : public LocalBindValue<bool> {
  public:
    using LocalBindValue::LocalBindValue;
};
class LocalBindFloatValue : public LocalBindValue<float> {
  public:
    using LocalBindValue::LocalBindValue;
};
class LocalBindDoubleValue : public LocalBindValue<double> {
  public:
    using LocalBindValue::LocalBindValue;
};
class LocalBindStringValue : public LocalBindValue<std::string> {
  public:
    using LocalBindValue::LocalBindValue;
};

}  // namespace island
