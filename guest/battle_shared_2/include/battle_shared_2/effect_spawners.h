#pragma once

// The move, item and star-power overlays' effect spawners: native script functions that
// put effect 0x40 or the damage stars at a point the script names, or effect 0x36 with a
// sound on the actor the script's actor is acting on, sized to it.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of SpawnEffect40At has of its own: the effect's first argument.
struct SpawnEffect40AtCopy {
  int32_t variant;
};

// (x, y, z, n: integers): effect 0x40 of the copy's variant at (x, y, z) with n. Returns 2.
int32_t SpawnEffect40At(guest::Rdram rdram, const SpawnEffect40AtCopy& copy, ScriptInstance script, bool isInitialCall);
// (x, y, z: integers): five damage stars of kind 2 at (x, y, z), falling. Returns 2.
int32_t SpawnDamageStarsAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
// Sound 0x366 and effect 0x36 of a random kind 3 to 5 on the script actor's target,
// sized by its size bytes and scale; nothing without a target. Returns 2.
int32_t SpawnEffect36OnTarget(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, their code's size and the game's counts of them, from the
// game's data (guest/common/data/copies).
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpawnEffect40AtSize =
#include "copies/SpawnEffect40At.inc"
    ;
inline constexpr uint32_t kSpawnDamageStarsAtSize =
#include "copies/SpawnDamageStarsAt.inc"
    ;
inline constexpr uint32_t kSpawnEffect36OnTargetSize =
#include "copies/SpawnEffect36OnTarget.inc"
    ;
#undef COPY_SIZE
#define COPY_ROW(section, address, variant) {section, address, {variant}},
inline constexpr guest::CopyRow<SpawnEffect40AtCopy> kSpawnEffect40AtCopies[] = {
#include "copies/SpawnEffect40At.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnDamageStarsAtCopies[] = {
#include "copies/SpawnDamageStarsAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect36OnTargetCopies[] = {
#include "copies/SpawnEffect36OnTarget.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnEffect40AtCounts[] = {
#include "copies/SpawnEffect40At.inc"
};
inline constexpr guest::CopyCount kSpawnDamageStarsAtCounts[] = {
#include "copies/SpawnDamageStarsAt.inc"
};
inline constexpr guest::CopyCount kSpawnEffect36OnTargetCounts[] = {
#include "copies/SpawnEffect36OnTarget.inc"
};
#undef COPY_COUNT

}  // namespace game
