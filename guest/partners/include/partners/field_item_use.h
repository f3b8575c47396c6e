#pragma once

// The field item overlay: the script functions of the item-use script that the field
// menu starts with the item id in local 10. It loads at its own address, apart from the
// partner overlays, so it stays callable while a partner overlay is resident.

#include "game_data/script_instance.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kFieldItemSection, 25);

// Set in the global flags word while an item use has frozen time.
inline constexpr uint32_t kItemUseTimeFrozen = 0x200000;

int32_t world_use_item_Sparkles(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_Effect40A(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_Effect40B(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_AddHP(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_AddFP(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_FreezeTime(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_ResumeTime(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_GetItemValues(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_use_item_RemoveItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
