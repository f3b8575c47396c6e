/*
 * Takes the road from the title into the field, then into the pause menu and back out. Each step
 * sets the pad's feed first, since that input brings the next stop about, then waits at a game
 * state's step function until the game's memory, and for the pause the picture too, shows what is
 * expected. open_pause() leaves the pad idle and close_pause() leaves the player running.
 */
#include "road_field_stops.h"

#include <cmath>

#include "calls/game_states.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/ui_windows.h"
#include "game_states/state_pause.h"
#include "pause_file_menus/pause_tabs.h"
#include "player_movement/player_actions.h"
#include "road/road_pause_menu.h"
#include "road/road_pause_pages.h"

namespace game::road_test {

namespace road_data = guest::testing::road;

bool FieldRoadTest::into_the_room() {
  road().pad.stand_on({skip_the_intro(), start_on_the_title()});
  road().pad.feed(into_the_room_feed());
  // The condition is always true, so arriving at the field's step is enough.
  return reach(
      {.name = "the field", .function = call::state_step_field.address, .reached = [](uint8_t*) { return true; }});
}

bool FieldRoadTest::open_pause(const std::string& name) {
  road().pad.feed(press_in(call::state_step_field.address, kStartButton));
  const Colour icon = rgb(road_data::kPauseIconTexel);
  const bool opened = reach({
      .name = name,
      .function = call::state_step_pause_menu.address,
      .reached =
          [](uint8_t* rdram) {
            // Comparing the two masked flags with the in-use one alone asks for a tab that is in
            // use and not hidden.
            const UiWindow tab = ui_windows(rdram, kPauseFirstTabWindow);
            return data::pause_substate(rdram) == 2 && data::pause_frame_counter(rdram) < 0 &&
                   (tab.flags() & (WINDOW_FLAG_IN_USE | WINDOW_FLAG_HIDDEN)) == WINDOW_FLAG_IN_USE &&
                   tab.update_frames() > 0;
          },
      // The first tab's box, and its icon.
      .probes = {{road_data::pause_tab_centre_x(road_data::pause_tab_slot(0)), road_data::kPauseTabCentreY,
                  colour16(road_data::kPauseTabTexel)},
                 {road_data::pause_tab_icon_x(road_data::pause_tab_slot(0)), road_data::kPauseTabIconY, icon}},
  });
  // The start press is dropped whether or not the menu opened, so it cannot carry into the next
  // stop.
  road().pad.feed(nothing_held);
  return opened;
}

bool FieldRoadTest::close_pause(const std::string& name) {
  constexpr float kWalkOnDistance = 8.0f;  // how far the player walks on after the pause
  const PlayerRecord player = player_record(rdram());
  // Kept as plain numbers before the feed changes, as the starting point for the distance walked.
  const float paused_x = player.pos_x(), paused_z = player.pos_z();
  const RoadPad::Feed start = press_in(call::state_step_pause_menu.address, kStartButton);
  road().pad.feed([start](uint8_t* memory, PadInput& input) {
    start(memory, input);
    run_in_the_field(memory, input);
  });
  const bool resumed =
      reach_steady({.name = name,
                    .function = call::state_step_field.address,
                    .reached =
                        [paused_x, paused_z](uint8_t* memory) {
                          const PlayerRecord p = player_record(memory);
                          // Distance over the ground only, height left out: 6 along x and 6 along
                          // z give about 8.5, which is enough, while 5 and 5 give about 7.1, which
                          // is not.
                          return std::hypot(p.pos_x() - paused_x, p.pos_z() - paused_z) >= kWalkOnDistance;
                        },
                    .probes = floor_probes()});
  road().pad.feed(run_in_the_field);
  if (!resumed)
    return false;
  // The checks below do not end the function: a mismatch fails the test under this stop's name,
  // yet true is still returned and the road goes on.
  SCOPED_TRACE(name);
  EXPECT_EQ(game_status(rdram()).in_battle(), kContextField) << "the field's context did not come back";
  EXPECT_EQ(player.action_state(), kActionRunning) << "the player does not run after the pause";
  return true;
}

}  // namespace game::road_test
