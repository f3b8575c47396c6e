/*
 * Plays the demo as a table of scenes. Each step in this mode starts the scene at the status
 * record's index, as a room or a battle, and then moves the index on, so coming back to the mode
 * starts the next one. An end, asked for through demo_state or reached as a scene, covers the
 * picture, counts down a few steps, resets the systems and goes to the title screen.
 */
#include "game_states/state_demo.h"
#include "game_modes.h"

#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_states/state_startup.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "state_calls.h"

namespace game {

using namespace states;

namespace {

constexpr int16_t kDemoEndGrey = 224;
constexpr int32_t kSavedByte0 = -170000000;  // the script variable word of saved byte 0

// The step's own kinds beside the scene kinds.
constexpr uint16_t kEndRequested = kDemoSceneEnd;
// Must differ from the scene kinds, since both are labels of the same switch.
constexpr uint16_t kEnding = 4;

void start_room_scene(guest::Rdram rdram, DemoScene scene) {
  const GameStatusRecord status = game_status(rdram);
  {
    guest::Frame frame(rdram);
    // Two 16-bit results share these four bytes: the area at offset 0, the room at offset 2.
    const guest::addr_t indices = frame.bytes(4);
    call::find_map_indices_by_name(rdram, scene.map_name(), indices, indices + 2);
    status.area() = guest::load<int16_t>(rdram, indices);
    status.room() = guest::load<int16_t>(rdram, indices + 2);
  }
  status.character_flags() = scene.kind() == kDemoSceneRoomAlternateSprites ? 1 : 0;
  status.entry() = static_cast<int16_t>(scene.entry_or_id());
  player_stats(rdram).current_partner() = static_cast<int8_t>(scene.partner());
  // A negative width, as the scenes have it.
  call::camera_build_viewport(rdram, 0, 29, 20, -262, 177);
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kSavedByte0, static_cast<int32_t>(scene.story_byte()));
  // The index still names the scene being started, as state_step_demo advances it only afterwards;
  // so scene 0 gets transition 3 and later ones get 2.
  call::choose_map_transition(rdram, status.demo_scene() == 0 ? 3 : 2);
  call::switch_game_mode(rdram, kDemoRoomMode);
}

}  // namespace

// A demo that already runs keeps its scene index.
void state_init_demo(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  // Other states are left alone, so an end requested during a scene is still there for
  // state_step_demo.
  if (status.demo_state() == kDemoOff) {
    status.demo_scene() = 0;
    status.demo_state() = kDemoRunning;
  }
  status.demo_stick_x() = 0;
  status.demo_buttons() = 0;
  status.demo_stick_y() = 0;
  call::snd_disable_sfx(rdram);
  call::choose_map_transition(rdram, 2);
  call::screen_overlay_set_front(rdram, 0, 255.0f);
  call::save_vars_clear(rdram);
  call::reset_script_tables(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80038080, state_init_demo)

void state_step_demo(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  const DemoScene scene = demo_scenes(rdram, status.demo_scene());
  // The demo's own state outranks the table: a requested or running end is handled whatever scene
  // the index names.
  const uint16_t kind = status.demo_state() == kDemoEndRequested ? kEndRequested
                        : status.demo_state() == kDemoEnding     ? kEnding
                                                                 : scene.kind();
  switch (kind) {
    case kDemoSceneRoom:
    case kDemoSceneRoomAlternateSprites:
      start_room_scene(rdram, scene);
      break;
    case kDemoSceneBattle:
      call::load_demo_battle(rdram, static_cast<int32_t>(scene.entry_or_id()));
      break;
    case kEndRequested:
      call::set_backdrop_level(rdram, kBackdropCovered);
      call::set_backdrop_rgb(rdram, kDemoEndGrey);
      // The ending steps count 3 to 2, 2 to 1 and 1 to 0, and the one that reaches 0 does the
      // reset in the same call.
      status.state_step() = 3;
      data::game_flags(rdram) |= kFlagDrawNothing;
      call::update_backdrop_overlay(rdram);
      status.demo_state() = kDemoEnding;
      break;
    case kEnding:
      if (status.state_step() != 0)
        status.state_step() = static_cast<int8_t>(status.state_step() - 1);
      if (status.state_step() == 0) {
        status.demo_scene() = 0;
        status.demo_state() = kDemoOff;
        status.character_flags() = 0;
        call::snd_enable_sfx(rdram);
        // Set ahead of the reset lists, because the systems' inits choose between field and battle
        // tables by it.
        status.in_battle() = kContextField;
        status.saved_flag_76() = 0;
        status.freeze_state() = 0;
        status.steed_state() = 0;
        data::game_flags(rdram) &= ~kFlagDrawNothing;
        run_calls(rdram, kFullResetHead);
        run_calls(rdram, kFullResetTail);
        call::switch_game_mode(rdram, kTitleScreenMode);
      }
      // Returning here skips the advance below, which would move the index off the 0 just stored.
      return;
    default:
      break;
  }
  // The last scene repeats.
  const int8_t next = static_cast<int8_t>(status.demo_scene() + 1);
  status.demo_scene() = next > kLastDemoScene ? kLastDemoScene : next;
}
GUEST_FUNCTION(guest::kMainSection, 0x800380F4, state_step_demo)

}  // namespace game
