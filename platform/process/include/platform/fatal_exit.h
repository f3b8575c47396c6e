#pragma once

namespace platform {

// The one way the program ends on a fatal error (and the way it ends at all once
// guest threads run). Flushes standard output and standard error, then ends the
// process with `status`. Runs no static destructors and no atexit handlers, so it
// is safe while other threads still run guest code or touch guest memory.
[[noreturn]] void fatal_exit(int status);

}  // namespace platform
