#pragma once

// The visibility test of a point against the depth buffer: the rasteriser copies the
// depth pixel under the point into the caller's slot as the frame's list is drawn, and
// the test reads what an earlier frame's copy left there.

#include "data/entities_models.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// One row of the depth decode table, by a depth pixel's 3-bit exponent.
struct DepthDecodeEntry : guest::Record<DepthDecodeEntry, 0x8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, shift, 0x0);
  GUEST_FIELD(uint32_t, add, 0x4);
};

GUEST_DATA(guest::kNoSection, 0x80153380, depth_copy_slots, guest::GlobalArray<uint16_t, 16>)
inline constexpr guest::GlobalRecordArray<DepthDecodeEntry, 8> depth_decode_table{0x8014B7A8};

// 1 when the point is in front of what was drawn under it (and in front of the camera),
// else 0; its screen position goes to the outputs. Slots above 15 answer 0 at once,
// negative slots skip the depth comparison.
int32_t is_model_center_visible(guest::Rdram rdram, uint16_t id, int32_t slot, guest::addr_t out_x,
                                guest::addr_t out_y);
int32_t is_point_visible(guest::Rdram rdram, float x, float y, float z, int32_t slot, guest::addr_t out_x,
                         guest::addr_t out_y);

}  // namespace game
