#pragma once

// Effect 0x50, the screen square: no lasting instance. Its entry draws, into the display
// list being built when it runs, a tinted 64 x 64 textured square with its upper-left
// corner at (128, 76) of the 320 x 240 screen, reddish for kind 0 and bluish for any
// other kind, under a scissor over the whole screen, and frees the instance it made at
// once. It names no other function.

#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kScreenSquareSection, 101);

inline constexpr int32_t kScreenSquareEffectId = 0x50;

// (kind): 0, not an instance
int32_t effect_50_main(guest::Rdram rdram, int32_t kind);

}  // namespace game
