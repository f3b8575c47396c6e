/*
 * Keeps a list of mod callbacks for each event and runs them when the event is triggered. The
 * count must be set first, because adding a callback to an index beyond it throws, and sorting
 * belongs after the last callback is added. Once the lists are cleared, a trigger ends the program
 * as out of bounds.
 */
#include "recomp/mods/events.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/error_report.h"
#include "recomp/mods/mod_manager.h"

namespace recomp::mods {

namespace {

struct EventCallback {
  size_t mod_index;
  recomp_func_t* function;
};

// Filled on the Game Start Thread before guest code runs; read without locking after.
// Made once and never destroyed: the guest's threads trigger the events while the
// process exits.
std::vector<std::vector<EventCallback>>& events = *new std::vector<std::vector<EventCallback>>;

}  // namespace

void set_event_count(size_t count) { events.resize(count); }
void add_event_callback(size_t event_index, size_t mod_index, recomp_func_t* function) {
  events.at(event_index).push_back({mod_index, function});
}
void sort_event_callbacks(const ModManager& manager) {
  for (std::vector<EventCallback>& callbacks : events) {
    // Callbacks store the mod's index, not its place in the load order, so the place is looked up
    // for each comparison.
    std::sort(callbacks.begin(), callbacks.end(), [&](const EventCallback& a, const EventCallback& b) {
      return manager.load_position_at(a.mod_index) < manager.load_position_at(b.mod_index);
    });
  }
}
void clear_event_callbacks() { events.clear(); }
size_t event_count() { return events.size(); }

}  // namespace recomp::mods

void recomp_trigger_event(uint8_t* rdram, recomp_context* ctx, uint32_t event_index) {
  using namespace recomp::mods;
  if (event_index >= events.size()) {
    std::printf("Event %u triggered, but only %zu events have been registered!\n", event_index, events.size());
    platform::report_error_message("Encountered an error with loaded mods: event index out of bounds");
    platform::exit_with_error_location("recomp_trigger_event", 1);
  }
  // Each callback starts with the registers as they were at the trigger, and the caller gets them
  // back unchanged; writes to rdram do carry over.
  const recomp_context trigger = *ctx;
  for (const EventCallback& callback : events[event_index]) {
    callback.function(rdram, ctx);
    *ctx = trigger;
  }
}
