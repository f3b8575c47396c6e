/*
 * Notes game modes and battle steps as they are reported and hands out copies, with one mutex
 * guarding both records. In the battle's record -1 marks an HP not yet seen, which is how a step
 * knows what is still to be read. Clearing the record opens those readings again for the next
 * battle.
 */
#include "road_watch.h"

#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/player_stats.h"

namespace game::road_test {

void RoadWatch::mode_entered(int16_t id) {
  std::lock_guard lock(mutex_);
  modes_.push_back(id);
}

std::vector<int16_t> RoadWatch::modes() {
  std::lock_guard lock(mutex_);
  return modes_;
}

void RoadWatch::forget_the_modes() {
  std::lock_guard lock(mutex_);
  modes_.clear();
}

void RoadWatch::battle_step(uint8_t* rdram) {
  const int32_t state = data::battle_state(rdram);
  std::lock_guard lock(mutex_);
  BattleSeen& b = battle_;
  // Only a change of state is added: steps in 13, 13, 18, 13 are kept as 13, 18, 13.
  if (b.states.empty() || b.states.back() != state)
    b.states.push_back(state);
  const BattleRecord battle = battle_record(rdram);
  const BattleActor enemy(rdram, battle.enemy_actors(0));
  if (state == kBattleStatePlayerMove && b.hp_before < 0 && enemy)
    b.hp_before = enemy.hp();
  // A non-zero damage closes this reading, so a later drop in HP does not replace the first hit's
  // numbers.
  if (state == kBattleStatePlayerMove && b.damage == 0 && enemy && enemy.hp() < b.hp_before) {
    b.damage = battle.hit_damage();
    b.hp_after = enemy.hp();
    b.command_result = battle.action_result();
  }
  if (state == kBattleStatePartnerMove && b.enemy_hp_before_partner < 0 && enemy)
    b.enemy_hp_before_partner = enemy.hp();
  // The first step outside the partner's move takes this; with no enemy it stays -1, and the next
  // step tries again.
  if (state != kBattleStatePartnerMove && b.enemy_hp_before_partner >= 0 && b.enemy_hp_after_partner < 0)
    b.enemy_hp_after_partner = enemy ? enemy.hp().get() : -1;
  if (state == kBattleStateEnemyMove && b.player_hp_before < 0)
    b.player_hp_before = player_stats(rdram).hp();
  if (state != kBattleStateEnemyMove && b.player_hp_before >= 0 && b.player_hp_after < 0)
    b.player_hp_after = player_stats(rdram).hp();
}

BattleSeen RoadWatch::battle() {
  std::lock_guard lock(mutex_);
  return battle_;
}

void RoadWatch::forget_the_battle() {
  std::lock_guard lock(mutex_);
  battle_ = {};
}

void RoadWatch::forget_the_hits() {
  std::lock_guard lock(mutex_);
  // The states move into the new value before the assignment resets every other field to its
  // default.
  battle_ = {.states = std::move(battle_.states)};
}

}  // namespace game::road_test
