#pragma once

// What a thread waits for while the game window is up, as a modal message box makes it
// wait: a box, or the request a menu command answers with one. The work runs on a
// thread of its own, and the waiting thread meanwhile takes a quit. The main thread,
// while the window's events are pumped, also takes a quit's other forms (the window
// manager's close request, SDL's quit event, a quit signal) and the controllers'
// comings and goings, drops the input the player gives the windows, and draws the game
// window's menu bar closed, with the notice of a request that waits
// (pump_events_behind_box).
// A quit ends the wait at once: the work runs on, or ends with the process.

#include <functional>

namespace frontend {

// Runs `work` as above while the game window is up (on the main thread, while the pump
// runs), and on the calling thread anywhere else. False when a quit came first; what
// `work` hands back must then outlive the caller (a shared record, say).
bool wait_modally(std::function<void()> work);
// The same on the main thread once the runtime has quit (a box the quit's last work put
// up): a further quit (the close request, SDL's quit event, a quit signal) ends the wait.
bool wait_modally_after_quit(std::function<void()> work);

}  // namespace frontend
