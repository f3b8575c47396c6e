#pragma once

// What the road sees the game do, noted on the game's thread as it goes: the game modes
// in the order their inits ran, and the battle's states in the order the battle's step
// saw them with the hits that changed the actors' HP.

#include <cstdint>
#include <mutex>
#include <vector>

namespace game::road_test {

// The battle's states the road names.
inline constexpr int32_t kBattleStateBeginTurn = 5, kBattleStatePlayerMenu = 13, kBattleStatePartnerMenu = 14,
                         kBattleStateSelectTarget = 17, kBattleStatePlayerMove = 18, kBattleStatePartnerMove = 19,
                         kBattleStateEnemyMove = 21, kBattleStateVictory = 26, kBattleStateDefeat = 27;

// Whether `wanted` appears in `seen` in its order, other values between.
template <class T>
bool in_order(const std::vector<T>& seen, const std::vector<T>& wanted);

// What a battle was seen to do: its states, each once per entry; the player's hit on
// the enemy (the enemy's HP as the player's move begins and once the hit has landed,
// the hit's damage and the action command's result as the HP drops); the enemy's HP
// as the partner's move begins and once it has ended; the player's HP as the enemy's
// move begins and once it has ended.
struct BattleSeen {
  std::vector<int32_t> states;
  int32_t hp_before = -1, hp_after = -1, damage = 0, command_result = 0;
  int32_t enemy_hp_before_partner = -1, enemy_hp_after_partner = -1;
  int32_t player_hp_before = -1, player_hp_after = -1;
};

class RoadWatch {
 public:
  void mode_entered(int16_t id);
  std::vector<int16_t> modes();
  void forget_the_modes();
  // The battle's step, entered.
  void battle_step(uint8_t* rdram);
  BattleSeen battle();
  // Before another battle: what the last one was seen to do is forgotten (the battle
  // record keeps the last battle's hit until the first hit of the next).
  void forget_the_battle();
  // Once a state saved before the battle's hits is loaded: the hits seen since are
  // forgotten, and the battle's states kept.
  void forget_the_hits();

 private:
  std::mutex mutex_;
  std::vector<int16_t> modes_;
  BattleSeen battle_;
};

template <class T>
bool in_order(const std::vector<T>& seen, const std::vector<T>& wanted) {
  auto at = seen.begin();
  for (const T& value : wanted) {
    while (at != seen.end() && *at != value)
      ++at;
    if (at == seen.end())
      return false;
    ++at;
  }
  return true;
}

}  // namespace game::road_test
