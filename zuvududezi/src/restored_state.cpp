#include "zuvududezi/restored_state.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "host_records.h"
#include "thread_context.h"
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

// The part of guest memory a state holds, from the start of the cached window.
constexpr uint32_t kImageStart = 0x80000000;
constexpr uint32_t kImageSize = 0x4000000;
// Handles count the threads that live at once; a record's word past this is other data.
constexpr uint64_t kLargestHandle = 0xFFFF;

std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
  return text;
}

std::string list_name(uint32_t list) {
  if (list == kRunQueue)
    return "the run queue";
  if (list == 0)
    return "no list";
  return "the list at " + hex(list);
}

// Whether `size` bytes from `address` lie in the image, where a link read from it may
// point anywhere.
bool in_image(uint32_t address, uint32_t size) {
  return address >= kImageStart && address - kImageStart <= kImageSize - size && address % 4 == 0;
}

// The thread records the image has: those given, the records linked from every list one
// of them waits in, and so on. Empty, with the reason in `bad`, where a link leaves the
// image or a list does not end.
std::vector<uint32_t> image_threads(uint8_t* image, std::vector<uint32_t> threads, std::string& bad) {
  for (size_t i = 0; i < threads.size(); ++i) {
    const GuestThreadRecord record(image, threads[i]);
    const uint32_t list = record.queue();
    if (record.started() == 0 || list == 0 || list == kRunQueue)
      continue;
    if (!in_image(list, 4)) {
      bad = "thread record " + hex(threads[i]) + " waits in a list at " + hex(list) + ", outside the state's memory";
      return {};
    }
    uint32_t at = guest::load<uint32_t>(image, list);
    for (int steps = 0; at != 0; ++steps) {
      if (steps >= kMaxWaitListLength || !in_image(at, GuestThreadRecord::kSize)) {
        bad = "the wait list at " + hex(list) + " in the state links " + hex(at) +
              (steps >= kMaxWaitListLength ? ", past the longest list" : ", outside the state's memory");
        return {};
      }
      if (std::find(threads.begin(), threads.end(), at) == threads.end())
        threads.push_back(at);
      at = GuestThreadRecord(image, at).next();
    }
  }
  return threads;
}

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

}  // namespace

std::string settle_for_state(uint8_t* rdram, SteadyTime deadline) {
  hold_screen_updates();
  hold_clock_messages();
  std::optional<std::vector<ThreadPlace>> before;
  for (;;) {
    if (!settle_host_work(rdram, deadline))
      return exit_requested() ? "the program quits" : host_busy_reason();
    std::vector<ThreadPlace> now = thread_places(rdram);
    if (before == now)
      break;
    if (std::chrono::steady_clock::now() >= deadline)
      return "the guest's threads still move from list to list at every retrace";
    before = std::move(now);
    // A thread may wait on a retrace in the middle of its work (the game's scheduler
    // waits so for a frame buffer still on the screen): one tick of the clocks lets it go
    // on, and the threads stand where the game leaves them between frames once a tick
    // moves none of them.
    release_clock_messages(false);
    wait_host_message_until(rdram, deadline);
    hold_clock_messages();
  }
  // The renderer may still draw the lists it read and write their pictures back into
  // guest memory: a load would have them land in the restored game's.
  if (!wait_renderer_memory_work(deadline))
    return exit_requested() ? "the program quits" : "the renderer's work on guest memory is under way";
  return {};
}

void resume_after_state(bool restored) {
  release_clock_messages(restored);
  release_screen_updates();
}

std::string host_busy_reason() {
  return host_settled() ? std::string() : "the host has work or messages for the guest under way";
}

std::string restore_mismatch(uint8_t* rdram, const uint8_t* image, const std::vector<uint8_t>* host_records) {
  if (std::string busy = host_busy_reason(); !busy.empty())
    return busy;
  std::vector<ArmedTimer> timers;
  if (host_records != nullptr && !host_records->empty()) {
    if (std::string malformed = decode_host_records(*host_records, timers); !malformed.empty())
      return malformed;
  }
  // The image is only read; the record views take the guest-memory base as writable.
  auto* saved_memory = const_cast<uint8_t*>(image);
  const std::vector<LiveThread> live = live_threads(rdram);
  std::vector<uint32_t> known;
  for (const LiveThread& thread : live) {
    const std::string name = "thread record " + hex(thread.thread);
    if (!in_image(thread.thread, GuestThreadRecord::kSize))
      return name + " lies outside the memory a state holds";
    const GuestThreadRecord now(rdram, thread.thread), saved(saved_memory, thread.thread);
    if (saved.context() != thread.handle)
      return name + " names another thread in the state, or none";
    const uint32_t list_now = now.started() != 0 ? now.queue().get() : 0;
    const uint32_t list_saved = saved.started() != 0 ? saved.queue().get() : 0;
    if (list_now != list_saved)
      return name + " waits in " + list_name(list_now) + ", in the state in " + list_name(list_saved);
    known.push_back(thread.thread);
  }
  // A thread the state has that no longer lives (or never did in this run) has no fiber
  // to run it: the first message to its queue would find none. A record a thread was
  // created at in this run counts where the state's record holds a handle there: at
  // another moment the same memory may hold other data.
  for (const uint32_t thread : created_thread_records(rdram)) {
    if (!in_image(thread, GuestThreadRecord::kSize))
      continue;
    const uint64_t word = GuestThreadRecord(saved_memory, thread).context();
    if (word != 0 && word <= kLargestHandle && std::find(known.begin(), known.end(), thread) == known.end())
      known.push_back(thread);
  }
  std::string bad;
  const std::vector<uint32_t> threads = image_threads(saved_memory, known, bad);
  if (!bad.empty())
    return bad;
  for (const uint32_t thread : threads) {
    const uint64_t word = GuestThreadRecord(saved_memory, thread).context();
    const bool lives = std::any_of(live.begin(), live.end(),
                                   [&](const LiveThread& l) { return l.thread == thread && l.handle == word; });
    if (word != 0 && !lives)
      return "thread record " + hex(thread) + " is a thread in the state that does not run here";
  }
  return {};
}

void adopt_restored_threads(uint8_t* rdram, const std::vector<uint8_t>* host_records) {
  std::vector<uint32_t> ready;
  for (const LiveThread& live : live_threads(rdram)) {
    const GuestThreadRecord record(rdram, live.thread);
    if (record.started() != 0 && record.queue() == kRunQueue)
      ready.push_back(live.thread);
  }
  adopt_run_queue(rdram, ready);
  std::vector<ArmedTimer> timers;
  if (host_records != nullptr && !host_records->empty() && decode_host_records(*host_records, timers).empty())
    replace_armed_timers(timers);
  vi_release_framebuffers();
  queue_renderer_action(RestoredStateAction{});
}

std::vector<uint8_t> host_records_for_state(uint8_t* /*rdram*/) { return encode_host_records(armed_timers()); }

}  // namespace zuvududezi
