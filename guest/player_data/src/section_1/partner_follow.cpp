// The setters of the partner's follow state that room scripts, the script API and the
// partner overlays call, the partner's action lock, the collider test of the walking
// follow, and the player's turn sideways before a partner ability.

#include "player_data/partner_follow.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"
#include "partner_scripts.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"

namespace game {

// Only the state word changes; the substate, target and distance keep their values.
void partner_set_follow_mode_40(guest::Rdram rdram) { data::partner_follow_state(rdram) = kFollowDropAndStop; }
GUEST_FUNCTION(guest::kSection1, 0x800EF300, partner_set_follow_mode_40)

void partner_set_follow_mode_50(guest::Rdram rdram) { data::partner_follow_state(rdram) = kFollowSuspended; }
GUEST_FUNCTION(guest::kSection1, 0x800EF314, partner_set_follow_mode_50)

void partner_resume_following(guest::Rdram rdram) {
  // A full restart of following: the trail is reset and the walking or flying set-up runs again. A
  // partner must be out, since its NPC and descriptor are used without a test for 0.
  data::partner_follow_state(rdram) = kFollowTrail;
  const NpcRecord npc(rdram, data::partner_npc(rdram));
  call::partner_reset_follow_trail(rdram, npc);
  if (current_partner_descriptor(rdram).is_flying() != 0)
    call::partner_flying_init(rdram, npc, 0);
  else
    call::partner_walking_init(rdram, npc, 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800EF328, partner_resume_following)

void partner_set_follow_param(guest::Rdram rdram, float distance) { data::partner_follow_distance(rdram) = distance; }
// The distance holds until it is set again or partner_reset_follow_param restores the default.
GUEST_FUNCTION(guest::kSection1, 0x800EF394, partner_set_follow_param)

void partner_reset_follow_param(guest::Rdram rdram) { data::partner_follow_distance(rdram) = kDefaultFollowDistance; }
GUEST_FUNCTION(guest::kSection1, 0x800EF3A4, partner_reset_follow_param)

void partner_set_follow_target(guest::Rdram rdram, int32_t x, int32_t z) {
  data::partner_target_x(rdram) = x;
  data::partner_target_z(rdram) = z;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF3C0, partner_set_follow_target)

void partner_set_follow_substate(guest::Rdram rdram, int16_t value) { data::partner_follow_substate(rdram) = value; }
GUEST_FUNCTION(guest::kSection1, 0x800EF3D4, partner_set_follow_substate)

void partner_set_follow_mode_15(guest::Rdram rdram) {
  data::partner_follow_state(rdram) = kFollowStepBehind;
  // Substate and step return to 0 so that nothing from an earlier move carries into this one,
  // which gets 10 frames.
  data::partner_follow_substate(rdram) = 0;
  data::partner_move_frames(rdram) = 10;
  data::partner_move_step(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF3E4, partner_set_follow_mode_15)

void partner_start_move_to(guest::Rdram rdram, int32_t x, int32_t z) {
  // The target is written before the state, so the move never begins with an old target.
  call::partner_set_follow_target(rdram, x, z);
  data::partner_follow_state(rdram) = kFollowMoveToTarget;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF414, partner_start_move_to)

void partner_clear_follow_mode(guest::Rdram rdram) {
  // Lighter than partner_resume_following: the trail is kept and no walking or flying set-up runs.
  data::partner_follow_state(rdram) = kFollowTrail;
  data::partner_follow_substate(rdram) = 0;
  data::partner_move_step(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF43C, partner_clear_follow_mode)

int32_t player_turn_sideways(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const float camera_yaw = cameras(rdram, 0).yaw();
  // Borderline cases: a heading difference of exactly 0 counts as right, as does a sprite rotation
  // of 90, while 270 counts as left.
  bool left;
  // While camera 0's half-turn of the sprite is still running its facing angle is not yet
  // the side it turns to, so the heading decides.
  if (player.camera_turn(0) != 0.0f)
    left = call::signed_angle_difference(rdram, camera_yaw, player.facing_heading()) < 0.0f;
  else
    left = !(player.sprite_rotation() >= 90.0f && player.sprite_rotation() < 270.0f);
  // The player ends up at a right angle to the camera. With a camera yaw of 30, left gives -60,
  // wrapped to 300, and right gives 120.
  const float heading = call::wrap_angle_360(rdram, left ? camera_yaw - 90.0f : camera_yaw + 90.0f);
  player.facing_heading() = heading;
  // Heading and yaw get the same angle, so the turn is complete at once and not made over several
  // frames.
  player.yaw() = heading;
  return left ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF4E0, player_turn_sideways)

void partner_action_unlock(guest::Rdram rdram) {
  // Locks nest: two locks need two unlocks before copy_partner_inputs passes input again. An
  // unlock too many leaves the count at 0.
  if (partner_action(rdram).lock_count() > 0)
    partner_action(rdram).lock_count() -= 1;
  else
    partner_action(rdram).lock_count() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF600, partner_action_unlock)

void partner_action_lock(guest::Rdram rdram) { partner_action(rdram).lock_count() += 1; }
GUEST_FUNCTION(guest::kSection1, 0x800EF628, partner_action_lock)

int32_t func_800EA4B0(guest::Rdram rdram, int32_t collider) {
  // The sign test is needed as well as the bit test, because -1 has bit 0x4000 set and would
  // otherwise be taken for an entity.
  if (collider < 0 || (collider & 0x4000) == 0)
    return 1;
  // Without the marker bit the value is the entity's index: 0x4003 asks for entity 3.
  const int32_t type = call::entity_type_of(rdram, collider & ~0x4000);
  const bool held = (type >= 7 && type <= 10) || type == 46 || type == 47 || type == 50 || (type >= 53 && type <= 60);
  // The listed types answer 0; any other entity answers 1, the same as a collider that is no
  // entity.
  return held ? 0 : 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800EA4B0, func_800EA4B0)

void partner_npc_clear_move_flags(guest::Rdram, NpcRecord npc) { npc.flags() &= ~0x02007800u; }
// Clears bits 11 to 14 and bit 25, and leaves the other flags as they are.
GUEST_FUNCTION(guest::kSection1, 0x800EA5B8, partner_npc_clear_move_flags)

}  // namespace game
