#pragma once

// Battle script functions that read or set single fields of an actor or one of its parts:
// health, kind, size, the last event and hit, the chosen target, defense and status
// tables, aiming offsets, the timed state, and a few bytes other code gives meaning to.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

// The word that leaves a size byte as it is.
inline constexpr int32_t kKeepSize = -250000000;
// A partner's health as the scripts see it.
inline constexpr int32_t kPartnerShownHealth = 99;

int32_t ReadActorEventCode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AimActorAtActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignEnemyHealth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorHealth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorHealthCap(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignPartDefenseTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignActorStatusTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignPartSpriteData(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IgnorePartSetting(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartActorTimedState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndActorTimedStateTwin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignPartTargetOffset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignPartHalf70(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignPartBytes75(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorByte208(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadEncounterByte5(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaiseBattleFlag200000Again(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResizeActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorDimensions(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResizePart(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorBlueprintKind(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorKind(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorLastDamage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignActorByte220(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadStatusInflicted(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
