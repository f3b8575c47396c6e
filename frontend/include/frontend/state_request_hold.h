#pragma once

// A moment of a state request's wait that a test of the program's window cannot miss:
// when the environment's "TARVOLO_HOLD_STATE_REQUESTS" names a file, each save or load
// state the menu asks for waits, before the game is asked for it, for as long as that
// file exists (or until a quit is asked for). The request's wait goes on meanwhile as
// any other does, the game's frames and its notice (frontend/wait_notice.h) with it.
// While the frames are observed (frontend/frame_views_aid.h) the hold shows as the view
// of the window "state requests": the requests held so far, under "held". A test then
// looks at a request that waits, whatever the machine's pace, and removes the file to
// let it go on; a player leaves the variable unset.

#include <string>

namespace frontend {

inline constexpr const char* kHoldStateRequestsVariable = "TARVOLO_HOLD_STATE_REQUESTS";
inline constexpr const char* kStateRequestsView = "state requests";

// Takes the variable before the game starts. The returned text says why a value holds
// nothing (empty when the variable is unset or was taken).
std::string apply_environment_state_request_hold();

// On the thread that asks for a state, before it asks: while the hold is taken and its
// file exists, holds until the file is gone or a quit is asked for.
void hold_state_request();

}  // namespace frontend
