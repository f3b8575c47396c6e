#include "frontend/modal_wait.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "frontend/game_window.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_link.h"
#include "platform/thread.h"

namespace frontend {
namespace {

// The thread that runs the program's entry (the one that makes the statics).
const std::thread::id main_thread = std::this_thread::get_id();

// How often the waiting thread looks at the quit (and the main thread at the window's
// events): as often as the runtime pumps them.
constexpr std::chrono::milliseconds kPumpPeriod{8};

struct Work {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
};

}  // namespace

bool wait_modally(std::function<void()> work) {
  const bool on_main_thread = std::this_thread::get_id() == main_thread;
  if (game_sdl_window() == nullptr || (on_main_thread && !quit_signals_pumped())) {
    work();
    return true;
  }
  const auto state = std::make_shared<Work>();
  platform::start_thread([state, work = std::move(work)] {
    work();
    std::lock_guard lock(state->mutex);
    state->done = true;
    state->finished.notify_all();
  }).detach();
  for (;;) {
    if (on_main_thread)
      pump_events_behind_box();
    if (quit_was_requested())
      return false;
    std::unique_lock lock(state->mutex);
    if (state->finished.wait_for(lock, kPumpPeriod, [&] { return state->done; }))
      return true;
  }
}

}  // namespace frontend
