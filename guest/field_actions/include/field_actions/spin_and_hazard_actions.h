#pragma once

// The action overlays of the ground spin, the tornado and spin jumps, sliding, the hazard
// knockback and the hazard floor. Each overlay is copied to the action region when its
// state is entered; its per-state words lie right after its image, where the cartridge
// copy does not reach, and its read-only doubles are the overlay's own data.

#include "data/field_actions.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kGroundSpinSection, 697);
GUEST_SECTION(kTornadoJumpSection, 698);
GUEST_SECTION(kSpinJumpSection, 699);
GUEST_SECTION(kSlidingSection, 700);
GUEST_SECTION(kHazardKnockbackSection, 701);
GUEST_SECTION(kHitLavaSection, 702);

// The ground spin (state 26).
void action_update_ground_spin(guest::Rdram rdram);
GUEST_DATA(kGroundSpinSection, 0x802B69A0, spin_dash_gain, guest::Global<double>)        // dash speed gained per frame
GUEST_DATA(kGroundSpinSection, 0x802B69A8, spin_min_dash_factor, guest::Global<double>)  // below it the factor is 0.1

// The tornado jump (states 15 and 16).
void action_update_tornado_jump(guest::Rdram rdram);
int32_t action_tornado_jump_test_floor(guest::Rdram rdram);

// The spin jump (states 13 and 14).
void action_update_spin_jump(guest::Rdram rdram);
int32_t action_spin_jump_test_floor(guest::Rdram rdram);
GUEST_DATA(kSpinJumpSection, 0x802B6718, spin_jump_rise_slowdown, guest::Global<double>)
GUEST_DATA(kSpinJumpSection, 0x802B6720, spin_jump_hang_slowdown, guest::Global<double>)
GUEST_DATA(kSpinJumpSection, 0x802B6728, spin_jump_plunge_angle, guest::Global<double>)

// Sliding down a slide (state 17), by the slide parameter record the room points at.
void action_sliding_load_params(guest::Rdram rdram);
void action_update_sliding(guest::Rdram rdram);
GUEST_DATA(kSlidingSection, 0x802B6760, slide_accel_gain, guest::Global<double>)
GUEST_DATA(kSlidingSection, 0x802B6768, slide_brake_stop, guest::Global<double>)  // braking off the slide
GUEST_DATA(kSlidingSection, 0x802B6770, slide_final_stop, guest::Global<double>)  // the last stop
GUEST_DATA(guest::kNoSection, 0x802B6780, slide_accel, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6784, slide_accel_max, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6788, slide_speed_max, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B678C, slide_brake, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6790, slide_slope, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6794, slide_prev_tilt, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6798, slide_tilt, guest::Global<float>)

// The hazard knockback (state 21): thrown back to the last safe position.
void action_update_hazard_knockback(guest::Rdram rdram);
GUEST_DATA(guest::kNoSection, 0x802B62B0, knockback_yaw, guest::Global<float>)

// The hazard floor (state 23): out of the lava and over to the reset position.
void action_update_hit_lava(guest::Rdram rdram);
GUEST_DATA(kGroundSpinSection, 0x802B68B0, lava_rise_step, guest::Global<float>)
GUEST_DATA(kGroundSpinSection, 0x802B68B4, lava_rise_angle, guest::Global<float>)
GUEST_DATA(kGroundSpinSection, 0x802B68B8, lava_travel_yaw, guest::Global<float>)
GUEST_DATA(kGroundSpinSection, 0x802B68BC, lava_entry_y, guest::Global<float>)

}  // namespace game
