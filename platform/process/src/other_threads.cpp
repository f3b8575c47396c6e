/*
 * Walks the threads listed under /proc/self/task and, for each one but `self`, hands the id to a
 * callback. raise_to is such a walk: its callback reads the thread's stat text and then changes
 * its class and nice value. The listing and the stat text sit in static buffers, so only one
 * thread may use these functions at a time, and a callback must not start a walk of its own.
 */
#include "other_threads.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "proc_text.h"

namespace platform::other_threads {

proc_text::Text file_of(pid_t thread, const char* name) {
  proc_text::Text path;
  path.add("/proc/self/task/").add(static_cast<uint64_t>(thread)).add("/").add(name);
  return path;
}

bool read_stat(pid_t thread, ThreadStat& stat) {
  static char text[1024];  // the ending reads it, one thread at a time
  if (proc_text::read_file(file_of(thread, "stat").text(), text, sizeof text) == 0)
    return false;
  const char* state = proc_text::stat_field(text, 1);
  // Index 17 is the nice value and 39 the scheduling class, counted with the state as 1.
  const char* nice = proc_text::stat_field(text, 17);
  const char* policy = proc_text::stat_field(text, 39);
  if (state == nullptr || nice == nullptr || policy == nullptr)
    return false;
  stat = {*state, static_cast<int>(proc_text::read_decimal(nice)), static_cast<int>(proc_text::read_decimal(policy))};
  return true;
}

int visit(pid_t self, void (*each)(pid_t thread, void* context), void* context) {
  const int folder = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0)
    return -1;
  static char entries[4096];
  int count = 0;
  for (;;) {
    const ssize_t size = getdents64(folder, entries, sizeof entries);
    // A failed read ends the walk just as the end of the list does, so the count then covers only
    // the threads visited so far.
    if (size <= 0)
      break;
    for (ssize_t offset = 0; offset < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
      offset += entry->d_reclen;
      const char* end = nullptr;
      const auto thread = static_cast<pid_t>(proc_text::read_decimal(entry->d_name, &end));
      // "." and ".." hold no leading digits, so `end` stays at the name and they are skipped.
      if (end == entry->d_name || *end != '\0' || thread == self)
        continue;
      ++count;
      each(thread, context);
    }
  }
  close(folder);
  return count;
}

void raise_to(pid_t self, int nice) {
  visit(
      self,
      [](pid_t thread, void* context) {
        const int floor = *static_cast<const int*>(context);
        ThreadStat stat{};
        if (!read_stat(thread, stat))
          return;
        if (stat.policy == SCHED_BATCH || stat.policy == SCHED_IDLE) {
          const sched_param normal{};
          sched_setscheduler(thread, SCHED_OTHER, &normal);
        }
        // With a floor of 0, a thread at 15 is brought to 0 and one at -5 keeps its place.
        if (stat.nice > floor)
          setpriority(PRIO_PROCESS, static_cast<id_t>(thread), floor);
      },
      &nice);
}

}  // namespace platform::other_threads
