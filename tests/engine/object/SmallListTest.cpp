/*
 * Tests a list that holds a few items inside itself and moves to the heap when they no longer fit,
 * a delegate that compares by closure identity, and an allocator that reuses returned blocks.
 * Shared pointers serve as probes: use counts show whether a list or closure still holds a copy,
 * and addresses show whether a block was handed out again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Delegate.h"
#include "engine/object/PoolAllocator.h"
#include "engine/object/SmallList.h"

namespace engine {
namespace {

std::vector<int> Items(const SmallList<int, 3>& list) {
    return {list.begin(), list.end()};
}

TEST(SmallList, KeepsOrderInPlaceAndAfterMovingToTheHeap) {
    SmallList<int, 3> list;
    for (int i = 1; i <= 3; ++i)
        list.push_back(i);
    EXPECT_FALSE(list.OnHeap());
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
    // The fourth item is one more than the three places inside the list, so this push moves it to
    // the heap.
    list.push_back(4);
    list.emplace_back(5);
    EXPECT_TRUE(list.OnHeap());
    EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.end() - list.begin(), 5) << "contiguous";
    list.erase(0);
    // After the first erase the items are 2, 3, 4, 5, so index 3 is the 5.
    list.erase(3);
    EXPECT_EQ(Items(list), (std::vector<int>{2, 3, 4}));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.push_back(7);
    EXPECT_TRUE(list.OnHeap()) << "a cleared list keeps its room";
    EXPECT_EQ(Items(list), (std::vector<int>{7}));
}

TEST(SmallList, ErasingInPlaceMovesTheRestUpAndDropsTheLast) {
    SmallList<std::shared_ptr<int>, 3> list;
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
    list.erase(1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], c);
    // One count is the local c and one is list[1]; a copy left behind in the third place would
    // make it 3.
    EXPECT_EQ(c.use_count(), 2) << "the emptied place holds nothing";
    list.clear();
    EXPECT_EQ(a.use_count(), 1);
}

TEST(Delegate, AClosureKeptInPlaceIsEqualToItsCopiesOnly) {
    int calls = 0;
    auto make = [&calls](int by) { return Delegate<void()>([&calls, by] { calls += by; }); };
    const Delegate<void()> one = make(1);
    const Delegate<void()> copy = one;  // NOLINT(performance-unnecessary-copy-initialization)
    const Delegate<void()> other = make(1);
    EXPECT_EQ(one, copy);
    EXPECT_FALSE(one == other) << "the same code with its own closure";
    copy();
    other();
    make(10)();
    // 1 from copy, 1 from other and 10 from the temporary, all added to the one counter captured
    // by reference.
    EXPECT_EQ(calls, 12);

    std::vector<Delegate<void()>> listeners{one, other};
    std::erase(listeners, copy);
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0], other);
}

TEST(Delegate, ALargeOrOwningClosureStillWorksAndSharesItsState) {
    const std::string text(64, 'x');  // not plain bytes: kept on the heap
    auto owned = std::make_shared<int>(0);
    Delegate<std::size_t(int)> d([text, owned](int n) {
        *owned += n;
        return text.size();
    });
    const auto copy = d;
    EXPECT_EQ(d, copy);
    EXPECT_EQ(copy(2), 64u);
    EXPECT_EQ(d(3), 64u);
    EXPECT_EQ(*owned, 5);
    // One count is the local pointer and one the closure; a closure for each delegate would give
    // 3.
    EXPECT_EQ(owned.use_count(), 2) << "one closure for both copies";
}

struct Block {
    double value[4];
};

TEST(PoolAllocator, ABlockGivenBackIsHandedOutAgain) {
    // The shared pointer's block (its count and the object) is what is pooled.
    const PoolAllocator<Block> pool;
    std::shared_ptr<Block> first = std::allocate_shared<Block>(pool);
    const void* firstAt = first.get();
    first.reset();
    std::shared_ptr<Block> second = std::allocate_shared<Block>(pool);
    EXPECT_EQ(second.get(), firstAt);
    std::shared_ptr<Block> third = std::allocate_shared<Block>(pool);
    EXPECT_NE(third.get(), second.get()) << "none spare: a new block";
    const void* thirdAt = third.get();
    third.reset();
    second.reset();
    // second was returned last and sat at first's old address, so that address comes out before
    // third's.
    EXPECT_EQ(std::allocate_shared<Block>(pool).get(), firstAt) << "the last given back first";
    EXPECT_NE(firstAt, thirdAt);
}

}  // namespace
}  // namespace engine
