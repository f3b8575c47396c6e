#pragma once

// SIGTERM, SIGINT and SIGHUP (the terminal the program was started from closed) end the
// program at any point. While the game window's events are pumped (a message box the
// main thread waits for included) the signal is a quit request like the window's close
// button, so the runtime ends as it does for the player (saves and a state being
// written finished); anywhere else (the ROM gate, the start-up), and at a second signal
// while the runtime quits, the process ends at once with status 128 + the signal's
// number, its files as they were: every file the program keeps is replaced whole, never
// written in place; the message boxes' processes are ended and reaped first. Once the
// quit's work is done, a signal only ends the box the program's end shows, and a second
// one no longer cuts that end short: the end, bounded by then, still ends the boxes'
// processes, and from there on signals are ignored.

namespace frontend {

// Once, before anything else installs handlers (SDL leaves handlers of ours alone).
void install_quit_signals();
// Whether the event pump runs and takes a signal as a quit request.
void set_quit_signals_pumped(bool pumped);
bool quit_signals_pumped();
// A signal arrived while the pump ran: the pump asks the runtime to quit.
bool quit_signal_pending();
// The quit's work is done (frontend/program_end.h): from now on further signals are
// taken as the first one was, never as an end at once.
void set_quit_signals_ending();
// The boxes are ended and the process ends now, with its status: a signal has nothing
// left to end, and would otherwise end the process by itself on its way out (the image
// it ends by takes no handler of ours, though it keeps what is ignored).
void ignore_quit_signals();

}  // namespace frontend
