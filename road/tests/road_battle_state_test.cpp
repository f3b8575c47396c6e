// A save state of the enemy's battle on the road: saved through the runtime's request at
// the player's command menu, taken within a few frames by the program's own hook, with
// the OS services' checks the program installs. Loaded once the menu has gone on to the
// jump's moves list, the battle is back at its command menu on the presented picture and
// answers the pad as it did: A opens the jump's list, and the battle goes on to its
// victory, back in the field. Loaded again from the field, the battle comes back at its
// command menu once more and is won again, its hits taken again as the first time, the
// room's song playing after it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/testing/temp_folder.h"
#include "recomp/save_state.h"
#include "road_battle_stops.h"

namespace game {
namespace road_battle_state_test {
namespace {

using namespace road_test;

class GameRoadBattleState : public BattleRoadTest {
 protected:
  GameRoadBattleState() { with_save_states = true; }

  bool save_state(const std::filesystem::path& path) {
    const recomp::SaveStateResult result = recomp::request_save_state(path);
    EXPECT_EQ(result, recomp::SaveStateResult::Ok)
        << "the save at " << road().where() << ": " << recomp::save_state_result_text(result);
    if (result != recomp::SaveStateResult::Ok)
      return false;
    saved_moment_ = road().hold.probes();
    tell("the state saved at " + road().where());
    return taken_in_time(recomp::last_state_wait(), "the save at " + road().where());
  }

  // Loads the state at the held stop, filming from the request on: every picture until
  // the saved moment's shows shows the held stop's or the saved moment's.
  bool load_state(const std::filesystem::path& path) {
    if (!load_and_film(path, "the load at " + road().where(), road().hold.probes(), saved_moment_))
      return false;
    tell("the state loaded at " + road().where());
    // The hits are the loaded battle's to take again, and the victory checks them.
    road().watch.forget_the_hits();
    return true;
  }

  // The probes of the moment the state was saved at (the command menu's).
  std::vector<Probe> saved_moment_;

  // The battle at its command menu after a load: its picture, and A opens the jump's
  // list as it did when the state was saved; then the battle is won.
  bool back_at_the_command_menu_and_won() {
    press_in_battle({.pressing_on = true, .time_the_jump = true});
    if (!player_command_menu())
      return false;
    press_in_battle({.choosing = true, .pressing_on = true, .time_the_jump = true});
    return jumps_moves_list() && battle_won();
  }
};

TEST_F(GameRoadBattleState, AStateSavedAtTheCommandMenuPlaysOnLoadedInTheBattleAndFromTheField) {
  const platform::testing::TempFolder states;
  const std::filesystem::path state = states.path() / "battle.state";
  run_road("battle_state", [this, &state] {
    if (!into_the_room() || !encounter())
      return;
    press_in_battle({.pressing_on = true, .time_the_jump = true});
    if (!first_turn(false) || !player_command_menu() || !save_state(state))
      return;
    // The menu goes on from the saved moment: A opens the jump's list.
    press_in_battle({.choosing = true, .pressing_on = true, .time_the_jump = true});
    if (!jumps_moves_list())
      return;
    press_in_battle({.pressing_on = true, .time_the_jump = true});
    if (!load_state(state) || !back_at_the_command_menu_and_won())
      return;
    // From the field after the victory, the battle's state again. The black pictures are
    // counted from the load on, as from an encounter.
    road().black_pictures.start();
    press_in_battle({.pressing_on = true, .time_the_jump = true});
    if (load_state(state))
      back_at_the_command_menu_and_won();
  });
}

}  // namespace
}  // namespace road_battle_state_test
}  // namespace game
