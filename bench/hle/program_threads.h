#pragma once

// The processor time of the benchmark program's own threads: the main thread and every
// thread the program's code starts (std::thread or pthread_create called, through the
// C++ library or not, from the program's code), apart from the threads a loaded library
// starts (the driver's rasteriser, queue and compiler threads), told apart by the call
// stack that starts them (code_owner.h).

#include <cstdint>

namespace Vyre::bench {

// Seconds of processor time the program's threads have used so far; a thread that has
// ended no longer counts.
double programThreadsCpuSeconds();
uint32_t programThreadCount();
uint32_t libraryThreadCount();

}  // namespace Vyre::bench
