/*
 * Decides when a battle is over and resets what the actors carry from turn to turn. The two finish
 * checks test one condition each: when it holds they enter the victory or player-down state and
 * return 1, otherwise they return 0 and change nothing. The other functions work on the actors of
 * the battle record, zeroing their counters or choosing the player's animation table by battle
 * mode.
 */
#include "battle_actors/battle_outcome.h"

#include "battle_actors/actor_creation.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game {

namespace battle_outcome {

// Either bit is enough to leave an enemy out of the clear test, so a side holding only such actors
// counts as cleared.
constexpr uint32_t kUncounted = BattleActor::kIntangible | BattleActor::kNotCountedForClear;

void clear_turn_counters(BattleActor actor) {
  actor.damage_sums(0) = 0;
  actor.damage_sums(1) = 0;
  actor.rating_streak() = 0;
}

}  // namespace battle_outcome

int32_t btl_enemy_side_cleared(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot) {
    const BattleActor enemy(rdram, battle.enemy_actors(slot));
    if (!enemy.is_null() && (enemy.flags() & battle_outcome::kUncounted) == 0)
      return 0;
  }
  // Also reached when every slot is null, so an empty side is cleared.
  return 1;
}
GUEST_FUNCTION(kBattleSection, 0x802633E8, btl_enemy_side_cleared)

int32_t btl_finish_if_enemies_gone(guest::Rdram rdram) {
  if (call::btl_enemy_side_cleared(rdram) == 0)
    return 0;
  call::btl_enter_state(rdram, kBattleStateVictory);
  return 1;
}
GUEST_FUNCTION(kBattleSection, 0x80263434, btl_finish_if_enemies_gone)

int32_t btl_finish_if_player_down(guest::Rdram rdram) {
  if (player_stats(rdram).hp() >= 1)
    return 0;
  // Saved ahead of the state change below, so the pair holds the state and substate in which the
  // player went down.
  data::battle_state_before_down(rdram) = data::battle_state(rdram).get();
  data::battle_substate_before_down(rdram) = data::battle_substate(rdram).get();
  call::btl_enter_state(rdram, kBattleStatePlayerDown);
  return 1;
}
GUEST_FUNCTION(kBattleSection, 0x80263464, btl_finish_if_player_down)

void btl_clear_actor_turn_counters(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (const BattleActor enemy(rdram, battle.enemy_actors(slot)); !enemy.is_null())
      battle_outcome::clear_turn_counters(enemy);
  // Written without a null test, so a player actor has to exist here; a partner may be absent.
  battle_outcome::clear_turn_counters(BattleActor(rdram, battle.player_actor()));
  if (const BattleActor partner(rdram, battle.partner_actor()); !partner.is_null())
    battle_outcome::clear_turn_counters(partner);
}
GUEST_FUNCTION(kBattleSection, 0x80263C60, btl_clear_actor_turn_counters)

void btl_refresh_player_anim_table(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const ActorPartRecord part = BattleActor(rdram, battle.player_actor()).first_part();
  if ((battle.flags2() & BattleRecord::kSpecialMode) == 0) {
    // Outside special mode a nonzero player_dimmed leaves the current table in place.
    if (battle.player_dimmed() == 0)
      part.anim_table() = data::kPlayerAnimTable;
    return;
  }
  part.anim_table() = data::kPlayerSpecialAnimTable;
  call::change_actor_part_anim(rdram, actor_id::kPlayer, 0, kSpecialModePlayerAnim);
}
GUEST_FUNCTION(kBattleSection, 0x80260A60, btl_refresh_player_anim_table)

}  // namespace game
