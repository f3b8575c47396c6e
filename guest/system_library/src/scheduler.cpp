/*
 * Shares the RSP between audio and graphics tasks and passes retrace and pre-reset events to
 * registered clients. Three threads work on one scheduler record, which sched_create fills before
 * it starts them. The audio thread asks a running graphics task to yield, runs its own task and
 * then lets graphics go on; a graphics task that arrives during audio waits for a wake message.
 * Once bit 2 of the reset state is set, both threads answer tasks without running them.
 */
#include "system_library/scheduler.h"

#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/system_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"
#include "system_library/string_lz.h"

namespace game {

namespace {

// Each message takes 4 bytes, so a queue occupies 24 + 8 * 4 = 56 bytes in the scheduler record.
constexpr uint32_t kQueueSlots = 8;

struct SchedulerThread {
  guest::addr_t entry;
  int32_t id;
  guest::addr_t stack_top;
  int32_t priority;
};

// Each outranks the creator, so it runs at once until it blocks on its first receive.
constexpr SchedulerThread kRetraceThread{call::sched_retrace_thread.address, 19, 0x800A85D0, 120};
// Audio ranks above graphics, so a new audio task is taken up even while the graphics thread is
// ready to run.
constexpr SchedulerThread kAudioThread{call::sched_audio_thread.address, 18, 0x800AA5D0, 110};
constexpr SchedulerThread kGfxThread{call::sched_gfx_thread.address, 17, 0x800AC5D0, 100};

void create_queue(guest::Rdram rdram, guest::addr_t queue) {
  // The slots follow the 24-byte queue record.
  call::osCreateMessageQueue_recomp(rdram, queue, queue + 0x18, kQueueSlots);
}

// The scheduler record's address becomes the thread's argument, which the entry function takes as
// s.
void start_thread(guest::Rdram rdram, guest::addr_t record, const SchedulerThread& thread, SchedulerRecord s) {
  call::osCreateThread_recomp(rdram, record, thread.id, thread.entry, s.address(), thread.stack_top, thread.priority);
  call::osStartThread_recomp(rdram, record);
}

// Receives one message and returns it.
uint32_t receive(guest::Rdram rdram, guest::addr_t queue) {
  guest::Frame frame(rdram);
  const guest::addr_t slot = frame.bytes(4);
  call::osReceiveMessage_recomp(rdram, queue, slot, sdk::kBlock);
  return guest::load<uint32_t>(rdram, slot);
}

}  // namespace

// Must finish the record, queues and events before the threads start, since they use them at once.
// Only the low byte of retraces_per_message is kept, and it must not be 0 because the retrace
// thread divides by it.
void sched_create(guest::Rdram rdram, uint32_t mode, uint32_t retraces_per_message) {
  const SchedulerRecord s = scheduler(rdram);
  // These types double as the bits that sched_broadcast tests against each client's mask.
  s.retrace_message().type() = kSchedRetrace;
  s.pre_reset_message().type() = kSchedPreReset;
  s.retraces_per_message() = retraces_per_message & 0xFF;
  s.frame_buffer_count() = 2;
  s.gfx_task_running() = 0;
  s.audio_task_running() = 0;
  s.gfx_task_waiting() = 0;
  s.clients() = 0;
  s.retrace_rate() = data::tv_type(rdram) != 0 ? 60 : 50;
  data::sched_reset_state(rdram) = 0;
  for (const guest::addr_t queue :
       {s.retrace_queue(), s.rsp_done_queue(), s.rdp_done_queue(), s.gfx_queue(), s.audio_queue(), s.wake_queue()})
    create_queue(rdram, queue);
  call::os_noop_video_init(rdram, 254);
  // Table entries are 80 bytes apart, so mode 2 lies at offset 160.
  call::osViSetMode_recomp(rdram, data::kVideoModeTable + (mode & 0xFF) * 80);
  call::osViSetBlack_recomp(rdram, 1);
  call::osViSetEvent_recomp(rdram, s.retrace_queue(), kMsgRetrace, s.retraces_per_message());
  call::osSetEventMessage_recomp(rdram, 4, s.rsp_done_queue(), kMsgRspDone);
  call::osSetEventMessage_recomp(rdram, 9, s.rdp_done_queue(), kMsgRdpDone);
  // Pre-reset shares the retrace queue, so one thread handles both events and tells them apart by
  // the message value.
  call::osSetEventMessage_recomp(rdram, 14, s.retrace_queue(), kMsgPreReset);
  start_thread(rdram, s.retrace_thread(), kRetraceThread, s);
  start_thread(rdram, s.audio_thread(), kAudioThread, s);
  start_thread(rdram, s.gfx_thread(), kGfxThread, s);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005E9B0, sched_create)

void sched_register_client(guest::Rdram rdram, SchedulerClient client, guest::addr_t queue, uint32_t mask) {
  const SchedulerRecord s = scheduler(rdram);
  // Keeps other threads from walking the list while the new client is linked in at its head.
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  client.queue() = queue;
  client.mask() = static_cast<uint16_t>(mask);
  client.next() = s.clients();
  s.clients() = client.address();
  // A client that joins after the pre-reset broadcast would miss it, so it gets the message here.
  if ((mask & kSchedPreReset) != 0 && data::sched_reset_state(rdram) != 0)
    call::osSendMessage_recomp(rdram, queue, s.pre_reset_message().address(), sdk::kNoBlock);
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005EE30, sched_register_client)

void sched_unregister_client(guest::Rdram rdram, SchedulerClient client) {
  const SchedulerRecord s = scheduler(rdram);
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  // Holds the address of the field that points to the current entry, so unlinking the head is no
  // different from unlinking a later one. A client that is not listed leaves the list unchanged.
  guest::addr_t link = s.clients().address();
  while (guest::load<uint32_t>(rdram, link) != 0) {
    const SchedulerClient entry(rdram, guest::load<uint32_t>(rdram, link));
    if (entry.address() == client.address()) {
      guest::store<uint32_t>(rdram, link, entry.next());
      break;
    }
    // Takes the address of the next field, not the value in it.
    link = entry.next().address();
  }
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005EEBC, sched_unregister_client)

void sched_set_client_mask(guest::Rdram rdram, SchedulerClient client, uint32_t mask) {
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  client.mask() = static_cast<uint16_t>(mask);
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005EF38, sched_set_client_mask)

guest::addr_t sched_gfx_queue(guest::Rdram rdram) { return scheduler(rdram).gfx_queue(); }
GUEST_FUNCTION(guest::kMainSection, 0x8005EF78, sched_gfx_queue)

guest::addr_t sched_audio_queue(guest::Rdram rdram) { return scheduler(rdram).audio_queue(); }
GUEST_FUNCTION(guest::kMainSection, 0x8005EF84, sched_audio_queue)

void sched_set_frame_buffer_count(guest::Rdram rdram, uint32_t count) {
  scheduler(rdram).frame_buffer_count() = static_cast<uint8_t>(count);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005EF90, sched_set_frame_buffer_count)

uint32_t sched_retrace_rate(guest::Rdram rdram) { return scheduler(rdram).retrace_rate(); }
GUEST_FUNCTION(guest::kMainSection, 0x8005EF9C, sched_retrace_rate)

void sched_broadcast(guest::Rdram rdram, SchedulerMessage message) {
  // Clients receive the address of the shared message, not a copy. The send does not block, so a
  // full client queue loses the message instead of stalling the sender.
  for (SchedulerClient client(rdram, scheduler(rdram).clients()); !client.is_null();
       client = SchedulerClient(rdram, client.next())) {
    if ((client.mask() & message.type()) != 0)
      call::osSendMessage_recomp(rdram, client.queue(), message.address(), sdk::kNoBlock);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F0C0, sched_broadcast)

void sched_retrace_thread(guest::Rdram rdram, SchedulerRecord s) {
  data::sched_retrace_counter(rdram) = 0;
  uint32_t countdown = 0;
  for (;;) {
    const uint32_t message = receive(rdram, s.retrace_queue());
    if (message == kMsgRetrace) {
      data::sched_retrace_counter(rdram) += 1;
      call::sched_broadcast(rdram, s.retrace_message());
      if (data::sched_reset_state(rdram) != 0) {
        // At 60 retraces a second and one retrace per message the countdown starts at 30 - 3 = 27:
        // 27 messages count it down and the 28th sets bit 2. The branch then repeats on each later
        // retrace message.
        if (countdown == 0) {
          data::sched_reset_state(rdram) |= 2;
          call::reset_stub_call(rdram);
          call::osViSetVerticalScale_recomp(rdram, 1.0f);
          call::osViSetBlack_recomp(rdram, 1);
        } else {
          countdown -= 1;
        }
      }
    } else if (message == kMsgPreReset) {
      // State 1 only marks the reset as pending; tasks still run until bit 2 joins it.
      data::sched_reset_state(rdram) = 1;
      call::sched_broadcast(rdram, s.pre_reset_message());
      if (const uint32_t hook = data::sched_pre_reset_hook(rdram); hook != 0)
        guest::call_pointer<void()>(rdram, hook);
      // An unsigned division; the scheduler is always created with one retrace per
      // message, so the divisor is never 0.
      countdown = guest::divide<uint32_t>(s.retrace_rate() >> 1, s.retraces_per_message()).quotient - 3;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005EFA8, sched_retrace_thread)

void sched_audio_thread(guest::Rdram rdram, SchedulerRecord s) {
  for (;;) {
    const GfxTaskRecord task(rdram, receive(rdram, s.audio_queue()));
    // A skipped task still gets its reply below, so a client waiting for it is not left blocked.
    if ((data::sched_reset_state(rdram) & 2) == 0) {
      // The RSP reads main memory, so task data still in the CPU's data cache has to be written
      // out first.
      call::osWritebackDataCacheAll_recomp(rdram);
      // Read once and kept, because the same task must be resumed or accounted for after the audio
      // task.
      const GfxTaskRecord gfx(rdram, s.gfx_task_running());
      bool gfx_yielded = false;
      if (!gfx.is_null()) {
        call::os_noop_yield_rsp(rdram);
        // This takes a completion message that the graphics thread is waiting for as well. It is
        // made good later, either by the resumed task finishing or by the send in the last branch.
        receive(rdram, s.rsp_done_queue());
        // False means that the graphics task ended before it could yield, so there is nothing to
        // restart.
        gfx_yielded = call::os_rsp_task_yielded(rdram) != 0;
      }
      s.audio_task_running() = task.address();
      call::os_noop_prepare_task(rdram, task.task().address());
      call::osStartRspTask_recomp(rdram, task.task().address());
      receive(rdram, s.rsp_done_queue());
      // Nonzero when the graphics thread found audio running and went to block on the wake queue;
      // the message below releases it.
      const uint32_t waiting = s.gfx_task_waiting();
      s.audio_task_running() = 0;
      if (waiting != 0)
        call::osSendMessage_recomp(rdram, s.wake_queue(), 0, sdk::kBlock);
      if (!gfx.is_null()) {
        if (gfx_yielded) {
          call::os_noop_prepare_task(rdram, gfx.task().address());
          call::osStartRspTask_recomp(rdram, gfx.task().address());
        } else {
          // Stands in for the graphics task's completion that the yield request took.
          call::osSendMessage_recomp(rdram, s.rsp_done_queue(), 0, sdk::kBlock);
        }
      }
    }
    // The reply is a value chosen by the client, whereas the graphics thread replies with the
    // task's address.
    call::osSendMessage_recomp(rdram, task.reply_queue(), task.reply_message(), sdk::kBlock);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005EBE0, sched_audio_thread)

void sched_gfx_thread(guest::Rdram rdram, SchedulerRecord s) {
  for (;;) {
    const GfxTaskRecord task(rdram, receive(rdram, s.gfx_queue()));
    if ((data::sched_reset_state(rdram) & 2) == 0) {
      // Comes before gfx_task_running is set, so during this wait the audio thread does not try to
      // yield a task that has not started.
      call::sched_wait_frame_buffer(rdram, task);
      // The test and the store to gfx_task_waiting must be one step. If audio finished between
      // them, it would see nobody waiting, send no wake message and leave this thread blocked.
      uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
      if (s.audio_task_running() != 0) {
        s.gfx_task_waiting() = task.address();
        sdk::osSetInterruptMask_recomp(rdram, previous);
        receive(rdram, s.wake_queue());
        previous = sdk::osSetInterruptMask_recomp(rdram, 1);
        // Cleared so that the next audio task does not send a wake message nobody is waiting for.
        s.gfx_task_waiting() = 0;
      }
      sdk::osSetInterruptMask_recomp(rdram, previous);
      previous = sdk::osSetInterruptMask_recomp(rdram, 1);
      // Set before the task starts; from here on an arriving audio task asks this one to yield.
      s.gfx_task_running() = task.address();
      sdk::osSetInterruptMask_recomp(rdram, previous);
      call::os_noop_prepare_task(rdram, task.task().address());
      call::osStartRspTask_recomp(rdram, task.task().address());
      receive(rdram, s.rsp_done_queue());
      previous = sdk::osSetInterruptMask_recomp(rdram, 1);
      s.gfx_task_running() = 0;
      sdk::osSetInterruptMask_recomp(rdram, previous);
      // The RDP can still be drawing when the RSP is done, so the reply waits for it too unless
      // the task opts out. A task with the flag must cause no RDP message, or a later task would
      // take it as its own.
      if ((task.scheduler_flags() & kTaskNoRdpWait) == 0)
        receive(rdram, s.rdp_done_queue());
    }
    call::osSendMessage_recomp(rdram, task.reply_queue(), task.address(), sdk::kBlock);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8005ED14, sched_gfx_thread)

}  // namespace game
