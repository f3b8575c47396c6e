// The enemy's battle on the road: the player runs from the room's entry into the enemy,
// and the battle comes in with the battle code; the command wheel, its lists and the
// moves are opened and left, the jump is chosen, aimed and timed, its hit lands; the
// partner's turn, the enemy's and the player's next jump win the battle, back into the
// field, where the room's song, heard before the battle, plays again.

#include <gtest/gtest.h>

#include "road_battle_stops.h"

namespace game {
namespace road_battle_test {
namespace {

using namespace road_test;

class GameRoadBattle : public BattleRoadTest {};

TEST_F(GameRoadBattle, IntoTheRoomAndOnIntoTheEnemysBattleWhichThePlayerWins) {
  run_road("encounter", [this] {
    if (into_the_room() && room_song("the room's song before the battle"))
      encounter_won();
  });
}

}  // namespace
}  // namespace road_battle_test
}  // namespace game
