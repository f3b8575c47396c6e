// A program the fatal exit's tests start (directly, or through the dynamic loader) to end
// with a status from a thread of their choosing: `fatal_exit_probe <status> <scenario>`.
// It writes "started" first, so a program that starts over shows in its output. Its
// threads name themselves "probe-..." so that the tests can tell, from the ended
// process, whether its image was replaced and at which priority it ended.

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#include "platform/fatal_exit.h"

namespace {

[[noreturn]] void park() {
  std::promise<void>().get_future().wait();
  std::abort();
}

void start_parked_threads(int count) {
  for (int i = 0; i < count; ++i) {
    std::thread([] {
      prctl(PR_SET_NAME, "probe-parked");
      park();
    }).detach();
  }
}

// Takes from the process the right to lower a nice value again (a superuser's), so that
// a thread that raised its own cannot lower it back.
bool give_up_lowering_nice() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0)
    return false;
  data[0].effective &= ~(1u << CAP_SYS_NICE);
  data[0].permitted &= ~(1u << CAP_SYS_NICE);
  data[0].inheritable &= ~(1u << CAP_SYS_NICE);
  const rlimit none{0, 0};
  return syscall(SYS_capset, &header, data) == 0 && setrlimit(RLIMIT_NICE, &none) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_NAME, "probe-main");
  std::fputs("started\n", stdout);
  std::fflush(stdout);
  if (argc != 3) {
    std::fputs("usage: fatal_exit_probe <status> <scenario>\n", stderr);
    return 2;
  }
  const int status = std::atoi(argv[1]);
  const std::string_view scenario = argv[2];
  if (scenario == "returns")  // ends by returning from main, with status 0
    return 0;
  if (scenario == "alone")
    platform::fatal_exit(status);
  if (scenario == "beside-threads") {
    start_parked_threads(3);
    platform::fatal_exit(status);
  }
  // From a thread at nice 15 while the main thread waits at its own priority; where the
  // process may not lower a nice value again, that thread cannot take back its own.
  const bool idle = scenario == "from-idle-thread";
  const bool idle_held = scenario == "from-idle-thread-held-there";
  if (idle || idle_held) {
    if (idle_held && !give_up_lowering_nice()) {
      std::perror("the right to lower a nice value stays");
      return 2;
    }
    start_parked_threads(2);
    std::thread([status] {
      prctl(PR_SET_NAME, "probe-idle");
      if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 15) != 0) {
        std::perror("setpriority");
        std::_Exit(2);
      }
      platform::fatal_exit(status);
    }).detach();
    park();
  }
  std::fprintf(stderr, "no scenario %s\n", argv[2]);
  return 2;
}
