#pragma once

// Battle script functions that place actors (their current and home positions) and set
// the goals of their movement records, and the setters by actor id behind them.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

// A destination word, as stored in the script, that keeps the goal's component.
inline constexpr int32_t kKeepDestination = -12345678;

void store_actor_location(guest::Rdram rdram, int32_t id, float x, float y, float z);
// A partner's or an enemy's part: its own position; the player: the actor's position.
void store_part_location(guest::Rdram rdram, int32_t id, int32_t part_index, float x, float y, float z);
void store_actor_station(guest::Rdram rdram, int32_t id, float x, float y, float z);

int32_t PutActorLocation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorStation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlantActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t NudgeActorLocation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorLocation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorStation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadActorToStation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadActorAuxToStation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadActorToSlotPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorAuxDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t NudgeActorDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorAuxDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
