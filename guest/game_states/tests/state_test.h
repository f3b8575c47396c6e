#pragma once

// A fixture for the game states: guest memory with the resident sections, a game-mode
// table whose ids name the states' own functions, an area and room catalogue with rooms
// whose main scripts the tests write, and frames run through the game's frame step.
//
// The systems the states call whose first forms do nothing yet (and the overlays' and
// the cartridge's routines) are recording stand-ins: each call is logged by name with
// its argument words, in call order, so that a test compares the order of the steps
// with the game's, written out apart from the code. A test may give a stand-in
// an action of its own. The systems with state that the flow depends on run for real:
// the script interpreter, room loading, the screen overlays and transitions, the sound
// mode, the HUD graphics buffer, the input lock, the time freeze, the entity and
// entity-model tables and the game-mode switch.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game_data/display_list.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"
#include "game_data/room_loading.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {

// The game-mode ids of the test's table.
enum Mode : int16_t {
  kModeStartup = 0,
  kModeLogos = 1,
  kModeTitle = 2,
  kModeDemoRoom = 3,
  kModeField = 4,
  kModeChangeMap = 5,
  kModeReloadField = 6,
  kModeLoadFieldFromFile = 7,
  kModeBattle = 8,
  kModeEndBattle = 9,
  kModePause = 10,
  kModeLeavePause = 11,
  kModeExitFileSelect = 12,
  kModeLanguageSelect = 13,
  kModeFileSelect = 14,
  kModeExitLanguageSelect = 15,
  kModeIntro = 16,
  kModeDemo = 17,
};

// One recorded call: the stand-in's name and the argument words it was given.
struct RecordedCall {
  guest::addr_t address;
  std::string text;  // "name(a0, a1, ...)"
};

class StateTest : public ScriptTest {
 protected:
  static constexpr guest::addr_t kModeRecords = 0x80690000;
  static constexpr guest::addr_t kRoomLists = 0x80691000;
  static constexpr guest::addr_t kRoomNames = 0x80692000;
  static constexpr guest::addr_t kRoomSetups = 0x80693000;
  static constexpr guest::addr_t kDisplayList = 0x806A0000;
  static constexpr guest::addr_t kFrameBufferList = 0x806B0000;

  void SetUp() override;
  void TearDown() override;

  // A room of area `area` (0 or 1) whose main script waits `frames` frames and ends.
  RoomCatalogEntry add_room(int16_t area, int16_t room, const std::string& name, int32_t frames);
  // The main script of a room: any bytecode the test writes instead.
  void set_main_script(int16_t area, int16_t room, guest::addr_t bytecode);

  // One game frame: the frame step, then, unless the picture is frozen, the game-mode
  // slots' main draw and UI passes of the frame draw.
  void frame();
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      frame();
  }
  // Runs frames until the mode is `mode` (at most `limit`); the frames it took.
  int frames_until_mode(int16_t mode, int limit = 2000);
  // The pad for the next frames: buttons newly pressed and the auto-repeat buttons.
  void press(uint32_t pressed, uint32_t repeat = 0) {
    pad_pressed = pressed;
    pad_repeat = repeat;
  }

  // Which installed frame-buffer entry the next picture goes to.
  void draw_into_frame_buffer(int32_t entry);

  int16_t mode() const;
  bool frozen() const { return (data::game_flags(rdram) & kFlagDrawNothing) != 0; }
  GameModeSlot slot0() const { return game_mode_slots(rdram, 0); }
  GameModeRecord record_of(int16_t id) const;

  // The calls recorded since the last take, and their texts only.
  std::vector<RecordedCall> take_calls();
  std::vector<std::string> take_texts();
  // The texts of the recorded calls of the given names only, in order.
  std::vector<std::string> take_texts_of(const std::vector<std::string>& names);
  // An action run after the stand-in at `address` has recorded its call; its result is
  // the stand-in's v0.
  void on_call(guest::addr_t address, std::function<uint32_t(recomp_context*)> action);

 public:
  // What the controller read of the frame step gives.
  uint32_t pad_pressed = 0;
  uint32_t pad_repeat = 0;
};

}  // namespace game::testing
