#pragma once

// Room obk_08's ring: a leader (NPC 0) spins about its axis while eight followers (NPCs 1
// to 8) fly onto a circle about it and revolve with it; the ring spins in place, then
// moves along -z until it stops, and room variable 2 pauses it. The scripts ask which
// follower faces a direction, place NPC 11 on the circle, and drain HP, rumble and flag
// an item entity. The followers' look by their angle is in ring_room_looks.h.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "room_unique_2/ring_room_looks.h"

namespace game {

// The ring's states (the calling script's word +0x74).
enum Obk08RingState : int32_t {
  kObk08Waiting = 0,
  kObk08Armed = 1,     // a follower's countdown
  kObk08FlyingIn = 2,  // a follower's 40 frames onto the circle
  kObk08Spinning = 10,  // the leader in place; a follower riding
  kObk08Moving = 11,    // the leader
  kObk08Turning = 12,   // the leader, stopped
  kObk08Paused = 13,
};

// The player's HP one less while above 1. Returns 2.
int32_t obk_08_DrainOneHp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (duration): a rumble of strength 100. Returns 2.
int32_t obk_08_StartVibration(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The item entity of local variable 0 gets flag 0x80000. Returns 2.
int32_t obk_08_FlagItemEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// One frame of the leader, and of a follower (their own scripts). Return 2.
int32_t obk_08_func_80240AF0_BD4360(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t func_80240D10_BD4580(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// NPC 11 on the leader's circle at heading local variable 0, 25 above the ring.
int32_t obk_08_PlaceOrbitNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := its angle - 2, wrapped.
int32_t obk_08_StepAngleLocal0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 1 := 1 and room variable 3 := the last of NPCs 1 to 8 whose yaw lies in
// [L - 27, L - 23] (L local variable 0); 0 and 0 when none does.
int32_t obk_08_FindNpcFacingAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
