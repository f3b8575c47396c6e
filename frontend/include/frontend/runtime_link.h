#pragma once

// What the front end asks of the runtime start.

#include <cstdint>

namespace frontend {

// Asks the runtime to quit; a repeated request is harmless. While a save state asked for
// has not had its outcome told (frontend/save_slots.h) the runtime goes on, so that the
// game's next frame can take it, until it is told or recomp::kMostSaveWaitAtQuit
// (recomp/state_bounds.h) has passed: the event pump then carries the quit out
// (carry_out_quit).
void quit_program();
// Asks the runtime to quit once a quit asked for no longer waits for a save.
void carry_out_quit();
// Whether a quit was asked for (of the front end or by the runtime itself).
bool quit_was_requested();
// How many times a quit was asked for: a wait after the runtime's quit ends at the next.
uint64_t quit_request_count();

}  // namespace frontend
