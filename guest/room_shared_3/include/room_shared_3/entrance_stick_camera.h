#pragma once

// The rooms' entrance, player-point, stick and camera-yaw unit: five native script
// functions every room that carries the unit holds at the same offsets from the unit's
// base. None keeps state of its own; results go to the script's local words.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Sets the player's menus-and-abilities lock (the second flags word's 0x100000 bit),
// which holds until the next room load clears the player record.
int32_t DisablePlayerMenusAndAbilities(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                       bool isInitialCall);
// While the player stands on the collider of local 11, waits for the stick pointed down
// (local 0 := 1); the player off that collider ends the wait with local 0 := 0.
int32_t WaitForStickDownOnCollider(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                   bool isInitialCall);
// Locals 1 to 4 := the x, y, z and yaw of the loaded room's entrance number local 0.
int32_t GetEntranceCoords(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);
// Local 0 := the current camera's yaw turned half round, 0 to 359.
int32_t GetOppositeCameraYaw(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
// Locals 0 to 2 := the point the first argument's distance along the player's heading,
// at the player's height, as numbers with fractions.
int32_t GetPointAtDistanceAheadOfPlayer(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                        bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kDisablePlayerMenusAndAbilitiesCopies[] = {
#include "copies/DisablePlayerMenusAndAbilities.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWaitForStickDownOnColliderCopies[] = {
#include "copies/WaitForStickDownOnCollider.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetEntranceCoordsCopies[] = {
#include "copies/GetEntranceCoords.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetOppositeCameraYawCopies[] = {
#include "copies/GetOppositeCameraYaw.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPointAtDistanceAheadOfPlayerCopies[] = {
#include "copies/GetPointAtDistanceAheadOfPlayer.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kDisablePlayerMenusAndAbilitiesCounts[] = {
#include "copies/DisablePlayerMenusAndAbilities.inc"
};
inline constexpr guest::CopyCount kWaitForStickDownOnColliderCounts[] = {
#include "copies/WaitForStickDownOnCollider.inc"
};
inline constexpr guest::CopyCount kGetEntranceCoordsCounts[] = {
#include "copies/GetEntranceCoords.inc"
};
inline constexpr guest::CopyCount kGetOppositeCameraYawCounts[] = {
#include "copies/GetOppositeCameraYaw.inc"
};
inline constexpr guest::CopyCount kGetPointAtDistanceAheadOfPlayerCounts[] = {
#include "copies/GetPointAtDistanceAheadOfPlayer.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kDisablePlayerMenusAndAbilitiesSize =
#include "copies/DisablePlayerMenusAndAbilities.inc"
    ;
inline constexpr uint32_t kWaitForStickDownOnColliderSize =
#include "copies/WaitForStickDownOnCollider.inc"
    ;
inline constexpr uint32_t kGetEntranceCoordsSize =
#include "copies/GetEntranceCoords.inc"
    ;
inline constexpr uint32_t kGetOppositeCameraYawSize =
#include "copies/GetOppositeCameraYaw.inc"
    ;
inline constexpr uint32_t kGetPointAtDistanceAheadOfPlayerSize =
#include "copies/GetPointAtDistanceAheadOfPlayer.inc"
    ;
#undef COPY_SIZE

}  // namespace game
