// The player's update, once per field frame: the input capture, one of the three frame
// paths (the ordinary one, the hazard path of action 23, the locked one), the timed move,
// the floor behaviour, the sprite, the menus, the shadow, the interactables and the icons.

#include "player_movement/player_frame.h"

#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "player_movement/menu_input.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// The reset in update_player needs strictly more than 100 air frames or a height strictly below
// -2000, so frame 100 itself still counts as an ordinary fall.
constexpr int16_t kFalloutAirFrames = 100;
constexpr float kFalloutHeight = -2000.0f;

// The partner of ability 9 keeps the player half seen while it blinks.
bool partner_9_ability(guest::Rdram rdram) {
  // Both conditions are needed: the ability id must be 9 and the ability must be running.
  // update_player_blink uses the answer for the alpha of the even blink frames and for the one it
  // settles on.
  const PartnerActionRecord partner = partner_action(rdram);
  return partner.partner_ability_id() == 9 && partner.partner_ability_active() != 0;
}

// Puts the player (and a partner it rides) back at the last safe position.
void fallout_reset(guest::Rdram rdram, PlayerRecord player) {
  player.air_frames() = 0;
  player.pos_x() = static_cast<float>(player.safe_pos_x().get());
  player.pos_y() = static_cast<float>(player.safe_pos_y().get());
  player.pos_z() = static_cast<float>(player.safe_pos_z().get());
  // A ridden partner has to move together with the player, or the two would end up apart. The
  // branch leaves air_frames at 0, while the branch without a ride ends at 10.
  if ((player.flags2() & PlayerRecord::kRidingPartner) != 0) {
    player.flags2() |= PlayerRecord::kFalloutResetDone | PlayerRecord::kFlag2_04;
    const NpcRecord partner = call::find_npc_by_id(rdram, -4);
    partner.pos().x() = static_cast<float>(player.safe_pos_x().get());
    // The partner goes one collision height above the safe point, while its target height is the
    // safe point itself. With a safe y of 50 and a height of 37 it is placed at 87 and its target
    // is 50.
    partner.pos().y() = static_cast<float>(player.safe_pos_y() + player.collision_height());
    partner.pos().z() = static_cast<float>(player.safe_pos_z().get());
    partner.target().y() = static_cast<float>(player.safe_pos_y().get());
  } else {
    // Starting from 10 rather than 0 keeps the player counted as airborne: player_step_normal and
    // phys_update_jump both treat an air_frames of zero as a separate case. The restart is still
    // 91 counted frames away from tripping the 100-frame limit again.
    player.air_frames() = 10;
  }
}

}  // namespace

// Camera 0 follows the player unless the player detached it.
void copy_position_to_camera(guest::Rdram rdram, PlayerRecord player) {
  // While the flag is up the focus keeps its last value, so whoever detached the camera has to
  // steer it.
  if ((player.flags() & PlayerRecord::kCameraDetached) != 0)
    return;
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
}

// The order matters here. Contacts are cleared and input is captured before the action runs,
// movement is finished before the floor, sprite and status copies read the position, and the
// one-frame requests are dropped at the very end.
void update_player(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  call::count_partner_party_frames(rdram);
  // The reset runs before the input and the movement, so the rest of the frame already works from
  // the restored position. kNoFalloutReset switches off both the time limit and the height limit.
  if ((player.air_frames() > kFalloutAirFrames || player.pos_y() < kFalloutHeight) &&
      (player.flags2() & PlayerRecord::kNoFalloutReset) == 0)
    fallout_reset(rdram, player);
  const PlayerContactRecord contact = player_contact(rdram);
  // The value -1 means no collider. Clearing the three contacts before the frame path keeps a wall
  // or a hammer target from the last frame from being taken for a new one.
  contact.facing_wall() = -1;
  contact.hammer_collider() = -1;
  contact.front_collider() = -1;
  contact.shadow_floor() = 1;
  call::player_capture_input(rdram);
  player.flags() &= ~PlayerRecord::kFlag400;
  call::update_player_blink(rdram);
  // The locked path makes no call to the jump, fall or floor steps, so a locked player gets just
  // the action update and the lateral collision. The hold check can itself change the action to
  // standing, and its 1 leaves out the collision.
  if ((player.flags() & PlayerRecord::kActionLocked) != 0) {
    call::player_update_action(rdram);
    if (call::player_hold_mode_check(rdram) != 1)
      call::collision_main_lateral(rdram);
  } else if (player.action_state() == kActionHitHazardFloor) {
    call::player_step_hazard(rdram);
  } else {
    call::player_step_normal(rdram);
  }
  // The count drops after the frame path, so a landing in this frame still finds the flag up and
  // player_land goes on running. A count of 3 becomes 2, 1 and 0 over three updates, and the third
  // one clears the flag.
  if ((player.flags() & PlayerRecord::kTimedMove) != 0) {
    player.forced_move_frames() -= 1;
    if (player.forced_move_frames() <= 0) {
      player.forced_move_frames() = 0;
      player.flags() &= ~PlayerRecord::kTimedMove;
    }
  }
  // The flag is read after the frame path, so a change of character made by the action counts at
  // once. It leaves out the floor behaviour and the status bar input.
  const bool alt = (player.flags2() & PlayerRecord::kAltCharacter) != 0;
  if (!alt)
    call::handle_floor_behavior(rdram);
  call::update_player_sprite(rdram);
  const GameStatusRecord status = game_status(rdram);
  // The status record gets its copy after the movement, the floor behaviour and the sprite, so the
  // menu, shadow and icon calls below find the position this frame ended with.
  status.player_pos_x() = player.pos_x().get();
  status.player_pos_y() = player.pos_y().get();
  status.player_pos_z() = player.pos_z().get();
  status.player_yaw() = player.yaw().get();
  call::check_input_open_menus(rdram);
  if (!alt)
    call::check_input_status_bar(rdram);
  call::update_player_shadow(rdram);
  call::check_for_interactables(rdram);
  call::update_npc_icon(rdram);
  call::update_pulse_icon(rdram);
  call::update_ispy_icon(rdram);
  // A push lasts for one update. Whatever pushes the player has to write the amounts again before
  // the next frame path.
  player.push_x() = 0.0f;
  player.push_y() = 0.0f;
  player.push_z() = 0.0f;
  player.flags() &= ~PlayerRecord::kFlag10;
  // player_capture_input has turned this request into a button press earlier in the frame;
  // clearing it here keeps one request from pressing the button again next frame.
  player.flags2() &= ~PlayerRecord::kForceAbilityPress;
}
GUEST_FUNCTION(guest::kSection1, 0x800DF740, update_player)

void player_check_ability_button(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const uint32_t flags = player.flags(), flags2 = player.flags2(), pressed = player.buttons_pressed();
  if ((flags2 & PlayerRecord::kRestrictedActions) != 0)
    return;
  // A forced press passes the input lock. The button test below still holds for it, because
  // player_capture_input has put the ability button among the pressed ones.
  if ((flags2 & PlayerRecord::kForceAbilityPress) == 0 && player.input_lock_count() != 0)
    return;
  // B pressed in the same frame wins over the ability. The cast to an unsigned byte makes a
  // negative state large, so -1 reads as 255 and is refused along with 3 and above; states 0, 1
  // and 2 pass.
  if ((pressed & kButtonAbility) == 0 || (flags & PlayerRecord::kAbilityBlocked) != 0 || (pressed & kButtonB) != 0 ||
      (flags2 & PlayerRecord::kAltCharacter) != 0 || static_cast<uint8_t>(player.action_state().get()) >= 3)
    return;
  // Partner 1 gets the player's interact target before its ability starts, so that the target is
  // in place when the ability call runs.
  if (player_stats(rdram).current_partner() == 1)
    data::partner_1_interact_target(rdram) = player.interact_target();
  call::partner_try_use_ability(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFA00, player_check_ability_button)

void player_step_normal(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  call::player_check_ability_button(rdram);
  call::player_update_action(rdram);
  constexpr uint32_t kSuppressed = PlayerRecord::kAirborneSuppressed;
  // The flags are read afresh after the action update, so a jump begun there gets its first
  // vertical step in the same frame. The fall test below reads them once more for what
  // phys_update_jump changed.
  if ((player.flags() & PlayerRecord::kJumping) != 0 && (player.flags() & kSuppressed) == 0)
    call::phys_update_jump(rdram);
  if ((player.flags() & PlayerRecord::kFalling) != 0 && (player.flags() & kSuppressed) == 0)
    call::player_update_fall(rdram);
  call::check_input_midair_jump(rdram);
  // Sliding leaves out the lateral, ceiling and floor contact calls together.
  if (player.action_state() != kActionSliding) {
    call::collision_main_lateral(rdram);
    call::collision_lateral_drift(rdram);
    // The ceiling is tested after both lateral calls, at the place they left the player. A
    // negative result means that nothing was met overhead.
    const int32_t ceiling = call::player_check_ceiling(rdram);
    if (ceiling < 0 && player.air_frames() == 0 && (player.flags2() & PlayerRecord::kAltCharacter) != 0)
      call::collision_alt_character_move(rdram);
    // The state is read again because the collision calls above may have changed it; a contact hit
    // or a step up keeps its own height without the floor contact test.
    if (player.action_state() != kActionContactHit && player.action_state() != kActionSteppingUp)
      call::player_check_floor_contact(rdram);
  }
  if ((player.flags2() & PlayerRecord::kPartnerRide) != 0)
    call::world_glimmer_place_beside_player(rdram);
  // The camera copy comes last, after the calls that can still move the player, so the focus does
  // not trail behind by one frame.
  copy_position_to_camera(rdram, player);
}
GUEST_FUNCTION(guest::kSection1, 0x800DFAAC, player_step_normal)

void player_step_hazard(guest::Rdram rdram) {
  // The hazard path calls neither the jump nor the fall step and makes no ceiling or floor contact
  // test. It also skips the ability button.
  call::player_update_action(rdram);
  call::collision_main_lateral(rdram);
  call::collision_lateral_probe_fan(rdram);
  copy_position_to_camera(rdram, player_record_ptr(rdram));
}
GUEST_FUNCTION(guest::kSection1, 0x800DFBE8, player_step_hazard)

// The frame's input, zero while a lock is held; the history keeps the real input.
void player_capture_input(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const GameStatusRecord status = game_status(rdram);
  const int32_t stick_x = status.stick_x(0), stick_y = status.stick_y(0);
  player.stick_x() = stick_x;
  player.stick_y() = stick_y;
  player.buttons_held() = status.buttons_held(0).get();
  player.buttons_pressed() = status.buttons_pressed(0).get();
  player.buttons_repeat() = status.buttons_repeat(0).get();
  // The history is a ring of ten entries, 0 to 9: from index 9 the next one is 10, which wraps to
  // 0. The index ends on the newest entry, not on the next free one.
  int32_t i = player.hist_index() + 1;
  if (i >= 10)
    i = 0;
  player.hist_stick_x(i) = stick_x;
  player.hist_stick_y(i) = stick_y;
  // The entry is filled from the player's fields before the lock below zeroes them; moved after
  // it, the history would lose the input made during a lock.
  player.hist_buttons_held(i) = player.buttons_held().get();
  player.hist_buttons_pressed(i) = player.buttons_pressed().get();
  player.hist_buttons_repeat(i) = player.buttons_repeat().get();
  player.hist_index() = i;
  if ((player.flags() & (PlayerRecord::kActionLocked | PlayerRecord::kInputLocked)) != 0) {
    player.stick_x() = 0;
    player.stick_y() = 0;
    player.buttons_held() = 0;
    player.buttons_pressed() = 0;
    player.buttons_repeat() = 0;
  }
  // The forced press is added after the lock has cleared the buttons, so it survives a lock. The
  // history entry, written earlier, does not show it.
  if ((player.flags2() & PlayerRecord::kForceAbilityPress) != 0) {
    player.flags2() |= PlayerRecord::kForcedPressSeen;
    player.buttons_pressed() |= kButtonAbility;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E1F90, player_capture_input)

void update_player_blink(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const bool half_seen = partner_9_ability(rdram);
  // With the timer at zero the alpha and its override flag are left alone, so another effect can
  // own them between blinks.
  if (player.blink_timer() <= 0)
    return;
  player.blink_timer() -= 1;
  // Odd frames of the step counter are faint at 0x60; even frames show the normal level, 0xC0
  // under the partner's ability and 0xFF otherwise.
  const uint8_t alpha = (game_status(rdram).step_counter() & 1) != 0 ? 0x60 : half_seen ? 0xC0 : 0xFF;
  // The timer has already dropped, so its last frame settles the alpha instead of blinking. A
  // timer of 2 blinks once at 1, and at 0 either keeps the override at 0x80 for the partner's
  // ability or returns to 0xFF without it.
  if (player.blink_timer() != 0) {
    player.alpha() = alpha;
    player.flags() |= PlayerRecord::kAlphaOverride;
  } else if (half_seen) {
    player.alpha() = 0x80;
    player.flags() |= PlayerRecord::kAlphaOverride;
  } else {
    player.alpha() = 0xFF;
    player.flags() &= ~PlayerRecord::kAlphaOverride;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800DFFCC, update_player_blink)

int32_t player_hold_mode_check(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  // Both the freeze state and the held button are needed. A result of 1 makes
  // player_integrate_vertical report no movement and makes the locked path skip its lateral
  // collision.
  if (status.freeze_state() == 0 || (status.buttons_held(0) & kButtonHoldMode) == 0)
    return 0;
  // A running partner ability keeps its current action; otherwise the held player is put into the
  // standing action on each such call.
  if (partner_action(rdram).partner_ability_active() == 0)
    call::player_change_action(rdram, kActionStanding);
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E0208, player_hold_mode_check)

void count_partner_party_frames(guest::Rdram rdram) {
  if (game_status(rdram).in_battle() != 0)
    return;
  const PlayerStatsRecord stats = player_stats(rdram);
  // The ids run from 1 to 11. A partner counts for being in the party, not for being the one in
  // use, and battles add nothing.
  for (int32_t partner = 1; partner < 12; ++partner) {
    if (stats.partner_in_party(partner) != 0)
      stats.partner_party_frames(partner) += 1;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E0B38, count_partner_party_frames)

}  // namespace game
