#pragma once

// The own functions of four tik rooms: a delayed reset of the partner's following
// (tik_s316), ground shadows for two models and a wait on the player's action
// (tik_s317), a table lookup into script locals and a coin test (tik_s326), and a flag
// on an enemy (tik_s328).

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kTikS316Section, 316);
GUEST_SECTION(kTikS317Section, 317);
GUEST_SECTION(kTikS326Section, 326);
GUEST_SECTION(kTikS328Section, 328);

// tik_s316: the calls the partner reset has waited.
GUEST_DATA(kTikS316Section, 0x80242EBC, tik_s316_reset_delay, guest::Global<int32_t>)
// tik_s326: pairs of words that a script loads into its local words 10 and 11.
GUEST_DATA(kTikS326Section, 0x802427BC, tik_s326_pairs, guest::GlobalArray<int32_t, 32>)

int32_t tik_s316_ResetPartnerFollowAfterDelay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t tik_s317_CreateModelShadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t tik_s317_UpdateModelShadows(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t tik_s317_WaitWhilePlayerActsOnColliders(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t tik_s326_LoadPairFromTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t tik_s326_HasAtLeast64Coins(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t tik_s328_FlagEnemyOfNpcOne(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
