#pragma once

// The state task submission starts from, as the graphics start-up leaves it: the
// scheduler's graphics queue, the ring of ten linked records, the two reply records
// and no task in flight.

#include "boot_core/graphics.h"
#include "data/boot_core.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"

namespace game::testing {

inline void install_task_ring(guest::Rdram rdram) {
  const SchedulerRecord s = scheduler(rdram);
  call::osCreateMessageQueue_recomp(rdram, s.gfx_queue(), s.gfx_queue() + 0x18, 8);
  for (guest::addr_t k = 0; k < kGfxTaskRingSize; ++k)
    GfxTaskRecord(rdram, data::kGfxTaskRing + 88 * k).next() = data::kGfxTaskRing + 88 * ((k + 1) % kGfxTaskRingSize);
  data::gfx_next_task(rdram) = data::kGfxTaskRing;
  gfx_reply_ordinary(rdram).type() = kReplyOrdinary;
  gfx_reply_frame_end(rdram).type() = kReplyFrameEnd;
  data::gfx_previous_flags(rdram) = 0;
  data::gfx_tasks_in_flight(rdram) = 0;
}

}  // namespace game::testing
