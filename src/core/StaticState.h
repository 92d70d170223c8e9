#pragma once

namespace island {

// The game keeps some state in statics (singleton instances, the save
// buffer's maps, table caches), as a phone game's process does: it lives as
// long as the process. Tests run many games in one process, so each piece of
// static state registers how to drop itself, and the test harness calls
// ResetAll between games. The game itself never calls it.
class StaticState {
  public:
    using ResetFn = void (*)();
    static void Register(ResetFn fn);
    // Runs every registered reset, newest first, and forgets them.
    static void ResetAll();
};

}  // namespace island
