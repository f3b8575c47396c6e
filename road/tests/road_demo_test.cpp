// The demo the title's time-out plays: its first scene in the road's room, then the
// first demo battle, which plays itself and hands back to the demo, whose next scene ends
// it; the title comes back, and its next time-out plays the intro.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "calls/game_states.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_states/encounters.h"
#include "game_states/state_battle.h"
#include "game_states/state_demo.h"
#include "road_battle_probes.h"
#include "road_fixture.h"
#include "road_title_stops.h"

namespace game {
namespace road_demo_test {
namespace {

using namespace road_test;
namespace road_data = guest::testing::road;

class GameRoadDemo : public RoadTest {
 protected:
  bool demo_room();
  bool demo_battle();
  void demo_loadout();
  bool demo_battle_ends_on_the_title();
  void demo_road(const std::string& pictures);
};
using GameRoadDemoStates = StatesAtEveryStop<GameRoadDemo>;

// What the demo's room stop sees as it holds.
struct DemoRoomSeen {
  int32_t scene = -1, area = -1, room = -1;
};

// The title's time-out plays the demo: its first scene, the road's room found by its
// name, loads through the demo's room mode and runs in the field with the demo's input,
// its floor on the picture (the field's step fades the room in, so the room is held once
// a picture of the demo's field shows its floor; the demo's scene and room are taken
// then); the room's script then leaves it through a map change, which hands back to the
// demo, whose next scene is its battle.
bool GameRoadDemo::demo_room() {
  DemoRoomSeen seen;
  Pictures& pictures = road().pictures;
  if (!reach({.name = "the demo's room",
              .function = call::state_step_field.address,
              .reached =
                  [&seen, &pictures](uint8_t* rdram) {
                    const GameStatusRecord status = game_status(rdram);
                    if (status.demo_state() != kDemoRunning || !pictures.shows(floor_probes()))
                      return false;
                    seen = {status.demo_scene(), status.area(), status.room()};
                    return true;
                  },
              .probes = floor_probes()}))
    return false;
  SCOPED_TRACE("the demo's room");
  EXPECT_EQ(seen.scene, 1) << "the demo did not move on past its first scene";
  EXPECT_EQ(seen.area, road_data::kRoadArea);
  EXPECT_EQ(seen.room, road_data::kRoadRoom);
  return true;
}

// The demo's battle: the demo's step sets the battle up as the demo battles are (the
// world reset, the demo's loadout, its encounter and flags) and starts it from a screen
// covered by the front overlay; the battle's mode is held while it waits to set the
// battle up, its picture covered (black where the room's floor was, and in a corner).
// The game modes ran in the road's order: start-up, logos, intro and title; then the
// demo, its room's load, the field, the map change back to the demo and the battle. A
// renderer that lags far behind (pipelines made with a cold shader cache on a busy
// machine) can leave a whole demo unshown, its room never on the picture; the title then
// times out to the demo again, and the road takes that one. Each demo that went unseen
// ran the whole round: the battle's end, the demo, the title, the intro again, the title.
bool GameRoadDemo::demo_battle() {
  if (!reach({.name = "the demo's battle",
              .function = call::state_step_battle.address,
              .reached =
                  [](uint8_t* rdram) {
                    return game_status(rdram).demo_state() == kDemoRunning &&
                           data::battle_state_byte(rdram) == kBattleWaiting;
                  },
              .probes = {{190, 150, kBlack}, {130, 185, kBlack}, {10, 10, kBlack}}}))
    return false;
  SCOPED_TRACE("the demo's battle");
  const std::vector<int16_t> start = {0, 1, 16, 2}, demo = {17, 3, 4, 5, 17, 8};
  const std::vector<int16_t> unseen_round_end = {9, 17, 2, 16, 2};
  const std::vector<int16_t> modes = road().watch.modes();
  std::vector<int16_t> expected = start;
  while (expected.size() + demo.size() < modes.size()) {
    expected.insert(expected.end(), demo.begin(), demo.end());
    expected.insert(expected.end(), unseen_round_end.begin(), unseen_round_end.end());
  }
  expected.insert(expected.end(), demo.begin(), demo.end());
  EXPECT_EQ(modes, expected) << "the game modes did not run in the demo's order";
  if (expected.size() > start.size() + demo.size())
    tell("the road took a later demo: an earlier one went by before the picture showed its room");
  const GameStatusRecord status = game_status(rdram());
  EXPECT_EQ(status.demo_scene(), 2) << "the demo did not move on past its battle";
  EXPECT_EQ(data::current_battle_id(rdram()), 0x2700) << "not the first demo battle";
  // A demo battle (bit 0) of a listed demo (bits 4 to 6), no flag of its own.
  EXPECT_EQ(status.battle_flags(), 0x71);
  EXPECT_EQ(status.in_battle(), kContextField) << "the battle was set up before its wait";
  const EncounterStatusRecord encounter = encounter_status(rdram());
  EXPECT_EQ(encounter.first_strike(), 0);
  EXPECT_EQ(encounter.contact_kind(), 1);
  EXPECT_EQ(encounter.strike_kind(), 0);
  demo_loadout();
  return true;
}

// The player's statistics are the demo loadout's, worked out from its table (the first
// demo battle clears the byte after the level).
void GameRoadDemo::demo_loadout() {
  const PlayerStatsRecord stats = player_stats(rdram());
  const struct {
    const char* what;
    int32_t seen, expected;
  } loadout[] = {
      {"boots", stats.boots_level(), 0},
      {"hammer", stats.hammer_level(), 0},
      {"HP", stats.hp(), 15},
      {"max HP", stats.max_hp(), 15},
      {"base max HP", stats.base_max_hp(), 15},
      {"FP", stats.fp(), 10},
      {"max FP", stats.max_fp(), 10},
      {"base max FP", stats.base_max_fp(), 10},
      {"level", stats.level(), 3},
      {"byte 0x0A", stats.ability_6_granted(), 0},
      {"coins", stats.coins(), 34},
      {"star points", stats.star_points(), 55},
      {"partner", stats.current_partner(), 1},
  };
  for (const auto& l : loadout)
    EXPECT_EQ(l.seen, l.expected) << l.what;
  for (int32_t k = 1; k <= 11; ++k) {
    EXPECT_EQ(stats.partner_in_party(k), 1) << "partner " << k;
    EXPECT_EQ(stats.partner_level(k), 2) << "partner " << k;
  }
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(stats.items(i), 0) << "item " << i;
  for (int32_t i = 0; i < 64; ++i)
    EXPECT_EQ(stats.equipped_badges(i), 0) << "equipped badge " << i;
}

// The demo battle's own flow: its area's stage comes in and its formation's script
// presses A through the demo's buttons, so that the command menu opens on the stage (its
// floor below, black above, the player, the enemy and the loadout's partner drawn where
// they stand) and the jump is chosen and made, with nothing pressed on the controller
// (a press would end the demo); the player's move ends the demo battle in its own end
// state, which hands over to the end of the battle, back to the demo, whose next scene
// ends it, and the title screen comes back with the demo over.
bool GameRoadDemo::demo_battle_ends_on_the_title() {
  const Colour floor = colour16(road_data::kRoomFloorTexel);
  bool partner = false;
  if (!reach({.name = "the demo battle's command menu",
              .function = call::state_step_battle.address,
              .reached =
                  [&partner](uint8_t* rdram) {
                    if (data::battle_state(rdram) != kBattleStatePlayerMenu)
                      return false;
                    partner = battle_record(rdram).partner_actor() != 0;
                    return true;
                  },
              .probes = {{160, 200, floor}, {40, 220, floor}, {160, 40, kBlack}},
              .probes_at_hold = actor_probes,
              .picture = "battle_command_menu"}))
    return false;
  {
    SCOPED_TRACE("the demo battle's command menu");
    EXPECT_EQ(game_status(rdram()).demo_state(), kDemoRunning) << "a press ended the demo";
    EXPECT_TRUE(partner) << "the demo's loadout brings no partner into its battle";
  }
  if (!reach({.name = "the title after the demo",
              .function = call::state_step_title_screen.address,
              .reached =
                  [](uint8_t* rdram) {
                    const GameStatusRecord status = game_status(rdram);
                    return status.state_step() == 2 && status.demo_state() == 0;
                  },
              .probes = title_probes()}))
    return false;
  SCOPED_TRACE("the title after the demo");
  const std::vector<int32_t> states = road().watch.battle().states;
  EXPECT_TRUE(in_order(states, {kBattleStateNormalStart, kBattleStateBeginTurn, kBattleStatePlayerMenu,
                                kBattleStatePlayerMove, kBattleStateEndDemoBattle}))
      << "the demo battle's states in order; " << road().where();
  for (const int32_t state : {kBattleStateEnemyMove, kBattleStateVictory, kBattleStateDefeat})
    EXPECT_FALSE(in_order(states, {state})) << "the demo battle went through state " << state;
  // ... the demo battle, the end of the battle, the demo again and the title screen.
  const std::vector<int16_t> tail = {17, 8, 9, 17, 2};
  const std::vector<int16_t> modes = road().watch.modes();
  if (modes.size() < tail.size()) {
    ADD_FAILURE() << "only " << modes.size() << " game modes ran";
    return false;
  }
  EXPECT_EQ(std::vector<int16_t>(modes.end() - static_cast<ptrdiff_t>(tail.size()), modes.end()), tail)
      << "the game modes did not run in the demo's order";
  return true;
}

// The road up to the title screen, which, left alone, plays the demo's room and its
// battle and comes back; left alone once more, the title times out to the intro, which
// plays a second time (no Start skips it): its first chapter's room, the road's, shows
// its floor on every picture, as on the intro's first play.
void GameRoadDemo::demo_road(const std::string& pictures) {
  run_road(pictures, [this] {
    road().pad.stand_on({skip_the_intro()});
    road().pad.feed(nothing_held);
    const size_t before_title = road().heard.size();
    if (!reach(title_waiting("the title screen")))
      return;
    road().heard.expect_wave("the title screen's song", before_title, testing::kSongWavePeriod);
    if (!demo_room() || !demo_battle() || !demo_battle_ends_on_the_title())
      return;
    road().pad.stand_on({});
    reach_steady(intro_room("the intro's room, played again", road().pictures));
  });
}

TEST_F(GameRoadDemo, TheTitlesTimeOutPlaysTheDemoIntoItsBattleAndBackToTheTitle) { demo_road("demo"); }

TEST_F(GameRoadDemoStates, TheTitlesTimeOutPlaysTheDemoIntoItsBattleAndBackToTheTitle) { demo_road("demo_states"); }

}  // namespace
}  // namespace road_demo_test
}  // namespace game
