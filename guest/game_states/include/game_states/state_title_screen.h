#pragma once

// The title screen: a background picture, a logo that slides down into place, a second
// picture that fades in and a blinking prompt. A or Start leads on to a new game's first
// mode; after 480 frames without a press it fades to light grey and starts an attract
// mode, the intro and the demo in turn.

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800A0988, title_timeout, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0970, title_start_delay, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x800779C0, title_choice, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80077A34, title_attract_toggle,
           guest::Global<uint32_t>)                                             // 1: the next time-out starts the intro
GUEST_DATA(guest::kNoSection, 0x800A0974, title_data, guest::Global<uint32_t>)  // the unpacked title asset
GUEST_DATA(guest::kNoSection, 0x800A0978, title_logo_image, guest::Global<uint32_t>)    // RGBA 32-bit, 200 x 112
GUEST_DATA(guest::kNoSection, 0x800A097C, title_text_image, guest::Global<uint32_t>)    // IA 8-bit, 144 x 32
GUEST_DATA(guest::kNoSection, 0x800A0980, title_prompt_image, guest::Global<uint32_t>)  // IA 8-bit, 128 x 32
GUEST_DATA(guest::kMainSection, 0x80077A28, title_prompt_alpha, guest::Global<int32_t>)
GUEST_DATA(guest::kMainSection, 0x80077A2C, title_prompt_phase, guest::Global<int32_t>)
GUEST_DATA(guest::kMainSection, 0x80077A30, title_prompt_frames, guest::Global<int32_t>)
// A byte of the game's data that the title screen sets.
GUEST_DATA(guest::kSection2, 0x8014C248, title_screen_marker, guest::Global<uint8_t>)
// Names in the game's data: the title asset and the background picture.
GUEST_DATA(guest::kMainSection, 0x80098390, kTitleAssetName, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x8009839C, kTitleBackgroundName, guest::addr_t)
// Display lists and move-memory data of the game's data.
GUEST_DATA(guest::kMainSection, 0x80077A50, kTitleDrawSetup, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077A40, kTitleViewport, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80077A38, kTitleLookAt, guest::addr_t)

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
