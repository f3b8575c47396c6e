#pragma once

// Whether a thread of this process is parked: asleep in a futex wait (a condition
// variable, a mutex, an atomic wait), as the kernel reports it. A test that checks that
// a call blocks waits until the calling thread is parked (or has returned), then looks.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/eventually.h"

namespace platform::testing {

// The calling thread's id as the kernel knows it.
inline pid_t current_thread_id() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Whether thread `tid` of this process sleeps in a futex wait.
inline bool thread_parked(pid_t tid) {
  std::ifstream wchan("/proc/self/task/" + std::to_string(tid) + "/wchan");
  std::string where;
  std::getline(wchan, where);
  return where.find("futex") != std::string::npos;
}

// Waits until the thread whose id `tid` will hold (0 until the thread has written it)
// is parked, or until `returned` holds; false only when a hang's deadline passes first.
inline bool wait_until_parked(const std::atomic<pid_t>& tid, const std::function<bool()>& returned) {
  return eventually([&] { return returned() || (tid.load() != 0 && thread_parked(tid.load())); });
}

// The threads of this process named `name` (threads they start take the name too).
inline std::vector<pid_t> threads_named(const std::string& name) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string comm_name;
    std::getline(comm, comm_name);
    if (comm_name == name)
      found.push_back(static_cast<pid_t>(std::atoll(task.path().filename().c_str())));
  }
  return found;
}

// Waits until there are threads named `name` and every one of them is parked: the work
// they were given is done and they wait for more. False only when a hang's deadline
// passes first.
inline bool wait_until_threads_parked(const std::string& name) {
  return eventually([&] {
    const std::vector<pid_t> threads = threads_named(name);
    bool parked = !threads.empty();
    for (const pid_t tid : threads)
      parked = parked && thread_parked(tid);
    return parked;
  });
}

}  // namespace platform::testing
