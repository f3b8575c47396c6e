/*
 * Passes a quit on to the runtime, holding it back while a slot save is still unanswered.
 * carry_out_quit does nothing before a quit is asked for; with a save in flight it returns without
 * exiting, so it has to be called again until the save is told or the wait bound has passed.
 */
#include "frontend/runtime_link.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "frontend/save_slots.h"
#include "recomp/game_status.h"
#include "recomp/runtime.h"
#include "recomp/state_bounds.h"

namespace frontend {
namespace {
using Clock = std::chrono::steady_clock;

std::atomic<uint64_t> quit_requests{0};
// When the first quit was asked for, in the clock's ticks since its epoch; 0 until then.
std::atomic<Clock::rep> first_quit_at{0};
}  // namespace

void quit_program() {
  quit_requests.fetch_add(1);
  Clock::rep none = 0;
  // The exchange succeeds for the first quit alone, so asking again does not lengthen the wait.
  // The floor of 1 keeps the stamp apart from 0.
  first_quit_at.compare_exchange_strong(none, std::max<Clock::rep>(Clock::now().time_since_epoch().count(), 1));
  carry_out_quit();
}

void carry_out_quit() {
  const Clock::rep asked = first_quit_at.load();
  if (asked == 0 || recomp::exit_requested())
    return;
  const Clock::duration waited = Clock::now().time_since_epoch() - Clock::duration(asked);
  if (!slot_save_in_flight() || waited >= recomp::kMostSaveWaitAtQuit)
    recomp::request_quit();
}

bool quit_was_requested() { return first_quit_at.load() != 0 || recomp::exit_requested(); }

uint64_t quit_request_count() { return quit_requests.load(); }

}  // namespace frontend
