#pragma once

#include <ostream>

namespace engine {
class HeadlessDriver;
}

namespace island {

// A CSV of the game over time for balance work, one row per simulated
// minute: time in seconds, wood, stone, sand, diamond, level, land and build
// objects unlocked, workers, and the wave, worker-speed and survivors
// upgrade levels. Values the game has not set up yet are left empty.
class Timeline {
  public:
    static constexpr double RowSeconds = 60.0;

    explicit Timeline(std::ostream& out) : out(out) {}

    void WriteHeader();
    // One row of the game as it is now, stamped `seconds`.
    void WriteRow(double seconds);
    // Steps the driver until `seconds` of simulated time have passed since
    // it started (stopping early when the game quits), with a row at every
    // whole minute of that time.
    void RunUntil(engine::HeadlessDriver& driver, double seconds);

  private:
    std::ostream& out;
};

}  // namespace island
