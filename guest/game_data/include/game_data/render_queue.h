#pragma once

// The render queue: while one camera's scene is drawn, every object system queues a
// request (render mode, distance, argument, draw function); the execute sorts the
// entries by their depth keys into three bands and calls each draw function with its
// argument. Three buffers of 256 entries take turns, one per non-empty execute.
//
// This header holds the records, constants and globals; the functions are declared in
// `entities_models/render_queue.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kRenderQueueCapacity = 256;
inline constexpr uint32_t kDrawQueuePushed = 0x01;
inline constexpr uint32_t kDrawQueueMirrored = 0x02;  // also drawn through the mirrored projection
inline constexpr uint32_t kDrawQueueMode45 = 0x20;
inline constexpr uint32_t kFlagMirrorScene = 0x80;  // in the game flags: room code turned mirroring on

struct DrawQueueRequest : guest::Record<DrawQueueRequest, 0x10> {
  using Record::Record;
  GUEST_FIELD(int32_t, render_mode, 0x0);
  GUEST_FIELD(int32_t, distance, 0x4);
  GUEST_FIELD(uint32_t, argument, 0x8);
  GUEST_FIELD(uint32_t, draw_function, 0xC);
};

struct DrawQueueEntry : guest::Record<DrawQueueEntry, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, flags, 0x0);
  GUEST_FIELD(int32_t, depth_key, 0x4);
  GUEST_FIELD(uint32_t, argument, 0x8);
  GUEST_FIELD(uint32_t, draw_function, 0xC);
};

GUEST_DATA(guest::kNoSection, 0x801533A0, render_queue_buffers, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x801533AC, render_queue_buffer, guest::Global<int32_t>)  // 0, 1, 2, 0, ...
GUEST_DATA(guest::kNoSection, 0x801533B0, render_queue_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802B7E00, kRenderQueueBuffer0, guest::addr_t)
inline constexpr guest::addr_t kRenderQueueBufferSize = 0x1000;
// Indexed by render mode (the game's data).
GUEST_DATA(guest::kSection2, 0x8014C188, render_mode_depth_base, guest::GlobalArray<int32_t, 64>)
GUEST_DATA(guest::kSection2, 0x8014B7F0, render_task_count, guest::Global<int32_t>)

}  // namespace game
