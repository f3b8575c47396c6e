#pragma once

// What the front end asks of the runtime start.

namespace frontend {

// Asks the runtime to quit; a repeated request is harmless.
void quit_program();
// Whether a quit was asked for.
bool quit_was_requested();

}  // namespace frontend
