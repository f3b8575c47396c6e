#pragma once

// The intro: the story's opening told in chapters, each in a room of its own behind the
// back screen overlay. The step covers the screen, loads the chapter's room, lets its
// main script start it and uncovers the screen; the room's scripts move on to the next
// chapter through state_init_intro. Once the chapters are over (or the player skips),
// the backdrop covers the screen, every system is reset and the title screen starts.

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800A0954, intro_overlay_level, guest::Global<int16_t>)  // the back overlay's amount
GUEST_DATA(guest::kNoSection, 0x800A0956, intro_cover_step, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0958, intro_uncover_step, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A095A, intro_overlay_red, guest::Global<int16_t>)  // low bytes used
GUEST_DATA(guest::kNoSection, 0x800A095C, intro_overlay_green, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A095E, intro_overlay_blue, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0960, intro_overlay_type, guest::Global<uint32_t>)  // low byte used
GUEST_DATA(guest::kNoSection, 0x800A0964, intro_skip_state, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x800779B0, intro_variant, guest::Global<uint8_t>)  // 0 to 3: the rooms' message set

inline constexpr uint32_t kIntroMaySkip = 0;
inline constexpr uint32_t kIntroSkipRequested = 1;
inline constexpr uint32_t kIntroNoSkipping = 3;
// The chapter the step sets to end the intro; any chapter past 1 ends it.
inline constexpr int8_t kIntroChapterSkipped = 100;
inline constexpr int8_t kIntroOver = -1;

void state_init_intro(guest::Rdram rdram);
void state_step_intro(guest::Rdram rdram);
void state_drawUI_intro(guest::Rdram rdram);

}  // namespace game
