/*
 * Keeps running totals in an array indexed by the source's enum value.
 */
#include "game/DiamondLedger.h"

#include <cstddef>

namespace island {

void DiamondLedger::Record(DiamondSource source, int count) {
    const auto i = static_cast<std::size_t>(source);
    // A negative source casts to a huge index, so this one bound drops it too.
    if (count > 0 && i < totals.size())
        totals[i] += count;
}

std::int64_t DiamondLedger::Total(DiamondSource source) const {
    const auto i = static_cast<std::size_t>(source);
    return i < totals.size() ? totals[i] : 0;
}

}  // namespace island
