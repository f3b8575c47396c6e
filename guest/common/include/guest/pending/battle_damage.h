#pragma once

// The battle damage code's entries that the battle states call before that code is
// written here: events sent to the player, the partner and other actors, which start
// their event-handler scripts, and the damage dealt outside the attack formulas.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_core.h"
#include "guest/call.h"
#include "guest/function.h"

namespace game {

// Stores the event in the actor and starts its event-handler script (priority 10) in its
// event slot, owned by the actor; stops its running turn script and previous event script.
void send_event_to_actor(guest::Rdram rdram, BattleActor actor, int32_t event);
GUEST_PENDING(kBattleSection, 0x80277160, send_event_to_actor)
// The same for the player, owner 0.
void send_event_to_player(guest::Rdram rdram, int32_t event);
GUEST_PENDING(kBattleSection, 0x80271658, send_event_to_player)
// The same for the partner, owner 0x100.
void send_event_to_partner(guest::Rdram rdram, int32_t event);
GUEST_PENDING(kBattleSection, 0x8027DE80, send_event_to_partner)
// Deals the damage to the actor and raises the event.
int32_t deliver_damage_event_default(guest::Rdram rdram, BattleActor actor, int32_t damage, int32_t event);
GUEST_PENDING(kBattleSection, 0x802788F8, deliver_damage_event_default)
// Deals `damage` to the player and raises `event` through the player's damage routine.
void btl_damage_player(guest::Rdram rdram, int32_t damage, int32_t event);
GUEST_PENDING(kBattleSection, 0x8027337C, btl_damage_player)

}  // namespace game
