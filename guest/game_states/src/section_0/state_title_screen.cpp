/*
 * Runs the title screen from unpacking its images to asking for the next mode, and builds the
 * display lists for its logo, text and blinking prompt. The state byte selects one step function
 * per frame: delay, fade in, wait, start, leave, switch. Waiting ends with A or Start, or with a
 * time-out that alternates between the intro and the demo. The countdown and hold length in the
 * game status join the two halves: the steps count down, and the drawing turns the ratio of the
 * two into the logo's slide and the text's fade.
 */
#include "game_states/state_title_screen.h"
#include "game_modes.h"

#include <algorithm>

#include "boot_core/time_freeze.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/game_states.h"
#include "data/script_interpreter.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_states/game_mode_slots.h"
#include "game_states/state_startup.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"

namespace game {

using namespace states;

namespace {

// Counted from the mode's first step, so the delay and the fade-in use up part of it.
constexpr int16_t kTimeoutFrames = 480;
constexpr int16_t kMusicFadeOutAt = 120;
constexpr uint32_t kStartButtons = 0x8000 | 0x1000;  // A, Start
constexpr int32_t kTitleSong = 0x6A;
constexpr int32_t kStartSong = 0x69;
constexpr int32_t kStartSound = 0xD5;

enum TitleStep : int8_t { kDelay = 0, kFadeIn = 1, kWaiting = 2, kStarting = 4, kLeaving = 5, kSwitching = 6 };

// The modes that follow each choice.

constexpr guest::Step kLeavingResets[] = {
    guest::step<call::general_heap_init>,  guest::step<call::render_queue_init>, guest::step<call::init_all_cameras>,
    guest::step<call::entity_models_init>, guest::step<call::animators_init>,    guest::step<call::reset_npc_list>,
    guest::step<call::hud_elements_init>,  guest::step<call::sprites_init, 0>,   guest::step<call::entities_init, 1>,
    guest::step<call::windows_reset>,
};

void set_song(guest::Rdram rdram, int32_t song, int32_t fade_ms) {
  call::music_set_song(rdram, 0, song, 0, fade_ms, 8);
}

bool attract_choice(int16_t choice) { return choice == kTitleChoiceIntro || choice == kTitleChoiceDemo; }

using gbi::TexelFormat;
using gbi::TexelSize;

// A texture rectangle on tile 0 over pixel rows and columns in 10.2 fixed point, from
// texture coordinate (0, t) in steps of 1.0.
void append_texture_rectangle(guest::Rdram rdram, gbi::RectangleFields corners, int16_t t = 0) {
  gfx_append(rdram, gbi::texture_rectangle(corners, {0, t, 0x0400, 0x0400}));
}

// The texels of one strip into TMEM and tile 0 over them.
void append_strip_load(guest::Rdram rdram, gbi::ImageFields image, uint16_t line, uint16_t right, uint16_t bottom) {
  // The texels go in through tile 7 and are then described again as tile 0, which the rectangles
  // draw from. The load sync keeps the load from overtaking earlier drawing, and the pipe sync
  // must come before tile 0 is changed. The right and bottom edges name the last texel in quarter
  // units, so a width of 200 is passed as 199 * 4.
  const gbi::Command load[] = {
      gbi::image_command(gbi::Op::SetTextureImage, image),
      gbi::set_tile({image.format, image.size, line, 0, 7}),
      gbi::load_sync(),
      gbi::load_tile({7, 0, 0, right, bottom}),
      gbi::pipe_sync(),
      gbi::set_tile({image.format, image.size, line, 0, 0}),
      gbi::set_tile_size({0, 0, 0, right, bottom}),
  };
  gfx_append(rdram, load);
}

}  // namespace

void state_init_title_screen(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  data::game_flags(rdram) = 0;
  data::time_freeze_mode(rdram) = 0;
  data::title_screen_marker(rdram) = 1;
  // Empties the heap before the title's own allocations, so blocks left by the previous mode must
  // no longer be in use.
  call::general_heap_init(rdram);
  call::msg_system_init(rdram);
  call::sound_set_mode(rdram, 0);
  status.state_step() = kDelay;
  status.state_timer() = 0;
  status.in_battle() = kContextField;
  status.intro_chapter() = -1;
  call::update_backdrop_overlay(rdram);
  {
    guest::Frame frame(rdram);
    // The archive reader returns the unpacked size through a guest address, so the four bytes must
    // lie in guest memory and not in a host variable. The frame lasts until the end of this block.
    const guest::addr_t size = frame.bytes(4);
    const guest::addr_t packed = call::read_asset_from_archive(rdram, data::kTitleAssetName, size);
    const guest::addr_t data = call::game_alloc(rdram, guest::load<uint32_t>(rdram, size));
    data::title_data(rdram) = data;
    call::decode_lz_asset(rdram, packed, data);
    // The packed copy is needed only for decoding; the unpacked block stays allocated because the
    // three image pointers below point into it.
    call::general_heap_free(rdram, packed);
    // The unpacked data starts with offsets counted from its own beginning: word 0 leads to the
    // logo, the word at 4 to the text and the word at 8 to the prompt.
    data::title_logo_image(rdram) = data + guest::load<uint32_t>(rdram, data);
    data::title_prompt_image(rdram) = data + guest::load<uint32_t>(rdram, data + 8);
    data::title_text_image(rdram) = data + guest::load<uint32_t>(rdram, data + 4);
  }
  call::init_all_cameras(rdram);
  set_up_picture_camera(rdram);
  run_calls(rdram, kPictureScreenResets);
  data::game_flags(rdram) |= kFlagSkipWorldRender;
  call::player_data_reset(rdram);
  data::game_flags(rdram) &= ~kFlagDrawNothing;
  // Registers the image drawing by its guest address. It is separate from
  // state_drawUI_title_screen, which adds only the prompt.
  call::set_game_mode_ui_draw(rdram, 0, call::appendGfx_title_screen.address);
  call::background_load(rdram, data::kTitleBackgroundName);
  call::background_set_image(rdram, data::kBackgroundImage);
  set_song(rdram, kTitleSong, 500);
  data::title_timeout(rdram) = kTimeoutFrames;
}
GUEST_FUNCTION(guest::kMainSection, 0x80036DF0, state_init_title_screen)

namespace {

// One frame of the title's steps: each returns whether the frame goes on to move the
// NPCs and the cameras (a step that chose where to go ends the frame at once).
struct TitleFrame {
  guest::Rdram rdram;
  GameStatusRecord status;
  // Both are handles onto guest memory, so the steps can write them through a const frame, and the
  // drawing functions read the new values from the game status.
  guest::Field<int8_t> countdown;
  guest::Field<int8_t> hold;

  void count_down() const {
    if (countdown != 0)
      countdown = static_cast<int8_t>(countdown - 1);
  }
  void to_switching() const {
    // Gives step_switching three frames that only count down, with drawing off, before its fourth
    // call resets the systems.
    countdown = 3;
    data::game_flags(rdram) |= kFlagDrawNothing;
    status.state_step() = kSwitching;
  }
};

bool step_delay(const TitleFrame& f) {
  data::title_start_delay(f.rdram) = 3;
  data::game_flags(f.rdram) |= kFlagDrawNothing;
  f.hold = 20;
  // Equal to the hold length, so the drawing's ratio starts at 20 / 20 = 1, with the logo at its
  // highest and the text invisible.
  f.countdown = f.hold.get();
  f.status.state_step() = kFadeIn;
  return true;
}

bool step_fade_in(const TitleFrame& f) {
  // Three more frames pass with drawing off; the fade and the picture start in the frame that
  // finds the delay at 0.
  if (data::title_start_delay(f.rdram) != 0) {
    data::title_start_delay(f.rdram) = static_cast<int16_t>(data::title_start_delay(f.rdram) - 1);
    return true;
  }
  f.count_down();
  data::game_flags(f.rdram) &= ~kFlagDrawNothing;
  // The backdrop step must stay on the left: it moves the level as well as testing it, and behind
  // the countdown test it would not run until the countdown had ended. The step lasts until both
  // are finished.
  if (call::step_backdrop_fade_in(f.rdram, 6) != 0 && f.countdown == 0)
    f.status.state_step() = kWaiting;
  call::update_backdrop_overlay(f.rdram);
  return true;
}

bool step_waiting(const TitleFrame& f) {
  guest::Rdram rdram = f.rdram;
  // The time-out falls by one a frame, so the equality holds for a single frame. The toggle is
  // nonzero when the intro is next, so the music is faded out only ahead of the intro, not the
  // demo.
  if (data::title_attract_toggle(rdram) != 0 && data::title_timeout(rdram) == kMusicFadeOutAt)
    set_song(rdram, -1, 3900);
  // Tested before the buttons, so the time-out wins if both fall in one frame. The toggle is read
  // first and flipped afterwards: 0 picks the demo and leaves 1, and the next time-out picks the
  // intro. The init does not reset it, so the alternation carries on across visits.
  if (data::title_timeout(rdram) == 0) {
    f.status.state_step() = kStarting;
    data::title_choice(rdram) = data::title_attract_toggle(rdram) != 0 ? kTitleChoiceIntro : kTitleChoiceDemo;
    data::title_attract_toggle(rdram) ^= 1;
    return false;
  }
  // Only a new press counts.
  if ((f.status.buttons_pressed(0) & kStartButtons) != 0) {
    f.status.state_step() = kStarting;
    data::title_choice(rdram) = kTitleChoiceStart;
    call::sound_start(rdram, kStartSound);
    set_song(rdram, kStartSong, 500);
    return false;
  }
  return true;
}

bool step_starting(const TitleFrame& f) {
  f.status.state_step() = kLeaving;
  call::set_backdrop_rgb(f.rdram, kBackdropLightGrey);
  // Sets the length of the leaving fade, 20 frames for the intro or demo and 10 for a start. The
  // countdown begins at the same value because the drawing divides by the hold length.
  f.hold = static_cast<int8_t>(attract_choice(data::title_choice(f.rdram)) ? 20 : 10);
  f.countdown = f.hold.get();
  return true;
}

bool step_leaving(const TitleFrame& f) {
  // The intro and demo fade the backdrop over the picture and wait for both the backdrop and the
  // countdown. A start leaves the backdrop alone and only lets the images go: ten frames count 10
  // down to 0 and the eleventh moves on.
  if (attract_choice(data::title_choice(f.rdram))) {
    f.count_down();
    if (call::step_backdrop_fade_out(f.rdram, 10) != 0 && f.countdown == 0)
      f.to_switching();
    call::update_backdrop_overlay(f.rdram);
  } else if (data::title_choice(f.rdram) == kTitleChoiceStart && f.countdown != 0) {
    f.count_down();
  } else {
    f.to_switching();
  }
  return true;
}

bool step_switching(const TitleFrame& f) {
  guest::Rdram rdram = f.rdram;
  if (f.countdown != 0) {
    f.count_down();
    return true;
  }
  // The resets empty the heap that holds the title images, so they run while drawing is still off.
  // The flags are cleared only after them.
  run_calls(rdram, kLeavingResets);
  data::game_flags(rdram) &= ~(kFlagDrawNothing | kFlagSkipWorldRender);
  f.status.entry() = 0;
  switch (data::title_choice(rdram)) {
    case kTitleChoiceIntro:
      f.status.intro_chapter() = 0;
      call::switch_game_mode(rdram, kIntroMode);
      break;
    case kTitleChoiceDemo:
      call::switch_game_mode(rdram, kDemoMode);
      break;
    case kTitleChoiceStart:
      f.status.area() = 0;
      f.status.room() = 11;
      f.status.entry() = 0;
      call::switch_game_mode(rdram, kNewGameMode);
      break;
    default:
      break;
  }
  return false;
}

struct TitleStepEntry {
  TitleStep step;
  bool (*run)(const TitleFrame&);
};
// Links each state value to its function. Value 3 has no entry; a state without one would run no
// step and go straight on to the NPC and camera updates.
constexpr TitleStepEntry kTitleSteps[] = {
    {kDelay, step_delay},       {kFadeIn, step_fade_in},  {kWaiting, step_waiting},
    {kStarting, step_starting}, {kLeaving, step_leaving}, {kSwitching, step_switching},
};

}  // namespace

void state_step_title_screen(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  const TitleFrame frame{rdram, status, status.title_countdown(), status.title_hold_length()};
  call::stage_fx_set_a_now(rdram, 1.0f);
  call::stage_fx_set_b_now(rdram, 0.0f);
  // The attract time-out counts from the mode's start.
  if (data::title_timeout(rdram) > 0)
    data::title_timeout(rdram) = static_cast<int16_t>(data::title_timeout(rdram) - 1);
  // Read once before the loop because the steps change the state byte. Comparing with the live
  // value would let the next entry match too, so that the delay would run on into the fade-in
  // within one frame.
  const int8_t step = status.state_step();
  for (const TitleStepEntry& entry : kTitleSteps) {
    if (entry.step == step && !entry.run(frame))
      return;
  }
  // Tested after the step, so a step that has just switched drawing off also skips these updates
  // in the same frame.
  if ((data::game_flags(rdram) & kFlagDrawNothing) == 0) {
    call::step_all_npcs(rdram);
    call::update_cameras(rdram);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800370B4, state_step_title_screen)

void state_drawUI_title_screen(guest::Rdram rdram) {
  switch (game_status(rdram).state_step()) {
    case kDelay:
      data::title_prompt_alpha(rdram) = 0;
      data::title_prompt_phase(rdram) = 0;
      data::title_prompt_frames(rdram) = 0;
      call::title_draw_nothing(rdram);
      break;
    case kFadeIn:
    case kStarting:
    case kLeaving:
      call::title_draw_nothing(rdram);
      break;
    case kWaiting:
      call::title_draw_nothing(rdram);
      // The prompt's own drawing function advances its blink, so the blink stands still while this
      // bit is clear.
      if ((game_status(rdram).controller_bits() & 1) != 0)
        call::appendGfx_title_prompt(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800375A4, state_drawUI_title_screen)

// The images with the fade of the step (the logo slides with it), then the world render
// of the cameras, which the picture set-up has all switched off.
void appendGfx_title_screen(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  const float countdown = static_cast<float>(status.title_countdown());
  const float hold = static_cast<float>(status.title_hold_length());
  // A negative fade means no images at all, which is the case in the delay and switching steps.
  float fade = -1.0f;
  switch (status.state_step()) {
    case kFadeIn:
      // Runs from 1 to 0, and squaring slows the end of the movement: halfway, 10 / 20 gives 0.25,
      // so the logo has only a quarter of its way left.
      fade = countdown / hold;
      fade = fade * fade;
      break;
    case kWaiting:
    case kStarting:
      fade = 0.0f;
      break;
    case kLeaving:
      // The added 1 makes the first leaving frame move already: with a hold of 20 and the
      // countdown at 20 the ratio is 1 / 20. At countdown 0 it is 21 / 20, or 1.1025 squared, so
      // the functions that take the fade must cope with values slightly above 1.
      fade = (hold - countdown + 1.0f) / hold;
      fade = fade * fade;
      break;
    default:
      break;
  }
  if (fade >= 0.0f)
    call::appendGfx_title_images(rdram, fade, fade);
  gfx_append(rdram, gbi::pipe_sync());
  // The RDP takes physical addresses, so the frame buffer's address is converted first.
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
  constexpr gbi::Command kRenderState[] = {
      kFullScreenScissor,
      gbi::set_cycle_type(gbi::CycleType::OneCycle),
      gbi::pipe_sync(),
      gbi::clear_geometry_mode(gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryCullFront |
                               gbi::kGeometryCullBack | gbi::kGeometryFog | gbi::kGeometryLighting |
                               gbi::kGeometryTextureGen | gbi::kGeometryTextureGenLinear | gbi::kGeometryLod |
                               gbi::kGeometryShadingSmooth),
      gbi::set_geometry_mode(gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryLighting |
                             gbi::kGeometryShadingSmooth),
      gbi::light_count(1),
      gbi::light(1, data::kTitleViewport),
      gbi::light(2, data::kTitleLookAt),  // the ambient light
      gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
      gbi::set_other_mode_h(gbi::kTextureLod, 0),
      gbi::set_texture_perspective(true),
      gbi::set_texture_filter(gbi::TextureFilter::Bilinear),
      gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)),  // colour dither off
      gbi::set_other_mode_h(gbi::kTextureDetail, 0),
      gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)),  // filter without conversion
      gbi::set_other_mode_h(gbi::kCombineKey, 0),
      gbi::set_other_mode_l(gbi::kAlphaCompare, 0),
  };
  gfx_append(rdram, kRenderState);
  call::render_cameras(rdram, 0);
  call::render_cameras(rdram, 1);
}
GUEST_FUNCTION(guest::kMainSection, 0x80037638, appendGfx_title_screen)

void title_draw_nothing(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80037960, title_draw_nothing)

void appendGfx_title_images(guest::Rdram rdram, float logo_fade, float text_fade) {
  call::appendGfx_title_logo(rdram, logo_fade);
  call::appendGfx_title_text(rdram, text_fade);
}
GUEST_FUNCTION(guest::kMainSection, 0x80037968, appendGfx_title_images)

// 56 strips of two texel rows; a fade of 1 puts the logo 100 rows higher than 0, and
// rows above the screen are clipped rather than squeezed.
void appendGfx_title_logo(guest::Rdram rdram, float fade) {
  gfx_append(rdram, gbi::call_list(data::kTitleDrawSetup));
  // A fade of 0.25 gives -25, which puts the first strip at row -10 instead of its resting row 15.
  const int32_t y0 = guest::trunc_w(-100.0f * fade);
  gfx_append(rdram, gbi::pipe_sync());
  for (int32_t k = 0; k < 56; ++k) {
    // 200 x 2 32-bit texels, 50 TMEM words a row.
    append_strip_load(
        rdram,
        {TexelFormat::Rgba, TexelSize::Bits32, 200, data::title_logo_image(rdram) + 1600u * static_cast<uint32_t>(k)},
        50, 199 * 4, 1 * 4);
    const int32_t upper = y0 + 15 + 2 * k;
    const int32_t lower = y0 + 17 + 2 * k;
    // Texture coordinates count 32 to a texel, so each row above the screen skips one texel row.
    // At fade 1, strip 42 spans rows -1 to 1: t becomes 32 and only its second row is drawn, at
    // row 0.
    const uint32_t t = upper < 0 ? static_cast<uint32_t>(-upper * 32) : 0;
    // The rectangle fields are unsigned, so rows above the screen must become 0 or they would wrap
    // to large values. A strip wholly above the screen gets 0 for both edges.
    const auto quarters = [](int32_t y) { return static_cast<uint16_t>(y > 0 ? static_cast<uint32_t>(y * 4) : 0u); };
    append_texture_rectangle(rdram, {0, 60 * 4, quarters(upper), 260 * 4, quarters(lower)}, static_cast<int16_t>(t));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kMainSection, 0x80037994, appendGfx_title_logo)

// Two strips of 16 rows, fading in from black as the fade falls to 0.
void appendGfx_title_text(guest::Rdram rdram, float fade) {
  gfx_append(rdram, gbi::call_list(data::kTitleDrawSetup));
  gfx_append(rdram, gbi::pipe_sync());
  int32_t alpha = guest::trunc_w(255.0f - 255.0f * fade);
  // At full alpha the combiner of the setup list stays in use. A fade of 0.25 gives 191, and the
  // leaving fade's 1.1025 gives -26, which is raised to 0 so that it cannot spill into the colour
  // bytes.
  if (alpha < 255) {
    alpha = alpha < 0 ? 0 : alpha;
    gfx_append(rdram, gbi::set_combine(0xFF97FFFF2CFE7F));
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha)));
  }
  // Two strips of 144 x 16 8-bit IA texels (18 TMEM words a row), at rows 191 and 207.
  for (uint32_t strip = 0; strip < 2; ++strip) {
    // A strip is 144 * 16 = 0x900 bytes. All 32 rows together would take 4608 bytes, more than the
    // 4096 of TMEM, hence the two loads.
    append_strip_load(rdram, {TexelFormat::Ia, TexelSize::Bits8, 144, data::title_text_image(rdram) + 0x900 * strip},
                      18, 143 * 4, 15 * 4);
    const uint16_t top = static_cast<uint16_t>((191 + 16 * strip) * 4);
    append_texture_rectangle(rdram, {0, 89 * 4, top, 233 * 4, static_cast<uint16_t>(top + 16 * 4)});
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kMainSection, 0x80037E14, appendGfx_title_text)

// Invisible for 16 frames and visible for 16, passing through half alpha each way.
void appendGfx_title_prompt(guest::Rdram rdram) {
  const guest::Field<int32_t> alpha = data::title_prompt_alpha(rdram);
  const guest::Field<int32_t> phase = data::title_prompt_phase(rdram);
  if (phase == 0 || phase == 1) {
    // Phase 0 takes alpha from 255 through 127 to 0, and phase 1 from 0 through 128 to 255; the
    // limits then hold it there for the rest of the 16 frames.
    alpha = phase == 0 ? std::max(alpha - 128, 0) : std::min(alpha + 128, 255);
    data::title_prompt_frames(rdram) += 1;
    if (data::title_prompt_frames(rdram) == 16) {
      data::title_prompt_frames(rdram) = 0;
      // Switches between 0 and 1 only, so a phase in this range never leaves it.
      phase = phase ^ 1;
    }
  }
  // 128 x 32 8-bit IA texels (16 TMEM words a row), loaded as one block of 16-bit texels.
  const gbi::Command prompt[] = {
      gbi::call_list(data::kTitleDrawSetup),
      gbi::set_combine(0x119623FF2FFFFF),
      gbi::set_prim_color(0xF8F09800 | static_cast<uint32_t>(alpha.get())),
      gbi::pipe_sync(),
      gbi::set_texture_image(TexelFormat::Ia, TexelSize::Bits16, 1, data::title_prompt_image(rdram)),
      gbi::set_tile({TexelFormat::Ia, TexelSize::Bits16, 0, 0, 7}),
      gbi::load_sync(),
      gbi::load_block({7, 0, 0, 0x7FF, 0x080}),
      gbi::pipe_sync(),
      gbi::set_tile({TexelFormat::Ia, TexelSize::Bits8, 16, 0, 0}),
      gbi::set_tile_size({0, 0, 0, 127 * 4, 31 * 4}),
  };
  // The image is 128 * 32 = 4096 bytes and fills TMEM exactly. As 16-bit texels that is 2048, so
  // the last index is 0x7FF, and the row step 0x080 is 2048 divided by the 16 words of a row.
  gfx_append(rdram, prompt);
  // Columns 96 to 224 and rows 137 to 169 match the 128 x 32 texels one to one, centred across a
  // 320-pixel screen.
  append_texture_rectangle(rdram, {0, 96 * 4, 137 * 4, 224 * 4, 169 * 4});
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kMainSection, 0x80037BC8, appendGfx_title_prompt)

}  // namespace game
