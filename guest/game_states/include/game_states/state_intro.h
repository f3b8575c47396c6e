#pragma once

// The intro: the story's opening told in chapters, each in a room of its own behind the
// back screen overlay. The step covers the screen, loads the chapter's room, lets its
// main script start it and uncovers the screen; the room's scripts move on to the next
// chapter through state_init_intro. Once the chapters are over (or the player skips),
// the backdrop covers the screen, every system is reset and the title screen starts.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int16_t> intro_overlay_level{0x800A0954};  // the back overlay's amount
inline constexpr guest::Global<int16_t> intro_cover_step{0x800A0956};
inline constexpr guest::Global<int16_t> intro_uncover_step{0x800A0958};
inline constexpr guest::Global<int16_t> intro_overlay_red{0x800A095A};  // low bytes used
inline constexpr guest::Global<int16_t> intro_overlay_green{0x800A095C};
inline constexpr guest::Global<int16_t> intro_overlay_blue{0x800A095E};
inline constexpr guest::Global<uint32_t> intro_overlay_type{0x800A0960};  // low byte used
inline constexpr guest::Global<uint32_t> intro_skip_state{0x800A0964};
inline constexpr guest::Global<uint8_t> intro_variant{0x800779B0};  // 0 to 3: the rooms' message set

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
