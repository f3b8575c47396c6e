#include "platform/fatal_exit.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "ending_image.h"
#include "other_threads.h"
#include "proc_text.h"

namespace platform {

namespace {

// The first fatal exit ends the process; one that comes while it does (from another
// thread, or from a signal handler on the way out) ends it at once.
std::atomic<bool> ending{false};

// The status the process ends with, and whether the thread handed the ending has taken it
// (the word a waiting thread sleeps on).
int ending_status = 0;
std::atomic<int32_t> ending_taken{0};
static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t));

// How long a thread that handed the ending on waits for it to be taken before it ends
// the process itself: a thread that has the signal blocked by now, or is held in the
// kernel, never takes it.
constexpr timespec kMostHandOffWait{1, 0};

// The other threads of the process, and the one of them with the lowest nice value
// below `nice` that can take the hand-off signal.
struct OtherThreads {
  int count = 0;  // -1 when the kernel's list cannot be read
  pid_t best = 0;
  int best_nice = 0;
};

// Whether the thread `thread` lets `signal` in, by its blocked set in its status.
bool lets_in(pid_t thread, int signal) {
  static char status[4096];
  if (proc_text::read_file(other_threads::file_of(thread, "status").text(), status, sizeof status) == 0)
    return false;
  const char* blocked = proc_text::line_value(status, "SigBlk:");
  if (blocked == nullptr)
    return false;
  while (*blocked == '\t' || *blocked == ' ')
    ++blocked;
  return (proc_text::read_hex(blocked) >> (signal - 1) & 1) == 0;
}

OtherThreads look_at_other_threads(pid_t self, int nice, int signal) {
  struct Look {
    OtherThreads found;
    int signal;
  } look{{0, 0, nice}, signal};
  look.found.count = other_threads::visit(
      self,
      [](pid_t thread, void* context) {
        Look& seen = *static_cast<Look*>(context);
        other_threads::ThreadStat stat{};
        if (!other_threads::read_stat(thread, stat) || (stat.state != 'R' && stat.state != 'S'))
          return;
        if (stat.nice < seen.found.best_nice && lets_in(thread, seen.signal)) {
          seen.found.best = thread;
          seen.found.best_nice = stat.nice;
        }
      },
      &look);
  return look.found;
}

// The end on a thread the ending was handed to.
void end_on_this_thread(int) {
  ending_taken.store(1);
  ending_image::start();
  _exit(ending_status);
}

// Hands the ending to `thread`; returns when it does not take it in time.
void hand_off(pid_t thread, int signal) {
  struct sigaction action {};
  action.sa_handler = end_on_this_thread;
  sigfillset(&action.sa_mask);
  if (sigaction(signal, &action, nullptr) != 0 || syscall(SYS_tgkill, getpid(), thread, signal) != 0)
    return;
  timespec now{}, deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += kMostHandOffWait.tv_sec;
  while (ending_taken.load() == 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1000000000;
      --left.tv_sec;
    }
    if (left.tv_sec < 0)
      return;
    syscall(SYS_futex, reinterpret_cast<int32_t*>(&ending_taken), FUTEX_WAIT_PRIVATE, 0, &left, nullptr, 0);
  }
  // Taken: that thread ends the process, by the new image or, failing it, by itself.
  for (;;)
    pause();
}

}  // namespace

void fatal_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (ending.exchange(true))
    _exit(status);
  // A process ends once each of its threads has ended, and the thread that ends last
  // frees its memory. With _exit that is whichever thread the scheduler runs last: often
  // one of low priority (the graphics driver's cache writer runs at the lowest), which
  // on a busy machine may wait seconds for time to run in, and kept an ending process
  // for as long. Replacing the image instead makes the kernel end every other thread
  // first and free the old memory on the thread that replaces it; the new image (the
  // program file itself, in the process's own environment) ends with `status` as it
  // starts, before its main. That thread is one of normal priority: a thread of lower
  // priority (the renderer's idle threads; a callback runs on whichever thread called)
  // raises its own back where the process may, else hands the ending to the thread of
  // the lowest nice value that lets the signal in. The other threads end at their own
  // priorities: those below the normal one are brought up to it first, where the
  // process may (see other_threads.h).
  const auto self = static_cast<pid_t>(gettid());
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(self));
  const bool nice_known = errno == 0;
  // The process's normal priority is its main thread's (the one it was started at).
  errno = 0;
  const int normal = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (errno == 0)
    other_threads::raise_to(self, normal);
  const int signal = SIGRTMIN;
  const OtherThreads others = look_at_other_threads(self, nice_known ? nice : INT32_MIN, signal);
  if (others.count != 0 && ending_image::prepare(status)) {
    ending_status = status;
    if (others.best != 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(self), others.best_nice) != 0)
      hand_off(others.best, signal);
    ending_image::start();
  }
  _exit(status);
}

}  // namespace platform
