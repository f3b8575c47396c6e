#pragma once

// What the front end asks of the runtime start.

namespace frontend {

// Asks the runtime to quit; a repeated request is harmless.
void quit_program();

}  // namespace frontend
