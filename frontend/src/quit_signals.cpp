#include "frontend/quit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace frontend {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler touches only lock-free atomics");

std::atomic<bool> pumped{false};
std::atomic<bool> ending{false};
std::atomic<int> pending{0};

void on_quit_signal(int signal) {
  int none = 0;
  if (pumped.load() && (pending.compare_exchange_strong(none, signal) || ending.load()))
    return;
  _exit(128 + signal);
}

}  // namespace

void install_quit_signals() {
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal, &action, nullptr);
}

void set_quit_signals_pumped(bool value) { pumped.store(value); }

bool quit_signals_pumped() { return pumped.load(); }

bool quit_signal_pending() { return pending.load() != 0; }

void set_quit_signals_ending() { ending.store(true); }

}  // namespace frontend
