#include "vyre/render/thread_services.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

namespace Vyre {

namespace {

constexpr size_t kThreadNameBytes = 15;

timespec toTimespec(int64_t nanoseconds) {
  return {static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
}

void sleepUntil(int64_t deadline) {
  const timespec target = toTimespec(deadline);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
  }
}

}  // namespace

void setThreadName(std::string_view utf8Name) {
  size_t length = std::min(utf8Name.size(), kThreadNameBytes);
  // Never cut inside a character: back up over continuation bytes.
  while (length > 0 && length < utf8Name.size() && (static_cast<unsigned char>(utf8Name[length]) & 0xC0) == 0x80) {
    length--;
  }
  const std::string name(utf8Name.substr(0, length));
  pthread_setname_np(pthread_self(), name.c_str());
}

void setThreadPriority(ThreadPriority priority) {
  const pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
  int nice = 0;
  switch (priority) {
    case ThreadPriority::Idle:
      // Not the scheduler's idle class: a thread there runs only on time that no other
      // thread wants, also to end, and a process ends only once each of its threads
      // has: on a busy machine a quit waited seconds for an idle compile thread.
      nice = 15;
      break;
    case ThreadPriority::Lowest:
      nice = 10;
      break;
    case ThreadPriority::Low:
      nice = 5;
      break;
    case ThreadPriority::High:
      nice = -1;
      break;
    case ThreadPriority::Highest:
      nice = -2;
      break;
    default:
      nice = 0;
      break;
  }
  // On Linux the nice value belongs to the thread named by its id.
  setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice);
}

void sleepMilliseconds(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int64_t steadyNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t microsecondsBetween(int64_t a, int64_t b) { return (b - a) / 1000; }

int64_t deadlineAfter(int64_t durationNanoseconds) {
  const int64_t now = steadyNow();
  if (durationNanoseconds <= 0) {
    return now;
  }
  if (durationNanoseconds > std::numeric_limits<int64_t>::max() - now) {
    return std::numeric_limits<int64_t>::max();
  }
  return now + durationNanoseconds;
}

PreciseSleepStatistics& preciseSleepStatistics() {
  thread_local PreciseSleepStatistics statistics;
  return statistics;
}

int64_t preciseSleepUntil(int64_t deadline) {
  const int64_t remaining = deadline - steadyNow();
  if (remaining < 0) {
    return remaining;
  }
  PreciseSleepStatistics& s = preciseSleepStatistics();
  double seconds = static_cast<double>(remaining) / 1e9;
  while (seconds > s.estimate) {
    const int64_t start = steadyNow();
    sleepUntil(start + 100000);
    const double observed = static_cast<double>(steadyNow() - start) / 1e9;
    seconds -= observed;
    // Long sleeps are outliers: they would inflate the estimate.
    if (observed < 0.002) {
      s.count += 1;
      const double delta = observed - s.mean;
      s.mean += delta / static_cast<double>(s.count);
      s.m2 += (observed - s.mean) * delta;
      s.estimate = s.mean + 2.0 * std::sqrt(s.m2 / static_cast<double>(s.count - 1));
    }
  }
  int64_t now = steadyNow();
  while (now < deadline) {
    std::this_thread::yield();
    now = steadyNow();
  }
  return now;
}

}  // namespace Vyre
