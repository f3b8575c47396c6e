#pragma once

// Eight rooms of the kpa area, one script function each: a watch on a halfword of the
// player, a push for whoever stands on a collider, a front overlay amount, an NPC that
// follows the player along x, the placing of the player or the partner, two that only
// finish, and a test for an empty purse.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKpa03Section, 455);
GUEST_SECTION(kKpaX463Section, 463);
GUEST_SECTION(kKpaX465Section, 465);
GUEST_SECTION(kKpaX471Section, 471);
GUEST_SECTION(kKpaX475Section, 475);
GUEST_SECTION(kKpa91Section, 480);
GUEST_SECTION(kKpa95Section, 481);
GUEST_SECTION(kKpaX482Section, 482);

// The scale of kpa_x471's follower's x.
GUEST_DATA(kKpaX471Section, 0x80241E50, kpa_x471_follow_scale, guest::Global<double>)

// Room variable 0 := 0 while the player's halfword +0x18 is 0 or more, 1 once it is
// below -279. Returns 0 always.
int32_t kpa_03_WatchPlayerHalfword18(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (amount, collider, player exempt): one frame's push along x for the player (unless in
// a spin or tornado jump, or exempt) and the partner on the collider. Returns 2.
int32_t kpa_x463_PushOnCollider(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (amount): the front overlay of type 0. Returns 2.
int32_t kpa_x465_SetFrontOverlayAmount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (NPC, variable): the NPC's x follows the player's, its animation by the player's
// speed; the variable := the player's facing. Returns 2.
int32_t kpa_x471_FollowPlayerX(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (mode, height, angle): the player (mode 0) or the partner (mode 1) placed near
// (-120, height - 11, 225). Returns 2.
int32_t kpa_x475_PlacePlayerOrPartner(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Return 2.
int32_t kpa_91_Done(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kpa_95_Done(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := 1 when the coins are 0 or fewer, else 0. Returns 2.
int32_t kpa_x482_CheckNoCoins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
