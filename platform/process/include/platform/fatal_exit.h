#pragma once

namespace platform {

// The one way the program ends on a fatal error (and the way it ends at all once
// guest threads run). Flushes standard output and standard error, then ends the
// process with `status`. Runs no static destructors and no atexit handlers, so it
// is safe while other threads still run guest code or touch guest memory. With other
// threads alive it ends by replacing the program's image with a new one of the program
// file that ends as it starts, before its main: the kernel then ends the other threads
// first and frees the process's memory on the calling thread, whatever their priority.
[[noreturn]] void fatal_exit(int status);

}  // namespace platform
