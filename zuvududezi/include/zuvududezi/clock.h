#pragma once

// The guest clock (46,875,000 ticks a second from the program's epoch) and precise
// sleeps on absolute deadlines.

#include <chrono>
#include <cstdint>

namespace zuvududezi {

using SteadyTime = std::chrono::steady_clock::time_point;

inline constexpr uint64_t kTicksPerSecond = 46875000;

// The steady-clock reading taken at program start.
SteadyTime clock_epoch();

uint64_t tick_count_now();
uint32_t guest_count_now();
uint64_t guest_time_now();
void guest_set_time(uint64_t ticks);
uint64_t tick_span_to_us(uint64_t ticks);
SteadyTime tick_deadline(uint64_t ticks);

void precise_sleep_ns(int64_t nanoseconds);
void sleep_to_time_point(SteadyTime deadline);
void sleep_ms_precise(uint32_t milliseconds);

}  // namespace zuvududezi
