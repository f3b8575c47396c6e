#pragma once

// Battle script functions on how a part looks: its palette-adjustment mode and the
// palettes and durations the modes read, its image effect, its two decoration slots and
// their parameters, its opacity and its own ground shadow; and an effect at every part of
// an actor, and the end of player-side effects.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t PutPartPaletteMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartPaletteSchedule(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartPaletteScheduleFull(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartImageEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartDecoration(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropPartDecoration(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartDecorationParams(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartOpacity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AddPartShadow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropPartShadow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EffectOnActorParts(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndPlayerEffects(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
