#pragma once

// Battle script functions on the sound sets of actors and parts (six sound ids and two
// spacings, in six kinds) and on an actor's type, the row of the actor sound table it
// takes its sounds from.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t RestoreActorSoundSet(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetActorSounds(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResetActorSounds(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetPartSounds(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeActorType(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
