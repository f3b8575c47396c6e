// The end of a turn (battle state 6): the enemies' scripts waited for, the allies walked
// back to their own places, the allies reset for the next turn, a little star power
// refilled, the enemies' and the partner's phase scripts at the turn's end, and the next
// turn's start.

#include "battle_actors/battle_outcome.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "game_data/player_stats.h"

namespace game {

namespace end_turn {

using namespace battle_state_steps;

// An eighth of a bar, so eight turn ends add up to one full bar.
constexpr int16_t kStarPowerRefill = 32;  // of the 256 in a bar
constexpr int32_t kStarPowerBar = 256;

// Both script slots of the enemies must be idle before the camera moves; substate 1 is then picked
// up within the same update call.
void wait_for_enemies(guest::Rdram rdram) {
  if (enemy_scripts_run(rdram, BattleActor::kEventSlot) || enemy_scripts_run(rdram, BattleActor::kTurnSlot))
    return;
  call::btl_cam_use_preset_unless_locked(rdram, kStageView);
  data::battle_substate(rdram) = 1;
}

void choose_walk(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  // The walk is needed only when a partner is there, stands in front and special mode is off;
  // otherwise the step jumps over 11 to the reset at 12.
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0 || (battle.flags1() & BattleRecord::kPartnerInFront) == 0 ||
      !partner) {
    data::battle_substate(rdram) = 12;
    return;
  }
  mark_waiting(player);
  mark_waiting(partner);
  start_ally_walk(partner, partner.home().x(), partner.home().z(), player.home().x(), player.home().z());
  data::battle_substate(rdram) = 11;
}

void walk_back(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor player = player_actor(rdram), partner = partner_actor(rdram);
  // False means the walk goes on; homes and flags are touched only once it has finished.
  if (!step_ally_walk(rdram, partner, player, AllyWalk::kWalkerTrails))
    return;
  for (const BattleActor& ally : {partner, player}) {
    settle_home(ally);
    ally.flags() |= BattleActor::kStatusShown;
  }
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0)
    battle.flags1() |= BattleRecord::kPartnerInFront;
  else
    battle.flags1() &= ~BattleRecord::kPartnerInFront;
  data::battle_substate(rdram) = 12;
}

void reset_allies(guest::Rdram rdram) {
  BattleRecord battle = battle_record(rdram);
  const BattleActor partner = partner_actor(rdram);
  battle.flags2() &= ~BattleRecord::kPlayerEffectHidden;
  for (const BattleActor& ally : {player_actor(rdram), partner}) {
    // The partner can be absent, and a null actor must not be written to.
    if (!ally)
      continue;
    ally.flags() |= kTurnMarks;
    ally.status_display_delay() = 0;
  }
  call::btl_refresh_player_anim_table(rdram);
  battle.flags1() &= ~kPlayerAnimsSwapped;
  const PlayerStatsRecord stats = player_stats(rdram);
  // The cap follows the bars owned: with 2 bars it is 512, so 500 + 32 = 532 is cut back to 512,
  // and with no bars the refill is cut back to 0.
  const int32_t limit = static_cast<uint8_t>(stats.star_power_bars()) * kStarPowerBar;
  stats.star_power() = static_cast<int16_t>(stats.star_power() + kStarPowerRefill);
  if (limit < stats.star_power())
    stats.star_power() = static_cast<int16_t>(limit);
  // The phase scripts start after the resets above, and substate 2 waits for the enemies' and the
  // partner's before the next turn can begin.
  launch_enemy_phase_scripts(rdram, cue::kTurnEnd);
  if (partner && partner.script_source(BattleActor::kPhaseSlot) != 0)
    launch_actor_script(rdram, partner, BattleActor::kPhaseSlot, partner.script_source(BattleActor::kPhaseSlot),
                        cue::kTurnEnd, actor_id::kPartner);
  data::battle_substate(rdram) = 2;
}

}  // namespace end_turn

// Separate ifs rather than a switch let one call pass through several steps: with no scripts
// running and no walk needed, substates 0, 1, 12 and 2 follow at once. The tests therefore stand
// in the order of the steps, not of their numbers.
void btl_state_update_end_turn(guest::Rdram rdram) {
  using namespace end_turn;
  if (data::battle_substate(rdram) == 0)
    wait_for_enemies(rdram);
  if (data::battle_substate(rdram) == 1)
    choose_walk(rdram);
  if (data::battle_substate(rdram) == 11)
    walk_back(rdram);
  if (data::battle_substate(rdram) == 12)
    reset_allies(rdram);
  if (data::battle_substate(rdram) == 2) {
    if (enemy_phase_scripts_live(rdram) || sourced_script_runs(rdram, partner_actor(rdram), BattleActor::kPhaseSlot))
      return;
    call::btl_cam_use_preset_unless_locked(rdram, kStageView);
    data::battle_substate(rdram) = 3;
  }
  if (data::battle_substate(rdram) == 3 || data::battle_substate(rdram) == 4)
    call::btl_enter_state(rdram, state::kBeginTurn);
}
GUEST_FUNCTION(kBattleSection, 0x802439D8, btl_state_update_end_turn)

}  // namespace game
