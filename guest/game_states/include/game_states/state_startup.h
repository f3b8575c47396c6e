#pragma once

// The first game mode, which resets every system and chooses mono or stereo sound;
// the logos mode's init, its partner; and the backdrop, the full-screen colour cover of
// the game-status record that the menu-like states fade in and out.

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

// The logo images: one block of three 16-bit RGBA images from the cartridge.
GUEST_DATA(guest::kNoSection, 0x800A0910, logo_images_block, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A0914, logo_image_third, guest::Global<uint32_t>)   // 256 x 112, block + 0x7000
GUEST_DATA(guest::kNoSection, 0x800A0918, logo_image_first, guest::Global<uint32_t>)   // 128 x 112, block + 0
GUEST_DATA(guest::kNoSection, 0x800A091C, logo_image_second, guest::Global<uint32_t>)  // 256 x 48, block + 0x15000
inline constexpr uint32_t kLogoImagesRomStart = 0x1FE1B0;
inline constexpr uint32_t kLogoImagesRomEnd = 0x2191B0;
inline constexpr uint32_t kLogoImagesSize = 0x1B000;

// Backdrop levels and greys.
inline constexpr int16_t kBackdropClear = 0;
inline constexpr int16_t kBackdropCovered = 255;
inline constexpr int16_t kBackdropLightGrey = 208;

void state_init_startup(guest::Rdram rdram);
void state_step_startup(guest::Rdram rdram);
void state_drawUI_startup(guest::Rdram rdram);
void state_init_logos(guest::Rdram rdram);

void set_backdrop_level(guest::Rdram rdram, int16_t level);
void set_backdrop_rgb(guest::Rdram rdram, int16_t grey);
// The fades report their end one call late: the call that reaches the end level
// returns 0, the next one 1.
int32_t step_backdrop_fade_in(guest::Rdram rdram, int32_t step);
int32_t step_backdrop_fade_out(guest::Rdram rdram, int32_t step);
// Shows the backdrop's level and colour on the front screen overlay.
void update_backdrop_overlay(guest::Rdram rdram);

}  // namespace game
