#pragma once

// What the front end asks of the runtime start.

#include <cstdint>

namespace frontend {

// Asks the runtime to quit; a repeated request is harmless.
void quit_program();
// Whether a quit was asked for.
bool quit_was_requested();
// How many times a quit was asked for: a wait after the runtime's quit ends at the next.
uint64_t quit_request_count();

}  // namespace frontend
