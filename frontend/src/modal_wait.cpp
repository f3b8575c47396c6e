#include "frontend/modal_wait.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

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

// Runs `work` as wait_modally says until it is done (true) or `quit` holds (false).
bool wait_until_quit(std::function<void()> work, const std::function<bool()>& quit) {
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
    if (quit())
      return false;
    std::unique_lock lock(state->mutex);
    if (state->finished.wait_for(lock, kPumpPeriod, [&] { return state->done; }))
      return true;
  }
}

}  // namespace

bool wait_modally(std::function<void()> work) { return wait_until_quit(std::move(work), quit_was_requested); }

bool wait_modally_after_quit(std::function<void()> work) {
  const uint64_t quits = quit_request_count();
  return wait_until_quit(std::move(work), [quits] { return quit_request_count() != quits; });
}

}  // namespace frontend
