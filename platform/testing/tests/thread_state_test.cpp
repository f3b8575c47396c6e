#include <pthread.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/thread_state.h"

namespace {

constexpr const char* kName = "listed churn";

// The threads of this process named so are listed, each once, and one that has ended is not.
TEST(ThreadState, ThreadsAreListedByTheirNamesWhileTheyLive) {
  std::atomic<bool> go{false};
  std::vector<std::thread> named;
  std::atomic<pid_t> ids[3] = {};
  for (auto& id : ids) {
    named.emplace_back([&] {
      pthread_setname_np(pthread_self(), kName);
      id.store(platform::testing::current_thread_id());
      while (!go.load())
        std::this_thread::yield();
    });
  }
  ASSERT_TRUE(platform::testing::eventually([&] {
    return std::all_of(std::begin(ids), std::end(ids), [](const std::atomic<pid_t>& id) { return id.load() != 0; });
  }));
  std::vector<pid_t> listed = platform::testing::threads_named(kName);
  std::sort(listed.begin(), listed.end());
  std::vector<pid_t> expected = {ids[0].load(), ids[1].load(), ids[2].load()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  EXPECT_TRUE(platform::testing::threads_named("no such thread").empty());
  go.store(true);
  for (std::thread& thread : named)
    thread.join();
  EXPECT_TRUE(platform::testing::threads_named(kName).empty());
  EXPECT_FALSE(platform::testing::thread_parked(expected[0])) << "a thread that has ended";
}

// The threads of a process that has ended and was reaped: none, where the process's
// folder is gone.
TEST(ThreadState, AReapedProcessListsNoThreads) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    prctl(PR_SET_NAME, kName);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(platform::testing::threads_named(kName, child).empty());
}

}  // namespace
