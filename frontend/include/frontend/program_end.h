#pragma once

// The program's end once the runtime has quit (its saves are written by then).

namespace frontend {

// Waits for a state being written (finish_state_work) and for the answer of a save state
// asked for before the quit (settle_slot_saves), shows the errors of the quit
// (show_quit_errors), replaces the process with a new instance of the program when a
// restart was asked for and no quit signal came, ends the message boxes' processes, and
// ends the process: with status 1 when an error came while the program quit or the
// player answered the box of a restart that failed, else 0. The window and its display
// connection end with the process: the renderer may still be making a frame on them.
[[noreturn]] void end_program();

}  // namespace frontend
