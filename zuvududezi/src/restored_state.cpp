#include "zuvududezi/restored_state.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "host_records.h"
#include "recomp/state_bounds.h"
#include "restore_checks.h"
#include "state_image.h"
#include "thread_context.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/renderer_actions.h"
#include "zuvududezi/runtime_hooks.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/timers.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {

namespace {

// Set by the first load: from then on a wait list may hold records of the saved run.
std::atomic<bool> state_restored{false};

// Where each live guest thread waits, in the order the threads were made.
struct ThreadPlace {
  uint32_t thread;
  uint32_t list;
  bool operator==(const ThreadPlace&) const = default;
};
std::vector<ThreadPlace> thread_places(uint8_t* rdram) {
  std::vector<ThreadPlace> places;
  for (const LiveThread& live : live_threads(rdram)) {
    const GuestThreadRecord record(rdram, live.thread);
    places.push_back({live.thread, record.started() != 0 ? record.queue().get() : 0});
  }
  return places;
}

// A try's bound (recomp/state_bounds.h): its waits go on while the program does not
// quit and its time has not run out, and, once it has had its floor, while the VI Thread
// has not run the retraces it may count since it began.
class Try {
 public:
  Try(std::chrono::nanoseconds time, uint64_t retraces)
      : begun_(std::chrono::steady_clock::now()), time_(time), first_(retraces_run()), retraces_(retraces) {}
  bool goes_on() const {
    if (exit_requested())
      return false;
    const std::chrono::nanoseconds spent = std::chrono::steady_clock::now() - begun_;
    return spent < time_ && (spent < recomp::kShortestTry || retraces_run() - first_ < retraces_);
  }
  std::function<bool()> asked() const {
    return [this] { return goes_on(); };
  }
  // What is left of the try, however many retraces run.
  Try without_retraces() const {
    Try rest = *this;
    rest.retraces_ = ~uint64_t{0};
    return rest;
  }

 private:
  SteadyTime begun_;
  std::chrono::nanoseconds time_;
  uint64_t first_;
  uint64_t retraces_;
};

// A few of the game's steps, never less than the floor nor more than the ceiling; the
// ceiling where the game's pace is not known.
std::chrono::nanoseconds try_time(std::chrono::nanoseconds game_step) {
  if (game_step.count() <= 0)
    return recomp::kLongestTry;
  return std::clamp<std::chrono::nanoseconds>(game_step * recomp::kSettleSteps, recomp::kShortestTry,
                                              recomp::kLongestTry);
}

const Settled kAtRest{};

// A phase that ended before it came to rest: cut short by the quit, or else for `why`.
Settled not_at_rest(std::string why) {
  if (exit_requested())
    return {SettleOutcome::kQuits, "the program quits"};
  return {SettleOutcome::kNeverRests, std::move(why)};
}

Settled hold_for_state(const Try& run) {
  hold_clock_messages();
  if (!hold_screen_updates(run.asked()))
    return not_at_rest("a screen update is under way");
  return kAtRest;
}

Settled let_host_work_end(uint8_t* rdram, const Try& run) {
  if (!settle_host_work(rdram, run.asked()))
    return not_at_rest(host_busy_reason());
  return kAtRest;
}

// A thread may wait on a retrace in the middle of its work (the game's scheduler waits
// so for a frame buffer still on the screen): one tick of the clocks lets it go on, and
// the threads stand where the game leaves them between frames once a tick moves none of
// them. A tick lets the clocks' messages through until a retrace begun after the release
// has run (one under way then may have sent its message before), so that it brings at
// least that retrace's message.
Settled tick_until_still(uint8_t* rdram, const Try& run) {
  std::vector<ThreadPlace> before = thread_places(rdram);
  for (bool ticked_before = false;; ticked_before = true) {
    release_clock_messages(false);
    const uint64_t ticked = retraces_begun() + 1;
    // A retrace's end wakes no wait: the wait for a message looks again every 1 ms.
    while (retraces_run() < ticked && run.goes_on())
      wait_host_message_for(rdram, 1);
    hold_clock_messages();
    if (retraces_run() < ticked)
      return not_at_rest(ticked_before ? "the guest's threads still move from list to list at every retrace"
                                       : "no retrace ran to tick the clocks");
    if (Settled settled = let_host_work_end(rdram, run); settled.outcome != SettleOutcome::kRested)
      return settled;
    std::vector<ThreadPlace> now = thread_places(rdram);
    if (now == before)
      return kAtRest;
    before = std::move(now);
  }
}

// The renderer's answer to the last ask for the end of its work on guest memory, while it
// has not come (touched only by the thread holding the turn at a frame; it lives for the
// process, as a try may still wait on it while the process ends).
std::shared_ptr<MemoryWorkDone>& renderer_answer = *new std::shared_ptr<MemoryWorkDone>;

// The renderer may still draw the lists it read: a load would have what it draws of the
// moment left land in the restored game's. The guest's retraces do not pace the renderer:
// the wait has what is left of the try's time. A renderer behind by more than that goes on
// meanwhile, and the tries after wait for the answer to the same ask: asked anew, it would
// answer only once it had drawn what the frames between the tries handed it too, and a
// renderer whose drawing trails the frames by more than a try would never be found done.
// What those frames' lists write into guest memory is there once they are read (the
// renderer writes its pictures back as it reads a list), which every try waits for first.
Settled let_renderer_end(const Try& run) {
  const Try for_the_renderer = run.without_retraces();
  if (!wait_renderer_memory_work(renderer_answer, for_the_renderer.asked()))
    return not_at_rest("the renderer's work on guest memory is under way");
  return kAtRest;
}

}  // namespace

Settled settle_for_state(uint8_t* rdram, std::chrono::nanoseconds game_step) {
  const Try host(try_time(game_step), recomp::kSettleRetraces);
  const std::function<Settled()> phases[] = {
      [&] { return hold_for_state(host); },
      [&] { return let_host_work_end(rdram, host); },
      [&] { return tick_until_still(rdram, host); },
      [&] { return let_renderer_end(host); },
  };
  for (const std::function<Settled()>& phase : phases) {
    if (Settled settled = phase(); settled.outcome != SettleOutcome::kRested)
      return settled;
  }
  return kAtRest;
}

void resume_after_state(bool restored) {
  release_clock_messages(restored);
  release_screen_updates();
}

std::string host_busy_reason() {
  return host_settled() ? std::string() : "the host has work or messages for the guest under way";
}

namespace {

// The queues the services send to once a state is loaded: the state's armed timers',
// as its image has them, the VI's retrace event's and the registered events'.
std::vector<PostedQueue> posted_queues(uint8_t* image, const std::vector<ArmedTimer>& timers) {
  std::vector<PostedQueue> posted;
  for (const ArmedTimer& armed : timers)
    posted.push_back({"the timer at " + hex(armed.timer), GuestTimerRecord(image, armed.timer).queue()});
  posted.push_back({"the VI event", vi_pending_state().event_queue});
  for (const RegisteredEvent& event : registered_events())
    posted.push_back({"the " + std::string(event.name) + " event", event.queue});
  return posted;
}

// What the timer record at `timer` in `memory` (guest memory, or a state's image) arms a
// timer with.
TimerArming arming_in(uint8_t* memory, uint32_t timer) {
  const GuestTimerRecord record(memory, timer);
  return {record.queue(), record.message(), record.interval()};
}

// For a state that does not say which timers it had armed: whether this run's timer at
// `timer`, armed with `arming`, is one the restored memory (`memory`, or the image that
// will be it) still has, its record inside the state's memory naming the same queue,
// message and interval, with a ring there that the queue code can take.
bool restored_memory_keeps(uint8_t* memory, uint32_t timer, const TimerArming& arming) {
  if (!image_place_fault(timer, GuestTimerRecord::kSize, kRecordAlignment).empty() ||
      arming_in(memory, timer) != arming)
    return false;
  return arming.queue == 0 || image_queue_fault(memory, arming.queue).empty();
}

// The timers of this run that loading `image`, a state that does not say which timers it
// had armed, drops (as adopt_restored_threads will), each with the queues it sends to.
// The Timer Thread took each in as its record had it, and the guest arms a timer by
// writing its record: the record now is what the timer is armed with.
std::vector<DroppedTimer> timers_dropped(uint8_t* rdram, uint8_t* image, const std::vector<ArmedTimer>& armed) {
  std::vector<DroppedTimer> dropped;
  for (const ArmedTimer& timer : armed) {
    const TimerArming arming = arming_in(rdram, timer.timer);
    if (restored_memory_keeps(image, timer.timer, arming))
      continue;
    dropped.push_back({timer.timer, arming.queue});
    if (image_place_fault(timer.timer, GuestTimerRecord::kSize, kRecordAlignment).empty())
      dropped.push_back({timer.timer, arming_in(image, timer.timer).queue});
  }
  return dropped;
}

// The queues whose broken ring a loaded state brought, each warned of once (touched by
// the thread holding the turn; it lives for the process, as the guest's threads use
// their queues while the process exits).
std::set<uint32_t>& broken_rings_told = *new std::set<uint32_t>;

}  // namespace

std::string restore_mismatch(uint8_t* rdram, const uint8_t* image, const std::vector<uint8_t>* host_records) {
  if (std::string busy = host_busy_reason(); !busy.empty())
    return busy;
  std::vector<ArmedTimer> timers;
  const bool lists_timers = host_records != nullptr && !host_records->empty();
  if (lists_timers) {
    if (std::string malformed = decode_host_records(*host_records, timers); !malformed.empty())
      return malformed;
  }
  // The Timer Thread's timers take the actions queued so far now, so that it reads no
  // timer record while the image is copied in: the clocks are held, and it fires none.
  const std::vector<ArmedTimer> armed = armed_timers();
  // The image is only read; the record views take the guest-memory base as writable.
  auto* saved_memory = const_cast<uint8_t*>(image);
  for (const auto check : {check_places, check_records}) {
    if (std::string mismatch = check(rdram, saved_memory); !mismatch.empty())
      return mismatch;
  }
  if (std::string mismatch = check_lists(rdram, saved_memory, posted_queues(saved_memory, timers)); !mismatch.empty())
    return mismatch;
  return lists_timers ? "" : check_dropped_timers(rdram, saved_memory, timers_dropped(rdram, saved_memory, armed));
}

void adopt_restored_threads(uint8_t* rdram, const std::vector<uint8_t>* host_records) {
  state_restored.store(true);
  std::vector<uint32_t> ready;
  for (const LiveThread& live : live_threads(rdram)) {
    const GuestThreadRecord record(rdram, live.thread);
    if (record.started() != 0 && record.queue() == kRunQueue)
      ready.push_back(live.thread);
  }
  adopt_run_queue(rdram, ready);
  std::vector<ArmedTimer> timers;
  if (host_records != nullptr && !host_records->empty() && decode_host_records(*host_records, timers).empty()) {
    replace_armed_timers(timers);
  } else {
    keep_armed_timers(
        [rdram](uint32_t timer, const TimerArming& arming) { return restored_memory_keeps(rdram, timer, arming); });
  }
  vi_release_framebuffers();
  queue_renderer_action(RestoredStateAction{});
}

std::vector<uint8_t> host_records_for_state(uint8_t* /*rdram*/) { return encode_host_records(armed_timers()); }

bool pass_over_broken_ring(uint32_t queue, const std::string& fault) {
  if (!state_restored.load())
    return false;
  if (broken_rings_told.insert(queue).second) {
    std::fprintf(stderr,
                 "[WARN] Message queue at 0x%08X, from a loaded state, %s: it takes no message and holds none.\n",
                 queue, fault.c_str());
  }
  return true;
}

bool drop_absent_waiter(uint8_t* rdram, uint32_t list) {
  if (!state_restored.load())
    return false;
  const uint32_t first = wait_list_peek(rdram, list);
  const bool readable = image_place_fault(first, GuestThreadRecord::kSize, kRecordAlignment).empty();
  const bool waits_here =
      readable && GuestThreadRecord(rdram, first).started() != 0 && GuestThreadRecord(rdram, first).queue() == list;
  if (waits_here && thread_runs_here(rdram, first))
    return false;
  std::fprintf(stderr,
               "[WARN] Thread record 0x%08X in the list at 0x%08X, from a loaded state, %s: it is dropped from the "
               "list.\n",
               first, list, waits_here ? "is no thread that runs here" : "does not wait there");
  if (waits_here) {
    wait_list_pop(rdram, list);
  } else {
    // Its link is no link of this list: no thread that runs here waits behind it.
    guest::store<uint32_t>(rdram, list, 0);
  }
  return true;
}

}  // namespace zuvududezi
