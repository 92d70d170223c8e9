#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A list that keeps its first N elements in place and moves to the heap only
// when it outgrows them. For the short lists made on a hot path: a control's
// listeners called in a tap, a UI object's groups and masks, handlers
// gathered for an event. Elements are contiguous either way; once moved to the
// heap the list stays there, so a list cleared and refilled keeps its room.
template <class T, std::size_t N>
class SmallList {
  public:
    using value_type = T;

    SmallList() = default;
    template <class It>
    SmallList(It first, It last) {
        for (; first != last; ++first)
            push_back(*first);
    }

    void push_back(T value) {
        if (!spilled) {
            if (count < N) {
                first[count++] = std::move(value);
                return;
            }
            more.reserve(2 * N);
            for (T& t : first)
                more.push_back(std::move(t));
            first = {};
            spilled = true;
        }
        more.push_back(std::move(value));
        ++count;
    }
    template <class... Args>
    void emplace_back(Args&&... args) {
        push_back(T{std::forward<Args>(args)...});
    }
    // Takes out the element at `i`; those after it move up one place.
    void erase(std::size_t i) {
        if (spilled) {
            more.erase(more.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            for (std::size_t j = i + 1; j < count; ++j)
                first[j - 1] = std::move(first[j]);
            first[count - 1] = T{};
        }
        --count;
    }
    void clear() {
        if (spilled)
            more.clear();
        else
            first = {};
        count = 0;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* begin() { return spilled ? more.data() : first.data(); }
    T* end() { return begin() + count; }
    const T* begin() const { return spilled ? more.data() : first.data(); }
    const T* end() const { return begin() + count; }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }
    // True once the list has outgrown its places (for tests).
    bool OnHeap() const { return spilled; }

  private:
    std::array<T, N> first{};
    std::vector<T> more;
    std::size_t count = 0;
    bool spilled = false;
};

}  // namespace engine
