#pragma once

// The updates of the player's action states that live in the action overlays: each
// overlay is copied to the one action region when the dispatch loop enters a state of
// it, and each update runs once a frame through the lookup, with no arguments.

#include "data/field_actions.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
GUEST_DATA(guest::kNoSection, 0x802B79A8, talk_npc_pointer, guest::Global<uint32_t>)

// Standing (state 0).
void action_update_standing(guest::Rdram rdram);
void action_update_standing_alt(guest::Rdram rdram);
// The second character's standing animation by its look (overlay data).
GUEST_DATA(kStandingSection, 0x802B6430, standing_alt_anims, guest::GlobalArray<uint32_t, 8>)

// Walking and running (states 1 and 2).
void action_update_walking(guest::Rdram rdram);
void action_update_running(guest::Rdram rdram);
void action_walking_set_alt_anim(guest::Rdram rdram);
void action_update_walking_alt(guest::Rdram rdram);
void action_update_running_alt(guest::Rdram rdram);
GUEST_DATA(kWalkingSection, 0x802B6910, walking_alt_anims, guest::GlobalArray<uint32_t, 8>)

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
GUEST_DATA(kSteppingUpSection, 0x802B6300, stepping_up_alt_anims, guest::GlobalArray<uint32_t, 8>)

// Landing (10) and the step landing (11).
void action_update_landing(guest::Rdram rdram);
void action_update_step_landing(guest::Rdram rdram);
void action_update_landing_alt(guest::Rdram rdram);
void action_update_step_landing_alt(guest::Rdram rdram);

// The bounce back to the safe position after a hazard (38); its heading in degrees,
// fixed on entry (overlay data).
void action_update_bounce_to_safe_pos(guest::Rdram rdram);
GUEST_DATA(guest::kNoSection, 0x802B6240, bounce_heading, guest::Global<float>)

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
GUEST_DATA(kPartnerAbilitySection, 0x802B6760, slope_slide_min_step, guest::Global<double>)
GUEST_DATA(kPartnerAbilitySection, 0x802B6768, slope_slide_min_step_z, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802B6770, slope_slide_heading, guest::Global<float>)

// The release from a munchwort (30) and its throw (overlay data).
void action_update_use_munchwort(guest::Rdram rdram);
GUEST_DATA(guest::kNoSection, 0x802B62D0, munchwort_velocity, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B62D4, munchwort_step, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B62D8, munchwort_gravity, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B62DC, munchwort_heading, guest::Global<float>)

// The ride on a spinning flower (29) and the floor probe under the player it uses; the
// ride's minimum stick step, drift acceleration and gravity are overlay data, its
// variables follow the overlay's image.
int32_t spinning_flower_probe_floor(guest::Rdram rdram);
void action_update_use_spinning_flower(guest::Rdram rdram);
GUEST_DATA(kSpinningFlowerSection, 0x802B6E90, flower_min_stick_step, guest::Global<double>)
GUEST_DATA(kSpinningFlowerSection, 0x802B6E98, flower_drift_accel, guest::Global<double>)
GUEST_DATA(kSpinningFlowerSection, 0x802B6EA0, flower_drop_gravity, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802B6ED0, flower_index, guest::Global<int32_t>)  // the flower's entity, -1 none
GUEST_DATA(guest::kNoSection, 0x802B6ED4, flower_step_x, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6ED8, flower_step_z, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6EDC, flower_drift_speed, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6EE0, flower_lift, guest::Global<float>)  // degrees; its sine scales the climb
GUEST_DATA(guest::kNoSection, 0x802B6EE4, flower_spin, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6EE8, flower_bob_phase, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6EEC, flower_orbit_angle,
           guest::Global<float>)  // from the flower; the flight heading
GUEST_DATA(guest::kNoSection, 0x802B6EF0, flower_drop_speed, guest::Global<float>)
GUEST_DATA(guest::kNoSection, 0x802B6EF4, flower_base_height, guest::Global<float>)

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
GUEST_DATA(kWhirlRideSection, 0x802B6350, whirl_block_pointer, guest::Global<uint32_t>)
GUEST_DATA(kWhirlRideSection, 0x802B6360, whirl_angular_accel, guest::Global<double>)

}  // namespace game
