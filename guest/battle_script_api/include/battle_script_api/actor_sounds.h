#pragma once

// Battle script functions that play sounds at an actor or one of its parts, and the
// actor's two looping-sound slots, stopped later by slot.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t StartSoundAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartSoundAtPart(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartActorLoopSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StopActorLoopSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
