#include "zuvududezi/clock.h"

#include <cerrno>
#include <ctime>

namespace zuvududezi {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::nanoseconds;

// Taken during static initialisation, before any thread starts.
const SteadyTime epoch = std::chrono::steady_clock::now();
uint64_t time_offset = 0;

}  // namespace

SteadyTime clock_epoch() { return epoch; }

uint64_t tick_count_now() {
  const int64_t us = duration_cast<microseconds>(std::chrono::steady_clock::now() - epoch).count();
  return static_cast<uint64_t>(us) * 46875 / 1000;
}

uint32_t guest_count_now() { return static_cast<uint32_t>(tick_count_now()); }

uint64_t guest_time_now() { return tick_count_now() - time_offset; }

void guest_set_time(uint64_t ticks) { time_offset = tick_count_now() - ticks; }

// Whole 46,875-tick milliseconds and the rest apart: ticks * 1000 wraps past 2^64 / 1000
// ticks (some 12 years), which a guest timer's countdown may ask for.
uint64_t tick_span_to_us(uint64_t ticks) {
  constexpr uint64_t kTicksPerMs = kTicksPerSecond / 1000;
  return ticks / kTicksPerMs * 1000 + ticks % kTicksPerMs * 1000 / kTicksPerMs;
}

// A span past what the steady clock counts from the epoch (some 292 years of
// nanoseconds) is a deadline never reached.
SteadyTime tick_deadline(uint64_t ticks) {
  const uint64_t us = tick_span_to_us(ticks);
  if (us >= static_cast<uint64_t>(duration_cast<microseconds>(SteadyTime::max() - epoch).count()))
    return SteadyTime::max();
  return epoch + microseconds(us);
}

void sleep_to_time_point(SteadyTime deadline) {
  // steady_clock is CLOCK_MONOTONIC here, so its time points are absolute deadlines.
  const int64_t ns = duration_cast<nanoseconds>(deadline.time_since_epoch()).count();
  timespec target{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

void precise_sleep_ns(int64_t nanoseconds_to_sleep) {
  if (nanoseconds_to_sleep <= 0)
    return;
  sleep_to_time_point(std::chrono::steady_clock::now() + nanoseconds(nanoseconds_to_sleep));
}

void sleep_ms_precise(uint32_t milliseconds) { precise_sleep_ns(int64_t{milliseconds} * 1'000'000); }

}  // namespace zuvududezi
