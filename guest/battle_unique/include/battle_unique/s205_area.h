#pragma once

// Battle area s205's own functions: a point moved along two angles, the first enemy's
// indicator placed, a random clear bit of a mask, the formation's priorities made the
// script actor's, motion records filled in, effects 0x6E and 0x57 started, and script
// access to the angle between two points and to the eased interpolation.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS205AreaSection, 205);

// The two formation entries of the area whose priority the script actor's is copied into.
GUEST_DATA(kS205AreaSection, 0x8021A354, kS205FormationEntryA, guest::addr_t)
GUEST_DATA(kS205AreaSection, 0x8021A370, kS205FormationEntryB, guest::addr_t)
// The area's motion records (`MotionRecord`, one after another), in the zeroed data past
// its image.
GUEST_DATA(guest::kNoSection, 0x80235E00, kS205MotionRecords, guest::addr_t)

// All script functions, returning 2.
// (x, y, z float variables, read and written; a, b angles in degrees; d distance): the
// point moved by d along elevation a and heading b - 15.
int32_t AddOffsetFromAngles(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (dx, dy): enemy 0's indicator anchor := its home + (dx, dy, 0), truncated; nothing while
// the first enemy slot is empty.
int32_t b_area_s205_SetEnemyIndicatorPos(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (mask, variable): one of the values 0x2, 0x8, 0x20, 0x80, 0x200, 0x1, 0x4, 0x10 whose
// bit the mask leaves clear, drawn at random; else one of 0x100 and 0x40; else -1.
int32_t b_area_s205_PickRandomClearBit(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Both formation entries' priority words := the script actor's priority.
int32_t b_area_s205_SyncFormationPriority(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (i, x0, y0, z0, x1, y1, z1): motion record i from (x0, y0, z0) to (x1, y1, z1), with a
// fall of up to 20 and a rise of 60 to 100 drawn at random.
int32_t b_area_s205_InitMotionRecord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (kind, six floats, n, variable): the instance of effect 0x6E into the variable.
int32_t b_area_s205_SpawnEffect6E(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z integers, scale float): effect 0x57 at the point, 2.5 times the scale, its
// instance into local word 0.
int32_t b_area_s205_SpawnEffect57(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variable, x1, z1, x2, z2 floats): the angle from the first point to the second.
int32_t b_area_s205_GetAngleBetween(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (easing, start, end floats, time, duration, variable): the eased value at the time.
int32_t b_area_s205_UpdateLerp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
