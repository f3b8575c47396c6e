/*
 * Plays the enemies' part of a turn, one enemy at a time, as battle states stepped by the battle
 * substate. choose_enemy takes the next able entry of the turn order and starts its phase script;
 * once that ends, the move state clears the old results, starts the turn script and waits for what
 * it causes. Statuses the move left in last_status_key are then announced, and control returns to
 * the choice until the order is used up. acting_actor, turn_entry, turn_cursor and the stored
 * serial carry the choice from one state to the next.
 */
#include "battle_actors/actor_lookup.h"
#include "battle_actors/battle_outcome.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/target_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/game_status.h"

namespace game {
namespace enemy_phase_steps {

using namespace battle_state_steps;

constexpr int32_t kStateEndTurn = 6, kStateEndAlliesAction = 9, kStateChooseEnemy = 20, kStateEnemyMove = 21;
constexpr int32_t kStateEndDemoBattle = 35;
constexpr uint32_t kOutOfPhase = 0x200000 | 0x4000;  // actor flags of an enemy that never acts
constexpr uint32_t kSkipsTurn = 0x10000;             // actor flags
constexpr uint32_t kNotCounted = 0x400000;           // actor flags
constexpr uint32_t kMovesOnItsOwn = 0x200000;        // actor flags: no turn script starts for the move
constexpr uint32_t kFlags1ChosenCleared = 0x2 | 0x1000 | 0x40000 | BattleRecord::kSecondControllerInput;
constexpr uint32_t kScriptGoesOn = 0x200000;  // `flags1`: the move goes on while turn scripts run
constexpr uint32_t kMoveRunning = 0x100;      // `flags1`
constexpr uint32_t kEnemyActing = 0x10000;    // `flags2`
constexpr uint32_t kEnemyMoving = 0x4000;     // `flags2`
constexpr uint32_t kFlags2PartnerCleared = 0x10;
constexpr int8_t kPhaseCue = 12, kMoveCue = 0, kNoGuard = 127;
constexpr int8_t kPartnerAnnouncedStatus = 13;
constexpr int32_t kPopupTime = 60, kPartnerStatusMessage = 35;
constexpr int32_t kPlayerStatusPreset = 33, kPartnerStatusPreset = 54;
constexpr int32_t kReturnMoveFrames = 15, kPauseFrames = 10;

// The update function handles the steps up to 12 in its first switch and 20 to 22 in its second,
// so a step that moves forward across that line goes on within the same call.
enum EnemyMoveStep : int32_t {
  kStartMove = 0,
  kStartMoveAgain = 1,
  kAwaitMove = 2,
  kPlayerStatusShown = 11,
  kPlayerStatusPause = 12,
  kPartnerStatus = 20,
  kPartnerStatusShown = 21,
  kPartnerStatusPause = 22,
  kMoveDone = 30,
};

// Only the number changes here; the new step runs at the next test of the substate, which may come
// later in the same call.
void go(guest::Rdram rdram, int32_t step) { data::battle_substate(rdram) = step; }

// The enemy-phase control a script may make negative: the phase ends at the next
// hand-over, and the control reads 0 again.
bool phase_cut_short(guest::Rdram rdram) {
  // Asking has a side effect, so ask once per hand-over: with -1 stored the first call gives true
  // and a second gives false. A positive value is left alone.
  BattleRecord battle = battle_record(rdram);
  if (battle.state_23_detour() >= 0)
    return false;
  battle.state_23_detour() = 0;
  return true;
}

void end_enemy_phase(guest::Rdram rdram) {
  // The cursor goes back to the first entry, since choose_enemy starts reading from wherever it
  // stands.
  battle_record(rdram).turn_cursor() = 0;
  call::btl_enter_state(rdram, kStateEndTurn);
}

bool cannot_act(BattleActor enemy) {
  // Keys 3 and 8 are both inside the range, so 2 or 9 blocks the enemy only if one of the other
  // two tests does.
  const int8_t primary = enemy.status_key();
  return (primary >= 3 && primary <= 8) || enemy.status_key_12() == 12 || (enemy.flags() & kSkipsTurn) != 0;
}

void choose_enemy(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const int32_t count = battle.turn_count();
  int32_t i = battle.turn_cursor();
  // A cursor at or past the count means that the order is used up; an empty order ends the phase
  // here too.
  if (i >= count) {
    end_enemy_phase(rdram);
    return;
  }
  BattleActor enemy(rdram, 0);
  for (; i < count; ++i) {
    // Negative entries hold no actor and are stepped over, as are empty slots and enemies flagged
    // out of the phase.
    const int16_t id = battle.turn_order(i);
    if (id < 0)
      continue;
    enemy = enemy_actor(rdram, id & actor_id::kSlotMask);
    if (enemy && !(enemy.flags() & kOutOfPhase))
      break;
  }
  if (i >= count) {
    end_enemy_phase(rdram);
    return;
  }
  const int16_t id = battle.turn_order(i);
  battle.acting_actor() = enemy.address();
  // The cursor is moved past the choice before anything can return: with entry 2 chosen it becomes
  // 3, so the next choice starts there even if this enemy cannot act.
  battle.turn_cursor() = static_cast<int8_t>(i + 1);
  battle.turn_entry() = id;
  // A disabled enemy loses its turn: no script starts, and substate 0 makes the next call choose
  // again from the advanced cursor.
  if (cannot_act(enemy)) {
    go(rdram, 0);
    return;
  }
  // await_phase_script waits while this counter is not 0, so a leftover count would hold up the
  // new enemy.
  battle.hold_counter() = 0;
  battle.flags1() &= ~kFlags1ChosenCleared;
  const auto wait_aside = [](BattleActor ally) {
    ally.flags() = (ally.flags() & ~BattleActor::kStatusShown) | BattleActor::kStatusAnims;
  };
  wait_aside(player_actor(rdram));
  if (const BattleActor partner = partner_actor(rdram))
    wait_aside(partner);
  battle.flags2() = (battle.flags2() & ~(BattleRecord::kPlayerFaded | BattleRecord::kPartnerFaded)) | kEnemyActing;
  // The id names a slot, so the serial is kept as well to tell whether the slot still holds the
  // same actor later on.
  data::btl_acting_enemy_serial(rdram) = enemy.serial();
  launch_phase_script(rdram, enemy, id, kPhaseCue);
  go(rdram, kAwaitMove);
}

void await_phase_script(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  if (battle.hold_counter() != 0)
    return;
  const BattleActor enemy = call::actor_from_id(rdram, battle.turn_entry());
  // The chosen enemy is gone or its slot has a new owner. There is no move to make, and the cursor
  // already points past it, so the choice simply starts over.
  if (!enemy || enemy.serial() != data::btl_acting_enemy_serial(rdram)) {
    call::btl_enter_state(rdram, kStateChooseEnemy);
    return;
  }
  // An enemy without a phase script source is not waited for; its script id is looked at only when
  // a source exists.
  if (enemy.script_source(BattleActor::kPhaseSlot) != 0 &&
      script_id_live(rdram, enemy.script_id(BattleActor::kPhaseSlot)))
    return;
  call::btl_enter_state(rdram, phase_cut_short(rdram) ? kStateEndTurn : kStateEnemyMove);
}

void start_move(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  battle.flags1() &= ~(kScriptGoesOn | 0x2);
  player_actor(rdram).flags() &= ~BattleActor::kStatusShown;
  const BattleActor partner = partner_actor(rdram);
  if (partner)
    partner.flags() &= ~BattleActor::kStatusShown;
  // The results of the previous move are wiped before any script of this one starts, so what is
  // read later comes from this move.
  battle.hold_counter() = 0;
  battle.hit_damage() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kNoGuard;
  battle.guard_result() = kNoGuard;
  battle.script_byte() = 0;
  call::btl_clear_actor_turn_counters(rdram);
  battle.flags1() |= kMoveRunning;
  // A key still set here would be announced by await_move or partner_status as if this move had
  // caused it.
  player_actor(rdram).last_status_key() = 0;
  if (partner)
    partner.last_status_key() = 0;
  battle.flags2() |= kEnemyMoving;
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i) {
    const BattleActor enemy = enemy_actor(rdram, i);
    if (!enemy)
      continue;
    // The timed flag comes off every enemy present, but kStatusShown stays on those marked
    // kNotCounted.
    enemy.flags() &= ~BattleActor::kTimedFlag;
    if (!(enemy.flags() & kNotCounted))
      enemy.flags() &= ~BattleActor::kStatusShown;
  }
  const BattleActor acting(rdram, battle.acting_actor());
  // kOutOfPhase contains this same bit, so an enemy picked by choose_enemy can have it only if it
  // was set after the choice. No turn script starts then, yet the wait for the other scripts still
  // follows.
  if (!(acting.flags() & kMovesOnItsOwn)) {
    call::restore_default_actor_sounds(rdram, acting);
    battle.situation() = kMoveCue;
    start_turn_script(rdram, acting, battle.turn_entry());
  }
  go(rdram, kAwaitMove);
}

// The message that announces a status the move left on the player.
int32_t player_status_message(int8_t status) {
  // The numbers follow no formula (4 gives 10 but 5 gives 15), so a new status needs its own case;
  // one not listed gives 0.
  switch (status) {
    case 4:
      return 10;
    case 5:
      return 15;
    case 6:
      return 11;
    case 7:
      return 12;
    case 9:
      return 13;
    case 10:
      return 14;
    default:
      return 0;
  }
}

void mark_allies_shown(guest::Rdram rdram) {
  player_actor(rdram).flags() |= BattleActor::kStatusShown | BattleActor::kStatusAnims;
  if (const BattleActor partner = partner_actor(rdram))
    partner.flags() |= BattleActor::kStatusShown | BattleActor::kStatusAnims;
}

// Each call goes through the waits again from the top, and nothing below a wait runs until it
// clears.
void await_move(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  if (slot_script_runs(rdram, player, BattleActor::kTurnSlot))
    return;
  if (slot_script_runs(rdram, player, BattleActor::kEventSlot))
    return;
  if (partner && slot_script_runs(rdram, partner, BattleActor::kEventSlot))
    return;
  if (enemy_scripts_run(rdram, BattleActor::kEventSlot))
    return;
  // This comes before the wait for the enemies' turn scripts, so a defeat ends the battle even
  // while the attacker's script is still running.
  if (call::btl_finish_if_player_down(rdram) == 1)
    return;
  // With kScriptGoesOn set in `flags1` the move counts as over although turn scripts still run.
  if (enemy_scripts_run(rdram, BattleActor::kTurnSlot) && !(battle.flags1() & kScriptGoesOn))
    return;
  battle.flags1() &= ~kMoveRunning;
  battle.flags2() &= ~kEnemyMoving;
  if (call::btl_finish_if_enemies_gone(rdram) == 1)
    return;
  if (battle.hold_counter() != 0)
    return;
  // A demo battle leaves here, before any status is announced.
  if (game_status(rdram).battle_flags() & kBattleFlagDemo) {
    call::btl_enter_state(rdram, kStateEndDemoBattle);
    return;
  }
  call::btl_refresh_status_turn_counters(rdram);
  const int8_t status = static_cast<int8_t>(player.last_status_key().get());
  // Nothing to announce for the player: the second switch of the update takes up the partner's
  // step in this same call.
  if (status == 0) {
    go(rdram, kPartnerStatus);
    return;
  }
  mark_allies_shown(rdram);
  call::btl_cam_use_preset_unless_locked(rdram, kPlayerStatusPreset);
  call::btl_open_message_popup(rdram, player_status_message(status), kPopupTime);
  // The key has been used for the message and is cleared so that it is announced only once.
  player.last_status_key() = 0;
  go(rdram, kPlayerStatusShown);
}

// Once the popup is gone the camera goes back to the stage view for a pause of ten frames.
void return_after_popup(guest::Rdram rdram, int32_t next) {
  if (call::btl_message_popup_is_shown(rdram) != 0)
    return;
  call::btl_cam_use_preset_unless_locked(rdram, BTL_CAM_VIEW_CENTER);
  call::btl_cam_start_move(rdram, kReturnMoveFrames);
  data::btl_state_timer(rdram) = kPauseFrames;
  go(rdram, next);
}

void partner_status(guest::Rdram rdram) {
  const BattleActor partner = partner_actor(rdram);
  // Only status 13 is announced for the partner; a missing partner or another status goes straight
  // to the end of the move.
  if (!partner || static_cast<int8_t>(partner.last_status_key().get()) != kPartnerAnnouncedStatus) {
    go(rdram, kMoveDone);
    return;
  }
  mark_allies_shown(rdram);
  call::btl_cam_use_preset_unless_locked(rdram, kPartnerStatusPreset);
  call::btl_open_message_popup(rdram, kPartnerStatusMessage, kPopupTime);
  partner.last_status_key() = 0;
  go(rdram, kPartnerStatusShown);
}

}  // namespace enemy_phase_steps

// The hand-over after the partner's move: the victory when no enemy is left, else the end
// of the allies' action, or the end of the turn when a script cut the enemy phase short.
void btl_state_update_after_partner_move(guest::Rdram rdram) {
  using namespace enemy_phase_steps;
  if (data::battle_substate(rdram) != 0)
    return;
  BattleRecord battle = battle_record(rdram);
  // Set ahead of the victory test, so the flag is in place even when the battle finishes here.
  battle.flags2() |= BattleRecord::kPartnerFaded;
  if (call::btl_finish_if_enemies_gone(rdram) == 1)
    return;
  battle.flags1() &= ~BattleRecord::kSecondControllerInput;
  battle.flags2() &= ~kFlags2PartnerCleared;
  call::btl_enter_state(rdram, phase_cut_short(rdram) ? kStateEndTurn : kStateEndAlliesAction);
}
GUEST_FUNCTION(kBattleSection, 0x8024721C, btl_state_update_after_partner_move)

void btl_state_draw_after_partner_move(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x802472A4, btl_state_draw_after_partner_move)

// The next able enemy of the turn order runs its phase script; the move follows, or the
// end of the turn once the order is used up.
void btl_state_update_choose_acting_enemy(guest::Rdram rdram) {
  using namespace enemy_phase_steps;
  switch (data::battle_substate(rdram)) {
    case 0:
    case 1:
      choose_enemy(rdram);
      return;
    case kAwaitMove:
      await_phase_script(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x802472AC, btl_state_update_choose_acting_enemy)

void btl_state_draw_choose_acting_enemy(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80247568, btl_state_draw_choose_acting_enemy)

// The acting enemy's move: its turn script and everything it caused, then the statuses it
// left on the player and the partner announced, each with its popup and a pause.
void btl_state_update_enemy_move(guest::Rdram rdram) {
  using namespace enemy_phase_steps;
  switch (data::battle_substate(rdram)) {
    case kStartMove:
    case kStartMoveAgain:
      start_move(rdram);
      break;
    case kAwaitMove:
      await_move(rdram);
      break;
    case kPlayerStatusShown:
      return_after_popup(rdram, kPlayerStatusPause);
      break;
    case kPlayerStatusPause:
      if (!state_timer_runs(rdram))
        go(rdram, kPartnerStatus);
      break;
    default:
      break;
  }
  // await_move may have entered another state, for example after a defeat. The substate then
  // belongs to that state and must not be read as a step of this one.
  if (data::battle_state(rdram) != kStateEnemyMove)
    return;
  // The substate is read afresh. If the move left no status, one call runs await_move,
  // partner_status and the return to the enemy choice below.
  switch (data::battle_substate(rdram)) {
    case kPartnerStatus:
      partner_status(rdram);
      break;
    case kPartnerStatusShown:
      return_after_popup(rdram, kPartnerStatusPause);
      break;
    case kPartnerStatusPause:
      if (!state_timer_runs(rdram))
        go(rdram, kMoveDone);
      break;
    default:
      break;
  }
  if (data::battle_substate(rdram) == kMoveDone)
    call::btl_enter_state(rdram, kStateChooseEnemy);
}
GUEST_FUNCTION(kBattleSection, 0x80247570, btl_state_update_enemy_move)

void btl_state_draw_enemy_move(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80247AFC, btl_state_draw_enemy_move)

}  // namespace game
