#pragma once

// The fifth partner overlay's flashes: a shimmer and its dismissal, short and long flashes,
// a flash that fades from its start level to one of a table over ten frames, and an
// effect held at the partner's anchor point for a number of frames.

#include "battle_partners/partner_overlay.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<uint32_t> partner5_anchored_effect{0x8023C1B0};
inline constexpr guest::Global<uint32_t> partner5_flash_effect{0x8023C1B4};
// A word of the overlay's own data, so a fresh load finds no shimmer.
inline constexpr guest::Global<uint32_t> partner5_shimmer_effect{0x80239A0C};
// The levels the fade ends at, one per 16 of its argument (the overlay's own data).
inline constexpr guest::addr_t kPartner5FlashLevels = 0x8023B948;

// (x, y, z)
int32_t battle_partner5_SpawnShimmer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner5_DismissShimmer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z): 10 frames at level 3, or 60 frames at level 2.
int32_t battle_partner5_SpawnFlashShort(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner5_SpawnFlashLong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (level index, x, y, z): 0 while the flash fades, 2 when it is told to end.
int32_t battle_partner5_FlashFadeStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (frames): 0 while the effect is held, 2 on the last frame.
int32_t battle_partner5_AnchoredEffectCountdown(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
