#pragma once

// Two native script functions of several battle areas: one places effect 0x6f at a point
// with the script's scale, duration and primary colour; the other makes the script wait
// about half the time the script's actor needs to travel between two of its positions,
// with a sound when the wait starts and another when it ends.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (ignored, x, y, z: integers; scale: float; duration, red, green, blue: integers):
// effect 0x6f of kind 1 there, its primary colour the script's, its environment colour
// white. Returns 2.
int32_t SpawnTintedEffect6fAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Waits half the script actor's travel time from its position to its movement point at
// its speed, plus one frame, in the script's scratch word 0: 0 while it waits, then 2.
int32_t WaitTravelTimeWithSounds(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies and their code's size, from the game's data (guest/common/data/copies); the
// game's counts take in none of them.
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpawnTintedEffect6fAtSize =
#include "copies/SpawnTintedEffect6fAt.inc"
    ;
inline constexpr uint32_t kWaitTravelTimeWithSoundsSize =
#include "copies/WaitTravelTimeWithSounds.inc"
    ;
#undef COPY_SIZE
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnTintedEffect6fAtCopies[] = {
#include "copies/SpawnTintedEffect6fAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitTravelTimeWithSoundsCopies[] = {
#include "copies/WaitTravelTimeWithSounds.inc"
};
#undef COPY_ROW

}  // namespace game
