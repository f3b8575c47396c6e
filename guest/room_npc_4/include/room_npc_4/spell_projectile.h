#pragma once

// The spell a caster throws, `ZizozoradAI_SpellMain`: an NPC of its own (id one above its
// caster's) parked out of the world between casts. When the caster writes 1 into its
// first work word, the spell puts itself at the launch point beside the caster, aims at
// the player, starts the bolt effect along the same line, flies for the frames its
// distance takes, bursts into a growing hit cylinder, parks and, a while later, lets the
// caster cast again. `StopSpellFlight`, a script function of the same rooms, stops the
// spell where it flies. Five rooms carry their own copies; no copy's address is known, so
// none is registered yet: a placement found later is a row of the family.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The spell's phases in its first work word: 0 ready, 1 cast (written by the caster),
// 2 in flight, 3 bursting.
inline constexpr int32_t kSpellReady = 0;
inline constexpr int32_t kSpellCast = 1;
inline constexpr int32_t kSpellFlying = 2;
inline constexpr int32_t kSpellBursting = 3;

// What a copy of the spell has of its own: its room's pitch offset, a double.
struct SpellProjectileCopy {
  guest::addr_t pitch_offset;
};
// Returns 0 on every call.
int32_t ZizozoradAI_SpellMain(guest::Rdram rdram, const SpellProjectileCopy& copy, ScriptInstance script,
                              bool isInitialCall);
// Stops the owner NPC (speed and vertical speed 0) while its enemy's phase is 2. Returns 2.
int32_t StopSpellFlight(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

}  // namespace game
