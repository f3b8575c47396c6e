/*
 * Plays the intro's chapters: each covers the screen, stops drawing, loads its room, waits for the
 * room's main script and uncovers the picture. state_init_intro takes a chapter's settings from a
 * table and rewinds state_step to kCover; state_step_intro then runs the one matching step
 * function, which moves state_step on by itself. A skip and the end of the chapters share one way
 * out: the chapter becomes kIntroOver, the cover, blank and load steps run again, and the load
 * step resets the game and switches to the title screen.
 */
#include "game_states/state_intro.h"
#include "game_modes.h"

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_states/state_startup.h"
#include "recomp/main_section.h"
#include "state_calls.h"

namespace game {

using namespace states;

namespace {

constexpr uint32_t kSkipButtons = 0xF000;  // A, B, Z and Start

// Stored in the status record's state_step and passed through in this order. No step function
// leaves kUncover; a new call of state_init_intro does.
enum IntroStep : int8_t { kCover = 0, kBlank = 1, kLoad = 2, kRoomStart = 3, kUncover = 4 };

// What each of the two chapters sets up; every later chapter ends the intro.
struct IntroChapter {
  // The level the cover starts from. Chapter 0 starts at 255 and is covered after one frame;
  // chapter 1 climbs from 0 by 12 and is held at 255 on the 22nd frame.
  int16_t level;
  // Used for red, green and blue alike.
  int16_t grey;
  uint32_t type;
  // Added to the level per frame while covering, and taken from it per frame while uncovering.
  int16_t cover_step, uncover_step;
  int16_t area, room, entry;
};
constexpr IntroChapter kChapters[] = {
    {255, 208, 0, 16, 4, 5, 5, 3},
    {0, 0, 1, 12, 4, 5, 4, 4},
};

void set_back_overlay(guest::Rdram rdram) {
  // Type and colours are stored wider than a byte, and only their low bytes are passed on.
  call::screen_overlay_set_back(rdram, static_cast<int32_t>(data::intro_overlay_type(rdram) & 0xFF),
                                static_cast<float>(data::intro_overlay_level(rdram)));
  call::screen_overlay_set_rgb(rdram, 1, data::intro_overlay_red(rdram) & 0xFF, data::intro_overlay_green(rdram) & 0xFF,
                               data::intro_overlay_blue(rdram) & 0xFF);
  call::update_backdrop_overlay(rdram);
}

// The story's fixed start for the player in every chapter's room.
void set_up_story_player(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.hp() = 10;
  stats.max_hp() = 10;
  stats.base_max_hp() = 10;
  stats.fp() = 5;
  stats.max_fp() = 5;
  stats.base_max_fp() = 5;
  stats.max_bp() = 2;
  stats.boots_level() = 0;
  stats.hammer_level() = -1;
  stats.spend_counter() = 0;
  stats.level() = 0;
  for (int32_t i = 0; i < 12; ++i)
    stats.partner_in_party(i) = 0;
  stats.current_partner() = 0;
}

}  // namespace

// Also called directly, without a mode change, by the intro's step and by the intro
// rooms' script functions whenever the chapter changes.
void state_init_intro(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  // Rewinding the step is what lets a direct call restart the sequence in the middle of a chapter.
  status.state_step() = kCover;
  call::stage_fx_set_target_a(rdram, 1.0f);
  call::stage_fx_set_target_b(rdram, 0.3f);
  call::set_backdrop_level(rdram, kBackdropClear);
  const int8_t chapter = status.intro_chapter();
  // Only these two values index kChapters; any other, negative ones included, ends the intro
  // below.
  if (chapter == 0 || chapter == 1) {
    const IntroChapter& c = kChapters[chapter];
    data::intro_overlay_level(rdram) = c.level;
    data::intro_overlay_red(rdram) = c.grey;
    data::intro_overlay_green(rdram) = c.grey;
    data::intro_overlay_blue(rdram) = c.grey;
    data::intro_overlay_type(rdram) = c.type;
    data::intro_cover_step(rdram) = c.cover_step;
    data::intro_uncover_step(rdram) = c.uncover_step;
    data::intro_skip_state(rdram) = kIntroMaySkip;
    status.area() = c.area;
    status.room() = c.room;
    status.entry() = c.entry;
  } else {
    data::intro_cover_step(rdram) = 6;
    data::intro_uncover_step(rdram) = 6;
    data::intro_skip_state(rdram) = kIntroNoSkipping;
    call::set_backdrop_rgb(rdram, kBackdropLightGrey);
    status.intro_chapter() = kIntroOver;
    // Cycles through 0 to 3, moving on each time the intro ends: 3 becomes 4 and is stored as 0.
    const uint8_t variant = static_cast<uint8_t>(data::intro_variant(rdram) + 1);
    data::intro_variant(rdram) = variant == 4 ? 0 : variant;
  }
  set_back_overlay(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80036650, state_init_intro)

namespace {

// The steps of a chapter of the intro; each returns whether the frame goes on to the
// back overlay (a step that left the mode or waits on the room's script ends it).
bool intro_cover(guest::Rdram rdram, const GameStatusRecord status) {
  const guest::Field<int16_t> level = data::intro_overlay_level(rdram);
  call::update_effects_frame(rdram);
  call::update_cameras(rdram);
  // On the way out the backdrop's fade does the covering, and the overlay level is left as it was.
  if (status.intro_chapter() == kIntroOver) {
    call::stage_fx_set_target_b(rdram, 0.0f);
    if (call::step_backdrop_fade_out(rdram, data::intro_cover_step(rdram)) != 0) {
      status.state_step() = kBlank;
      call::stage_fx_set_draw_routine(rdram, 0);
    }
  } else {
    level = static_cast<int16_t>(level + data::intro_cover_step(rdram));
    // The step can overshoot, as 252 + 12 = 264 does, so the level is set back to 255.
    if (level >= 255) {
      level = 255;
      status.state_step() = kBlank;
      call::stage_fx_set_draw_routine(rdram, 0);
    }
  }
  return true;
}

bool intro_blank(guest::Rdram rdram, const GameStatusRecord status) {
  // Set one frame ahead of the load, so that drawing is already off when the room is replaced.
  data::game_flags(rdram) |= kFlagDrawNothing;
  status.state_step() = kLoad;
  return true;
}

bool intro_load(guest::Rdram rdram, const GameStatusRecord status) {
  call::stage_fx_set_draw_routine(rdram, 0);
  status.in_battle() = kContextField;
  status.saved_flag_76() = 0;
  status.freeze_state() = 0;
  status.steed_state() = 0;
  // The way out for both a skip and the last chapter. Returning false keeps the back overlay from
  // being set after the mode has been switched.
  if (status.intro_chapter() == kIntroOver) {
    run_calls(rdram, kFullResetHead);
    run_calls(rdram, kFullResetTail);
    call::switch_game_mode(rdram, kTitleScreenMode);
    return false;
  }
  // The stats are in place before the room is loaded.
  set_up_story_player(rdram);
  call::load_room(rdram, status.area(), status.room(), 0);
  status.state_step() = kRoomStart;
  call::player_begin_input_lock(rdram);
  return true;
}

bool intro_room_start(guest::Rdram rdram, const GameStatusRecord status) {
  // Already one step below full: with a step of 4 this is 251, and it is written again each frame
  // while the script is awaited.
  data::intro_overlay_level(rdram) = static_cast<int16_t>(255 - data::intro_uncover_step(rdram));
  data::game_flags(rdram) &= ~(kFlagDrawNothing | kFlagSkipWorldRender);
  // Only camera 0 is enabled again; the others keep their flags.
  cameras(rdram, 0).flags() &= static_cast<uint16_t>(~kCameraDisabled);
  call::update_player(rdram);
  call::update_encounters(rdram);
  call::step_all_npcs(rdram);
  call::update_effects_frame(rdram);
  call::update_cameras(rdram);
  // The chapter's room starts once its main script has run its course.
  if (call::is_script_id_live(rdram, status.room_main_script()) != 0)
    return false;
  status.state_step() = kUncover;
  status.previous_area() = status.area();
  return true;
}

bool intro_uncover(guest::Rdram rdram, const GameStatusRecord) {
  const guest::Field<int16_t> level = data::intro_overlay_level(rdram);
  call::update_effects_frame(rdram);
  call::update_cameras(rdram);
  call::step_all_npcs(rdram);
  if (level == 0) {
    call::screen_overlay_set_front(rdram, 255, -1.0f);
    call::screen_overlay_set_back(rdram, 255, -1.0f);
  } else {
    // From 251 in steps of 4, 62 frames leave 3, and the next would give -1 and is held at 0. The
    // frame after that turns the overlays off.
    const int16_t next = static_cast<int16_t>(level - data::intro_uncover_step(rdram));
    level = next < 0 ? int16_t{0} : next;
  }
  return true;
}

struct IntroStepEntry {
  int8_t step;
  bool (*run)(guest::Rdram, GameStatusRecord);
};
constexpr IntroStepEntry kIntroSteps[] = {
    {kCover, intro_cover},          {kBlank, intro_blank},     {kLoad, intro_load},
    {kRoomStart, intro_room_start}, {kUncover, intro_uncover},
};

}  // namespace

void state_step_intro(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  // Copied before anything runs, because the step functions change state_step themselves.
  const int8_t step = status.state_step();
  if (status.intro_chapter() != kIntroOver) {
    // A press is remembered in any step and acted on in the steps with the screen
    // covered or the chapter playing.
    if (data::intro_skip_state(rdram) == kIntroMaySkip && (status.buttons_pressed(0) & kSkipButtons) != 0)
      data::intro_skip_state(rdram) = kIntroSkipRequested;
    if (data::intro_skip_state(rdram) == kIntroSkipRequested &&
        (step == kCover || step == kBlank || step == kUncover)) {
      // state_init_intro turns a chapter other than 0 and 1 into kIntroOver and rewinds to kCover,
      // so the skip leaves through the ordinary steps. Presses made during kLoad or kRoomStart
      // wait until kUncover.
      status.intro_chapter() = kIntroChapterSkipped;
      call::state_init_intro(rdram);
      return;
    }
  }
  // Compares with the copy, so at most one step runs per frame even when it moves state_step on to
  // a later entry.
  for (const IntroStepEntry& entry : kIntroSteps) {
    if (entry.step == step && !entry.run(rdram, status))
      return;
  }
  set_back_overlay(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80036854, state_step_intro)

void state_drawUI_intro(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80036DE0, state_drawUI_intro)

}  // namespace game
