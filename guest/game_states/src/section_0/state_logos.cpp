#include "game_states/state_logos.h"
#include "game_modes.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "data/game_states.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_states/state_startup.h"
#include "recomp/main_section.h"
#include "state_calls.h"

namespace game {

using namespace states;

namespace {

constexpr int32_t kLogoFadeStep = 10;

// The hold after each logo is uncovered (in steps 0, 3 and 6), in frames.
constexpr uint8_t kHoldAfterUncover[] = {30, 40, 30};

// Each logo as the draw function lays it out, in horizontal strips of 4096 bytes.
struct LogoLayout {
  guest::Global<uint32_t> image;
  uint32_t width;  // texels
  uint32_t rows;   // per strip
  uint32_t strips;
  uint32_t x0, y0, x1;  // the first strip's screen rectangle, pixels
  uint32_t line;        // 64-bit words per texel row
};
constexpr LogoLayout kLogoLayouts[] = {
    {data::logo_image_first, 128, 16, 7, 96, 64, 224, 32},
    {data::logo_image_second, 256, 8, 6, 32, 89, 288, 64},
    {data::logo_image_third, 256, 8, 14, 32, 59, 288, 64},
};
constexpr uint32_t kStripBytes = 4096;

// The logo drawn in each step, -1 for none.
int32_t layout_of_step(int8_t step) {
  if (step >= 0 && step <= 2)
    return 0;
  if (step >= 3 && step <= 5)
    return 1;
  if (step >= 6 && step <= 9)
    return 2;
  return -1;
}

uint16_t quarter(uint32_t v) { return static_cast<uint16_t>(v * 4); }

void append_strip(guest::Rdram rdram, const LogoLayout& logo, uint32_t strip) {
  using gbi::TexelFormat;
  using gbi::TexelSize;
  const uint32_t y0 = logo.y0 + logo.rows * strip;
  const uint32_t y1 = y0 + logo.rows;
  const uint16_t right = quarter(logo.width - 1), bottom = quarter(logo.rows - 1);
  const uint16_t line = static_cast<uint16_t>(logo.line);
  const gbi::Command load[] = {
      gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, logo.width, logo.image(rdram) + kStripBytes * strip),
      gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits16, line, 0, 7}),
      gbi::load_sync(),
      gbi::load_tile({7, 0, 0, right, bottom}),
      gbi::pipe_sync(),
      gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits16, line, 0, 0}),
      gbi::set_tile_size({0, 0, 0, right, bottom}),
  };
  gfx_append(rdram, load);
  gfx_append(rdram, gbi::texture_rectangle({0, quarter(logo.x0), quarter(y0), quarter(logo.x1), quarter(y1)},
                                           {0, 0, 0x0400, 0x0400}));
  gfx_append(rdram, gbi::pipe_sync());
}

// One step of the logo sequence: three logos each uncovered, held and covered again,
// then the last hold, the stage effect's fade and the switch to the intro.
void advance_logo_step(guest::Rdram rdram, const GameStatusRecord status) {
  const guest::Field<uint8_t> timer = status.state_timer();
  const auto go = [&](int8_t step) { status.state_step() = step; };
  const auto fade_in_then_hold = [&](int8_t step, uint8_t hold) {
    if (call::step_backdrop_fade_in(rdram, kLogoFadeStep) != 0) {
      go(static_cast<int8_t>(step + 1));
      timer = hold;
    }
  };
  const auto fade_out_then = [&](int8_t next) {
    if (call::step_backdrop_fade_out(rdram, kLogoFadeStep) != 0)
      go(next);
  };

  const int8_t step = status.state_step();
  switch (step) {
    case 0:
    case 3:
    case 6:
      fade_in_then_hold(step, kHoldAfterUncover[step / 3]);
      break;
    case 1:
    case 4:
      // The hold counts down as a byte and is left at 255 when it ends.
      if (timer == 0) {
        call::set_backdrop_rgb(rdram, kBackdropLightGrey);
        go(static_cast<int8_t>(step + 1));
      }
      timer -= 1;
      break;
    case 2:
    case 5:
      fade_out_then(static_cast<int8_t>(step + 1));
      break;
    case 7:
      if (timer == 0) {
        go(8);
        call::set_backdrop_rgb(rdram, kBackdropLightGrey);
        timer = 30;
      }
      timer -= 1;
      break;
    case 8:
      if (timer != 0) {
        timer -= 1;
      } else {
        go(9);
        call::stage_fx_set_target_a(rdram, 1.0f);
        call::stage_fx_set_draw_routine(rdram, 0);
        call::stage_fx_set_target_b(rdram, 0.3f);
      }
      break;
    case 9:
      if (call::step_backdrop_fade_out(rdram, kLogoFadeStep) != 0) {
        timer = 15;
        go(10);
      }
      break;
    case 10:
      if (timer != 0)
        timer -= 1;
      else
        go(kLogosDone);
      break;
    case kLogosDone:
      call::game_free(rdram, data::logo_images_block(rdram));
      data::logo_images_block(rdram) = 0;
      call::set_backdrop_level(rdram, kBackdropCovered);
      status.intro_chapter() = 0;
      call::switch_game_mode(rdram, kIntroMode);
      break;
    default:
      break;
  }
}

}  // namespace

void state_step_logos(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  if (status.state_skip() != 0) {
    // The logo block stays allocated on this path.
    if (call::step_backdrop_fade_out(rdram, kLogoFadeStep) != 0) {
      call::stage_fx_set_a_now(rdram, 1.0f);
      call::stage_fx_set_b_now(rdram, 0.0f);
      call::switch_game_mode(rdram, kTitleScreenMode);
    }
  } else {
    advance_logo_step(rdram, status);
  }
  call::step_all_npcs(rdram);
  call::update_cameras(rdram);
  call::update_backdrop_overlay(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x800340A4, state_step_logos)

void state_drawUI_logos(guest::Rdram rdram) { call::appendGfx_intro_logos(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x80034388, state_drawUI_logos)

// A light-grey screen in every step, with the step's logo over it.
void appendGfx_intro_logos(guest::Rdram rdram) {
  constexpr gbi::Command kHead[] = {
      gbi::pipe_sync(),
      gbi::set_render_mode(0),
      gbi::set_combine(0xFFFFFFFFFCF87C),
      gbi::set_cycle_type(gbi::CycleType::Fill),
      gbi::set_fill_color(0xE739E739),  // light grey
      kFullScreenFill,
      gbi::pipe_sync(),
  };
  gfx_append(rdram, kHead);
  const int32_t layout = layout_of_step(game_status(rdram).state_step());
  if (layout < 0)
    return;
  gfx_append(rdram, gbi::call_list(data::kLogoDrawSetup));
  const LogoLayout& logo = kLogoLayouts[layout];
  for (uint32_t strip = 0; strip < logo.strips; ++strip)
    append_strip(rdram, logo, strip);
}
GUEST_FUNCTION(guest::kMainSection, 0x800343A4, appendGfx_intro_logos)

}  // namespace game
