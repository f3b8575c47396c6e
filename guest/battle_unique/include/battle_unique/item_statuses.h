#pragma once

// The item overlays' functions that put a status on the player or cure statuses: one
// call each, except the sparkling infliction, which runs over five frames.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Script functions (section 254; 258 for the others): the player gets the status for
// the turns, the byte of the last status inflicted is cleared and, for status 14, the
// player's first part becomes translucent. Each returns 2.
int32_t InflictPlayerStatus14(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);  // turns: local 0
int32_t InflictPlayerStatus14ForThreeTurns(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t InflictPlayerStatus6ForThreeTurns(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_item_strange_cake_InflictPlayerStatus(guest::Rdram rdram, ScriptInstance script,
                                                     bool isInitialCall);  // status 11, three turns

// Script function, per frame (section 240): status 12 on the player for local 0's turns,
// then four frames of ten sparkles about him; on the last the battle's status refusals
// are lifted. 0, then 2.
int32_t battle_move_s240_InflictStatusWithSparkles(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script functions (sections 241 and 245), argument the actor id: the actor's primary
// status and its second status slot cleared (a partner is told with event 49); section
// 245's then refreshes every actor's status-slot turns. Each returns 2.
int32_t battle_move_s241_CureActorStatuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s245_CureActorStatuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Script function (section 246): the player's primary status and statuses 11, 12 and 14
// cleared, the first two with their icons faded out. Returns 2.
int32_t battle_move_s246_CurePlayerStatuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
