/*
 * Builds the stops for the title screen, reached by a state step in guest memory, and for the
 * intro, reached by what the last presented picture shows.
 */
#include "road_title_stops.h"

#include "calls/game_states.h"
#include "game_data/game_status.h"

namespace game::road_test {

std::vector<Probe> title_probes() {
  namespace road_data = guest::testing::road;
  return {{160, 70, {road_data::kTitleLogoTexel[0], road_data::kTitleLogoTexel[1], road_data::kTitleLogoTexel[2]}},
          {160, 200, kWhite},
          {30, 50, colour16(road_data::kBackgroundTop)},
          {30, 180, colour16(road_data::kBackgroundBottom)},
          {310, 100, kBlack},
          {150, 230, kBlack}};
}

Stop title_waiting(const std::string& name) {
  return {.name = name,
          .function = call::state_step_title_screen.address,
          .reached = [](uint8_t* rdram) { return game_status(rdram).state_step() == 2; },
          .probes = title_probes()};
}

Stop intro_room(const std::string& name, Pictures& pictures) {
  // The intro is held only after its floor has already been presented. The condition keeps a
  // reference to pictures, which must outlive the stop, and takes their lock.
  return {.name = name,
          .function = call::state_step_intro.address,
          .reached = [&pictures](uint8_t*) { return pictures.shows(floor_probes()); },
          .probes = floor_probes()};
}

}  // namespace game::road_test
