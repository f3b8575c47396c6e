#pragma once

// The natives through which scripts spawn, move, flag, fade and delete item entities,
// and show an item held up by the player until its display ends. The spawning natives
// leave the new entity's index in local word 0.

#include "script_interpreter/native.h"

namespace game {

// Added to the entities SpawnItemEntityMarked makes.
inline constexpr uint32_t kItemEntityMarked = 0x4000;

int32_t SpawnItemEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnItemEntityValueFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SpawnItemEntityMarked(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DeleteItemEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MoveItemEntity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeItemEntityFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetItemEntityFade(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PresentItemToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
