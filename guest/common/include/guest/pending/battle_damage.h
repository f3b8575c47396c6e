#pragma once

// The battle damage routines that other battle code calls before their folder exists:
// their owner's names, addresses and signatures.

#include "battle_core/battle_core.h"

namespace game {

// Raises `event` on the player: its event-handler script starts and its turn script stops.
void send_event_to_player(guest::Rdram rdram, int32_t event);
GUEST_PENDING(kBattleSection, 0x80271658, send_event_to_player)
// Deals `damage` to the player and raises `event` through the player's damage routine.
void btl_damage_player(guest::Rdram rdram, int32_t damage, int32_t event);
GUEST_PENDING(kBattleSection, 0x8027337C, btl_damage_player)

}  // namespace game
