#pragma once

// The arcing projectile: the script function that a thrown projectile's script calls
// for ever. It keeps the projectile hidden until its thrower asks for a launch (launch
// word 1), then shows it beside the thrower and flies it toward the player on an arc
// until a wall, a floor or 90 frames end the flight, when it leaves a puff, parks the
// projectile hidden far below and sets the launch word back to 0.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Script argument: the projectile's NpcAiSettings (speed, vertical speed at launch and
// gravity). Always 0: the script never gets past the call.
int32_t RunArcProjectile(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRunArcProjectileCopies[] = {
#include "copies/RunArcProjectile.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRunArcProjectileCounts[] = {
#include "copies/RunArcProjectile.inc"
};
#undef COPY_COUNT

}  // namespace game
