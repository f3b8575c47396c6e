#pragma once

// A moment of a save state's write that a test of the program's quit cannot miss: when
// the environment's "TARVOLO_HOLD_STATE_WRITES" is "1", each save state, once captured,
// has its file written only after a quit was asked for: the game thread holds at the
// write's start (the state's memory copied, its file not begun) until then. While the
// frames are observed (frontend/frame_views_aid.h) the hold shows as the view of the
// window "state writes": the saves held so far, under "held". A test then sends its quit
// while a save's write is under way, whatever the machine's pace; a player leaves the
// variable unset.

#include <string>

namespace frontend {

inline constexpr const char* kHoldStateWritesVariable = "TARVOLO_HOLD_STATE_WRITES";
inline constexpr const char* kStateWritesView = "state writes";

// Takes the variable before the game starts. The returned text says why a value other
// than "1" holds nothing (empty when the variable is unset or was taken).
std::string apply_environment_state_write_hold();

// On the game thread, as the host goes on after a state's moment: while the hold is
// taken and a save was captured since the last hold, holds until a quit is asked for.
void hold_captured_state_write();

}  // namespace frontend
