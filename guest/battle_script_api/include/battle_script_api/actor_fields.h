/*
 * Declares native functions that battle scripts call, all with one signature: guest memory, the
 * calling script instance and a flag telling a first call from a repeated one. They take no actor
 * or part as a C++ parameter, because a script's arguments are read in order from the script
 * itself. The signature has to stay the same across the set, since the interpreter calls natives
 * through it.
 */
#pragma once

// Battle script functions on the flag words of actors and parts, single flag bits, the
// script's owner actor, an actor's existence, a part's sprite words, an actor's statuses
// as one bit set, the boost bonuses and the distance left to a movement goal.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t PutActorFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustActorFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A part argument is an index into the parts of the actor named just before it, so the script
// gives the actor first. With a null actor the index word is still read, which keeps later
// arguments in step.
int32_t PutPartFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustPartFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartFlagWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartFlagWord2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustPartFlagWord2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartFlagWord2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartFlagWord3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustPartFlagWord3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartFlagWord3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Unlike the three part words above, this one is declared with no matching fetch.
int32_t PutPartFlagWord4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AdjustPartFlagWord4(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchPartBit24(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchActorBit26(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchActorBit27(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndActorTimedState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchOwnerActorId(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// An actor argument of -127 stands for the script's owner, so the owner decides which actor such
// arguments name.
int32_t PutOwnerActorId(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorPresence(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartSpriteInstance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartSpriteWord(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AcceptActorValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchDestinationDistance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// With the statuses in one word, a script can test several of them with a single mask.
int32_t FetchActorStatusBits(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorAttackBonus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorDefenseBonus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CopyActorBonuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
