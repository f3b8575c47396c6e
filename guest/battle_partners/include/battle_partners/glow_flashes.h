#pragma once

// The fifth partner overlay's flashes: a shimmer and its dismissal, short and long flashes,
// a flash that fades from its start level to one of a table over ten frames, and an
// effect held at the partner's anchor point for a number of frames.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8023C1B0, partner5_anchored_effect, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8023C1B4, partner5_flash_effect, guest::Global<uint32_t>)
// A word of the overlay's own data, so a fresh load finds no shimmer.
GUEST_DATA(kBattlePartner5Section, 0x80239A0C, partner5_shimmer_effect, guest::Global<uint32_t>)
// The levels the fade ends at, one per 16 of its argument (the overlay's own data).
GUEST_DATA(kBattlePartner5Section, 0x8023B948, kPartner5FlashLevels, guest::addr_t)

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
