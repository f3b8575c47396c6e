// A process that calls exit() ends with its status, whichever thread calls it and
// whatever the services' other threads are doing then: a guest thread waiting in a try
// for the host's work, the Timer Thread firing periodic timers, the VI Thread running
// its retraces. The threads that do not call it run on while the exit destroys the
// statics of the process, and the exit waits for none of them.

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "os_fixture.h"
#include "platform/testing/eventually.h"
#include "platform/testing/exit_scene.h"
#include "platform/testing/exit_tail.h"
#include "platform/testing/thread_state.h"
#include "zuvududezi/callbacks.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/timers.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {
namespace {

using namespace zuvududezi::testing;

// The thread that calls exit: the main thread, the guest thread, the VI Thread (in the
// retrace callback), or the Timer Thread, from a signal's handler as it waits or from a
// timer's firing.
enum class Caller { kMain, kGuest, kViThread, kTimerThreadSignal, kTimerThreadFiring };

// What runs as exit is called.
enum Running : unsigned {
  kTryWait = 1,   // the guest thread waits in a try for host work that never ends
  kTimers = 2,    // the Timer Thread fires a periodic timer every millisecond
  kViThread = 4,  // the VI Thread runs its retraces, each a message for the guest
};

struct Row : platform::testing::ExitRow {
  Caller caller;
  unsigned running;
};

// Each row holds the threads where an exit that destroyed what they use, or waited for
// them, would crash or hang the process: the guest thread in its try's wait and the VI
// Thread take their steps after the exit has destroyed the statics (the exit's tail holds
// it for them), and the Timer Thread calls exit inside its wait or inside a firing, with
// its lock held.
constexpr Row kRows[] = {
    {{"MainThreadWhileAGuestThreadWaitsInATry", 41}, Caller::kMain, kTryWait | kTimers},
    {{"MainThreadWhileTheViThreadRuns", 42}, Caller::kMain, kViThread | kTimers},
    {{"GuestThreadWhileTheTimersAndTheViThreadRun", 43}, Caller::kGuest, kTimers | kViThread},
    {{"ViThreadWhileAGuestThreadWaitsInATry", 44}, Caller::kViThread, kTryWait | kTimers | kViThread},
    {{"TimerThreadFromASignalAsItWaits", 45}, Caller::kTimerThreadSignal, kTryWait | kTimers},
    {{"TimerThreadFromATimersFiring", 46}, Caller::kTimerThreadFiring, kTryWait | kTimers},
};

// What the row's threads share. Each is destroyed trivially, so every thread reads it
// to the process's end.
Row row{};
std::atomic<uint64_t> looks{0};    // the waiting guest thread's looks at its try
std::atomic<uint64_t> firings{0};  // the Timer Thread's firings
std::atomic<bool> vi_exits{false};
std::atomic<bool> firing_exits{false};

bool runs(unsigned what) { return (row.running & what) != 0; }

platform::testing::ExitTail exit_tail __attribute__((init_priority(101)));

// Once every static has gone: each thread the row keeps at work makes two more steps of
// it (the waiting guest thread two looks at its try, the VI Thread two retraces).
void step_on_after_the_statics() {
  const uint64_t looked = looks.load();
  const uint64_t retraced = retraces_run();
  platform::testing::hold_the_exit_until([&] {
    const bool looked_on = !runs(kTryWait) || row.caller == Caller::kGuest || looks.load() >= looked + 2;
    const bool retraced_on = !runs(kViThread) || row.caller == Caller::kViThread || retraces_run() >= retraced + 2;
    return looked_on && retraced_on;
  });
}

[[noreturn]] void exit_with_the_rows_status() { std::exit(row.status); }

void exit_in_retrace() {
  if (vi_exits.load())
    exit_with_the_rows_status();
}

void count_firing(uint32_t /*timer*/) {
  firings.fetch_add(1);
  if (firing_exits.load())
    exit_with_the_rows_status();
}

void exit_in_signal(int) { exit_with_the_rows_status(); }

// The scene the row asks for is set: each thread it runs has begun its work.
bool scene_set() {
  return (!runs(kTryWait) || looks.load() > 0) && (!runs(kTimers) || firings.load() > 0) &&
         (!runs(kViThread) || retraces_run() > 0);
}

void guest_thread(uint8_t* rdram, uint32_t /*argument*/) {
  make_queue(rdram, 0, 8);
  make_queue(rdram, 1, 8);
  if (runs(kTimers)) {
    start_timer_thread(rdram);
    constexpr uint64_t kTicksPerMs = kTicksPerSecond / 1000;
    guest_set_timer(rdram, timer_record(0), kTicksPerMs, kTicksPerMs, queue_record(0), 0x55);
  }
  if (runs(kViThread)) {
    vi_set_event(queue_record(1), 0x66, 1);
    started_flag = true;
    start_vi_thread(rdram);
  }
  if (row.caller == Caller::kGuest) {
    if (!play_until(rdram, scene_set))
      platform::testing::scene_never_set();
    exit_with_the_rows_status();
  }
  if (runs(kTryWait)) {
    begin_host_work();  // never ended: the try waits for it until the process ends
    settle_host_work(rdram, [] {
      looks.fetch_add(1);
      return true;
    });
  }
  platform::testing::park_until_the_exit();
}

// The Timer Thread once it sleeps in its wait for the next firing.
pid_t parked_timer_thread() {
  pid_t found = 0;
  const bool parked = platform::testing::eventually([&] {
    const std::vector<pid_t> threads = platform::testing::threads_named("Timer Thread");
    found = threads.size() == 1 ? threads.front() : 0;
    return found != 0 && platform::testing::thread_parked(found);
  });
  return parked ? found : 0;
}

void run_row() {
  exit_tail.arm(step_on_after_the_statics);
  install_hooks();
  EventCallbackSet events{exit_in_retrace, nullptr};
  register_service_callbacks({}, {}, {}, {}, {}, events, {}, {});
  set_timer_firing_hook(count_firing);
  uint8_t* rdram = test_rdram();
  boot_first_thread(rdram, add_entry(guest_thread));
  if (!platform::testing::eventually(scene_set))
    platform::testing::scene_never_set();
  switch (row.caller) {
    case Caller::kMain:
      exit_with_the_rows_status();
    case Caller::kGuest:
      break;
    case Caller::kViThread:
      vi_exits = true;
      break;
    case Caller::kTimerThreadSignal: {
      struct sigaction action {};
      action.sa_handler = exit_in_signal;
      sigaction(SIGUSR1, &action, nullptr);
      const pid_t timer_thread = parked_timer_thread();
      if (timer_thread == 0 || syscall(SYS_tgkill, getpid(), timer_thread, SIGUSR1) != 0)
        platform::testing::scene_never_set();
      break;
    }
    case Caller::kTimerThreadFiring:
      firing_exits = true;
      break;
  }
  // The process ends on the row's thread.
  platform::testing::park_until_the_exit();
}

class ExitFromAnyThread : public ::testing::TestWithParam<Row> {};

TEST_P(ExitFromAnyThread, EndsTheProcessWithItsStatus) {
  row = GetParam();
  platform::testing::run_exit_scene(run_row, row.status, "the scene was never set");
}

INSTANTIATE_TEST_SUITE_P(ProcessExit, ExitFromAnyThread, ::testing::ValuesIn(kRows), platform::testing::ExitRowName());

}  // namespace
}  // namespace zuvududezi

#if defined(__SANITIZE_THREAD__)
// An exit from a signal's handler (exit_in_signal) is the row's own doing, as a quit
// handler's that ends the process: ThreadSanitizer is not to report the exit's calls as
// unsafe in a signal.
extern "C" const char* __tsan_default_suppressions() { return "signal:exit_in_signal\n"; }
#endif
