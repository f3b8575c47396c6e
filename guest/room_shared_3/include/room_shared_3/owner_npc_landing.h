#pragma once

// The owner NPC's lowering, proximity and landing functions that ten rooms carry for the
// scripts of their own NPCs: the NPC put one collision height below where it keeps being
// drawn, a wait for the player within 50 units on the ground plane, and a wait for the
// NPC to stand on a floor that then gives its encounter the battle of enemy variable 0.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

inline constexpr float kOwnerNearRadius = 50.0f;

// y -= collision height h; draw offset := the low 8 bits of h. Returns 2.
int32_t LowerSelfBelowSprite(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Returns 2 once the player is nearer than 50 units to the NPC on the ground plane, else 0.
int32_t WaitForPlayerNearSelf(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Clears the draw offset on the initial call; returns 0 while the NPC is off the floor,
// and 2 in the call that finds it on one, its encounter's battle id then := the low 16
// bits of enemy variable 0.
int32_t WaitForSelfLandingSetBattle(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kLowerSelfBelowSpriteCopies[] = {
#include "copies/LowerSelfBelowSprite.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitForPlayerNearSelfCopies[] = {
#include "copies/WaitForPlayerNearSelf.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitForSelfLandingSetBattleCopies[] = {
#include "copies/WaitForSelfLandingSetBattle.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kLowerSelfBelowSpriteCounts[] = {
#include "copies/LowerSelfBelowSprite.inc"
};
inline constexpr guest::CopyCount kWaitForPlayerNearSelfCounts[] = {
#include "copies/WaitForPlayerNearSelf.inc"
};
inline constexpr guest::CopyCount kWaitForSelfLandingSetBattleCounts[] = {
#include "copies/WaitForSelfLandingSetBattle.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kLowerSelfBelowSpriteSize =
#include "copies/LowerSelfBelowSprite.inc"
    ;
inline constexpr uint32_t kWaitForPlayerNearSelfSize =
#include "copies/WaitForPlayerNearSelf.inc"
    ;
inline constexpr uint32_t kWaitForSelfLandingSetBattleSize =
#include "copies/WaitForSelfLandingSetBattle.inc"
    ;
#undef COPY_SIZE

}  // namespace game
