/*
 * Moves the field from one room to another in three game modes: a room change under a screen
 * transition, a field load with or without a save, and a reload of the current room. Each init
 * sets a starting sub-step, and the step function then works through the rest: cover the picture,
 * stop drawing, wait, load the room, let its main script finish, uncover, and ask for the field
 * mode. The modes share one sub-step, one countdown and one overlay level in guest memory, so an
 * init has to run before the first step of its mode.
 */
#include "game_states/state_map.h"
#include "game_modes.h"

#include "boot_core/time_freeze.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "recomp/main_section.h"
#include "state_calls.h"

namespace game {

using namespace states;

namespace {

// Counted down with drawing off before a room is loaded. A start of 4 uses up four calls of
// counted_down, so the load falls in the fifth.
constexpr int16_t kLoadWaitFrames = 4;
constexpr int16_t kRoomStartFrames = 2;
constexpr int16_t kDefaultFadeStep = 20;
constexpr int32_t kSavedByte1 = -169999999;  // the script variable word of saved byte 1

bool demo_running(guest::Rdram rdram) { return game_status(rdram).demo_state() != kDemoOff; }

void next_substate(guest::Rdram rdram) {
  // Adds one instead of naming the target, so the same helpers serve two modes: after the load,
  // state_step_change_map goes from 2 to 3 and state_step_load_field from 0 to 1. The sub-steps of
  // each must therefore stay consecutive.
  data::map_change_substate(rdram) = static_cast<int16_t>(data::map_change_substate(rdram) + 1);
}

// True once the counter has run out; counts it down otherwise.
bool counted_down(guest::Rdram rdram) {
  if (data::map_change_counter(rdram) == 0)
    return true;
  // The call that takes the counter from 1 to 0 still answers false; only the next one answers
  // true. Zero is never passed, so later calls keep answering true until the counter is set again.
  data::map_change_counter(rdram) = static_cast<int16_t>(data::map_change_counter(rdram) - 1);
  return false;
}

// The transition's step answers in its low halfword whether it has finished.
bool transition_done(int32_t step_result) { return (step_result & 0xFFFF) != 0; }

// The destination room's load, with the player's input held outside a demo.
void load_destination(guest::Rdram rdram, int16_t load_type) {
  const GameStatusRecord status = game_status(rdram);
  // Both fields are written ahead of load_room, so the load already runs with them in place.
  status.in_battle() = kContextField;
  status.freeze_state() = 0;
  // The destination is whatever area and room the game status holds now, so the caller of the mode
  // must have stored them beforehand.
  call::load_room(rdram, status.area(), status.room(), load_type);
}

// Takes the input lock that enter_room gives back. Both test the demo state, so the pair balances
// only if that state is the same at both ends.
void lock_input_and_start(guest::Rdram rdram) {
  if (!demo_running(rdram))
    call::player_begin_input_lock(rdram);
  call::update_cameras(rdram);
  // The load wait has left the counter at zero, so it has to be refilled here or
  // run_room_first_frames would look at the script in its very first frame.
  data::map_change_counter(rdram) = kRoomStartFrames;
  next_substate(rdram);
}

// The room's first frames, until its main script has run its course; the picture then
// shows again.
void run_room_first_frames(guest::Rdram rdram) {
  call::update_encounters(rdram);
  call::step_all_npcs(rdram);
  call::update_player(rdram);
  call::update_cameras(rdram);
  // With a start of 2, the first two frames end here and the third is the earliest that can show
  // the picture.
  if (!counted_down(rdram))
    return;
  // There is no time limit: a main script that stays live keeps the picture off and the mode in
  // this sub-step.
  if (call::is_script_id_live(rdram, game_status(rdram).room_main_script()) == 0) {
    data::game_flags(rdram) &= ~kFlagDrawNothing;
    next_substate(rdram);
  }
}

void step_room_under_transition(guest::Rdram rdram) {
  call::step_all_npcs(rdram);
  call::update_player(rdram);
  call::update_effects_frame(rdram);
  call::update_cameras(rdram);
}

void enter_room(guest::Rdram rdram) {
  step_room_under_transition(rdram);
  // The overlay routine gets the guest address of the level, not its value, so it can change the
  // level in place. Until it reports the end, the input lock and the mode stay as they are.
  if (!transition_done(call::update_enter_map_screen_overlay(rdram, data::map_change_level.address)))
    return;
  if (!demo_running(rdram))
    call::player_end_input_lock(rdram);
  call::screen_overlay_set_front(rdram, 255, -1.0f);
  call::switch_game_mode(rdram, kFieldMode);
}

}  // namespace

void state_init_change_map(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  data::map_change_level(rdram) = 0;
  data::map_change_fade_step(rdram) = kDefaultFadeStep;
  data::map_change_substate(rdram) = 0;
  // The area must already be the destination's. Going from area 3 to area 5 sets the flag to 1 and
  // records 5; the next change inside area 5 finds both equal and sets it to 0.
  if (status.previous_area() == status.area()) {
    status.clear_room_vars() = 0;
  } else {
    status.clear_room_vars() = 1;
    status.previous_area() = status.area();
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80036130, state_init_change_map)

void state_step_change_map(guest::Rdram rdram) {
  switch (data::map_change_substate(rdram)) {
    case 0:
      // The old room keeps moving until the transition has covered it.
      step_room_under_transition(rdram);
      if (transition_done(call::update_exit_map_screen_overlay(rdram, data::map_change_level.address)))
        next_substate(rdram);
      break;
    case 1:
      data::game_flags(rdram) |= kFlagDrawNothing;
      call::si_post_reset_request(rdram);
      data::map_change_counter(rdram) = kLoadWaitFrames;
      next_substate(rdram);
      break;
    case 2:
      // A demo's room change goes back to the demo, which takes over from the next frame.
      if (demo_running(rdram))
        call::switch_game_mode(rdram, kDemoMode);
      if (!counted_down(rdram))
        break;
      load_destination(rdram, kLoadRoomNormally);
      call::set_time_freeze_mode(rdram, 0);
      call::rumble_resume_all(rdram);
      lock_input_and_start(rdram);
      break;
    case 3:
      run_room_first_frames(rdram);
      break;
    case 4:
      enter_room(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003617C, state_step_change_map)

void switch_to_map_change_covered(guest::Rdram rdram) {
  // The two writes below must come after the mode's init, which sets both to 0. Level 255 starts
  // fully covered, and sub-step 1 passes over the closing transition.
  call::switch_game_mode(rdram, kMapChangeMode);
  data::map_change_level(rdram) = 255;
  data::map_change_substate(rdram) = 1;
}

void state_drawUI_change_map(guest::Rdram rdram) {
  // These are the sub-steps in which a transition plays over a visible room; from 1 to 3 drawing
  // is switched off.
  if (data::map_change_substate(rdram) == 0 || data::map_change_substate(rdram) == 4)
    call::status_bar_frame(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x800363FC, state_drawUI_change_map)

// Room script functions halve the reload's fade-in with 10.
void set_map_change_fade_step(guest::Rdram rdram, int16_t step) { data::map_change_fade_step(rdram) = step; }
GUEST_FUNCTION(guest::kMainSection, 0x80035DF0, set_map_change_fade_step)

void state_init_load_field(guest::Rdram rdram) {
  data::map_load_from_file(rdram) = 0;
  call::load_field_common_init(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035E00, state_init_load_field)

void state_init_load_field_from_file(guest::Rdram rdram) {
  data::map_load_from_file(rdram) = 1;
  // Chosen before the common init, because that already calls the exit overlay once.
  call::choose_map_transition(rdram, 8);
  call::load_field_common_init(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035E24, state_init_load_field_from_file)

// The screen is shown fully covered from the first frame.
void load_field_common_init(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  data::map_change_substate(rdram) = 0;
  data::map_change_counter(rdram) = kLoadWaitFrames;
  data::map_change_level(rdram) = 255;
  status.entry_walk_length() = 0.0f;
  call::rumble_resume_all(rdram);
  call::update_exit_map_screen_overlay(rdram, data::map_change_level.address);
  data::game_flags(rdram) |= kFlagDrawNothing;
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kSavedByte1, static_cast<int32_t>(status.save_byte_1_seed()));
  data::time_freeze_mode(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80035E54, load_field_common_init)

void state_step_load_field(guest::Rdram rdram) {
  switch (data::map_change_substate(rdram)) {
    case 0: {
      if (!counted_down(rdram))
        break;
      load_destination(rdram, data::map_load_from_file(rdram) != 0 ? kLoadRoomFromSave : kLoadRoomNormally);
      const GameStatusRecord status = game_status(rdram);
      // Recorded so that the first room change inside the loaded area compares equal in
      // state_init_change_map and leaves clear_room_vars at 0.
      status.previous_area() = status.area();
      call::set_time_freeze_mode(rdram, 0);
      lock_input_and_start(rdram);
      break;
    }
    case 1:
      run_room_first_frames(rdram);
      break;
    case 2:
      enter_room(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80035EEC, state_step_load_field)

// Reads the game status's state byte, not the loading's own.
void state_drawUI_load_field(guest::Rdram rdram) {
  if (game_status(rdram).state_step() == 2)
    call::status_bar_frame(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x800360FC, state_drawUI_load_field)

// The player's action handlers stay held: nothing in this mode lets them go.
void state_init_reload_field(guest::Rdram rdram) {
  data::map_change_level(rdram) = 255;
  data::map_change_fade_step(rdram) = kDefaultFadeStep;
  data::map_change_substate(rdram) = 1;
  player_record(rdram).flags() |= PlayerRecord::kActionLocked;
}
GUEST_FUNCTION(guest::kMainSection, 0x80036430, state_init_reload_field)

void state_step_reload_field(guest::Rdram rdram) {
  switch (data::map_change_substate(rdram)) {
    case 1:
      data::game_flags(rdram) |= kFlagDrawNothing;
      call::si_post_reset_request(rdram);
      data::map_change_counter(rdram) = kLoadWaitFrames;
      data::map_change_substate(rdram) = 2;
      break;
    case 2:
      if (!counted_down(rdram))
        break;
      load_destination(rdram, kLoadRoomNormally);
      call::rumble_resume_all(rdram);
      data::map_change_substate(rdram) = 3;
      break;
    case 3:
      call::update_encounters(rdram);
      call::step_all_npcs(rdram);
      if (call::is_script_id_live(rdram, game_status(rdram).room_main_script()) != 0)
        return;  // the overlay is left as it is this frame
      data::game_flags(rdram) &= ~kFlagDrawNothing;
      data::map_change_substate(rdram) = 4;
      break;
    case 4: {
      // With a step of 20 the level runs 255, 235 and so on to 15, then reaches -5 in the
      // thirteenth frame, which ends the fade. Exactly 0 does not end it: a step of 15 reaches 0
      // in frame 17 and finishes in frame 18. The step has to be positive.
      const int16_t level = static_cast<int16_t>(data::map_change_level(rdram) - data::map_change_fade_step(rdram));
      data::map_change_level(rdram) = level;
      if (level < 0) {
        // Clamped so that the overlay call at the end of the function gets 0 and not a negative
        // level. Sub-step 5 has no case, so a further step would only set the overlay again.
        data::map_change_level(rdram) = 0;
        data::map_change_substate(rdram) = 5;
        call::screen_overlay_set_front(rdram, 255, -1.0f);
        call::switch_game_mode(rdram, kFieldMode);
      }
      step_room_under_transition(rdram);
      break;
    }
    default:
      break;
  }
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(data::map_change_level(rdram)));
}
GUEST_FUNCTION(guest::kMainSection, 0x8003646C, state_step_reload_field)

void state_drawUI_reload_field(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80036640, state_drawUI_reload_field)

}  // namespace game
