#pragma once

// Room fog set-ups: the script functions with which a room's set-up script switches the
// map models' fog on, keeping its colour and range or giving it a dark blue over the far
// end of the depth range.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Switches the map-model fog on as it stands. Returns 2.
int32_t TurnOnRoomFog(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// Map-model fog red 15, green 5, blue 55, alpha 255 over 980..1000, switched on; the
// entity models' fog stays as it is. Returns 2.
int32_t SetupDarkBlueFog(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
// Map models and entity models alike: black, opaque, over 990 to 1000.
int32_t SetupBlackFog(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kTurnOnRoomFogCopies[] = {
#include "copies/TurnOnRoomFog.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetupDarkBlueFogCopies[] = {
#include "copies/SetupDarkBlueFog.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetupBlackFogCopies[] = {
#include "copies/SetupBlackFog.inc"
};
#undef COPY_ROW

}  // namespace game
