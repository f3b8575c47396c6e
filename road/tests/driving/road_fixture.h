#pragma once

// The fixture of the road's tests: each test runs the game from its entry in a child
// process of its own (the runtime's threads, the function map and the clock are the
// process's) and drives the road there, stop by stop. A check that fails in the child is
// reported by the test at its own file and line, with the stop it was made at; the
// road's timeline (when the renderer was set up, the first picture and each stop
// reached, and how long each stop's picture took after its hold) is printed once the
// road has passed, and with the child's standard error where it failed.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "recomp/save_state.h"
#include "road_run.h"

namespace game::road_test {

class RoadTest : public ::testing::Test {
 protected:
  // Runs the road in a child: `drive` runs on the road's driver thread there, the game
  // from its entry beside it. The road's pictures are kept as
  // road_pictures/<pictures>_<stop's picture>.png (road_pictures/<pictures>_next_... in a
  // battle after the road's first).
  void run_road(const std::string& pictures, const std::function<void()>& drive);

  RoadRun& road() { return RoadRun::current(); }
  uint8_t* rdram() { return road().rdram(); }
  void tell(const std::string& text) { road().tell(text); }

  // Waits until the stop's function is held, then until a picture presented since shows
  // the stop's probes (the renderer's frames in flight lie between what the game draws
  // and what is presented); false, with the failure said, after a deadline only a hang
  // reaches. The state stays held until the next stop is armed.
  bool reach(const Stop& stop);
  // The picture of a held stop over many frames: once the stop holds and a picture shows
  // its probes, each of the next `pictures` pictures presented after those of the frames
  // drawn before the hold must show them too, so that a place drawn wrong on some frames
  // only (a second entry drawing what the first left behind) is seen.
  bool reach_steady(const Stop& stop, uint64_t pictures = 60);
  // With the stop held, waits until a frame of the menu reads nothing pressed: the frames
  // go on under the hold, and the one the next stop lets go of must not act on the
  // presses that led here.
  bool let_go(const Stop& stop);
  // Holds the pad's buttons and stick in the menu (the pause menu's or the battle's)
  // until the stop is reached, then lets go and waits, the stop still held, until a frame
  // of the menu reads nothing pressed.
  bool press_until(const Stop& stop, PadInput held = {});
  // With a stop held, waits until `condition` holds as the held function is entered;
  // false, with the failure said, after a deadline only a hang reaches.
  bool watch_until(const std::string& what, std::function<bool(uint8_t*)> condition);

  // Whether the cartridge's segment descriptor bound a menu's section to its segment.
  bool bound_to(size_t section, const guest::testing::CodeSegment& segment);

  // The battles the road has come to, which name its pictures.
  int battles = 0;
  // Whether the road's game takes save states (RoadRun::save_states).
  bool with_save_states = false;
  // Whether every stop reached saves a state and loads it again (the road's game then
  // takes save states): each is to be taken as the program promises (taken_in_time),
  // and the stop's picture (its probes that the frames under the hold leave as they
  // are) shows again on a picture presented after the load, every picture presented
  // from the load's request until then showing it too.
  bool states_at_every_stop = false;
  // What the program promises a player of a save or a load, which a busy machine does
  // not break (recomp/state_bounds.h): it is taken within the game frames the program
  // tries it in before it refuses it, by a frame begun within the time it is tried for,
  // and that frame stood the game still no longer than a try may. `wait` is the
  // operation's, `what` names it; false, with the failure said, where it broke.
  bool taken_in_time(const recomp::StateWait& wait, const std::string& what);

 private:
  bool wait_for_hold(const Stop& stop, std::chrono::steady_clock::time_point deadline);
  bool save_and_load_at(const Stop& stop);

 protected:
  // Queues the load of `state` and waits until its memory is in place and a picture
  // presented after shows `restored` (the probes of the state's moment), filming the
  // pictures from the request on: each is to show `restored` or `left` (the probes of
  // the moment the load leaves). False, with the failure said, where the load is refused,
  // never taken, taken late, or a picture shows neither moment; `what` names the load.
  bool load_and_film(const std::filesystem::path& state, const std::string& what, const std::vector<Probe>& left,
                     const std::vector<Probe>& restored);
  std::string picture_name(const std::string& picture) const;
  std::string pictures_;
};

// A road's twin: the same road with a state saved and loaded again at every stop.
template <class Road>
class StatesAtEveryStop : public Road {
 protected:
  StatesAtEveryStop() { this->states_at_every_stop = true; }
};

}  // namespace game::road_test
