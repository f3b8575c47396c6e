#include "other_threads.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <iterator>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"
#include "platform/testing/thread_state.h"

namespace {

// Whether this process may lower a nice value again (a superuser's, or one whose nice
// limit reaches the highest priority): only then can the ending bring a thread back up.
bool may_raise_priorities() {
  rlimit limit{};
  return geteuid() == 0 || (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur >= 40);
}

// Where a thread runs, as the scheduler answers for it.
struct Priority {
  int policy;
  int nice;
  bool operator==(const Priority&) const = default;
};

Priority priority_of(pid_t thread) {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
  return {sched_getscheduler(thread), errno == 0 ? nice : 99};
}

void PrintTo(const Priority& priority, std::ostream* os) {
  *os << "policy " << priority.policy << " at nice " << priority.nice;
}

// The ending brings every other thread that runs below the normal priority up to it,
// whatever put it there (a nice value, the batch class, the idle class), and takes none
// down: a thread above the normal priority keeps its own, and so does the calling
// thread, which raises its own apart. Each thread's priority is read back from the
// scheduler.
TEST(OtherThreads, RaiseToBringsEveryOtherThreadUpAndNoneDown) {
  if (!may_raise_priorities())
    GTEST_SKIP() << "this process may not raise a thread's priority";
  EXPECT_CHILD_OK([] {
    struct Row {
      Priority before, after;
    };
    const Row rows[] = {
        {{SCHED_OTHER, 15}, {SCHED_OTHER, 0}},  {{SCHED_BATCH, 19}, {SCHED_OTHER, 0}},
        {{SCHED_IDLE, 10}, {SCHED_OTHER, 0}},   {{SCHED_OTHER, 0}, {SCHED_OTHER, 0}},
        {{SCHED_OTHER, -5}, {SCHED_OTHER, -5}},
    };
    std::promise<void> done;
    const std::shared_future<void> until = done.get_future().share();
    std::vector<std::thread> threads;
    std::vector<std::atomic<pid_t>> ids(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
      threads.emplace_back([&, i] {
        const Priority want = rows[i].before;
        const sched_param none{};
        if (sched_setscheduler(0, want.policy, &none) != 0 ||
            setpriority(PRIO_PROCESS, static_cast<id_t>(platform::testing::current_thread_id()), want.nice) != 0) {
          ADD_FAILURE() << "could not place the thread at the row's priority";
        }
        ids[i].store(platform::testing::current_thread_id());
        until.wait();
      });
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
      ASSERT_TRUE(platform::testing::eventually([&] { return ids[i].load() != 0; }));
      ASSERT_EQ(priority_of(ids[i].load()), rows[i].before) << "row " << i;
    }
    const pid_t self = platform::testing::current_thread_id();
    ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(self), 12), 0);
    platform::other_threads::raise_to(self, 0);
    for (size_t i = 0; i < std::size(rows); ++i)
      EXPECT_EQ(priority_of(ids[i].load()), rows[i].after) << "row " << i;
    EXPECT_EQ(priority_of(self), (Priority{SCHED_OTHER, 12}));
    done.set_value();
    for (std::thread& thread : threads)
      thread.join();
  });
}

}  // namespace
