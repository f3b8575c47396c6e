#pragma once

// Room obk_04's keep-away ring: NPC 0, the hub, turns and sinks; NPCs 1 to 8 leap onto
// a circle about it and ride it as it turns either way, shrinks and widens, as room
// variable 3 commands. The scripts learn through room variable 2 that the ring settled,
// name the carrier in room variable 5 and ask for its heading and position. The look of
// a member by its angle is in ring_room_looks.h.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "room_unique_2/ring_room_looks.h"

namespace game {

// The ring's states, of the hub and of the members alike.
enum ObkRingState : int32_t {
  kObkRingWaiting = 0,
  kObkRingArmed = 1,  // members: the leap's countdown
  kObkRingLeaping = 2,
  kObkRingTurning = 10,  // hub: the first turn before it sinks
  kObkRingSinking = 11,
  kObkRingForwards = 12,
  kObkRingBackwards = 13,
  kObkRingShrinking = 14,
  kObkRingWidening = 15,
  kObkRingStopped = 100,
};

// (command): the state it asks for: 1 stopped, 2 backwards, 3 shrinking, any other
// forwards.
int32_t obk_04_ring_state_for_command(guest::Rdram rdram, int32_t command);
// One frame of the hub (NPC 0's script) or of a member (its own script). Return 2.
int32_t obk_04_UpdateRingHub(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t obk_04_UpdateRingMember(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := the yaw of member (local variable 0) + 1, which becomes the carrier
// (room variable 5), when it is 0 to 7; then local variable 0 += local variable 1.
int32_t obk_04_GetKeepAwayCarrierYaw(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variables 0, 1, 2 := the point 125 along heading (local variable 0) from the
// origin, raised by 10 and moved 20 along z.
int32_t obk_04_GetRingPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variables 0, 1, 2 := the carrier's position.
int32_t obk_04_GetCarrierPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while member 1's timer runs, then 2.
int32_t obk_04_WaitMemberOneTimer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
