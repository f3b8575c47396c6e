#pragma once

// The zediru overlay: a walking partner whose ability carries the player across water.
// From the water's edge the partner jumps in, the player jumps onto its back, the pair
// swims under the partner stick (and may dive), and at the far edge the player jumps
// back to land and the partner follows.

#include "partners/partner_overlays.h"

namespace game {

GUEST_SECTION(kZediruSection, 19);

// Cartridge data of the overlay: the stick read as floats (x and negated y), the
// smoothed stick, the whirl record's pointer and the doubles of the swimming.
inline constexpr guest::Global<float> zediru_stick_x{0x802BFDB0};
inline constexpr guest::Global<float> zediru_stick_y{0x802BFDB4};
inline constexpr guest::Global<float> zediru_smoothed_x{0x802BFDB8};
inline constexpr guest::Global<float> zediru_smoothed_y{0x802BFDBC};
inline constexpr guest::Global<uint32_t> zediru_whirl_record{0x802BFDF8};
inline constexpr guest::Global<double> zediru_coast_loss{0x802BFE50};
inline constexpr guest::Global<double> zediru_rise_gain{0x802BFE58};
inline constexpr guest::Global<double> zediru_rise_cap{0x802BFE60};
inline constexpr guest::Global<double> zediru_landing_scale{0x802BFED0};
inline constexpr guest::Global<double> zediru_whirl_step_increment{0x802BFED8};

// The overlay's state words, just past its section.
inline constexpr guest::Global<float> zediru_surface{0x802BFEE0};
inline constexpr guest::Global<int32_t> zediru_dive_mode{0x802BFEE4};
inline constexpr guest::Global<int32_t> zediru_dive_frames{0x802BFEE8};
inline constexpr guest::Global<int32_t> zediru_riding{0x802BFEEC};
inline constexpr guest::Global<int32_t> zediru_edge_frames{0x802BFEF0};  // in a row against the water's edge
inline constexpr guest::Global<int32_t> zediru_under_water{0x802BFEF4};
inline constexpr guest::Global<float> zediru_swim_speed{0x802BFEF8};
inline constexpr guest::Global<float> zediru_swim_yaw{0x802BFEFC};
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
