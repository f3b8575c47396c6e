// The end of the allies' part of a turn (battle state 9): an ally that has not acted gets its
// menu; otherwise the enemies' statuses count down and strike, the allies walk back to
// their own places, a turn bonus of kind 2 plays, every enemy's phase script reacts, and
// the enemies' part begins.

#include "battle_actors/battle_outcome.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/game_states.h"
#include "data/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"

namespace game {

namespace end_allies_turn {

using namespace battle_state_steps;

// play_bonus takes one off this per update, so a status change holds the turn for 20 updates and
// the 21st goes on.
constexpr int32_t kStatusCountedDelay = 20;
constexpr int32_t kStatusEndedEvent = 49;
constexpr int32_t kPoisonDamage = 1, kPoisonEvent = 10;
constexpr int8_t kDisplayedStatus = 13;
constexpr int8_t kBonusAtAlliesEnd = 2;
constexpr uint8_t kBonusPlayed = 3;
constexpr float kKeptPlaceShift = 5.0f;  // the partner that keeps its place stops this far behind it

// An inclusive range test, so it depends on the order of the status values: a kind numbered
// between these two counts as disabling.
bool is_disabling(int8_t kind) { return kind >= status::kSleep && kind <= status::kStatus8; }

// Counts one status slot down a turn; true when it ran out on this turn.
bool count_down(const guest::Field<int8_t>& kind, const guest::Field<uint8_t>& turns) {
  // An empty slot is left alone, so its turn count does not wrap. Otherwise 3 turns become 2 and
  // the status stays, while 1 becomes 0, the kind is cleared and the result is true. The count is
  // judged as a signed byte, so a stored 0 becomes -1 and also ends the status.
  if (kind.get() == status::kNone)
    return false;
  const auto left = static_cast<int8_t>(turns.get() - 1);
  turns = static_cast<uint8_t>(left);
  if (left > 0)
    return false;
  kind = status::kNone;
  return true;
}

void count_enemy_statuses(guest::Rdram rdram, BattleActor enemy) {
  // The delay is set, not added to, so several changes in one turn still share a single pause of
  // 20 updates.
  const auto delay = [&] { data::btl_status_change_delay(rdram) = kStatusCountedDelay; };
  enemy.flags() = (enemy.flags() | kTurnMarks) & ~BattleActor::kSkipsTurn;
  // Tested before the countdown, so a disabling status on its last turn still costs the enemy this
  // turn, although its kind is cleared just below.
  if (is_disabling(enemy.status_key()))
    enemy.flags() |= BattleActor::kSkipsTurn;
  if (count_down(enemy.status_key(), enemy.status_turns())) {
    call::status_icon_end_group_a(rdram, enemy.status_icons());
    call::send_event_to_actor(rdram, enemy, kStatusEndedEvent);
    delay();
  }
  if (count_down(enemy.status_key_11(), enemy.status_turns_11())) {
    call::status_icon_end_group_b(rdram, enemy.status_icons());
    delay();
  }
  if (count_down(enemy.transparency_key(), enemy.transparency_turns())) {
    call::status_icon_end_group_c(rdram, enemy.status_icons());
    delay();
  }
  if (count_down(enemy.status_key_12(), enemy.status_turns_12()))
    delay();
  // The old displayed count has to be read before it is overwritten with the main one. If the main
  // status went from 3 to 2, the display shows 2. If it went from 1 to 0, the old 1 differs from 0
  // and the display is cleared once; on the next turn both are 0 and nothing is done.
  const auto old_shown = static_cast<int8_t>(enemy.status_turns_13());
  const auto main_left = static_cast<int8_t>(enemy.status_turns());
  enemy.status_turns_13() = static_cast<uint8_t>(main_left);
  if (main_left > 0) {
    enemy.status_key_13() = kDisplayedStatus;
    show_status_turns(rdram, enemy, main_left);
  } else if (old_shown != main_left) {
    enemy.status_key_13() = 0;
    show_status_turns(rdram, enemy, 0);
  }
  // Checked after the countdown, so poison that ran out on this turn no longer hurts.
  if (enemy.status_key() == status::kPoison) {
    battle_record(rdram).flags1() |= kEventRemap;
    call::deliver_damage_event_default(rdram, enemy, kPoisonDamage, kPoisonEvent);
    delay();
  }
}

// Substate 0. The player is offered a turn before the partner, and the enemies' statuses are not
// counted until neither ally has a turn left to take.
void decide(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  if ((battle.flags2() & kPlayerTurnUsed) == 0) {
    call::btl_enter_state(rdram, state::kSwitchToPlayer);
    return;
  }
  // A partner that is absent, has used its turn or carries this flag gets no menu.
  if (partner && (battle.flags2() & kPartnerTurnUsed) == 0 && (partner.flags() & BattleActor::kBlocksPlayerFade) == 0) {
    call::btl_enter_state(rdram, state::kSwitchToPartner);
    return;
  }
  mark_waiting(player_actor(rdram));
  mark_waiting(partner);
  data::battle_substate(rdram) = 1;
  // Cleared so that play_bonus waits only for status changes made from here on.
  data::btl_status_change_delay(rdram) = 0;
  battle.flags2() &= ~kAlliesTurnBits;
}

// Substate 1. Event scripts still running on enemies are let finish first, since the countdown may
// send new events to them. Moving to substate 2 makes sure each status loses just one turn here.
void count_statuses(guest::Rdram rdram) {
  if (enemy_scripts_run(rdram, BattleActor::kEventSlot))
    return;
  call::btl_clear_actor_turn_counters(rdram);
  for_each_enemy(rdram, [&](BattleActor enemy, int32_t) { count_enemy_statuses(rdram, enemy); });
  data::battle_substate(rdram) = 2;
}

void start_walk_back(guest::Rdram rdram, BattleActor player, BattleActor partner) {
  mark_waiting(player);
  mark_waiting(partner);
  // The partner's home is copied into locals first, because the branch below overwrites it with
  // the player's home.
  const float partner_x = partner.home().x(), partner_z = partner.home().z();
  if (battle_record(rdram).player_dimmed() != 0) {
    // With player_dimmed set, the second point given to the walk is the partner's own home moved 5
    // along z: a home z of 10 gives 15. Its home is replaced with the player's right away. In the
    // other case the second point is the player's home, and the partner's home is left alone here.
    start_ally_walk(partner, partner_x, partner_z, partner_x, partner_z + kKeptPlaceShift);
    partner.home().x() = player.home().x();
    partner.home().z() = player.home().z();
  } else {
    start_ally_walk(partner, partner_x, partner_z, player.home().x(), player.home().z());
  }
}

void after_statuses(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  // The event scripts of both allies and of the enemies must all end before the outcome is
  // checked.
  if (slot_script_runs(rdram, player, BattleActor::kEventSlot) ||
      (partner && slot_script_runs(rdram, partner, BattleActor::kEventSlot)))
    return;
  if (enemy_scripts_run(rdram, BattleActor::kEventSlot))
    return;
  // The player is checked first, and the enemies only if that call returned 0. When either returns
  // nonzero, the substate is left as it is and no walk is started.
  if (call::btl_finish_if_player_down(rdram) != 0 || call::btl_finish_if_enemies_gone(rdram) != 0)
    return;
  call::btl_cam_use_preset_unless_locked(rdram, kStageView);
  // Only a partner standing in front outside the special mode has to walk; otherwise substate 3 is
  // skipped.
  if (partner && (battle.flags1() & BattleRecord::kPartnerInFront) != 0 &&
      (battle.flags2() & BattleRecord::kSpecialMode) == 0) {
    start_walk_back(rdram, player, partner);
    data::battle_substate(rdram) = 3;
  } else {
    data::battle_substate(rdram) = 4;
  }
}

void walk_back(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  if (!step_ally_walk(rdram, partner, player, AllyWalk::kWalkerTrails))
    return;
  // With player_dimmed set, start_walk_back has already given the partner its new home, so only
  // the player is settled.
  if (battle.player_dimmed() == 0)
    settle_home(partner);
  settle_home(player);
  // Cleared once the walk is over; left set, it would start the walk again at the end of the next
  // turn.
  battle.flags1() &= ~BattleRecord::kPartnerInFront;
  data::battle_substate(rdram) = 4;
}

void play_bonus(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  if (data::btl_status_change_delay(rdram) != 0) {
    data::btl_status_change_delay(rdram) -= 1;
    return;
  }
  const BattleActor player = player_actor(rdram);
  if (battle.turn_bonus_kind() == kBonusAtAlliesEnd) {
    battle.bonus_shown_b() = kBonusPlayed;
    // Reset so that the bonus plays once. Its script uses the player's turn slot, which
    // enemy_phases waits on.
    battle.turn_bonus_kind() = 0;
    launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script, cue::kBonusTurnEnd,
                        actor_id::kPlayer);
  }
  battle.flags1() &= ~kAllHpBarsShown;
  mark_waiting(player);
  mark_waiting(partner_actor(rdram));
  data::battle_substate(rdram) = 5;
  battle.flags2() &= ~kAlliesTurnBits;
}

void enemy_phases(guest::Rdram rdram) {
  if (slot_script_runs(rdram, player_actor(rdram), BattleActor::kTurnSlot))
    return;
  launch_enemy_phase_scripts(rdram, cue::kEnemyPhase);
  data::battle_substate(rdram) = 6;
}

}  // namespace end_allies_turn

// The tests are separate and read the substate afresh, so several steps can run in one update: a
// finished step falls through to the next, and a jump from 2 to 4 passes over the walk. A waiting
// step keeps its substate, which makes the later tests fail until the next update. The tests must
// therefore stay in rising order.
void btl_state_update_end_player_turn(guest::Rdram rdram) {
  using namespace end_allies_turn;
  if (data::battle_substate(rdram) == 0)
    decide(rdram);
  if (data::battle_substate(rdram) == 1)
    count_statuses(rdram);
  if (data::battle_substate(rdram) == 2)
    after_statuses(rdram);
  if (data::battle_substate(rdram) == 3)
    walk_back(rdram);
  if (data::battle_substate(rdram) == 4)
    play_bonus(rdram);
  if (data::battle_substate(rdram) == 5)
    enemy_phases(rdram);
  if (data::battle_substate(rdram) == 6) {
    if (enemy_phase_scripts_live(rdram))
      return;
    data::battle_substate(rdram) = 7;
  }
  if (data::battle_substate(rdram) == 7)
    call::btl_enter_state(rdram, state::kChooseActingEnemy);
}
GUEST_FUNCTION(kBattleSection, 0x80242FE0, btl_state_update_end_player_turn)

}  // namespace game
