#include "frontend/quit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/dialogs.h"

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
  // The boxes' processes end with the process and are reaped here: none is left to the
  // system to reap.
  platform::end_message_boxes_at_once();
  _exit(128 + signal);
}

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Takes the quit signals to `handler`; one quit signal's handling is not cut into by another's.
void take_quit_signals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int signal : kQuitSignals)
    sigaddset(&action.sa_mask, signal);
  for (const int signal : kQuitSignals)
    sigaction(signal, &action, nullptr);
}

}  // namespace

void install_quit_signals() { take_quit_signals(on_quit_signal); }

void set_quit_signals_pumped(bool value) { pumped.store(value); }

bool quit_signals_pumped() { return pumped.load(); }

bool quit_signal_pending() { return pending.load() != 0; }

void set_quit_signals_ending() { ending.store(true); }

void ignore_quit_signals() { take_quit_signals(SIG_IGN); }

}  // namespace frontend
