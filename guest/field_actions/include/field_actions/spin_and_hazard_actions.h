#pragma once

// The action overlays of the ground spin, the tornado and spin jumps, sliding, the hazard
// knockback and the hazard floor. Each overlay is copied to the action region when its
// state is entered; its per-state words lie right after its image, where the cartridge
// copy does not reach, and its read-only doubles are the overlay's own data.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kGroundSpinSection, 697);
GUEST_SECTION(kTornadoJumpSection, 698);
GUEST_SECTION(kSpinJumpSection, 699);
GUEST_SECTION(kSlidingSection, 700);
GUEST_SECTION(kHazardKnockbackSection, 701);
GUEST_SECTION(kHitLavaSection, 702);

// The ground spin (state 26).
void action_update_ground_spin(guest::Rdram rdram);
inline constexpr guest::Global<double> spin_dash_gain{0x802B69A0};        // dash speed gained per frame
inline constexpr guest::Global<double> spin_min_dash_factor{0x802B69A8};  // below it the factor is 0.1

// The tornado jump (states 15 and 16).
void action_update_tornado_jump(guest::Rdram rdram);
int32_t action_tornado_jump_test_floor(guest::Rdram rdram);

// The spin jump (states 13 and 14).
void action_update_spin_jump(guest::Rdram rdram);
int32_t action_spin_jump_test_floor(guest::Rdram rdram);
inline constexpr guest::Global<double> spin_jump_rise_slowdown{0x802B6718};
inline constexpr guest::Global<double> spin_jump_hang_slowdown{0x802B6720};
inline constexpr guest::Global<double> spin_jump_plunge_angle{0x802B6728};

// Sliding down a slide (state 17), by the slide parameter record the room points at.
void action_sliding_load_params(guest::Rdram rdram);
void action_update_sliding(guest::Rdram rdram);
inline constexpr guest::Global<double> slide_accel_gain{0x802B6760};
inline constexpr guest::Global<double> slide_brake_stop{0x802B6768};  // braking off the slide
inline constexpr guest::Global<double> slide_final_stop{0x802B6770};  // the last stop
inline constexpr guest::Global<float> slide_accel{0x802B6780};
inline constexpr guest::Global<float> slide_accel_max{0x802B6784};
inline constexpr guest::Global<float> slide_speed_max{0x802B6788};
inline constexpr guest::Global<float> slide_brake{0x802B678C};
inline constexpr guest::Global<float> slide_slope{0x802B6790};
inline constexpr guest::Global<float> slide_prev_tilt{0x802B6794};
inline constexpr guest::Global<float> slide_tilt{0x802B6798};

// The hazard knockback (state 21): thrown back to the last safe position.
void action_update_hazard_knockback(guest::Rdram rdram);
inline constexpr guest::Global<float> knockback_yaw{0x802B62B0};

// The hazard floor (state 23): out of the lava and over to the reset position.
void action_update_hit_lava(guest::Rdram rdram);
inline constexpr guest::Global<float> lava_rise_step{0x802B68B0};
inline constexpr guest::Global<float> lava_rise_angle{0x802B68B4};
inline constexpr guest::Global<float> lava_travel_yaw{0x802B68B8};
inline constexpr guest::Global<float> lava_entry_y{0x802B68BC};

}  // namespace game
