#pragma once

// Room end_01's own functions: its init function, a black tint on model group 91 and its
// fade, an NPC spinning in while it fades in, and NPC motions round an ellipse either way.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kEnd01Section, 682);

// The room's init function: nothing of its own, so the room's assets load as usual (0).
int32_t end_01_room_init(guest::Rdram rdram);
int32_t end_01_DarkenGroup91(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The black tint faded out by 10 a call; 2 once gone.
int32_t end_01_FadeGroup91Tint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The NPC of local variable 10 turned back from 810 degrees while fading in over 46 calls;
// 1 when done.
int32_t end_01_SpinAndFadeInNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC): once round an ellipse in 72 calls, the angle falling (backward) or rising
// (forward) 5 a call; 1 when done.
int32_t end_01_OrbitNpcBackward(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t end_01_OrbitNpcForward(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
