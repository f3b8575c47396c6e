#pragma once

// The crash report: the first fatal signal of the process prints its kind, the
// faulting address and a stack trace with symbol names to standard error, then the
// signal's default action ends the process. Handlers run on an alternate stack, so a
// stack overflow is reported too. Install it before any handler that chains to the
// one it replaces (the guest-memory fault handler does).

#include <cstdint>

namespace platform {

void install_crash_handler();

// One line of a report: "  <address> <symbol>+0x<offset>" or "  <address>".
// Writes with write(2) only, so it may run inside a signal handler.
void print_symbol_line(const void* address);

// Gives the calling thread an alternate signal stack of its own (each thread needs
// one for its stack overflows to be reported). Safe to call more than once.
void ensure_alternate_signal_stack();

}  // namespace platform
