// After the player's move (battle state 22): the turn-end recoveries that abilities give, the
// special mode's swap of the two allies, and the choice of what comes next (the menus for a
// repeated or extra action, the turn's end, or the next ally's turn). With it the two small
// states that lead here or back to the menus: the strategies choice that runs the player's
// action script (25) and the return to the menus (28).

#include <algorithm>

#include "battle_actors/battle_outcome.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "data/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"

namespace game {

namespace after_player_move {

using namespace battle_state_steps;

constexpr uint8_t kRepeatedCategory = 2;  // an action that repeats while repeats are left
// The count includes the action just made: choose_next takes one off before testing it, so 2
// leaves one more action and 1 leaves none.
constexpr uint8_t kRepeatsForAnother = 2;
constexpr int32_t kRecoveryAbilityA = 18, kRecoveryAbilityB = 31, kRecoveryAbilityC = 52;
constexpr int32_t kTripledAbility = 3;  // the share of ability B
constexpr uint8_t kNoRecoveryStatus = 12;
constexpr int32_t kRollOdds = 100, kRollBelow = 50;
// Applied to each of the three amounts separately, not to their sum.
constexpr int32_t kMostRecovery = 99;
constexpr int32_t kRecoveryWords = 10;  // the action script's local words 10 to 12
constexpr int32_t kRepeatMoveFrames = 10;
constexpr int32_t kMenuResumeStep = 70;  // the player's menu resumes at this step

// Has to be asked before choose_next lowers the count, because it looks at the value that still
// includes the finished action.
bool repeats_again(BattleRecord battle) {
  return static_cast<uint8_t>(battle.action_kind()) == kRepeatedCategory &&
         static_cast<uint8_t>(battle.refuse_statuses()) >= kRepeatsForAnother;
}

// Each call draws again, so the recoveries succeed or fail independently of each other.
bool wins_roll(guest::Rdram rdram) { return call::random_number(rdram, kRollOdds) < kRollBelow; }

// Works out three amounts and hands them to the player's action script. Amount a is a bonus stored
// earlier, while b and c come from abilities.
void roll_recoveries(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram);
  // Set before any test, so each early return below still leads on to choose_swap.
  data::battle_substate(rdram) = 5;
  // While another repeat is due nothing is rolled; the recoveries wait for the last action of the
  // series.
  if (repeats_again(battle))
    return;
  const bool bonus_waits = (battle.flags2() & kKeepBonusAmount) != 0;
  const bool may_recover = bonus_waits || call::is_ability_active(rdram, kRecoveryAbilityA) != 0 ||
                           call::is_ability_active(rdram, kRecoveryAbilityB) != 0 ||
                           call::is_ability_active(rdram, kRecoveryAbilityC) != 0;
  // Leaves before the bonus is taken, so a stored bonus and its flag survive until a later move
  // when the player can recover.
  if (!may_recover || static_cast<uint8_t>(player.status_key_12()) == kNoRecoveryStatus || battle.player_dimmed() != 0)
    return;
  int32_t a = 0, b = 0, c = 0;
  if (bonus_waits) {
    // The stored amount is moved out and zeroed so that it is paid once. It needs no roll.
    a = battle.bonus_amount();
    battle.bonus_amount() = 0;
  }
  // The ability's return value is used as an amount, not just as yes or no. With B returning 2 and
  // A returning 1, winning both rolls gives b = 3 * 2 + 1 = 7.
  if (wins_roll(rdram))
    b = kTripledAbility * call::is_ability_active(rdram, kRecoveryAbilityB);
  if (wins_roll(rdram))
    b += call::is_ability_active(rdram, kRecoveryAbilityA);
  if (wins_roll(rdram))
    c = call::is_ability_active(rdram, kRecoveryAbilityC);
  if (a + b + c == 0)
    return;
  // The script runs in the turn slot, which choose_swap watches before it goes on.
  launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script, cue::kRecovery,
                      actor_id::kPlayer);
  // The instance exists only after the launch, so the amounts are written into its local words
  // now. An amount of 120 is passed as 99.
  const ScriptInstance script(rdram, player.script(BattleActor::kTurnSlot));
  script.localWords(kRecoveryWords) = std::min(a, kMostRecovery);
  script.localWords(kRecoveryWords + 1) = std::min(b, kMostRecovery);
  script.localWords(kRecoveryWords + 2) = std::min(c, kMostRecovery);
  battle.flags2() &= ~kKeepBonusAmount;
}

void choose_swap(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  // Stays in this step until the recovery script is over, so the allies do not start walking
  // during it.
  if (slot_script_runs(rdram, player, BattleActor::kTurnSlot))
    return;
  // The allies swap only in the special mode, with a partner present and not yet in front.
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0 && (battle.flags1() & BattleRecord::kPartnerInFront) == 0 &&
      partner) {
    start_ally_walk(player, player.home().x(), player.home().z(), partner.home().x(), partner.home().z());
    data::battle_substate(rdram) = 6;
  } else {
    data::battle_substate(rdram) = 10;
  }
}

// Moves the walk on by one update at a time. The homes are settled and the flag is set only once
// it is done, and that flag stops choose_swap from starting a second swap.
void swap_walk(guest::Rdram rdram) {
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  if (!step_ally_walk(rdram, player, partner, AllyWalk::kWalkerLeads))
    return;
  settle_home(player);
  settle_home(partner);
  data::battle_substate(rdram) = 10;
  battle_record(rdram).flags1() |= BattleRecord::kPartnerInFront;
}

// One more action when extra actions are pending and one is left after spending one.
bool extra_action(BattleRecord battle) {
  // Spends one first and then tests what is left: 2 becomes 1 and gives another action, 1 becomes
  // 0 and gives none. A count of 0 is not lowered further.
  if ((battle.flags1() & kExtraActions) != 0 && battle.room_set_byte() != 0)
    battle.room_set_byte() -= 1;
  if (battle.room_set_byte() == 0 || (battle.flags1() & kExtraActions) == 0)
    return false;
  // choose_next has normally just marked the turn as used, so the mark is taken back before the
  // menu returns.
  battle.flags2() &= ~kPlayerTurnUsed;
  call::btl_enter_state(battle.rdram(), state::kPrepareMenu);
  return true;
}

void choose_next(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  // A nonzero result stops here, before any flag or counter changes and before another state is
  // chosen.
  if (call::btl_finish_if_enemies_gone(rdram) != 0)
    return;
  if (repeats_again(battle)) {
    call::btl_cam_use_preset_unless_locked(rdram, kStageView);
    call::btl_cam_start_move(rdram, kRepeatMoveFrames);
    battle.flags2() &= ~kPlayerTurnUsed;
  } else {
    battle.flags2() |= kPlayerTurnUsed;
  }
  // A negative value overrides the other choices: the remaining repeats are dropped and the turn
  // ends.
  if (battle.state_23_detour() < 0) {
    battle.state_23_detour() = 0;
    battle.refuse_statuses() = 0;
    call::btl_enter_state(rdram, state::kEndTurn);
    return;
  }
  // From 3 the count drops to 2 and the menu returns; from 1 it drops to 0 and the choice passes
  // to the extra actions.
  if (battle.refuse_statuses() != 0) {
    battle.refuse_statuses() -= 1;
    if (battle.refuse_statuses() != 0) {
      call::btl_enter_state(rdram, state::kPrepareMenu);
      // Written after btl_enter_state because the prepare state reads this step when it runs, to
      // tell a resumed menu from a fresh one.
      data::battle_substate(rdram) = kMenuResumeStep;
      return;
    }
    if (!extra_action(battle)) {
      battle.flags1() &= ~kExtraActions;
      call::btl_enter_state(rdram, state::kBeginPartnerTurn);
    }
    return;
  }
  if (extra_action(battle))
    return;
  battle.flags1() &= ~kExtraActions;
  const bool special = (battle.flags2() & BattleRecord::kSpecialMode) != 0;
  // In the special mode the partner gets no turn of its own after the player's, so the allies'
  // turn ends at once.
  call::btl_enter_state(rdram, special ? state::kEndAlliesTurn : state::kBeginPartnerTurn);
}

}  // namespace after_player_move

// Separate tests instead of a switch let a finished step run straight into the next in the same
// update. With nothing to recover and no swap, steps 0, 5 and 10 all happen in one call.
void btl_state_update_after_player_move(guest::Rdram rdram) {
  using namespace after_player_move;
  if (data::battle_substate(rdram) == 0)
    roll_recoveries(rdram);
  if (data::battle_substate(rdram) == 5)
    choose_swap(rdram);
  if (data::battle_substate(rdram) == 6)
    swap_walk(rdram);
  if (data::battle_substate(rdram) == 10)
    choose_next(rdram);
}
GUEST_FUNCTION(kBattleSection, 0x80246450, btl_state_update_after_player_move)

void btl_state_update_player_guard(guest::Rdram rdram) {
  using namespace battle_state_steps;
  const BattleActor player = player_actor(rdram);
  switch (data::battle_substate(rdram)) {
    case 0:
      // Cleared before the launch so that a value left from earlier cannot hold up the wait below.
      battle_record(rdram).hold_counter() = 0;
      launch_actor_script(rdram, player, BattleActor::kTurnSlot, data::btl_player_action_script, cue::kGuard,
                          actor_id::kPlayer);
      data::battle_substate(rdram) = 1;
      return;
    case 1:
      // Both must be over: the player's script and whatever still keeps the hold counter above or
      // below zero.
      if (slot_script_runs(rdram, player, BattleActor::kTurnSlot) || battle_record(rdram).hold_counter() != 0)
        return;
      call::btl_enter_state(rdram, state::kAfterPlayerMove);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80244E38, btl_state_update_player_guard)

void btl_state_update_return_to_menu(guest::Rdram rdram) {
  // Restores the stage view first, unless the camera is locked, and then goes through the prepare
  // state, which reloads the menus' code.
  call::btl_cam_use_preset_unless_locked(rdram, battle_state_steps::kStageView);
  call::btl_enter_state(rdram, battle_state_steps::state::kPrepareMenu);
}
GUEST_FUNCTION(kBattleSection, 0x80243FDC, btl_state_update_return_to_menu)

}  // namespace game
