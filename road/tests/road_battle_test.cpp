// The enemy's battle on the road: the player runs from the room's entry into the enemy,
// and the battle comes in with the battle code; the command wheel, its lists and the
// moves are opened and left, the jump is chosen, aimed and timed, its hit lands; the
// partner's turn, the enemy's and the player's next jump win the battle, back into the
// field, where the room's song, heard before the battle, plays again. Its twin saves and
// loads a state at each of its stops, each taken within a few frames of its request, the
// game going on from the loaded moment.

#include <gtest/gtest.h>

#include <string>

#include "road_battle_stops.h"

namespace game {
namespace road_battle_test {
namespace {

using namespace road_test;

class GameRoadBattle : public BattleRoadTest {
 protected:
  void battle_road(const std::string& pictures) {
    run_road(pictures, [this] {
      if (into_the_room() && room_song("the room's song before the battle"))
        encounter_won();
    });
  }
};
using GameRoadBattleStates = StatesAtEveryStop<GameRoadBattle>;

TEST_F(GameRoadBattle, IntoTheRoomAndOnIntoTheEnemysBattleWhichThePlayerWins) { battle_road("encounter"); }

TEST_F(GameRoadBattleStates, IntoTheRoomAndOnIntoTheEnemysBattleWhichThePlayerWins) {
  battle_road("encounter_states");
}

}  // namespace
}  // namespace road_battle_test
}  // namespace game
