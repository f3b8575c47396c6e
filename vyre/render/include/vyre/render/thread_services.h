#pragma once

// What the renderer's threads share: names and priorities of the calling thread, the
// steady clock in nanoseconds, a timer, and the precise sleep that paces frames.

#include <cstdint>
#include <string_view>

namespace Vyre {

enum class ThreadPriority : uint32_t { Idle, Lowest, Low, Normal, High, Highest };

// The calling thread's name, cut to the 15 bytes a thread name holds (at a character
// boundary).
void setThreadName(std::string_view utf8Name);
// Idle, Lowest and Low raise the thread's nice value by 15, 10 and 5 (Idle stays out of
// SCHED_IDLE, whose threads can hold a process's end for seconds on a busy machine);
// High and Highest ask for -1 and -2, which only privileged processes get (the thread
// then stays normal). Any other value is normal. A thread cannot take back a raised
// nice value without privilege.
void setThreadPriority(ThreadPriority priority);
void sleepMilliseconds(uint32_t milliseconds);

int64_t steadyNow();
int64_t microsecondsBetween(int64_t a, int64_t b);
// now + duration, saturating at the largest value; now itself for a duration <= 0.
int64_t deadlineAfter(int64_t durationNanoseconds);
// Sleeps in short absolute steps while the learned oversleep fits in the time left,
// then spins to the deadline. Answers the time it returned at, or the negative time
// left when the deadline had already passed.
int64_t preciseSleepUntil(int64_t deadline);

// The statistics the precise sleep keeps for the calling thread.
struct PreciseSleepStatistics {
  double estimate = 0.0001;
  double mean = 0.0001;
  double m2 = 0.0;
  int64_t count = 1;
};
PreciseSleepStatistics& preciseSleepStatistics();

class Timer {
 public:
  Timer() { restart(); }
  void restart() { start_ = steadyNow(); }
  int64_t elapsedMicroseconds() const { return microsecondsBetween(start_, steadyNow()); }
  double elapsedMilliseconds() const { return static_cast<double>(steadyNow() - start_) / 1e6; }
  double elapsedSeconds() const { return static_cast<double>(steadyNow() - start_) / 1e9; }

 private:
  int64_t start_ = 0;
};

}  // namespace Vyre
