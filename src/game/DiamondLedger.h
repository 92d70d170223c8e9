#pragma once

#include <array>
#include <cstdint>

#include "core/Singleton.h"

namespace island {

// Where the diamonds paid out this run came from.
enum class DiamondSource : int {
    Unlock = 0,  // unlocked land and build objects
    Fish = 1,    // fish caught
    Popup = 2,   // the reward pop-ups (level-up, cash, diamond box, welcome back)
};

// A tally of the diamonds awarded this run, by source: what the state
// report's `diamondsBySource` shows. It counts awards when they are made
// (they reach the balance a moment later). Not saved.
class DiamondLedger : public Singleton<DiamondLedger> {
  public:
    // Adds `count` (nothing for 0 or less) to the source's total.
    void Record(DiamondSource source, int count);
    std::int64_t Total(DiamondSource source) const;

  private:
    friend class Singleton<DiamondLedger>;
    DiamondLedger() = default;

    std::array<std::int64_t, 3> totals{};
};

}  // namespace island
