#pragma once

// The crash report: the first fatal signal of the process prints its kind, the
// faulting address and a stack trace with symbol names to standard error, then the
// signal's default action ends the process. Handlers run on the faulting thread's
// alternate stack (`platform/thread.h`), so a stack overflow is reported too, on any
// thread started there. Install it before any handler that chains to the one it
// replaces (the guest-memory fault handler does).

#include <cstdint>

#include "platform/thread.h"

namespace platform {

void install_crash_handler();

// One line of a report: "  <address> <symbol>+0x<offset>" or "  <address>".
// Writes with write(2) only, so it may run inside a signal handler.
void print_symbol_line(const void* address);

}  // namespace platform
