#pragma once

// What the main thread waits for while the game window's events are pumped, as a
// modal message box makes it wait: a box, or the request a menu command answers with
// one. The work runs on a thread of its own, and the main thread meanwhile takes a
// quit (the window manager's close request, SDL's quit event, a quit signal) and the
// controllers' comings and goings, drops the input the player gives the windows, and
// draws nothing. A quit ends the wait at once: the work runs on, or ends with the
// process.

#include <functional>

namespace frontend {

// Whether the calling thread runs the program's entry and pumps the window.
bool on_main_thread();

// Runs `work` as above when called on the main thread while the pump runs, and on the
// calling thread anywhere else. False when a quit came first; what `work` hands back
// must then outlive the caller (a shared record, say).
bool wait_modally(std::function<void()> work);

}  // namespace frontend
