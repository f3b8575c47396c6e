#pragma once

// The title screen: a background picture, a logo that slides down into place, a second
// picture that fades in and a blinking prompt. A or Start leads on to a new game's first
// mode; after 480 frames without a press it fades to light grey and starts an attract
// mode, the intro and the demo in turn.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int16_t> title_timeout{0x800A0988};
inline constexpr guest::Global<int16_t> title_start_delay{0x800A0970};
inline constexpr guest::Global<int16_t> title_choice{0x800779C0};
inline constexpr guest::Global<uint32_t> title_attract_toggle{0x80077A34};  // 1: the next time-out starts the intro
inline constexpr guest::Global<uint32_t> title_data{0x800A0974};            // the unpacked title asset
inline constexpr guest::Global<uint32_t> title_logo_image{0x800A0978};      // RGBA 32-bit, 200 x 112
inline constexpr guest::Global<uint32_t> title_text_image{0x800A097C};      // IA 8-bit, 144 x 32
inline constexpr guest::Global<uint32_t> title_prompt_image{0x800A0980};    // IA 8-bit, 128 x 32
inline constexpr guest::Global<int32_t> title_prompt_alpha{0x80077A28};
inline constexpr guest::Global<int32_t> title_prompt_phase{0x80077A2C};
inline constexpr guest::Global<int32_t> title_prompt_frames{0x80077A30};
// A byte of the game's data that the title screen sets.
inline constexpr guest::Global<uint8_t> title_screen_marker{0x8014C248};
// Names in the game's data: the title asset and the background picture.
inline constexpr guest::addr_t kTitleAssetName = 0x80098390;
inline constexpr guest::addr_t kTitleBackgroundName = 0x8009839C;
// Display lists and move-memory data of the game's data.
inline constexpr guest::addr_t kTitleDrawSetup = 0x80077A50;
inline constexpr guest::addr_t kTitleViewport = 0x80077A40;
inline constexpr guest::addr_t kTitleLookAt = 0x80077A38;

// What follows the title screen.
inline constexpr int16_t kTitleChoiceStart = 5;
inline constexpr int16_t kTitleChoiceIntro = 9;
inline constexpr int16_t kTitleChoiceDemo = 10;

void state_init_title_screen(guest::Rdram rdram);
void state_step_title_screen(guest::Rdram rdram);
void state_drawUI_title_screen(guest::Rdram rdram);
void appendGfx_title_screen(guest::Rdram rdram);
void appendGfx_title_images(guest::Rdram rdram, float logo_fade, float text_fade);
void appendGfx_title_logo(guest::Rdram rdram, float fade);
void appendGfx_title_text(guest::Rdram rdram, float fade);
void appendGfx_title_prompt(guest::Rdram rdram);
void title_draw_nothing(guest::Rdram rdram);

}  // namespace game
