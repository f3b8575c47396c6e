#pragma once

// The player's scripted moves: forced moves handed to the player's own movement code,
// jumps flown through the player proxy, turns over a number of frames, and the
// preparation of the automatic walks into a map through an entrance and out of it
// through an exit (their target in local words 1 to 3, their speed in local word 5).

#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

// One entrance of the loaded map's entrance list.
struct MapEntry : guest::Record<MapEntry, 0x10> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x0);
  GUEST_FIELD(float, y, 0x4);
  GUEST_FIELD(float, z, 0x8);
  GUEST_FIELD(float, yaw, 0xC);  // the direction the player faces when entering through it
};

// The jump of the three leap natives: mode 0 animates, sounds, turns and lands; mode 1 is
// bare; mode 2 only snaps to the floor and reacts to it on landing.
int32_t player_leap_core(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, int32_t mode);

int32_t SteerPlayerTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SteerPlayerToAtSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartSteeringPlayerTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LeapPlayerTo(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LeapPlayerToBare(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LeapPlayerToLanding(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

int32_t TurnPlayerToYaw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TurnPlayerTowardNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TurnPlayerTowardPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ComputeEntryWalk(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearPlayerWalkFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ComputeExitWalk(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
