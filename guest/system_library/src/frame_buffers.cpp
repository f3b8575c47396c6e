#include "system_library/frame_buffers.h"

#include "calls/system_library.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The switch below draws next into the first buffer of the list the screen does not
// show, which is sound once every picture drawn before it is on the screen: a buffer
// whose picture is still on its way could be picked, and the scheduler's graphics
// thread would then wait for good for the screen to leave it, as only a later picture
// drawn into that very buffer could move the screen on. The game switches a few frames
// after its last picture, which the console has long shown by then, and this waits for
// nothing; a renderer slower than the console's is waited for here: for the tasks in
// flight, and for the last swap they made to reach the screen.
void wait_for_pictures_shown(guest::Rdram rdram) {
  call::gfx_wait_idle(rdram);
  while (call::osViGetNextFramebuffer_recomp(rdram) != call::osViGetCurrentFramebuffer_recomp(rdram))
    call::wait_retraces(rdram, 1);
}

}  // namespace

void gfx_set_frame_buffers(guest::Rdram rdram, guest::addr_t list, uint32_t count) {
  data::frame_buffer_list(rdram) = list;
  data::frame_buffer_count(rdram) = count;
  data::frame_buffer_index(rdram) = 0;
  data::drawn_frame_buffer(rdram) = guest::load<uint32_t>(rdram, list);
  call::wait_retraces(rdram, 1);
  wait_for_pictures_shown(rdram);
  call::sched_set_frame_buffer_count(rdram, count & 0xFF);
  if (count <= 1)
    return;
  const auto entry = [&](uint32_t i) { return guest::load<uint32_t>(rdram, list + 4 * i); };
  uint32_t equal = 0;
  while (equal < count - 1 && entry(equal) == entry(equal + 1))
    ++equal;
  if (equal == count - 1) {
    // One physical buffer: the graphics thread never waits for it.
    call::sched_set_frame_buffer_count(rdram, 1);
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (entry(i) != call::osViGetCurrentFramebuffer_recomp(rdram)) {
      data::frame_buffer_index(rdram) = i;
      data::drawn_frame_buffer(rdram) = entry(i);
      return;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F2F0, gfx_set_frame_buffers)

void wait_retraces(guest::Rdram rdram, int32_t count) {
  guest::Frame frame(rdram);
  const SchedulerClient client = frame.alloc<SchedulerClient>();
  const guest::addr_t queue = frame.bytes(0x18);
  const guest::addr_t slot = frame.bytes(4);
  call::osCreateMessageQueue_recomp(rdram, queue, slot, 1);
  call::sched_register_client(rdram, client, queue, kSchedRetrace);
  for (int32_t i = 0; i < count; ++i)
    call::osReceiveMessage_recomp(rdram, queue, 0, sdk::kBlock);
  call::sched_unregister_client(rdram, client);
}
GUEST_FUNCTION(guest::kMainSection, 0x80060370, wait_retraces)

void sched_wait_frame_buffer(guest::Rdram rdram, GfxTaskRecord task) {
  const SchedulerRecord s = scheduler(rdram);
  if (s.frame_buffer_count() == 1)
    return;
  guest::Frame frame(rdram);
  const SchedulerClient client = frame.alloc<SchedulerClient>();
  for (;;) {
    const uint32_t buffer = task.frame_buffer();
    if (buffer != call::osViGetCurrentFramebuffer_recomp(rdram) && buffer != call::osViGetNextFramebuffer_recomp(rdram))
      return;
    // Linked by hand at the head, without the pre-reset check of a registration.
    uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
    client.queue() = s.wake_queue();
    client.mask() = kSchedRetrace;
    client.next() = s.clients();
    s.clients() = client.address();
    sdk::osSetInterruptMask_recomp(rdram, previous);
    call::osReceiveMessage_recomp(rdram, s.wake_queue(), 0, sdk::kBlock);
    call::sched_unregister_client(rdram, client);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F120, sched_wait_frame_buffer)

void gfx_set_frame_callback(guest::Rdram rdram, guest::addr_t callback) {
  call::gfx_wait_idle(rdram);
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  data::frame_callback_hook(rdram) = callback;
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F250, gfx_set_frame_callback)

void gfx_set_reset_callback(guest::Rdram rdram, guest::addr_t callback) {
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  data::pre_reset_callback_hook(rdram) = callback;
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F290, gfx_set_reset_callback)

void gfx_wait_idle(guest::Rdram rdram) {
  // The tasks are answered by other guest threads: let them run between polls.
  while (data::gfx_tasks_in_flight(rdram) != 0)
    sdk::yield_for_host_messages(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F2D0, gfx_wait_idle)

void gfx_blank_screen(guest::Rdram rdram) {
  data::black_screen_state(rdram) = 0;
  call::osViSetBlack_recomp(rdram, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F400, gfx_blank_screen)

void gfx_unblank_on_next_frame(guest::Rdram rdram) { data::black_screen_state(rdram) = kUnblankOnNextFrame; }
GUEST_FUNCTION(guest::kMainSection, 0x8005F430, gfx_unblank_on_next_frame)

}  // namespace game
