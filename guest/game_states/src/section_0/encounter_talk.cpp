// Talking to the passive members of encounters: the player-side test that finds one in
// front of the player, the talk phase that waits for the talk to end, and the query that
// tells the player and partner code that an encounter blocks their actions.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "encounter_loops.h"
#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "guest/frame.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "player_movement/collision_probes.h"
#include "recomp/main_section.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

constexpr uint32_t kPlayerTalkAvailable = 0x02000000;
constexpr uint32_t kPlayerNoTalk = 0x4000;
constexpr uint32_t kTalkButton = 0x8000;
constexpr int8_t kTalkingAction = 12;

}  // namespace

// Returns 1 only on the call that starts a talk. On other calls it returns 0, but may still mark a
// talk as available and name the NPC.
int32_t player_check_enemy_talk(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const PlayerRecord player = player_record(rdram);
  // Cleared before any early return, so that a target from the last call cannot linger.
  player.flags() &= ~kPlayerTalkAvailable;
  player.encounter_npc() = 0;
  const float h = static_cast<float>(player.collision_height());
  const float r = static_cast<float>(player.collision_width() / 2);
  const float px = player.pos_x(), py = player.pos_y(), pz = player.pos_z();
  if (partner_action(rdram).partner_ability_active() != 0)
    return 0;
  float best = 65535.0f;
  NpcRecord target(rdram, 0);
  EnemyRecord target_enemy(rdram, 0);
  EncounterRecord target_encounter(rdram, 0);
  const float camera_yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  for_each_enemy(rdram, [&](EncounterRecord encounter, int32_t, EnemyRecord enemy) {
    const uint32_t flags = enemy.flags();
    // Only an active, enabled, passive enemy that allows talking and has a talk script can be a
    // target.
    if ((flags & (kEnemyInactive | kEnemyDisabled)) != 0 || (flags & kEnemyPassive) == 0 ||
        (flags & kEnemyNoTalk) != 0 || enemy.source(EnemySlot::Talk) == 0)
      return false;
    const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
    const float qx = npc.pos().x(), qy = npc.pos().y(), qz = npc.pos().z();
    const float nh = static_cast<float>(npc.collision_height());
    const float nd = static_cast<float>(npc.collision_diameter());
    const float dx = qx - px, dz = qz - pz;
    // The distance is flat, on x and z only; height is judged separately by the overlap test
    // below.
    const float d = std::sqrt(dx * dx + dz * dz);
    // The reach is half the player's width plus the NPC's whole diameter: 30 and 20 give 15 + 20 =
    // 35. The two height ranges must also touch, each one's base being no higher than the other's
    // top. Written as negated comparisons, the tests also reject NaN.
    if (!(d < r + nd) || !(py <= qy + nh) || !(qy <= py + h))
      return false;
    float facing;
    // The facing is worked out from the camera and the sprite: yaw - 120 for a rotation below 180
    // and yaw + 120 otherwise, brought to -60 and +60 by animation bit 0x1000000. With a camera
    // yaw of 0 the four results are 240, 300, 120 and 60.
    if (call::wrap_angle_360(rdram, player.sprite_rotation()) < 180.0f) {
      facing = call::wrap_angle_360(rdram, camera_yaw - 120.0f);
      if ((player.sprite_anim() & 0x1000000) != 0)
        facing = call::wrap_angle_360(rdram, facing + 60.0f);
    } else {
      facing = call::wrap_angle_360(rdram, camera_yaw + 120.0f);
      if ((player.sprite_anim() & 0x1000000) != 0)
        facing = call::wrap_angle_360(rdram, facing - 60.0f);
    }
    // Up to 90 degrees to either side counts as in front, so only an NPC in the half behind the
    // player is refused.
    if (std::fabs(call::signed_angle_difference(rdram, facing, call::angle_to_point(rdram, px, pz, qx, qz))) > 90.0f)
      return false;
    // The wall test runs from the NPC towards the player over their distance, on copies of the
    // position in a guest frame, as the call takes addresses. It is made only if the NPC's flags
    // ask for it and enemy flag 0x10000 is clear.
    if ((flags & 0x10000) == 0 && (npc.flags() & kNpcTalkWallTest) != 0) {
      guest::Frame frame(rdram);
      const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4);
      guest::store<float>(rdram, x, qx);
      guest::store<float>(rdram, y, qy);
      guest::store<float>(rdram, z, qz);
      if (call::npc_test_move_wall_twice(rdram, 0, x, y, z, d, call::angle_to_point(rdram, qx, qz, px, pz), nh,
                                         2.0f * nd) != 0)
        return false;
    }
    // The nearest candidate wins; at equal distance the one found first stays.
    if (d < best) {
      best = d;
      target = npc;
      target_enemy = enemy;
      target_encounter = encounter;
    }
    return false;
  });
  if ((player.flags2() & kPlayerNoTalk) != 0 || !target || call::item_pickup_busy(rdram) != 0)
    return 0;
  // The NPC and the flag are set before the button is looked at, so an available talk is visible
  // to other code without a press.
  player.encounter_npc() = target.address();
  player.flags() |= kPlayerTalkAvailable;
  if ((player.buttons_pressed() & kTalkButton) == 0)
    return 0;
  // From here the talk is committed. The current enemy and encounter stored below are what the
  // talk phase works on, and the contact kind makes encounter_blocks_actions answer 1.
  call::status_bar_hide(rdram);
  status.contact_kind() = kContactTalk;
  target_enemy.contact_kind() = kContactTalk;
  status.current_enemy() = target_enemy.address();
  status.first_strike() = 1;
  status.current_encounter() = target_encounter.address();
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800431DC, player_check_enemy_talk)

void update_encounters_talk(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord current = status.current_enemy_record();
  switch (data::encounter_phase_substate(rdram)) {
    case 0: {
      // Both tests are made before the condition, so the contact script is checked even while the
      // talk script runs. The phase moves on only when neither is running, and the clean-up waits
      // for the next call.
      const bool talking = enemy_script_running(rdram, current, EnemySlot::Talk);
      const bool contact = enemy_script_running(rdram, current, EnemySlot::Contact);
      if (!talking && !contact)
        data::encounter_phase_substate(rdram) = 1;
      break;
    }
    case 1:
      call::resume_scripts_in_group(rdram, 0x1);
      // The enemy's main script is resumed by its id, apart from the groups; a null current enemy
      // or an empty Main slot is skipped.
      if (current && current.running(EnemySlot::Main) != 0)
        call::resume_scripts_with_id(rdram, current.id(EnemySlot::Main));
      call::player_end_input_lock(rdram);
      call::partner_action_unlock(rdram);
      // Only a player still in the talking action is put back to action 0; an action begun in the
      // meantime is left alone.
      if (player_record(rdram).action_state() == kTalkingAction)
        call::player_change_action(rdram, 0);
      call::partner_set_follow_substate(rdram, 0);
      // Ends the block on player and partner actions that the talk contact caused.
      status.contact_kind() = kContactNone;
      call::resume_scripts_in_group(rdram, 0x10);
      set_encounter_phase(rdram, kPhaseNeutral);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8004309C, update_encounters_talk)

void talk_phase_draw_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x800431D4, talk_phase_draw_noop)

int32_t encounter_blocks_actions(guest::Rdram rdram) {
  return encounter_status(rdram).contact_kind() == kContactTalk || data::encounter_phase(rdram) == kPhaseBattleEntry
             ? 1
             : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80044148, encounter_blocks_actions)

}  // namespace game
