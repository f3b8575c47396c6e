#pragma once

// The hammer swing (action state 18): a two-frame wind-up and the swing, whose sweep in
// front of the player publishes the collider the hammer touches.

#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kHammerSection, 696);

// The hammer's working record, reached through the overlay's data word.
struct HammerHitRecord : guest::Record<HammerHitRecord, 0x20> {
  using Record::Record;
  GUEST_FIELD(float, hit_x, 0x00);  // the probe point at which the first frame's reach test met a collider
  GUEST_FIELD(float, hit_y, 0x04);
  GUEST_FIELD(float, hit_z, 0x08);
  GUEST_FIELD(int32_t, reserved_0c, 0x0C);
  GUEST_FIELD(int32_t, first_test_result, 0x10);  // collider id, -1 nothing in reach
  GUEST_FIELD(int32_t, struck, 0x14);             // 1 once a swing frame's sweep met a collider
  GUEST_FIELD(int32_t, frame_counter, 0x18);      // 0 and 1 wind-up, 2 the impact frame
  GUEST_FIELD(int32_t, early_exit, 0x1C);
};

inline constexpr guest::GlobalPointer<HammerHitRecord> hammer_hit_record{0x802B6DB0};

// Wind-up animations (sprite 6) by hammer level: nothing in reach, something in reach.
inline constexpr uint32_t kHammerWindUpAnims[3][2] = {{0x60010, 0x60012}, {0x60014, 0x60016}, {0x60018, 0x6001A}};

int32_t action_hammer_is_swinging_away(guest::Rdram rdram, uint32_t anim);
void action_hammer_play_hit_fx(guest::Rdram rdram, int32_t collider);
int32_t action_hammer_test_swing_collision(guest::Rdram rdram);
void action_update_use_hammer(guest::Rdram rdram);
void action_hammer_update_swing(guest::Rdram rdram);

}  // namespace game
