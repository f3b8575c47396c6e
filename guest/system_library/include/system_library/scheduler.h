#pragma once

// The scheduler: one state record and three threads that turn the video retrace into
// messages for registered clients and run the RSP tasks the game submits, one at a
// time, audio tasks before graphics tasks.

#include "data/system_library.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// What clients receive: the address of a record whose first halfword is the type.
struct SchedulerMessage : guest::Record<SchedulerMessage, 0x2> {
  using Record::Record;
  GUEST_FIELD(uint16_t, type, 0x0);
};
inline constexpr uint16_t kSchedRetrace = 1;
inline constexpr uint16_t kSchedPreReset = 2;

// In the client's own memory, often its stack.
struct SchedulerClient : guest::Record<SchedulerClient, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, next, 0x0);  // 0 ends the list
  GUEST_FIELD(uint32_t, queue, 0x4);
  GUEST_FIELD(uint16_t, mask, 0x8);  // kSchedRetrace, kSchedPreReset bits
};

// The RSP task record (type, flags, boot code, microcode, data, stack, output, yield).
struct RspTask : guest::Record<RspTask, 0x40> {
  using Record::Record;
  GUEST_FIELD(uint32_t, type, 0x00);  // 1 graphics, 2 audio
  GUEST_FIELD(uint32_t, flags, 0x04);
  GUEST_FIELD(uint32_t, boot_code, 0x08);
  GUEST_FIELD(uint32_t, boot_code_size, 0x0C);
  GUEST_FIELD(uint32_t, microcode, 0x10);
  GUEST_FIELD(uint32_t, microcode_size, 0x14);
  GUEST_FIELD(uint32_t, microcode_data, 0x18);
  GUEST_FIELD(uint32_t, microcode_data_size, 0x1C);
  GUEST_FIELD(uint32_t, stack, 0x20);
  GUEST_FIELD(uint32_t, stack_size, 0x24);
  GUEST_FIELD(uint32_t, output_buffer, 0x28);
  GUEST_FIELD(uint32_t, output_buffer_end, 0x2C);
  GUEST_FIELD(uint32_t, data, 0x30);
  GUEST_FIELD(uint32_t, data_size, 0x34);
  GUEST_FIELD(uint32_t, yield_buffer, 0x38);
  GUEST_FIELD(uint32_t, yield_buffer_size, 0x3C);
};

// The task record that travels through the task queues (the audio engine fills its
// own with the same layout).
struct GfxTaskRecord : guest::Record<GfxTaskRecord, 0x58> {
  using Record::Record;
  GUEST_FIELD(uint32_t, next, 0x00);  // the submitter's ring
  GUEST_FIELD(uint32_t, scheduler_flags, 0x08);
  GUEST_FIELD(uint32_t, frame_buffer, 0x0C);
  GUEST_SUBRECORD(RspTask, task, 0x10);
  GUEST_FIELD(uint32_t, reply_queue, 0x50);
  GUEST_FIELD(uint32_t, reply_message, 0x54);  // audio tasks; graphics tasks answer with the record
};
inline constexpr uint32_t kTaskLastOfFrame = 0x1;
inline constexpr uint32_t kTaskNoRdpWait = 0x2;

struct SchedulerRecord : guest::Record<SchedulerRecord, 0x680> {
  using Record::Record;
  GUEST_SUBRECORD(SchedulerMessage, retrace_message, 0x000);
  GUEST_SUBRECORD(SchedulerMessage, pre_reset_message, 0x002);
  guest::addr_t audio_queue() const { return address() + 0x004; }     // 8 slots at +0x01C
  guest::addr_t gfx_queue() const { return address() + 0x03C; }       // 8 slots at +0x054
  guest::addr_t retrace_queue() const { return address() + 0x074; }   // 8 slots at +0x08C
  guest::addr_t rsp_done_queue() const { return address() + 0x0AC; }  // 8 slots at +0x0C4
  guest::addr_t rdp_done_queue() const { return address() + 0x0E4; }  // 8 slots at +0x0FC
  guest::addr_t wake_queue() const { return address() + 0x11C; }      // 8 slots at +0x134
  guest::addr_t retrace_thread() const { return address() + 0x158; }
  guest::addr_t audio_thread() const { return address() + 0x308; }
  guest::addr_t gfx_thread() const { return address() + 0x4B8; }
  GUEST_FIELD(uint32_t, clients, 0x668);
  GUEST_FIELD(uint32_t, gfx_task_running, 0x66C);
  GUEST_FIELD(uint32_t, audio_task_running, 0x670);
  GUEST_FIELD(uint32_t, gfx_task_waiting, 0x674);  // for the audio task to end
  GUEST_FIELD(uint32_t, retraces_per_message, 0x678);
  GUEST_FIELD(uint8_t, retrace_rate, 0x67C);  // 60, or 50 when the TV type word is 0
  GUEST_FIELD(uint8_t, frame_buffer_count, 0x67D);
};

inline constexpr guest::GlobalRecord<SchedulerRecord> scheduler{0x800DA440};
// Bit 0x1: pre-reset message received; bit 0x2: countdown over, no more tasks run.
GUEST_DATA(guest::kNoSection, 0x8009A5B0, sched_reset_state, guest::Global<uint8_t>)
GUEST_DATA(guest::kMainSection, 0x80093B94, sched_retrace_counter, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x80093B80, sched_pre_reset_hook, guest::Global<uint32_t>)  // guest function, 0 = none
GUEST_DATA(guest::kMainSection, 0x800946A0, kVideoModeTable, guest::addr_t)  // 80-byte records
// What the TV type left by the console's boot code says (1 or 2 here; 0 is 50 Hz).
GUEST_DATA(guest::kNoSection, 0x80000300, tv_type, guest::Global<uint32_t>)

// Messages the runtime delivers to the scheduler's queues.
inline constexpr uint32_t kMsgRetrace = 666;
inline constexpr uint32_t kMsgRspDone = 667;
inline constexpr uint32_t kMsgRdpDone = 668;
inline constexpr uint32_t kMsgPreReset = 669;

void sched_create(guest::Rdram rdram, uint32_t mode, uint32_t retraces_per_message);
void sched_register_client(guest::Rdram rdram, SchedulerClient client, guest::addr_t queue, uint32_t mask);
void sched_unregister_client(guest::Rdram rdram, SchedulerClient client);
void sched_set_client_mask(guest::Rdram rdram, SchedulerClient client, uint32_t mask);
guest::addr_t sched_gfx_queue(guest::Rdram rdram);
guest::addr_t sched_audio_queue(guest::Rdram rdram);
uint32_t sched_retrace_rate(guest::Rdram rdram);
void sched_set_frame_buffer_count(guest::Rdram rdram, uint32_t count);
void sched_broadcast(guest::Rdram rdram, SchedulerMessage message);
void sched_retrace_thread(guest::Rdram rdram, SchedulerRecord scheduler);
void sched_audio_thread(guest::Rdram rdram, SchedulerRecord scheduler);
void sched_gfx_thread(guest::Rdram rdram, SchedulerRecord scheduler);

}  // namespace game
