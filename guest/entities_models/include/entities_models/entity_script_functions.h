#pragma once

// The script functions that place an entity and configure the one placed last.

#include "script_interpreter/native.h"

namespace game {

// (blueprint, x, y, z, rotation y, up to three extra values, 0x80000000): local word 0
// and the current script entity := the new entity's slot.
int32_t SpawnEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (group): adds the visibility-group flags of group 0, 1, 2 or any other value.
int32_t SetEntityVisibilityGroup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (save flag): links the flag to the kind's data; a set flag destroys the entity.
int32_t LinkEntitySaveFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (variable): links the variable's slot to the kind's data.
int32_t LinkEntityVariable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
