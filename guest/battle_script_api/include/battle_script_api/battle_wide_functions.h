#pragma once

// Battle script functions on the battle as a whole: the two battle flag words, the
// battle's button words and their refresh filter, the battle state machine (read,
// switch, wait for and hold a state, the detour of state 23), the current hit's target
// and source, the words kept for scripts and the end-of-battle fade step.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t FetchBattleFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustBattleFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchBattleFlagWord2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustBattleFlagWord2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleControlA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleControlB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleKeyFilter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FeedBattleInput(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t QueryBattleKeysStruck(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t QueryBattleKeysRepeating(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t QueryBattleKeysPushed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchBattleStateCode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchBattleState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitBattleState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleDetour(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchHitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchHitSource(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutHitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleExitFadeStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutBattleSlotWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchBattleSlotWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
