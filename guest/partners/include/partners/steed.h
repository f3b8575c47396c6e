#pragma once

// The steed overlay: the flying partner the player rides. Its ability puts the player on
// its back; the player then steers the pair with the partner's stick copy and steps off
// where a floor allows it.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

GUEST_SECTION(kSteedSection, 20);

// Data of the overlay (cartridge data): the whirl record's pointer, the whirl's step
// increment and the fall-speed increment of a ride without floor.
GUEST_DATA(kSteedSection, 0x802BFE7C, steed_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kSteedSection, 0x802BFEF0, steed_whirl_step_increment, guest::Global<double>)
GUEST_DATA(kSteedSection, 0x802BFEF8, steed_fall_increment, guest::Global<double>)

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BFF00, steed_put_away_step, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFF04, steed_input_lock,
           guest::Global<int32_t>)  // 1 while the ride holds the input lock
GUEST_DATA(guest::kNoSection, 0x802BFF08, steed_action_lock,
           guest::Global<int32_t>)                                               // 1 while it holds the action lock
GUEST_DATA(guest::kNoSection, 0x802BFF0C, steed_ridden, guest::Global<int32_t>)  // 1 while the player sits on it
// While non-zero, the moving ride step reports the wall it meets as the player's.
GUEST_DATA(guest::kNoSection, 0x802BFF10, steed_wall_report, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFF14, steed_ride_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFF18, steed_bob,
           guest::Global<int32_t>)  // -8..9 while riding; the rider sits 0.34 × |bob| higher
GUEST_DATA(guest::kNoSection, 0x802BFF1C, steed_engine_frames, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFF20, steed_engine_phase, guest::Global<int32_t>)  // 0..119
GUEST_DATA(guest::kNoSection, 0x802BFF24, steed_ground_step, guest::Global<int32_t>)  // last step found under the rider
GUEST_DATA(guest::kNoSection, 0x802BFF28, steed_slope,
           guest::Global<float>)  // of the last floor under the ride, degrees

// Ride states.
inline constexpr int32_t kSteedRiding = 1, kSteedDismount = 3, kSteedJumpStart = 4, kSteedJump = 5, kSteedEnd = 10,
                         kSteedCleanUp = 11, kSteedWaitFree = 40, kSteedSettle = 41, kSteedMount = 100,
                         kSteedGlideStart = 101, kSteedGlideOn = 102, kSteedGlide = 103, kSteedLanded = 104;

// Puts the rider on the steed's back; the player's action code calls it every frame of
// the ride.
void world_steed_carry_rider(guest::Rdram rdram);
void world_steed_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_steed_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_steed_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_steed_end_whirl(guest::Rdram rdram, NpcRecord npc);
// The heading (degrees) and speed (0, 3 or 6) the partner's stick asks for.
void world_steed_read_stick(guest::Rdram rdram, guest::addr_t heading, guest::addr_t speed);
// 1 when there is a floor beside the steed for the player to step off onto (its landing
// point then becomes the target), else 0.
int32_t world_steed_can_dismount(guest::Rdram rdram);
// 1 when a floor under the player lies within 10 of the target height (which then takes
// it, the step kept as the last ground step), else 0.
int32_t world_steed_follow_ground(guest::Rdram rdram, NpcRecord npc, float rise, float reach);
void world_steed_push_out_of_walls(guest::Rdram rdram, NpcRecord npc);
// One frame of the ridden steed's movement.
void world_steed_ride_step(guest::Rdram rdram, NpcRecord npc);
// The floor under the rider: its collider (or -1), the height written through `y`.
int32_t world_steed_probe_rider_floor(guest::Rdram rdram, guest::addr_t y);
// 0 again next frame, 1 the ride ended, 2 refused or aborted before mounting.
int32_t world_steed_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_steed_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_steed_pre_battle(guest::Rdram rdram, NpcRecord npc);
void world_steed_post_battle(guest::Rdram rdram, NpcRecord npc);
void world_steed_nudge_rider(guest::Rdram rdram, float distance);
// (script locals: 1 and 3 the point, 4 the frames, 5 the speed's bits, 12 with rider)
// carries the partner, and the player on its back, straight toward the point.
int32_t world_steed_CarryToPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
