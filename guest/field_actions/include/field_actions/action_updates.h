#pragma once

// The updates of the player's action states that live in the action overlays: each
// overlay is copied to the one action region when the dispatch loop enters a state of
// it, and each update runs once a frame through the lookup, with no arguments.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kStandingSection, 691);
GUEST_SECTION(kWalkingSection, 692);
GUEST_SECTION(kJumpingSection, 693);
GUEST_SECTION(kSteppingUpSection, 694);
GUEST_SECTION(kLandingSection, 695);
GUEST_SECTION(kBounceToSafePosSection, 703);
GUEST_SECTION(kPartnerAbilitySection, 704);
GUEST_SECTION(kMunchwortSection, 705);
GUEST_SECTION(kSpinningFlowerSection, 706);
GUEST_SECTION(kWhirlRideSection, 707);

// The word of the resident action overlay that points at the NPC the player talks to.
inline constexpr guest::Global<uint32_t> talk_npc_pointer{0x802B79A8};

// Standing (state 0).
void action_update_standing(guest::Rdram rdram);
void action_update_standing_alt(guest::Rdram rdram);
// The second character's standing animation by its look (overlay data).
inline constexpr guest::GlobalArray<uint32_t, 8> standing_alt_anims{0x802B6430};

// Walking and running (states 1 and 2).
void action_update_walking(guest::Rdram rdram);
void action_update_running(guest::Rdram rdram);
void action_walking_set_alt_anim(guest::Rdram rdram);
void action_update_walking_alt(guest::Rdram rdram);
void action_update_running_alt(guest::Rdram rdram);
inline constexpr guest::GlobalArray<uint32_t, 8> walking_alt_anims{0x802B6910};

// Jumping (3 and 6), launched (7), falling (8), stepping down (9).
void action_jump_begin(guest::Rdram rdram);
void action_update_jumping(guest::Rdram rdram);
void action_update_launched(guest::Rdram rdram);
void action_update_falling(guest::Rdram rdram);
void action_update_stepping_down(guest::Rdram rdram);
void action_update_falling_alt(guest::Rdram rdram);
void action_update_stepping_down_alt(guest::Rdram rdram);

// Stepping up (34) and the second character's bump (24).
void action_update_stepping_up(guest::Rdram rdram);
void action_stepping_up_set_alt_anim(guest::Rdram rdram);
void action_update_bumped(guest::Rdram rdram);
inline constexpr guest::GlobalArray<uint32_t, 8> stepping_up_alt_anims{0x802B6300};

// Landing (10) and the step landing (11).
void action_update_landing(guest::Rdram rdram);
void action_update_step_landing(guest::Rdram rdram);
void action_update_landing_alt(guest::Rdram rdram);
void action_update_step_landing_alt(guest::Rdram rdram);

// The bounce back to the safe position after a hazard (38); its heading in degrees,
// fixed on entry (overlay data).
void action_update_bounce_to_safe_pos(guest::Rdram rdram);
inline constexpr guest::Global<float> bounce_heading{0x802B6240};

// The partner-ability state (33), the slope slide, the contact hit (27), the pose held
// while `hold_pose` is set (28) and the short, face-stick and fixed poses. The slide's
// minimum step thresholds and its heading, fixed on entry, are overlay data.
void action_update_partner_ability(guest::Rdram rdram);
void action_update_slope_slide(guest::Rdram rdram);
void action_update_short_pause(guest::Rdram rdram);
void action_update_contact_hit(guest::Rdram rdram);
void action_update_hold_pose_while_flag(guest::Rdram rdram);
void action_update_face_stick_pose(guest::Rdram rdram);
void action_update_fixed_pose(guest::Rdram rdram);
inline constexpr guest::Global<double> slope_slide_min_step{0x802B6760};
inline constexpr guest::Global<double> slope_slide_min_step_z{0x802B6768};
inline constexpr guest::Global<float> slope_slide_heading{0x802B6770};

// The release from a munchwort (30) and its throw (overlay data).
void action_update_use_munchwort(guest::Rdram rdram);
inline constexpr guest::Global<float> munchwort_velocity{0x802B62D0};
inline constexpr guest::Global<float> munchwort_step{0x802B62D4};
inline constexpr guest::Global<float> munchwort_gravity{0x802B62D8};
inline constexpr guest::Global<float> munchwort_heading{0x802B62DC};

// The ride on a spinning flower (29) and the floor probe under the player it uses; the
// ride's minimum stick step, drift acceleration and gravity are overlay data, its
// variables follow the overlay's image.
int32_t spinning_flower_probe_floor(guest::Rdram rdram);
void action_update_use_spinning_flower(guest::Rdram rdram);
inline constexpr guest::Global<double> flower_min_stick_step{0x802B6E90};
inline constexpr guest::Global<double> flower_drift_accel{0x802B6E98};
inline constexpr guest::Global<double> flower_drop_gravity{0x802B6EA0};
inline constexpr guest::Global<int32_t> flower_index{0x802B6ED0};  // the flower's entity, -1 none
inline constexpr guest::Global<float> flower_step_x{0x802B6ED4};
inline constexpr guest::Global<float> flower_step_z{0x802B6ED8};
inline constexpr guest::Global<float> flower_drift_speed{0x802B6EDC};
inline constexpr guest::Global<float> flower_lift{0x802B6EE0};  // degrees; its sine scales the climb
inline constexpr guest::Global<float> flower_spin{0x802B6EE4};
inline constexpr guest::Global<float> flower_bob_phase{0x802B6EE8};
inline constexpr guest::Global<float> flower_orbit_angle{0x802B6EEC};  // from the flower; the flight heading
inline constexpr guest::Global<float> flower_drop_speed{0x802B6EF0};
inline constexpr guest::Global<float> flower_base_height{0x802B6EF4};

// The ride around a whirling entity (31). The overlay's data holds the address of the
// ride's block and the angular acceleration.
void action_update_whirl_ride(guest::Rdram rdram);
struct WhirlBlock : guest::Record<WhirlBlock, 0x1C> {
  using Record::Record;
  GUEST_FIELD(int32_t, frames, 0x00);  // frames left
  GUEST_FIELD(float, radius, 0x0C);
  GUEST_FIELD(float, angle, 0x10);          // of the player around the entity, degrees
  GUEST_FIELD(float, angular_speed, 0x14);  // degrees per frame
  GUEST_FIELD(float, lift, 0x18);           // degrees; its sine scales the climb
};
inline constexpr guest::Global<uint32_t> whirl_block_pointer{0x802B6350};
inline constexpr guest::Global<double> whirl_angular_accel{0x802B6360};

}  // namespace game
