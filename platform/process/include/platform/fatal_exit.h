#pragma once

namespace platform {

// Ends the process with `status` after flushing standard output and standard
// error. Runs no static destructors and no atexit handlers, so it is safe while
// other threads still run guest code or touch guest memory.
[[noreturn]] void fatal_exit(int status);

}  // namespace platform
