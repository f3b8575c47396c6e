#pragma once

// Functions of the battle damage code that others call before its folder exists.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/call.h"

namespace game {

// Starts the actor's event-handler script with the event (kept in the actor) and records
// the script and its id in the actor; stops the actor's turn script and the previous
// event-handler script.
void send_event_to_actor(guest::Rdram rdram, BattleActor actor, int32_t event);
GUEST_PENDING(kBattleSection, 0x80277160, send_event_to_actor)

}  // namespace game
