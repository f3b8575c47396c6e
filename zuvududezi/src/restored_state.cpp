#include "zuvududezi/restored_state.h"

#include <cstdio>
#include <vector>

#include "thread_context.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/scheduler.h"
#include "zuvududezi/video_interface.h"

namespace zuvududezi {

namespace {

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

}  // namespace

std::string host_busy_reason() {
  return host_settled() ? std::string() : "the host has work or messages for the guest under way";
}

std::string restore_mismatch(uint8_t* rdram, const uint8_t* image) {
  if (std::string busy = host_busy_reason(); !busy.empty())
    return busy;
  // The image is only read; the record views take the guest-memory base as writable.
  auto* saved_memory = const_cast<uint8_t*>(image);
  for (const LiveThread& live : live_threads(rdram)) {
    const GuestThreadRecord now(rdram, live.thread), saved(saved_memory, live.thread);
    const std::string thread = "thread record " + hex(live.thread);
    if (saved.context() != live.handle)
      return thread + " names another thread in the state, or none";
    const uint32_t list_now = now.started() != 0 ? now.queue().get() : 0;
    const uint32_t list_saved = saved.started() != 0 ? saved.queue().get() : 0;
    if (list_now != list_saved)
      return thread + " waits in " + list_name(list_now) + ", in the state in " + list_name(list_saved);
  }
  return {};
}

void adopt_restored_threads(uint8_t* rdram) {
  std::vector<uint32_t> ready;
  for (const LiveThread& live : live_threads(rdram)) {
    const GuestThreadRecord record(rdram, live.thread);
    if (record.started() != 0 && record.queue() == kRunQueue)
      ready.push_back(live.thread);
  }
  adopt_run_queue(rdram, ready);
  vi_release_framebuffers();
}

}  // namespace zuvududezi
