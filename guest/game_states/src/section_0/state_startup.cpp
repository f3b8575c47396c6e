/*
 * Resets the game at start-up, supplies the backdrop fade that other modes use, and prepares the
 * logos mode. The start-up waits a few steps with drawing off, then sets the game status to its
 * defaults, runs the reset lists, applies the saved sound setting and asks for the logos. The
 * backdrop's level and colour live in the game status; the setters and fade steps change only
 * those fields, and update_backdrop_overlay must follow to put them on the screen overlay.
 */
#include "game_states/state_startup.h"
#include "game_modes.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "recomp/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {

constexpr int8_t kStartupWaitSteps = 3;

// The start-up's own resets around the full reset's two parts.
constexpr guest::Step kStartupHudBuffer[] = {guest::step<call::hud_elements_set_battle_buffer, 0, 0>};
constexpr guest::Step kStartupSoundAndMenuResets[] = {
    guest::step<call::music_stop_both>,     guest::step<call::windows_reset>,
    guest::step<call::partner_state_reset>, guest::step<call::sound_manager_init>,
    guest::step<call::music_volumes_init>,  guest::step<call::stage_fx_reset>,
};

}  // namespace

void state_init_startup(guest::Rdram rdram) {
  data::game_flags(rdram) |= kFlagDrawNothing;
  game_status(rdram).state_step() = kStartupWaitSteps;
}
GUEST_FUNCTION(guest::kMainSection, 0x80033540, state_init_startup)

// Three steps with drawing off, then every system reset in the fourth, which also
// hands over to the logos.
void state_step_startup(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  if (status.state_step() != 0) {
    status.state_step() = static_cast<int8_t>(status.state_step() - 1);
    return;
  }
  // Clears the whole word, the drawing-off flag included, so the clearing near the end matters
  // only if one of the resets has set that flag again.
  data::game_flags(rdram) = 0;
  status.area() = 0;
  status.in_battle() = kContextField;
  // Differs from the area 0 set above, so state_init_change_map would treat a first change into
  // area 0 as a new area.
  status.previous_area() = -1;
  status.room() = 0;
  status.entry() = 0;
  status.saved_flag_76() = 0;
  status.freeze_state() = 0;
  status.steed_state() = 0;
  status.intro_chapter() = -1;
  status.battle_flags() = 0;
  // load_field_common_init later copies this value into the script variable of saved byte 1.
  status.save_byte_1_seed() = 0xFF;
  status.demo_state() = kDemoOff;

  run_calls(rdram, kFullResetHead);
  run_calls(rdram, kStartupHudBuffer);
  run_calls(rdram, kFullResetTail);
  run_calls(rdram, kStartupSoundAndMenuResets);

  for (int32_t i = 0; i < 4; ++i) {
    status.repeat_delay(i) = 15;
    status.repeat_interval(i) = 4;
  }
  // The settings have to be loaded before the mono flag is read. The choice goes both to the game
  // status and to the sound engine, which keeps the two in agreement.
  call::load_global_settings(rdram);
  if (global_settings(rdram).mono_output() != 0) {
    status.stereo_output() = 0;
    call::snd_output_mono(rdram);
  } else {
    status.stereo_output() = 1;
    call::snd_output_stereo(rdram);
  }
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  call::switch_game_mode(rdram, kLogosMode);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033568, state_step_startup)

void set_backdrop_level(guest::Rdram rdram, int16_t level) { game_status(rdram).backdrop_level() = level; }
GUEST_FUNCTION(guest::kMainSection, 0x800337D0, set_backdrop_level)

void set_backdrop_rgb(guest::Rdram rdram, int16_t grey) {
  const GameStatusRecord status = game_status(rdram);
  status.backdrop_blue() = grey;
  status.backdrop_green() = grey;
  status.backdrop_red() = grey;
}
GUEST_FUNCTION(guest::kMainSection, 0x800337E0, set_backdrop_rgb)

int32_t step_backdrop_fade_in(guest::Rdram rdram, int32_t step) {
  const guest::Field<int16_t> level = game_status(rdram).backdrop_level();
  // The end is reported one call late. Level 3 with a step of 6 gives -3, which is stored as clear
  // with the answer 0; the next call finds it clear and answers 1.
  if (level == kBackdropClear)
    return 1;
  const int32_t next = level - step;
  level = static_cast<int16_t>(next < 0 ? kBackdropClear : next);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800337F8, step_backdrop_fade_in)

int32_t step_backdrop_fade_out(guest::Rdram rdram, int32_t step) {
  const guest::Field<int16_t> level = game_status(rdram).backdrop_level();
  if (level == kBackdropCovered)
    return 1;
  // Added in 32 bits and limited before it is narrowed: 250 plus 10 is 260, which is stored as
  // covered, while 245 plus 10 is 255 and is stored unchanged.
  const int32_t next = level + step;
  level = static_cast<int16_t>(next >= 256 ? kBackdropCovered : next);
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80033830, step_backdrop_fade_out)

void update_backdrop_overlay(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(status.backdrop_level()));
  // Only the low byte of each colour is passed on, so a stored 256 would show as 0.
  call::screen_overlay_set_rgb(rdram, 0, status.backdrop_red() & 0xFF, status.backdrop_green() & 0xFF,
                               status.backdrop_blue() & 0xFF);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033874, update_backdrop_overlay)

// Never drawn while the picture is frozen, which the start-up keeps it until it hands
// over.
void state_drawUI_startup(guest::Rdram rdram) { call::draw_filled_rect(rdram, 0, 0, 319, 239, 0, 0, 0, 255); }
GUEST_FUNCTION(guest::kMainSection, 0x80033788, state_drawUI_startup)

void state_init_logos(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  call::general_heap_init(rdram);
  status.state_step() = 0;
  status.state_timer() = 0;
  status.state_skip() = 0;
  // Level and colour are only stored here; the overlay takes them from update_backdrop_overlay
  // further down.
  call::set_backdrop_level(rdram, kBackdropCovered);
  call::set_backdrop_rgb(rdram, 0);
  // The heap has just been emptied, so the block always fits.
  const guest::addr_t block = call::game_alloc(rdram, kLogoImagesSize);
  data::logo_images_block(rdram) = block;
  call::load_rom_range(rdram, kLogoImagesRomStart, kLogoImagesRomEnd, block);
  data::logo_image_first(rdram) = block;
  // The block holds the images in the order first, third, second: the first takes 0x7000 bytes,
  // the third the 0xE000 after it, and the second starts at 0x15000.
  data::logo_image_third(rdram) = block + 0x7000;
  data::logo_image_second(rdram) = block + 0x15000;
  call::si_post_reset_request(rdram);
  call::init_all_cameras(rdram);
  set_up_picture_camera(rdram);
  run_calls(rdram, kPictureScreenResets);
  data::game_flags(rdram) |= kFlagSkipWorldRender;
  call::update_backdrop_overlay(rdram);
  status.background_flags() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80033E70, state_init_logos)

}  // namespace game
