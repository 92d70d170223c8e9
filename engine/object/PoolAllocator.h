#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

namespace detail {
inline std::size_t pooledBlocksMade = 0;
}  // namespace detail

// Blocks every PoolAllocator has taken from the heap so far: it moves only
// when a pool grows (a benchmark tells such frames apart).
inline std::size_t PooledBlocksMade() {
    return detail::pooledBlocksMade;
}

// An allocator for objects made and dropped while the game runs (timers,
// say), through std::allocate_shared: a block given back is kept on a free
// list of its type and handed out again, so once as many are alive as ever
// before, making one allocates nothing. Blocks are never returned to the
// system; the lists are the main thread's, like everything else.
template <class T>
class PoolAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  public:
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) {
        if (n == 1 && !FreeList().empty()) {
            void* block = FreeList().back();
            FreeList().pop_back();
            return static_cast<T*>(block);
        }
        ++detail::pooledBlocksMade;
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) {
            try {
                FreeList().push_back(p);
                return;
            } catch (...) {  // no room for the list: give the block back instead
            }
        }
        ::operator delete(p);
    }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) {
        return true;
    }

  private:
    // Never destroyed: blocks still listed at exit stay reachable.
    static std::vector<void*>& FreeList() {
        static auto* blocks = new std::vector<void*>();
        return *blocks;
    }
};

}  // namespace engine
