/*
 * Checks the thread helpers against what the system reports: names through pthread_getname_np,
 * priorities through getpriority and the scheduling policy, deadlines and the timer against the
 * steady clock. Code that names, reprioritises or puts a thread to precise sleep runs through
 * onFreshThread, which joins before it returns, so values captured by reference are ready and the
 * test runner's thread keeps its own name and priority. Upper time bounds are loose, so that a
 * busy machine does not fail them.
 */
#include "vyre/render/thread_services.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace Vyre {
namespace {

// Runs `body` on a thread of its own, since names and priorities belong to one thread.
template <typename Body>
void onFreshThread(Body body) {
  std::thread thread(body);
  thread.join();
}

std::string currentThreadName() {
  // Linux limits a thread name to 16 bytes with its terminator, so 32 bytes hold whatever is read
  // back.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

TEST(ThreadServices, NamesAreCutTo15BytesAtACharacterBoundary) {
  onFreshThread([] {
    setThreadName("Vyre Present");
    EXPECT_EQ(currentThreadName(), "Vyre Present");
    setThreadName("Vyre Framebuffer Graphics");
    EXPECT_EQ(currentThreadName(), "Vyre Framebuffe");
  });
  onFreshThread([] {
    // 14 ASCII bytes then a two-byte character: the character does not fit.
    setThreadName("Vyre Texture a\xC3\xA9");
    EXPECT_EQ(currentThreadName(), "Vyre Texture a");
  });
}

TEST(ThreadServices, PrioritiesMapToTheSchedulerAndNiceValues) {
  if (getpriority(PRIO_PROCESS, 0) != 0) {
    GTEST_SKIP() << "the priorities are nice values from 0; this process already runs at another";
  }
  // Each call needs a new thread: an ordinary process may raise a nice value but usually not lower
  // it, so Low (5) could not follow Idle (15) on the same one. The initial 99 lies outside the
  // nice range and fails the comparison if it is left unset.
  const auto niceOf = [](ThreadPriority priority) {
    int nice = 99;
    onFreshThread([&] {
      setThreadPriority(priority);
      // Linux keeps nice values per thread, so the kernel's thread id is needed; the process id
      // would name the main thread.
      nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
      int policy = -1;
      sched_param param{};
      pthread_getschedparam(pthread_self(), &policy, &param);
      EXPECT_EQ(policy, SCHED_OTHER) << "every priority stays in the normal class";
    });
    return nice;
  };
  EXPECT_EQ(niceOf(ThreadPriority::Idle), 15);
  EXPECT_EQ(niceOf(ThreadPriority::Low), 5);
  EXPECT_EQ(niceOf(ThreadPriority::Lowest), 10);
  EXPECT_EQ(niceOf(static_cast<ThreadPriority>(7)), 0) << "any other value is normal";
}

TEST(ThreadServices, DeadlinesSaturateAndThePreciseSleepNeverWakesEarly) {
  const int64_t now = steadyNow();
  EXPECT_EQ(deadlineAfter(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
  EXPECT_GE(deadlineAfter(-5), now);
  EXPECT_LT(deadlineAfter(0) - now, 1000000000);
  // The 3999 nanoseconds between the two are 3.999 microseconds, and the fraction is dropped.
  EXPECT_EQ(microsecondsBetween(1000, 4999), 3);

  onFreshThread([] {
    const PreciseSleepStatistics before = preciseSleepStatistics();
    EXPECT_LT(preciseSleepUntil(steadyNow() - 1000000), 0) << "a past deadline returns its negative lateness";
    EXPECT_EQ(preciseSleepStatistics().count, before.count) << "and learns nothing";
    for (int i = 0; i < 5; i++) {
      const int64_t deadline = steadyNow() + 5000000;
      const int64_t returned = preciseSleepUntil(deadline);
      EXPECT_GE(returned, deadline);
      EXPECT_GE(steadyNow(), deadline);
    }
    const PreciseSleepStatistics& after = preciseSleepStatistics();
    EXPECT_GT(after.count, before.count) << "short sleeps update the estimate";
    EXPECT_GT(after.estimate, 0.0);
  });
}

TEST(ThreadServices, TimerMeasuresTheSteadyClock) {
  Timer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  EXPECT_GE(timer.elapsedMicroseconds(), 3000);
  EXPECT_GE(timer.elapsedMilliseconds(), 3.0);
  EXPECT_LT(timer.elapsedSeconds(), 10.0);
  // Restarted between two readings of the clock: it counts from within them.
  const auto before = std::chrono::steady_clock::now();
  timer.restart();
  const double restarted = timer.elapsedMilliseconds();
  using Milliseconds = std::chrono::duration<double, std::milli>;
  EXPECT_LE(restarted, Milliseconds(std::chrono::steady_clock::now() - before).count());
}

}  // namespace
}  // namespace Vyre
