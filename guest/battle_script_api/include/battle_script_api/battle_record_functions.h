#pragma once

// Battle script functions on the battle as a whole: the situation the battle states keep,
// the current attack's flags, a byte kept for scripts, the hold on the battle's moving on,
// and the copy of another battle area's overlay.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t FetchBattleSituation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchCurrentAttackFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchBattleScriptByte(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleScriptByte(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HoldBattleFlow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t load_battle_area_by_arg(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
