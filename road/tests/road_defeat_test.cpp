// The enemy's battle lost: the player, brought down to the enemy's power in HP at the
// first turn, jumps without timing the command (the enemy keeps HP), and the enemy's turn
// takes the last of the player's; the battle goes to its defeat and ends, and the map
// change takes the player to the defeat's map, the player's HP and FP restored and the
// room's song started again, where it runs into the enemy again and wins the next battle
// as the battle's road does.

#include <gtest/gtest.h>

#include "calls/game_states.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_states/state_battle.h"
#include "road/road_battle.h"
#include "road/road_cartridge.h"
#include "road_battle_stops.h"

namespace game {
namespace road_defeat_test {
namespace {

using namespace road_test;
namespace road_data = guest::testing::road;

class GameRoadDefeat : public BattleRoadTest {
 protected:
  bool battle_lost();
  bool defeats_map();
  void defeat_road(const std::string& pictures) {
    run_road(pictures, [this] {
      if (into_the_room() && room_song("the room's song before the battle") && battle_lost() && defeats_map())
        encounter_won();
    });
  }
};
using GameRoadDefeatStates = StatesAtEveryStop<GameRoadDefeat>;

// The battle up to its defeat: its first turn with the player at low HP, the command
// menu and the jump's list, whose move is made without its command (no press in its
// window); the enemy's hit leaves the player without HP, and the battle is lost.
bool GameRoadDefeat::battle_lost() {
  if (!encounter())
    return false;
  press_in_battle({});
  if (!first_turn(true) || !player_command_menu())
    return false;
  press_in_battle({.choosing = true});
  if (!jumps_moves_list() ||
      !reach({.name = "the defeat", .function = call::state_step_battle.address, .reached = [](uint8_t* rdram) {
                return data::battle_state(rdram) == kBattleStateDefeat;
              }}))
    return false;
  press_in_battle({});
  SCOPED_TRACE("the defeat");
  expect_only_the_games_black_pictures();
  EXPECT_TRUE(
      in_order(road().watch.battle().states, {kBattleStatePlayerMove, kBattleStateEnemyMove, kBattleStateDefeat}))
      << "the battle's states in order; " << road().where();
  EXPECT_EQ(player_stats(rdram()).hp(), 0) << "the player's HP at the defeat";
  return true;
}

// The end of the battle hands the player to the map change, which takes it to the
// defeat's map (the battle code's, the road's room), whose field runs with its floor on
// the picture (the stick let go), the player's HP and FP restored to their most.
bool GameRoadDefeat::defeats_map() {
  road().watch.forget_the_modes();
  road().pad.feed(nothing_held);
  const bool reached = reach({.name = "the field of the defeat's map",
                              .function = call::state_step_field.address,
                              .reached = [](uint8_t* rdram) { return game_status(rdram).in_battle() == kContextField; },
                              .probes = floor_probes(/*sky=*/true)});
  press_in_battle({});
  if (!reached)
    return false;
  SCOPED_TRACE("the field of the defeat's map");
  const GameStatusRecord status = game_status(rdram());
  EXPECT_EQ(status.area(), road_data::kRoadArea) << "not the defeat's map";
  EXPECT_EQ(status.room(), road_data::kRoadRoom) << "not the defeat's map";
  EXPECT_EQ(status.entry(), 0);
  const PlayerStatsRecord stats = player_stats(rdram());
  EXPECT_EQ(stats.hp(), stats.max_hp()) << "the player's HP is not restored after the defeat";
  EXPECT_EQ(stats.fp(), stats.max_fp()) << "the player's FP is not restored after the defeat";
  EXPECT_GT(stats.hp(), road_data::kBattleEnemyPower) << "the player could not stand one hit of the enemy";
  EXPECT_TRUE(in_order(road().watch.modes(), {9, 5, 4}))
      << "not the end of the battle, the map change and then the field";
  return !::testing::Test::HasFailure() && room_song("the room's song after the defeat");
}

TEST_F(GameRoadDefeat, IntoTheEnemysBattleAndItsDefeatThenOnTheDefeatsMapTheNextBattleWon) { defeat_road("defeat"); }

TEST_F(GameRoadDefeatStates, IntoTheEnemysBattleAndItsDefeatThenOnTheDefeatsMapTheNextBattleWon) {
  defeat_road("defeat_states");
}

}  // namespace
}  // namespace road_defeat_test
}  // namespace game
