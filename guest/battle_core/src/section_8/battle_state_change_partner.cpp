// Battle state 29: the partner is swapped in the middle of a battle. The camera frames the
// scene, the old partner leaves and is deleted, the new one is created small above the
// player and flies to the old one's place, and its arrival and phase scripts run before the
// menus come back or the ally's action ends.

#include "battle_actors/battle_utilities.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game {

namespace change_partner {

using battle_state_steps::launch_actor_script;
using battle_state_steps::launch_battle_script;
using battle_state_steps::partner_actor;
using battle_state_steps::player_actor;
using battle_state_steps::script_id_live;
using battle_state_steps::state_timer_runs;

// The count loaded into btl_state_timer by frame_the_scene; old_partner_leaves does nothing until
// state_timer_runs reports the timer done.
constexpr int32_t kFrameFrames = 10;
constexpr float kNewPartnerScale = 0.1f;
constexpr float kNewPartnerRise = 25.0f;
constexpr int8_t kCueArrived = 10;
constexpr int32_t kMenusAgainAbility = 26;
constexpr int32_t kMenuState = 12, kAfterPlayerState = 22, kAfterPartnerState = 23;

// Launches one of the change's own scripts as the partner's.
void launch_change_script(guest::Rdram rdram, guest::addr_t source) {
  launch_battle_script(rdram, source).ownerActorId() = actor_id::kPartner;
}

// Both the leave and the arrive script are waited for through this one id in the battle record, so
// the second may only be launched once the first has ended.
bool change_script_runs(guest::Rdram rdram) { return script_id_live(rdram, battle_record(rdram).running_script_id()); }

// Substate 0. Status displays and enemy HP bars are switched off by clearing flag bits; none of
// them is set again within this state.
void frame_the_scene(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  player_actor(rdram).flags() &= ~BattleActor::kStatusShown;
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null())
    partner.flags() &= ~BattleActor::kStatusShown;
  // Stays set for the whole change; finish clears it just before it enters the next state.
  battle.flags2() |= BattleRecord::kPartnerChanging;
  // finish does not leave while this counter is nonzero, so a count left over from earlier must
  // not carry into the change.
  battle.hold_counter() = 0;
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_POINT_ALT);
  call::btl_cam_set_point(rdram, -89.0f, 40.0f, -99.0f);
  call::btl_cam_set_boom_length(rdram, 372);
  call::btl_cam_set_boom_pitch(rdram, 0);
  battle.flags1() &= ~BattleRecord::kEnemyHpBarsShown;
  // Empty enemy slots hold a null address and are skipped.
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (const BattleActor enemy(rdram, battle.enemy_actors(slot)); !enemy.is_null())
      enemy.flags() &= ~(BattleActor::kTimedFlag | BattleActor::kStatusShown);
  battle.slot_bytes_b(0) = 0xFF;
  data::btl_state_timer(rdram) = kFrameFrames;
  data::battle_substate(rdram) = 2;
}

// After the wait the move is paid and the old partner leaves; the player marks its place.
void old_partner_leaves(guest::Rdram rdram) {
  // The early return leaves substate 2 in place, so the test repeats on each update. Everything
  // below it runs once, which keeps the move's cost from being paid twice.
  if (state_timer_runs(rdram))
    return;
  call::deduct_move_fp_cost(rdram);
  launch_change_script(rdram, data::kBtlPartnerLeaveScript);
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null()) {
    const Vec3f old_place = partner.position();
    // The old partner is deleted before the new one is placed, so its x and z are kept in the
    // player's goal_copy. An old place of (-130, 0, 20) is stored as (-130, 0, 20); the stored
    // height is a plain 0 and is not read back.
    player_actor(rdram).motion().goal_copy().set(old_place.x(), 0.0f, old_place.z());
  }
  data::battle_substate(rdram) = 3;
}

// The new partner appears small above the player with the old one's place as its goal.
void new_partner_comes(guest::Rdram rdram) {
  // The leave script runs with the partner as its owner, so the old actor may be deleted only
  // after that script has ended.
  if (change_script_runs(rdram))
    return;
  const BattleRecord battle = battle_record(rdram);
  if (battle.partner_actor() != 0)
    call::btl_delete_actor(rdram, battle.partner_actor());
  // The spawn call is given no partner number, so the new partner is stored in the player stats
  // before it.
  player_stats(rdram).current_partner() = static_cast<int8_t>(battle.new_partner());
  call::spawn_partner_actor(rdram);
  // Fetched again after the spawn, because the actor known before it has been deleted.
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null()) {
    const BattleActor player = player_actor(rdram);
    partner.scale().set(kNewPartnerScale, kNewPartnerScale, kNewPartnerScale);
    const Vec3f mark = player.motion().goal_copy();
    // The goal takes the height the partner was spawned at, so this line must come before its
    // position is overwritten below. Spawned at y 0 with the player also at y 0, it starts at y 25
    // and has y 0 as its goal.
    partner.motion().goal().set(mark.x(), partner.position().y(), mark.z());
    const Vec3f at = player.position();
    partner.position().set(at.x(), at.y() + kNewPartnerRise, at.z());
  }
  data::battle_substate(rdram) = 4;
}

// Substate 4. Waits for the new partner's turn-slot script, then clears that slot's script and
// starts the arrival script. Without a partner actor there is nothing to wait for and the arrival
// script starts at once.
void partner_arrives(guest::Rdram rdram) {
  if (const BattleActor partner = partner_actor(rdram); !partner.is_null()) {
    if (script_id_live(rdram, partner.script_id(BattleActor::kTurnSlot)))
      return;
    partner.script(BattleActor::kTurnSlot) = 0;
  }
  launch_change_script(rdram, data::kBtlPartnerArriveScript);
  data::battle_substate(rdram) = 5;
}

// The null test comes first so that the script source is never read through a null actor.
// after_arrival and after_phase share this test, so a partner without a phase script passes
// through both without a launch or a wait.
bool has_phase_script(BattleActor partner) {
  return !partner.is_null() && partner.script_source(BattleActor::kPhaseSlot) != 0;
}

// Substate 5. Once the arrival script has ended, the phase script is launched with the arrival
// cue. The substate advances whether or not there was one to launch.
void after_arrival(guest::Rdram rdram) {
  if (change_script_runs(rdram))
    return;
  if (const BattleActor partner = partner_actor(rdram); has_phase_script(partner)) {
    launch_actor_script(rdram, partner, BattleActor::kPhaseSlot, partner.script_source(BattleActor::kPhaseSlot),
                        kCueArrived, actor_id::kPartner);
  }
  data::battle_substate(rdram) = 6;
}

// Substate 6. The slot's script id is looked at only when the partner has a phase script;
// otherwise the camera moves on without waiting.
void after_phase(guest::Rdram rdram) {
  if (const BattleActor partner = partner_actor(rdram);
      has_phase_script(partner) && script_id_live(rdram, partner.script_id(BattleActor::kPhaseSlot)))
    return;
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
  data::battle_substate(rdram) = 7;
}

// The menus come back with the ability; otherwise the acting ally's action ends.
void finish(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (battle.hold_counter() != 0)
    return;
  battle.flags2() &= ~BattleRecord::kPartnerChanging;
  if (call::actor_side_has_ability(rdram, player_actor(rdram), kMenusAgainAbility) != 0) {
    call::btl_enter_state(rdram, kMenuState);
    return;
  }
  // This one flag picks the state that follows: 23 when it is set, 22 when it is clear.
  const bool partner_acting = (battle.flags1() & BattleRecord::kSecondControllerInput) != 0;
  call::btl_enter_state(rdram, partner_acting ? kAfterPartnerState : kAfterPlayerState);
}

}  // namespace change_partner

// Each update runs the step of the current substate. A step that must wait returns without
// touching the substate and is tried again on the next update. Substate 0 sets up the scene,
// stores 2 and polls the timer within the same update; substate 1 is not used, and any value not
// listed does nothing.
void btl_state_update_change_partner(guest::Rdram rdram) {
  switch (data::battle_substate(rdram)) {
    case 0:
      change_partner::frame_the_scene(rdram);
      change_partner::old_partner_leaves(rdram);
      return;
    case 2:
      change_partner::old_partner_leaves(rdram);
      return;
    case 3:
      change_partner::new_partner_comes(rdram);
      return;
    case 4:
      change_partner::partner_arrives(rdram);
      return;
    case 5:
      change_partner::after_arrival(rdram);
      return;
    case 6:
      change_partner::after_phase(rdram);
      return;
    case 7:
      change_partner::finish(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x802456F8, btl_state_update_change_partner)

void btl_state_draw_change_partner(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80245AC8, btl_state_draw_change_partner)

}  // namespace game
