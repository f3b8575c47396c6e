#pragma once

// The battle damage routines that the battle states call before their own folder exists:
// the events sent to the player's and the partner's event-handler scripts.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kBattleDamageSection, 8);  // the battle code

void send_event_to_player(guest::Rdram rdram, int32_t event);
GUEST_PENDING(kBattleDamageSection, 0x80271658, send_event_to_player)
void send_event_to_partner(guest::Rdram rdram, int32_t event);
GUEST_PENDING(kBattleDamageSection, 0x8027DE80, send_event_to_partner)

}  // namespace game
