#pragma once

// The road's controller: one standard controller whose buttons and stick the road's
// stretches set as they go. A stretch gives the pad its feed, what the controller holds
// in a frame worked out from the game's own state on the game's thread each time the
// game reads it; a menu's stop holds buttons and the stick in the pause menu and the
// battle (`hold_in_menus`) until it is reached. Buttons go down in every second game
// frame only (`press_frame`), so that every second frame sees a new press however often
// the controller is read.
//
// A standing press (Start on the intro and on the waiting title) also holds its state's
// step back until the game has read it (`holds_back`), so that a busy machine cannot let
// the state run past the frames where the press counts (the title's time-out to the
// demo, say).

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "road/road_file_menu.h"

namespace game::road_test {

using guest::testing::road::PadInput;

inline constexpr uint16_t kStartButton = 0x1000, kAButton = 0x8000, kBButton = 0x4000, kRButton = 0x0010,
                          kZButton = 0x2000, kCDownButton = 0x0004;

// Whether a button held in this game frame goes down (every second frame).
bool press_frame(uint8_t* rdram);

// A press the road stands on while a state's step runs, in its sub-state unless that is
// -1.
struct StandingPress {
  guest::addr_t step;
  int8_t sub_state;
  uint16_t buttons;
};
// Start skips the intro's chapters; Start on the title screen, once it waits.
StandingPress skip_the_intro();
StandingPress start_on_the_title();

class RoadPad {
 public:
  // What the pad adds, in the frame to come, to what its standing presses and the menus'
  // hold put in `input`.
  using Feed = std::function<void(uint8_t* rdram, PadInput& input)>;

  void feed(Feed feed);
  void stand_on(std::vector<StandingPress> presses);
  // The buttons (in press frames) and the stick (in every frame) in the pause menu and
  // the battle; PadInput{} lets go.
  void hold_in_menus(PadInput input);

  // On the game's thread: what the controller holds now.
  PadInput read(uint8_t* rdram);
  // On the game's thread, as a state's step is entered: whether the step waits, for its
  // standing press has not been read. Once read, the step runs until the next state's
  // init (`state_entered`).
  bool holds_back(guest::addr_t step, uint8_t* rdram);
  void state_entered();

 private:
  std::mutex mutex_;
  Feed feed_;
  std::vector<StandingPress> presses_;
  PadInput menus_;
  bool press_read_ = false;
};

// The feeds of the road's stretches.
// Nothing pressed, the stick let go.
void nothing_held(uint8_t*, PadInput&);
// In the field, the stick full right: the player runs.
void run_in_the_field(uint8_t* rdram, PadInput& input);
// The file menu's player (road_file_menu.h), which names and starts the road's file,
// with the errand given first; in the field, the run.
RoadPad::Feed into_the_room_feed(const guest::testing::road::FileErrand* errand = nullptr);
// `buttons` in press frames while the state's step runs, the stick let go.
RoadPad::Feed press_in(guest::addr_t step, uint16_t buttons);

}  // namespace game::road_test
