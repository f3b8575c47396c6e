#pragma once

// Room room_s306's own code: three fixed starting states of the player's data, a
// partner's rank raised, the front screen overlay faded in and out, a trail record with
// random parameters started on the owner's NPC, a palette-swap cycle given to it, NPC 55
// launched on a decelerating flight, and four functions that only answer.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRoomS306Section, 306);

// The record handed to the owner's trail, and the flight's factor of its velocity.
GUEST_DATA(kRoomS306Section, 0x80241180, room_s306_trail_record, guest::addr_t)
GUEST_DATA(kRoomS306Section, 0x80243960, room_s306_flight_factor, guest::Global<double>)

// Script functions: 2 when done, the fades and the flight 0 while they run; the flight
// reports 1 when it ends; ReturnZero always 0.
int32_t room_s306_DoNothingA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_DoNothingB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_DoNothingC(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_ReturnZero(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_FadeInFrontOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_RaisePartnerRank(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_FadeOutFrontOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_StartOwnerTrail(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_SetPlayerStateHp5(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_SetOwnerPaletteSwap(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_SetPlayerStateHp8(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_SetPlayerStateHp11(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t room_s306_LaunchNpc55(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
