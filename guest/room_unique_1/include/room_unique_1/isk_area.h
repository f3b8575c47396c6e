#pragma once

// One-off script functions of rooms of the isk area and its neighbour: a dust puff in
// isk_05, a nearness test (section 413), whether one encounter is left (section 416), a
// wait while the player stands on a floor (section 418), a height monitor (section 419)
// and an item-record lookup (section 420).

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kRoomS413Section, 413);
GUEST_SECTION(kIsk05Section, 415);
GUEST_SECTION(kIskS416Section, 416);
GUEST_SECTION(kIskS418Section, 418);
GUEST_SECTION(kIskS419Section, 419);
GUEST_SECTION(kIskS420Section, 420);

// The heights of section 419's monitor: above the first the variable is 0, below the
// second 1.
GUEST_DATA(kIskS419Section, 0x80241EA0, isk_s419_low_above, guest::Global<double>)
GUEST_DATA(kIskS419Section, 0x80241EA8, isk_s419_high_below, guest::Global<double>)

// Landing dust at (local 2, local 0, local 4); returns 2.
int32_t isk_05_SpawnLandingDust(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, z): local 0 = 1 when the player is within 250 of the point, else 0; returns 2.
int32_t room_s413_IsPlayerNear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 1 = 1 when exactly one of the room's encounters has an enemy left; returns 2.
int32_t isk_s416_IsOneEncounterLeft(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (collider): 0 while the player stands on that collider, then 2.
int32_t isk_s418_WaitWhileOnFloor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Refreshes room variable 9 from the player's recorded ground height every frame; never
// finishes (0).
int32_t isk_s419_TrackPlayerHeight(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (item, out): the first word of the item's record; returns 2.
int32_t isk_s420_GetItemRecordWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
