#pragma once

// The stops of the enemy's battle, which the battle's and the defeat's roads share: the
// player runs on into the enemy, and the encounter system starts its battle, which comes
// in with the battle code (its area's overlay, stage and formation, the enemy and the
// player spawned) and begins its first turn; the command wheel, its lists and the moves;
// the target, the jump's action command timed with A and its hit; the partner's turn,
// where the switch to the player, who has moved, is refused, and the enemy's; the
// victory, back in the field with the enemy gone; the room's song heard in the field
// before and after the battles.

#include "road_field_stops.h"

namespace game::road_test {

// What the road presses in the battle: A in the battle's menus (the first command, its
// first move and the first target); A all through the battle but in its menus and
// commands, as by a player who keeps at it; A in the jump's action command's window.
struct BattleWheel;

struct BattlePresses {
  bool choosing = false;
  bool pressing_on = false;
  bool time_the_jump = false;
};

class BattleRoadTest : public FieldRoadTest {
 protected:
  // Sets what the road presses in the battle; in the field the stick runs the player.
  void press_in_battle(BattlePresses presses);
  // The encounter: the player runs into the enemy, and the encounter system starts its
  // battle; held at the battle mode's first step, whose init has run, while it waits to
  // stop drawing (a held init would not run, and the mode would go on with the state the
  // last battle left). What the last battle was seen to do is forgotten.
  bool encounter();
  // The battle's first turn, its actors and stage checked; on the defeat's road
  // (`losing`) the player has no more HP than the enemy's hit takes.
  bool first_turn(bool losing);
  // The player's command menu at rest, the stage, the actors and the status bar's HP.
  bool player_command_menu();
  // The player's wheel's lists (the items and the strategies) opened and left.
  bool player_wheel_lists();
  // The jump's list of moves, which A has opened.
  bool jumps_moves_list();
  // From the jump's list on: the target, the command, the hit, the partner's turn, the
  // enemy's, the player's next jump and the victory, back in the field.
  bool battle_won();
  // The whole battle won, from the encounter on.
  bool encounter_won();
  // Every black picture presented since the encounter began (its hand-over to the
  // battle, the battle's fade in from black, its menus and moves) is one the game drew
  // black; the count of those is told.
  void expect_only_the_games_black_pictures();
  // The room's song in the field: held once music player 0 plays it, and heard on the
  // audio output as its own square wave, at its period (neither the battle's nor the
  // title's).
  bool room_song(const std::string& name);

 private:
  bool wheel_lists(const BattleWheel& wheel);
  bool item_list_stops(const BattleWheel& wheel);
  bool strategies_list_stops(const BattleWheel& wheel);
  bool target_and_command();
  bool hit_effects(int32_t damage);
  bool partner_turn();
  bool refused_switch();
  bool partner_moves_list();
  bool victory();
};

}  // namespace game::road_test
