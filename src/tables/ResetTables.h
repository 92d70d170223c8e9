#pragma once

namespace island {

// The table statics live as long as the process, as on the phone: the three
// record maps, the row being loaded, the pending-load count and the current
// language. ResetTables puts them back to their start-of-run state; the test
// harness reaches it through StaticState::ResetAll, the game never calls it.
void ResetTables();

// Registers ResetTables with StaticState once per reset, so that a test that
// filled a map gets it emptied by the next ResetAll. Called by whatever
// changes a table static.
void KeepTablesResettable();

}  // namespace island
