#pragma once

// The title's stops, which the title's and the demo's roads share: the title screen
// waiting for a press, and the intro's room, which the title's time-out plays.

#include <string>
#include <vector>

#include "road_stops.h"

namespace game::road_test {

// The title screen waiting for a press: the logo, the text and the background's two
// halves in their colours, black where the background leaves the screen open.
std::vector<Probe> title_probes();
// The title screen held where it waits for a press.
Stop title_waiting(const std::string& name);
// The intro's first chapter's room, the road's, held once a picture shows its floor.
Stop intro_room(const std::string& name, Pictures& pictures);

}  // namespace game::road_test
