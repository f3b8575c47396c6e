#pragma once

// Two native script functions that battle areas carry as a group: a spawn of effect 0x12
// moving from a start point (raised by 5) to an end point, drawn smaller while the
// script's own actor has status key 10, and the test whether an actor's type belongs to
// a fixed group.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (start x, y, z, end x, y, z as floats, duration): returns 2.
int32_t SpawnMovingEffect12(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
// (actor id, -127 the script's own; variable): the variable receives -1 for types 77 to
// 100 and for type 71 while its actor variable 8 is 1, else 0. Returns 2.
int32_t CheckActorTypeGroup(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnMovingEffect12Copies[] = {
#include "copies/SpawnMovingEffect12.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kCheckActorTypeGroupCopies[] = {
#include "copies/CheckActorTypeGroup.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnMovingEffect12Counts[] = {
#include "copies/SpawnMovingEffect12.inc"
};
inline constexpr guest::CopyCount kCheckActorTypeGroupCounts[] = {
#include "copies/CheckActorTypeGroup.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpawnMovingEffect12Size =
#include "copies/SpawnMovingEffect12.inc"
    ;
inline constexpr uint32_t kCheckActorTypeGroupSize =
#include "copies/CheckActorTypeGroup.inc"
    ;
#undef COPY_SIZE

}  // namespace game
