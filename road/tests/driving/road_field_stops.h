#pragma once

// The road's way from the entry into the room, and the field's stops that several roads
// share: Start skips the intro and starts on the title, the file menu's player names
// and starts the road's file, and the field runs the room the file starts in, the stick
// full right; the pause menu opened from the field and closed again.

#include "road_fixture.h"

namespace game::road_test {

class FieldRoadTest : public RoadTest {
 protected:
  // From the entry into the room: held at the field's first step, the player where the
  // room's entry put it; the stick then runs the player.
  bool into_the_room();
  // Start in the field, the stick let go, switches to the pause mode, which suspends the
  // field, loads the menu's overlay and opens the menu: held once the tab bar's selected
  // tab has been drawn, its box in the tabs' colour on the picture.
  bool open_pause(const std::string& name);
  // Start in the menu closes it; the leave-pause mode restores the field, and the field
  // runs again: the player, the stick tilted once more, runs on from where the pause
  // found it, the room's floor on every picture.
  bool close_pause(const std::string& name);
};

}  // namespace game::road_test
