#pragma once

// Effect-spawning script functions: rooms (and a few battle-area and move overlays)
// start one visual effect from a script through the effect's spawn entry point, with
// the script's arguments turned into the effect's own (integers to floats, fixed kinds
// and offsets), and let the script go on at once. One pair works together: the first
// keeps the new effect in local word 0, the second later stops its parts re-spawning.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Effect 0x82 of kind 1 or 0 at the origin for good (duration 0 means one that never
// counts down).
int32_t SpawnPersistentEffect82Kind1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);
int32_t SpawnPersistentEffect82Kind0(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                     bool isInitialCall);
// Sixteen particles of effect 0x45 around the camera.
int32_t SpawnEffect45Particles(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// (x, y, z as integers)
int32_t SpawnEffect01AtPoint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// (kind, x, y, z, size as integers)
int32_t SpawnSparklesKindAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// (x, y, z as floats, a duration)
int32_t SpawnEffect1AAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (x, y, z as integers): effect 0x19 15 units above the point, and the built-in script.
int32_t SpawnEffect19WithBuiltinScript(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                       bool isInitialCall);
// (x, y, z as integers)
int32_t SpawnEffect23At(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
int32_t SpawnFireFlowerAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// (kind, a position and a vector as floats, a flag): the new effect in local word 0.
int32_t SpawnEffect3DKeepHandle(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// (the effect kept by SpawnEffect3DKeepHandle): its parts are cleared, not re-spawned.
int32_t StopEffectRespawn(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnPersistentEffect82Kind1Copies[] = {
#include "copies/SpawnPersistentEffect82Kind1.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnPersistentEffect82Kind0Copies[] = {
#include "copies/SpawnPersistentEffect82Kind0.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect45ParticlesCopies[] = {
#include "copies/SpawnEffect45Particles.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect01AtPointCopies[] = {
#include "copies/SpawnEffect01AtPoint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnSparklesKindAtCopies[] = {
#include "copies/SpawnSparklesKindAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect1AAtCopies[] = {
#include "copies/SpawnEffect1AAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect19WithBuiltinScriptCopies[] = {
#include "copies/SpawnEffect19WithBuiltinScript.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect23AtCopies[] = {
#include "copies/SpawnEffect23At.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnFireFlowerAtCopies[] = {
#include "copies/SpawnFireFlowerAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect3DKeepHandleCopies[] = {
#include "copies/SpawnEffect3DKeepHandle.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kStopEffectRespawnCopies[] = {
#include "copies/StopEffectRespawn.inc"
};
#undef COPY_ROW

}  // namespace game
