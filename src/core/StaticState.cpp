/*
 * Keeps the reset functions in one list and runs them from the back.
 */
#include "core/StaticState.h"

#include <vector>

namespace island {
namespace {
std::vector<StaticState::ResetFn>& Resets() {
    static std::vector<StaticState::ResetFn> resets;
    return resets;
}
}  // namespace

void StaticState::Register(ResetFn fn) {
    Resets().push_back(fn);
}

void StaticState::ResetAll() {
    auto& r = Resets();
    while (!r.empty()) {
        ResetFn fn = r.back();
        // Removed before it runs, so a reset may itself register a new one.
        r.pop_back();
        fn();
    }
}

}  // namespace island
