#pragma once

// Whether a thread of this process (or of a child the test started) is parked: asleep in
// a futex wait (a condition variable, a mutex, an atomic wait), as the kernel reports
// it. A test that checks that a call blocks waits until the calling thread is parked (or
// has returned), then looks; one that needs a thread at work waits until it is not.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/eventually.h"
#include "platform/testing/process_stat.h"

namespace platform::testing {

// The calling thread's id as the kernel knows it.
inline pid_t current_thread_id() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// The kernel's folder of the threads of `process` (this one when 0).
inline std::filesystem::path task_folder(pid_t process = 0) {
  return std::filesystem::path("/proc") / (process == 0 ? std::string("self") : std::to_string(process)) / "task";
}

// Whether thread `tid` of `process` (this one when 0) sleeps in a futex wait; a thread
// that has ended (or ends as it is read) is not.
inline bool thread_parked(pid_t tid, pid_t process = 0) {
  const std::optional<std::string> where =
      kernel_file_text((task_folder(process) / std::to_string(tid) / "wchan").string());
  return where && where->find("futex") != std::string::npos;
}

// Waits until the thread whose id `tid` will hold (0 until the thread has written it)
// is parked, or until `returned` holds; false only when a hang's deadline passes first.
inline bool wait_until_parked(const std::atomic<pid_t>& tid, const std::function<bool()>& returned) {
  return eventually([&] { return returned() || (tid.load() != 0 && thread_parked(tid.load())); });
}

// The threads of `process` (this one when 0) named `name` (threads they start take the
// name too). A thread that ends as its folder is listed, or the process itself, reads as
// gone: the kernel then fails the folder's next read or a read of a file in it, which a
// range over the folder or a stream would throw on.
inline std::vector<pid_t> threads_named(const std::string& name, pid_t process = 0) {
  std::vector<pid_t> found;
  std::error_code error;
  std::filesystem::directory_iterator task(task_folder(process), error);
  for (; !error && task != std::filesystem::directory_iterator(); task.increment(error)) {
    const std::optional<std::string> comm = kernel_file_text((task->path() / "comm").string());
    if (comm && *comm == name + "\n")
      found.push_back(static_cast<pid_t>(std::atoll(task->path().filename().c_str())));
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
