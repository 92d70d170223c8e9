#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// When this process drew (or, headless, ran) its first frame, for boot-time
// measurements. Drivers call MarkFirstFrame after their first frame; only the
// first call of the process counts.
//
// With ISLAND_BOOT_REPORT naming a file (or an inherited pipe, "/dev/fd/N"),
// that first frame appends one JSON line to it:
//   {"firstFrameNs": N, "sinceStartMs": M}
// firstFrameNs is the system's monotonic clock, so a launcher that read the
// same clock before it started the process gets the whole boot, dynamic
// loader included, to the nanosecond. sinceStartMs is counted from the
// kernel's record of the process start, which has only the kernel's tick
// (10 ms) of precision; null when that record cannot be read.
//
// With ISLAND_BOOT_FRAME=K (K > 1) the line is written at the K-th call
// instead, as {"frame": K, "frameNs": N, "sinceStartMs": M}: a driver that
// marks every frame (the window's) then tells when its K-th frame was drawn.
class BootClock {
  public:
    static void MarkFirstFrame();
    static bool FirstFrameMarked();

    // CLOCK_MONOTONIC now, in nanoseconds.
    static std::int64_t MonotonicNs();
    // Milliseconds since the kernel started this process (10 ms precision).
    static std::optional<double> SinceProcessStartMs();
    // The report line for a first frame at `firstFrameNs`.
    static std::string ReportLine(std::int64_t firstFrameNs, std::optional<double> sinceStartMs);
};

}  // namespace engine
