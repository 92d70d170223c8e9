#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace island {

// Calls every listener of `list` that is present now, once each, in the order
// added, through a copy of the list: listeners that remove themselves or
// others, or add new ones, change the list from the next notification on.
// The copies are kept per nesting depth and reused, so a steady game
// notifies without touching the heap.
template <class List, class... Args>
void InvokeSnapshot(const List& list, const Args&... args) {
    using Handler = typename List::value_type;
    if (list.empty())
        return;
    static std::deque<std::vector<Handler>> buffers;  // deque: outer depths stay valid
    static std::size_t depth = 0;
    if (depth == buffers.size())
        buffers.emplace_back();
    std::vector<Handler>& snapshot = buffers[depth];
    snapshot.assign(list.begin(), list.end());
    ++depth;
    struct Leave {
        std::vector<Handler>* snap;
        ~Leave() {
            snap->clear();
            --depth;
        }
    } leave{&snapshot};
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        snapshot[i](args...);
}

}  // namespace island
