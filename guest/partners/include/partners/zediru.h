#pragma once

// The zediru overlay: a walking partner whose ability carries the player across water.
// From the water's edge the partner jumps in, the player jumps onto its back, the pair
// swims under the partner stick (and may dive), and at the far edge the player jumps
// back to land and the partner follows.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

GUEST_SECTION(kZediruSection, 19);

// Cartridge data of the overlay: the stick read as floats (x and negated y), the
// smoothed stick, the whirl record's pointer and the doubles of the swimming.
GUEST_DATA(kZediruSection, 0x802BFDB0, zediru_stick_x, guest::Global<float>)
GUEST_DATA(kZediruSection, 0x802BFDB4, zediru_stick_y, guest::Global<float>)
GUEST_DATA(kZediruSection, 0x802BFDB8, zediru_smoothed_x, guest::Global<float>)
GUEST_DATA(kZediruSection, 0x802BFDBC, zediru_smoothed_y, guest::Global<float>)
GUEST_DATA(kZediruSection, 0x802BFDF8, zediru_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kZediruSection, 0x802BFE50, zediru_coast_loss, guest::Global<double>)
GUEST_DATA(kZediruSection, 0x802BFE58, zediru_rise_gain, guest::Global<double>)
GUEST_DATA(kZediruSection, 0x802BFE60, zediru_rise_cap, guest::Global<double>)
GUEST_DATA(kZediruSection, 0x802BFED0, zediru_landing_scale, guest::Global<double>)
GUEST_DATA(kZediruSection, 0x802BFED8, zediru_whirl_step_increment, guest::Global<double>)

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BFEE0, zediru_surface, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802BFEE4, zediru_dive_mode, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFEE8, zediru_dive_frames, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFEEC, zediru_riding, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFEF0, zediru_edge_frames,
           guest::Global<int32_t>)  // in a row against the water's edge
GUEST_DATA(guest::kNoSection, 0x802BFEF4, zediru_under_water, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BFEF8, zediru_swim_speed, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802BFEFC, zediru_swim_yaw, guest::Global<float>)
inline constexpr guest::Global<float> zediru_rise_speed{0x802BFF08};

// Dive modes.
inline constexpr int32_t kDiveSurface = 0, kDiveAsked = 1, kDiving = 2, kDiveRising = 3;

// The ride's states (in the calling script's first scratch word).
inline constexpr int32_t kRideStart = 0, kRiding = 1, kRideJumpOff = 3, kRideRise = 4, kRideLand = 5,
                         kRideClimbOut = 10, kRideFindWater = 20, kRideJumpIn = 21, kRideJumpOn = 25;

void world_zediru_place_player_on_back(guest::Rdram rdram);
void world_zediru_read_stick(guest::Rdram rdram, guest::addr_t yaw, guest::addr_t speed);
int32_t world_zediru_probe_floor(guest::Rdram rdram, uint32_t mode, float x, float y, float z, float yaw,
                                 float diameter);
// One frame of the riding movement: steering, the swim against the walls, the surface and the dive.
void world_zediru_swim_step(guest::Rdram rdram, NpcRecord npc);
int32_t world_zediru_probe_wall_normal(guest::Rdram rdram, int32_t ignored, guest::addr_t x, guest::addr_t y,
                                       guest::addr_t z, float reach_a, float reach_b, guest::addr_t yaw);
int32_t world_zediru_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_zediru_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_zediru_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_zediru_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_zediru_end_whirl(guest::Rdram rdram, NpcRecord npc);
int32_t world_zediru_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_zediru_pre_battle(guest::Rdram rdram, NpcRecord npc);
void world_zediru_post_battle(guest::Rdram rdram, NpcRecord npc);
// For room scripts: puts the player on the partner already in the water (local words
// 0x88 and 0x90 the point it faces, +0xB4 whether the ride goes on).
int32_t world_zediru_BeginRide(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
