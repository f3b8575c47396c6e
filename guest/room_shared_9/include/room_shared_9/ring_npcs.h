#pragma once

// Ring and crossing NPCs: the set-up script functions of the eight NPCs (ids 1 to 8) that
// a room's own update turns around the room's origin, the clearing of their image effects
// when the ring's descent ends, and the step of an NPC that crosses the room on its own
// timer.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The script's NPC gets a zeroed 4-byte block for the ring update, angle 0 at (0, -875,
// 0), timer 60 and ring radius 125; the script's working word 1 := 0. Returns 2.
int32_t InitRingNpc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// The script's NPC points at NPC 0's record and keeps its facing; the script's working
// words: 1 := 0, 2 := its id * 45 (its angle on the ring). Returns 2.
int32_t LinkNpcToNpcZero(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// The point the script's NPC goes to, in local words 0 to 2 (truncated), local word 3
// saying which: the player's own position (0) while the player stands within
// kRingPointNear of the origin, and from there on the point on the ring 80 units from the
// origin toward the player (1). Returns 2.
int32_t GetRingPointTowardPlayer(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);
inline constexpr float kRingPointNear = 90.0f;
// The room's image effect by angle for NPCs 1 to 8 in order, while the ring is low.
void update_ring_npcs_imgfx_p255(guest::Rdram rdram, const guest::NoCopyValues& copy);
void update_ring_npcs_imgfx_p0(guest::Rdram rdram, const guest::NoCopyValues& copy);
// Image-effect parameter 0 for NPCs 1 to 8.
void clear_ring_npcs_effect_param(guest::Rdram rdram, const guest::NoCopyValues& copy);
// One step a frame of the script's NPC crossing the room along x in the far lane (z =
// -430, 40..90 high) or the near one (z = -300, 80..130 high): set up at a random side,
// height, speed and wait (working word 1 = 0), wait (1), cross until past x = +-280 (2),
// then set up again. Returns 2; nothing without the NPC.
int32_t StepCrossingNpc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t StepCrossingNpcNear(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kInitRingNpcCopies[] = {
#include "copies/InitRingNpc.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kLinkNpcToNpcZeroCopies[] = {
#include "copies/LinkNpcToNpcZero.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kClearRingNpcsEffectParamCopies[] = {
#include "copies/clear_ring_npcs_effect_param.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStepCrossingNpcCopies[] = {
#include "copies/StepCrossingNpc.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStepCrossingNpcNearCopies[] = {
#include "copies/StepCrossingNpcNear.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetRingPointTowardPlayerCopies[] = {
#include "copies/GetRingPointTowardPlayer.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUpdateRingNpcsImgfxP255Copies[] = {
#include "copies/update_ring_npcs_imgfx_p255.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUpdateRingNpcsImgfxP0Copies[] = {
#include "copies/update_ring_npcs_imgfx_p0.inc"
};
#undef COPY_ROW

}  // namespace game
