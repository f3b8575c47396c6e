#pragma once

// Battle script functions that spawn an effect at the point a script keeps in its local
// words 0, 1 and 2 (where the player's hit leaves its position), one of them sized by the
// actor in local word 3.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t SpawnEffect31Kind0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnEffect31Kind1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnEffect31Amber(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnEffect31Green(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnEffect31Crimson(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnEffect30AtLocals(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnActorSizedEffect72(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnScatteredEffect69(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
